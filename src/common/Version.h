#pragma once

#include <QString>

namespace zuva {

// The version of the program and its tools, as the build states it (project() in CMake).
QString programVersion();

} // namespace zuva
