#include "TextMatch.h"

#include "rtf/CodePage.h"

#include <QStringDecoder>

namespace zuva {
namespace {

// Large files are decoded a piece at a time, so a 64 MB material never becomes a 128 MB text.
constexpr qsizetype pieceBytes = 1 << 20;

// The end of a piece of GBK that splits no character: a byte from 0x81 on leads a pair.
qsizetype gbkPieceEnd(const QByteArray &bytes, qsizetype from, qsizetype want)
{
    const qsizetype size = bytes.size();
    const qsizetype limit = qMin(size, from + want);
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    qsizetype i = from;
    while (i < limit)
        i += data[i] >= 0x81 && data[i] <= 0xFE ? 2 : 1;
    return qMin(i, size);
}

} // namespace

TextMatch::TextMatch(const QString &text, bool matchCase)
    : m_text(text)
    , m_matchCase(matchCase)
    , m_exact(true)
{
    if (matchCase || text.isEmpty())
        return;
    for (const QChar c : text)
        m_folded.push_back(QChar::toCaseFolded(c.unicode()));
    // Which units fold to a unit of the text: when each folds only from itself, case plays no
    // part in this text.
    std::vector<bool> inText(0x10000, false);
    for (const char16_t u : m_folded)
        inText[u] = true;
    m_firstUnits.assign(0x10000, false);
    for (char32_t u = 0; u < 0x10000; ++u) {
        const char16_t folded = char16_t(QChar::toCaseFolded(u));
        if (!inText[folded])
            continue;
        if (folded != u)
            m_exact = false;
        if (folded == m_folded.front())
            m_firstUnits[u] = true;
    }
}

qsizetype TextMatch::foldedIndexIn(QStringView candidate) const
{
    const qsizetype length = qsizetype(m_folded.size());
    const char16_t *data = candidate.utf16();
    const qsizetype last = candidate.size() - length;
    for (qsizetype i = 0; i <= last; ++i) {
        if (!m_firstUnits[data[i]])
            continue;
        qsizetype k = 1;
        while (k < length && QChar::toCaseFolded(data[i + k]) == m_folded[size_t(k)])
            ++k;
        if (k == length)
            return i;
    }
    return -1;
}

bool TextMatch::in(QStringView candidate) const
{
    if (m_text.isEmpty() || candidate.isEmpty())
        return false;
    // A one-character text is found by the vectorised character scan of indexOf.
    return (m_exact ? candidate.indexOf(m_text) : foldedIndexIn(candidate)) >= 0;
}

bool TextMatch::inStoredFile(const QByteArray &bytes, const std::function<void()> &onPiece) const
{
    if (m_text.isEmpty() || bytes.isEmpty())
        return false;
    // UTF-16LE needs no decoding: the bytes are the text (a byte-order mark is one more char).
    const QStringView utf16(reinterpret_cast<const char16_t *>(bytes.constData()),
                            bytes.size() / 2);
    if (in(utf16))
        return true;
    if (onPiece)
        onPiece();
    return inDecoded(bytes, false, onPiece) || inDecoded(bytes, true, onPiece);
}

bool TextMatch::inDecoded(const QByteArray &bytes, bool gbk,
                          const std::function<void()> &onPiece) const
{
    const rtf::CodePage &codePage = rtf::CodePage::get(936);
    QStringDecoder stateful(QStringDecoder::Utf8);
    // The end of the text decoded so far stays in front of the next piece, so a hit across two
    // pieces is found.
    const qsizetype keep = m_text.size() - 1;
    QString window;
    qsizetype from = 0;
    while (from < bytes.size()) {
        qsizetype to = qMin(bytes.size(), from + pieceBytes);
        window.remove(0, qMax<qsizetype>(0, window.size() - keep));
        if (gbk) {
            to = gbkPieceEnd(bytes, from, pieceBytes);
            codePage.decode(bytes.constData() + from, to - from, window);
        } else {
            window += stateful.decode(QByteArrayView(bytes.constData() + from, to - from));
        }
        if (in(window))
            return true;
        from = to;
        if (onPiece)
            onPiece();
    }
    return false;
}

} // namespace zuva
