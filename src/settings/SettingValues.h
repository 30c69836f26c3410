#pragma once

#include "common/Error.h"

#include <QColor>
#include <QString>
#include <optional>

namespace zuva {

// A number field holding no whole number; the text is the message the user sees.
class ConversionError : public Error
{
public:
    using Error::Error;
};

// Whole numbers as the settings fields take them: trimmed decimal, else a ConversionError.
int wholeNumber(const QString &text);
// The same, but text that is no whole number counts as 0 (font sizes of the body editor).
int lenientWholeNumber(const QString &text);

// Colours are stored as Windows colour values: red in the low byte, then green, then blue.
QColor colorFromValue(int value);
int valueFromColor(const QColor &color);

// Which editor shows and edits section bodies.
enum class Editor { BuiltIn, Word };

// The Config table stores the editor and the output tool as "1" (built in) and "2" (Word).
QString storedChoice(Editor editor);
// Any other stored text stands for no choice.
std::optional<Editor> editorFromStored(const QString &text);

// The pages of the main window's body area.
enum class BodyPage { RichText, Browser, Word };

} // namespace zuva
