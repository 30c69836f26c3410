/*
 * Turns settings field text into whole numbers, strictly (throwing) or leniently (0), converts
 * stored colour values to QColor and back, and maps the editor choice to the "1"/"2" text the
 * Config table holds and back.
 */
#include "SettingValues.h"

#include <QCoreApplication>

namespace zuva {

int wholeNumber(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    if (!ok)
        throw ConversionError(
            QCoreApplication::translate("Settings", "'%1' 不是有效的整数值").arg(text));
    return value;
}

int lenientWholeNumber(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? value : 0;
}

QColor colorFromValue(int value)
{
    // Example: 255 (0x0000ff) gives red 255, green 0, blue 0, and 65280 (0xff00) gives pure green;
    // bits above the third byte are dropped.
    return QColor(value & 0xff, (value >> 8) & 0xff, (value >> 16) & 0xff);
}

int valueFromColor(const QColor &color)
{
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

QString storedChoice(Editor editor)
{
    return editor == Editor::Word ? QStringLiteral("2") : QStringLiteral("1");
}

std::optional<Editor> editorFromStored(const QString &text)
{
    if (text == u"1")
        return Editor::BuiltIn;
    if (text == u"2")
        return Editor::Word;
    return std::nullopt;
}

} // namespace zuva
