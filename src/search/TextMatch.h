#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <functional>
#include <vector>

namespace zuva {

// Whether a text occurs in names, titles, bodies and stored files. Texts are compared as
// characters; ignoring case folds letters by Unicode rules, so "Straße" finds "STRASSE" no more
// than the rules allow, but "abc" finds "ABC" and "ǅ" finds "ǆ".
class TextMatch
{
public:
    TextMatch(const QString &text, bool matchCase);

    const QString &text() const { return m_text; }
    bool matchCase() const { return m_matchCase; }

    // An empty candidate holds nothing.
    bool in(QStringView candidate) const;

    // A stored file holds the text when it occurs in the file read as UTF-8, as GBK or as
    // UTF-16LE: the materials of a Chinese Windows desktop are written in any of the three.
    // `onPiece` runs between pieces of a large file and may throw to give it up.
    bool inStoredFile(const QByteArray &bytes, const std::function<void()> &onPiece = {}) const;

private:
    bool inDecoded(const QByteArray &bytes, bool gbk, const std::function<void()> &onPiece) const;

    qsizetype foldedIndexIn(QStringView candidate) const;

    QString m_text;
    bool m_matchCase;
    // A text with no letter that has another case (Chinese, digits) is matched exactly, which
    // gives the same hits at a fraction of the cost; others are matched on folded characters.
    bool m_exact;
    std::u16string m_folded; // the text folded, one UTF-16 unit at a time
    std::vector<bool> m_firstUnits; // every unit that folds to the text's first
};

} // namespace zuva
