#pragma once

#include <QString>

class QWidget;

namespace zuva {

// Opens a link clicked in a body by the rule of openLink (common/Shell.h): anything but a web or
// mail link is first shown in full in a question, and what is refused is said.
void openBodyLink(QWidget *parent, const QString &target);

} // namespace zuva
