#pragma once

#include <QString>
#include <functional>

namespace zuva {

// The desktop's default action on a file or URL: the opener (xdg-open, or the command named by
// ZUVA_OPENER) started with the target as its one argument, no shell in between.
bool ShellOpenFile(const QString &target);

// The same, returning when the opener ends; the event loop runs meanwhile.
bool ShellOpenFileAndWait(const QString &target);

// A link in a body comes from someone else's file. Web and mail links open directly; anything
// else (a file, a desktop file, another scheme) only after `confirm` said yes to the full
// target, and a program or desktop file on this machine never.
enum class LinkOutcome {
    Opened,
    Declined, // the user said no
    Refused, // a program, a desktop file, or no target the opener could take
    Failed, // the opener could not be started
};
LinkOutcome openLink(const QString &target, const std::function<bool(const QString &)> &confirm);

// Whether a link opens without asking: http, https and mailto.
bool isSafeLink(const QString &target);

} // namespace zuva
