/*
 * Reduces a given name to a single file-name component. unsafeCharacter turns separators, control
 * and format characters into '_'. Runs of dots collapse, and trimEnds strips leading and trailing
 * dots and spaces. The stem is then cut by cutToBytes so that it fits within maxFileNameBytes
 * together with the extension and an optional hash mark.
 */
#include "SafeFileName.h"

#include <QCryptographicHash>
#include <algorithm>

namespace zuva {
namespace {

bool unsafeCharacter(QChar c)
{
    const auto category = c.category();
    return c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7F
        || category == QChar::Other_Control || category == QChar::Other_Format
        || category == QChar::Separator_Line || category == QChar::Separator_Paragraph;
}

// Cuts a text to at most `bytes` bytes of UTF-8 without splitting a character.
QString cutToBytes(const QString &text, int bytes)
{
    QString out;
    int used = 0;
    for (int i = 0; i < text.size(); ++i) {
        // A high surrogate and the unit after it are measured and kept together. A high surrogate
        // at the very end counts alone.
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size();
        const QString piece = pair ? text.mid(i, 2) : text.mid(i, 1);
        const int size = int(piece.toUtf8().size());
        if (used + size > bytes)
            break;
        out += piece;
        used += size;
        if (pair)
            ++i;
    }
    return out;
}

QString trimEnds(QString text)
{
    while (!text.isEmpty()
           && (text.front() == u'.' || text.front() == u'-' || text.front().isSpace()))
        text.remove(0, 1);
    while (!text.isEmpty() && (text.back() == u'.' || text.back().isSpace()))
        text.chop(1);
    return text;
}

} // namespace

QString safeFileName(const QString &name, const QString &fallback)
{
    QString plain;
    plain.reserve(name.size());
    for (const QChar c : name)
        plain += unsafeCharacter(c) ? u'_' : c;
    // Replacing again and again turns any run into one dot: "a...b" becomes "a..b", then "a.b".
    while (plain.contains(QStringLiteral("..")))
        plain.replace(QStringLiteral(".."), QStringLiteral("."));
    plain = trimEnds(plain);

    // The extension: the last dot's tail when it is short and only letters and digits.
    QString stem = plain;
    QString extension;
    const qsizetype dot = plain.lastIndexOf(u'.');
    const QString tail = dot > 0 ? plain.mid(dot + 1) : QString();
    if (!tail.isEmpty() && tail.size() <= 15
        && std::all_of(tail.begin(), tail.end(), [](QChar c) { return c.isLetterOrNumber(); })) {
        stem = plain.left(dot);
        extension = plain.mid(dot);
    }
    if (stem.isEmpty())
        stem = fallback;

    // Any change, including a fallback stem, earns a mark made from the first 8 hex digits of the
    // original name's SHA-1.
    const bool changed = stem + extension != name;
    QString mark;
    if (changed) {
        const QByteArray hash = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1);
        mark = u'~' + QString::fromLatin1(hash.toHex().left(8));
    }
    const int room = maxFileNameBytes - int((mark + extension).toUtf8().size());
    QString cut = cutToBytes(stem, room);
    // A name that was not changed but is too long also gets a mark, and the stem is cut again to
    // leave room for it.
    if (cut != stem && mark.isEmpty()) {
        const QByteArray hash = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1);
        mark = u'~' + QString::fromLatin1(hash.toHex().left(8));
        cut = cutToBytes(stem, maxFileNameBytes - int((mark + extension).toUtf8().size()));
    }
    return cut + mark + extension;
}

} // namespace zuva
