#include "PageLayout.h"

namespace zuva::Layout {

QRect pagePanelRect(double leftMarginMm, int lineWidthPx, const QSize &scrollBox)
{
    const int width = int(leftMarginMm * pixelsPerMm) + lineWidthPx + 40;
    if (width < scrollBox.width())
        return {(scrollBox.width() - width) / 2, 0, width, scrollBox.height()};
    return {0, 0, width, scrollBox.height() - 18};
}

int pagePanelHeight(int panelWidth, const QSize &scrollBox)
{
    return panelWidth > scrollBox.width() ? scrollBox.height() - 18 : scrollBox.height();
}

} // namespace zuva::Layout
