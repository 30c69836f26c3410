#include "Printable.h"

#include <algorithm>

namespace {

bool isControl(char16_t c)
{
    // C0, DEL, C1, the line and paragraph separators and the bidirectional overrides.
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029
        || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

bool needsEscape(char16_t c, bool keepLayout)
{
    if (keepLayout && (c == u'\n' || c == u'\t'))
        return false;
    return (c == u'\\' && !keepLayout) || isControl(c);
}

QString escaped(const QString &text, bool keepLayout)
{
    // Most text has nothing to escape: hand it back shared instead of copying a large body.
    if (std::none_of(text.cbegin(), text.cend(),
                     [keepLayout](QChar ch) { return needsEscape(ch.unicode(), keepLayout); }))
        return text;
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (keepLayout && (c == u'\n' || c == u'\t')) {
            out += ch;
        } else if (c == u'\\' && !keepLayout) {
            out += QLatin1StringView("\\\\");
        } else if (c == u'\n') {
            out += QLatin1StringView("\\n");
        } else if (c == u'\t') {
            out += QLatin1StringView("\\t");
        } else if (c == u'\r') {
            out += QLatin1StringView("\\r");
        } else if (isControl(c)) {
            out += c > 0xFF ? QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'))
                            : QStringLiteral("\\x%1").arg(uint(c), 2, 16, QLatin1Char('0'));
        } else {
            out += ch;
        }
    }
    return out;
}

} // namespace

QString printableField(const QString &text)
{
    return escaped(text, false);
}

QString printableText(const QString &text)
{
    return escaped(text, true);
}
