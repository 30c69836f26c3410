#pragma once

#include <QIcon>

namespace zuva {

// The four attachment images, drawn as shapes at whatever size and scale they are asked for, so
// they stay crisp at 200 %: 1 note card, 2 file, 3 writing guide, 4 voice recording. Any other
// index gets a plain blank sheet.
namespace AttachmentImages {
QIcon icon(int index);
}

} // namespace zuva
