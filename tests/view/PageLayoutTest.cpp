#include "view/PageLayout.h"

#include <gtest/gtest.h>

using namespace zuva;

TEST(PageLayout, PagePanelCentresWhenItFits)
{
    // 2 mm margin: 7 px, + 642 px of text + 40 = 689 px wide.
    EXPECT_EQ(Layout::pagePanelRect(2, 642, {1000, 500}), QRect(155, 0, 689, 500));
    EXPECT_EQ(Layout::pagePanelRect(2, 642, {689, 500}), QRect(0, 0, 689, 482))
        << "as wide as the box: no longer fits";
    EXPECT_EQ(Layout::pagePanelRect(2, 642, {400, 500}), QRect(0, 0, 689, 482));
    EXPECT_EQ(Layout::pagePanelHeight(689, {400, 500}), 482);
    EXPECT_EQ(Layout::pagePanelHeight(689, {1000, 500}), 500);
    EXPECT_EQ(Layout::hideButtonLeft(300), 282);
}
