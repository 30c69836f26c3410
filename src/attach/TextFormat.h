#pragma once

#include <QDateTime>
#include <QStringList>
#include <QTextListFormat>

class QTextCursor;

namespace zuva {

// Paragraph commands of the attachment editor, on the paragraphs a cursor touches.

// Puts the paragraphs into a list of the style, or takes them out when the first one already is
// in such a list.
void toggleList(QTextCursor &cursor, QTextListFormat::Style style);

// Moves the paragraphs one step in (+1) or out (-1); a list paragraph moves with its list.
void changeIndent(QTextCursor &cursor, int steps);

// The date and time forms offered for insertion, the date first.
QStringList dateTimeChoices(const QDateTime &when);

} // namespace zuva
