#pragma once

#include <QIcon>
#include <QString>
#include <functional>

class QPainter;

namespace zuva {

// A picture drawn by code on a square grid of `side` points and scaled to whatever size and
// screen scale it is asked for, so it stays crisp at 200 % and beyond. Disabled, it is drawn
// faded.
QIcon paintedIcon(std::function<void(QPainter &)> draw, int side = 24);

// One character, bold, on the 24-point grid.
QIcon letterIcon(const QString &letter);

} // namespace zuva
