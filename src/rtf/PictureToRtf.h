#pragma once

#include <QByteArray>

class QImage;

namespace zuva {

// The RTF fragment for inserting a picture: "{\rtf1 {\pict\dibitmap " + hex + " }}", where hex
// is the image as a device-independent bitmap in its own colour depth (bitmap header, colour
// table, then the pixel rows bottom-up, each padded to four bytes), every byte as two
// upper-case hex digits with nothing between. 1-bit and 8-bit images keep their palette,
// images with alpha are written with 32 bits, everything else with 24. A null image gives an
// empty result.
QByteArray PictureToRtf(const QImage &image);

} // namespace zuva
