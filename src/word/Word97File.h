#pragma once

#include "WordLists.h"
#include "WordProperties.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace zuva::word {

// A paragraph of the main text: [start, end) in text(), the end taking in its mark.
struct Paragraph
{
    qsizetype start = 0;
    qsizetype end = 0;
    ParaProps props;
};

// A stretch of the main text with one direct character formatting (chpx bytes of the
// WordDocument stream; none when length is 0).
struct CharRun
{
    qsizetype start = 0;
    qsizetype end = 0;
    qsizetype chpx = 0;
    qsizetype chpxLength = 0;
};

// The main text of a Word 97-2003 binary document and what is needed to format it. Opening
// throws zuva::Error for a file that is no such document; a document whose text or formatting
// runs past its streams keeps the part that could be read.
class Word97File
{
public:
    enum Detail { TextOnly, WithFormatting };
    Word97File(const QByteArray &fileBytes, Detail detail);

    // The main text as stored, control marks included (paragraph 0x0D, cell 0x07, fields
    // 0x13/0x14/0x15 and so on).
    const QString &text() const { return m_text; }
    const QList<Paragraph> &paragraphs() const { return m_paragraphs; }
    const QList<CharRun> &runs() const { return m_runs; }

    // Font name of a font index, empty when the table has none.
    QString fontName(int index) const;
    // Which symbol font a font index is, if any.
    SymbolFont symbolFont(int index) const
    {
        return index >= 0 && index < m_symbolFonts.size() ? m_symbolFonts.at(index)
                                                          : SymbolFont::None;
    }
    // Character properties of a run within a paragraph of the given style.
    CharProps charProps(const CharRun &run, int paragraphStyle) const;
    // True when the file gave no paragraph properties, so row ends must be guessed.
    bool lacksParagraphProps() const { return m_papx.isEmpty(); }
    const WordLists &lists() const { return m_lists; }
    // The number a footnote or endnote reference shows at a text position, in the document's
    // format for its kind of note; empty where no numbered reference stands.
    QString noteMark(qsizetype position) const { return m_noteMarks.value(position); }

private:
    struct Piece
    {
        qsizetype cpStart = 0;
        qsizetype cpEnd = 0;
        qsizetype fc = 0; // byte offset in the WordDocument stream
        bool compressed = false;
    };
    struct FkpRun
    {
        qsizetype fcStart = 0;
        qsizetype fcEnd = 0;
        qsizetype offset = 0; // grpprl in the WordDocument stream
        qsizetype length = 0;
        int style = 0;
    };
    struct Style
    {
        int kind = 0; // 1 paragraph, 2 character
        int base = 0xFFF;
        qsizetype papx = 0, papxLength = 0; // in the table stream
        qsizetype chpx = 0, chpxLength = 0;
    };

    void readFib();
    bool holdsSymbols() const;
    void readPieces();
    void readText();
    void splitParagraphs();
    QList<FkpRun> readFkps(qsizetype fc, qsizetype lcb, bool paragraphs) const;
    void readParagraphProps();
    void readCharRuns();
    void readFonts();
    void readStyles();
    void readLists();
    void readNotes();
    const CharProps &styleChar(int style) const;
    void applyCharacterStyle(CharProps &props, int style) const;
    const ParaProps &styleParagraph(int style) const;
    qsizetype fcOfCp(qsizetype cp) const;
    QByteArrayView tableSlice(qsizetype fc, qsizetype lcb) const;

    QByteArray m_wordStream;
    QByteArray m_table;
    qsizetype m_textLength = 0;
    QList<quint32> m_fcLcb; // fc, lcb pairs of the FIB
    QList<Piece> m_pieces;
    QString m_text;
    QList<Paragraph> m_paragraphs;
    QList<FkpRun> m_papx;
    QList<CharRun> m_runs;
    QStringList m_fonts;
    QList<SymbolFont> m_symbolFonts;
    QList<Style> m_styles;
    WordLists m_lists;
    QHash<qsizetype, QString> m_noteMarks;
    int m_defaultFonts[2] = {0, 0};
    mutable QList<CharProps> m_styleChar;
    mutable QList<ParaProps> m_stylePara;
    mutable QList<quint8> m_styleResolved; // 0 no, 1 in progress, 2 done
};

} // namespace zuva::word
