#pragma once

#include "RtfSink.h"

#include <QImage>
#include <QSizeF>

namespace zuva::rtf {

// The image a \pict group holds; a null image when it holds none we can show (metafiles,
// damaged or cut-off data, sizes out of all proportion to the data).
QImage decodePicture(const RtfPicture &picture);

// What stands in for a picture that cannot be shown.
QImage placeholderImage();

// The size a picture is shown at, in document pixels (1/96 inch).
QSizeF displaySize(const RtfPicture &picture, const QImage &image);

} // namespace zuva::rtf
