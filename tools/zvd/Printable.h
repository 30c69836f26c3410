#pragma once

#include <QString>

// What zvd prints comes from someone else's file: a name with a line break or a terminal escape
// in it must not forge lines of the output or drive the terminal. Control characters are shown
// as escapes (\n, \t, \x1B, \u2028); a backslash is doubled so that the escapes stay unambiguous.
QString printableField(const QString &text);

// The same for body text, whose line breaks and tabs are its layout and stay as they are.
QString printableText(const QString &text);
