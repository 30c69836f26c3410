#pragma once

#include <QRect>
#include <QSize>

// Sizing of the body area of the main window.
namespace zuva::Layout {

inline constexpr double pixelsPerMm = 3.781;

// The page panel in its scroll box: as wide as a page of the editor's text width, centred when
// it fits, else at the left with room for the horizontal scroll bar.
QRect pagePanelRect(double leftMarginMm, int lineWidthPx, const QSize &scrollBox);
// The page panel's height once the scroll box has been resized.
int pagePanelHeight(int panelWidth, const QSize &scrollBox);
// The left of the small hide button at the attachment panel's upper right corner.
inline int hideButtonLeft(int panelWidth)
{
    return panelWidth - 18;
}

} // namespace zuva::Layout
