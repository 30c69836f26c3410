#pragma once

#include <QString>

namespace zuva {

// The desktop's default action on a file or URL: the opener (xdg-open, or the command named by
// ZUVA_OPENER) started with the target as its one argument, no shell in between.
bool ShellOpenFile(const QString &target);

// The same, returning when the opener ends; the event loop runs meanwhile.
bool ShellOpenFileAndWait(const QString &target);

} // namespace zuva
