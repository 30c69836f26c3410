#include "WordReader.h"

#include "Word97File.h"
#include "WordContentWalker.h"

#include <QHash>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

namespace zuva {
namespace {

using namespace word;

constexpr qsizetype maxColumns = 63;

// Margins in a QTextDocument are in pixels of a 96 dpi screen; Word keeps twips.
qreal twipsToPixels(int twips)
{
    return twips / 20.0 * 96.0 / 72.0;
}

QString joined(const QList<TextSegment> &segments, QChar lineBreak)
{
    QString text;
    for (const TextSegment &segment : segments)
        text += segment.text;
    if (lineBreak != QChar(QChar::LineSeparator))
        text.replace(QChar(QChar::LineSeparator), lineBreak);
    return text;
}

// Writes walked paragraphs into a text document; table rows are gathered until their row mark
// and then laid out as one row of a QTextTable.
class DocumentBuilder
{
public:
    DocumentBuilder(const Word97File &file, QTextDocument &document)
        : m_file(file)
        , m_cursor(&document)
    { }

    void add(const WalkedParagraph &paragraph)
    {
        switch (paragraph.kind) {
        case WalkedParagraph::Body:
            if (paragraph.inTable) {
                m_cell.append(paragraph);
            } else {
                flushRow();
                writeParagraph(m_cursor, paragraph, m_freshBlock);
                m_freshBlock = false;
                m_table = nullptr;
            }
            break;
        case WalkedParagraph::CellEnd:
            m_cell.append(paragraph);
            closeCell();
            break;
        case WalkedParagraph::RowEnd:
            closeCell();
            flushRow();
            break;
        }
    }

    void finish()
    {
        closeCell();
        flushRow();
    }

private:
    // Word stops at 63 columns; cells past that join the last one, so that a damaged file
    // cannot make every row of a table enormous.
    void closeCell()
    {
        if (m_cell.isEmpty())
            return;
        if (m_row.size() < maxColumns)
            m_row.append(m_cell);
        else
            m_row.last().append(m_cell);
        m_cell.clear();
    }

    void flushRow()
    {
        if (m_row.isEmpty())
            return;
        const int columns = int(m_row.size());
        if (m_table && m_freshBlock) {
            m_table->appendRows(1);
            if (m_table->columns() < columns)
                m_table->appendColumns(columns - m_table->columns());
        } else {
            if (!m_freshBlock) {
                m_cursor.insertBlock();
                m_freshBlock = true;
            }
            QTextTableFormat format;
            format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            format.setBorder(1);
            format.setCellPadding(2);
            format.setCellSpacing(0);
            m_table = m_cursor.insertTable(1, columns, format);
        }
        const int row = m_table->rows() - 1;
        for (int c = 0; c < columns; ++c) {
            QTextCursor cell = m_table->cellAt(row, c).firstCursorPosition();
            bool fresh = true;
            for (const WalkedParagraph &paragraph : std::as_const(m_row.at(c))) {
                writeParagraph(cell, paragraph, fresh);
                fresh = false;
            }
        }
        m_row.clear();
        m_cursor = m_table->lastCursorPosition();
        m_cursor.movePosition(QTextCursor::NextBlock);
        m_freshBlock = true;
    }

    void writeParagraph(QTextCursor &cursor, const WalkedParagraph &paragraph, bool fresh)
    {
        const ParaProps &props = paragraph.source->props;
        QTextBlockFormat block;
        switch (props.alignment) {
        case 0:
            block.setAlignment(Qt::AlignLeft);
            break;
        case 1:
            block.setAlignment(Qt::AlignHCenter);
            break;
        case 2:
            block.setAlignment(Qt::AlignRight);
            break;
        default:
            block.setAlignment(Qt::AlignJustify);
            break;
        }
        block.setLeftMargin(twipsToPixels(props.left));
        block.setRightMargin(twipsToPixels(props.right));
        block.setTextIndent(twipsToPixels(props.firstLine));
        // A hanging indent is a tab stop, so a list label's tab takes the text to where its
        // wrapped lines start (Qt counts stops from the start of the first line).
        if (props.firstLine < 0)
            block.setTabPositions(
                {QTextOption::Tab(twipsToPixels(-props.firstLine), QTextOption::LeftTab)});
        block.setTopMargin(twipsToPixels(props.before));
        block.setBottomMargin(twipsToPixels(props.after));
        const QTextCharFormat first = paragraph.segments.isEmpty()
            ? markFormat(paragraph)
            : charFormat(paragraph.segments.first(), props.style);
        if (fresh) {
            cursor.setBlockFormat(block);
            cursor.setBlockCharFormat(first);
        } else {
            cursor.insertBlock(block, first);
        }
        for (const TextSegment &segment : paragraph.segments)
            cursor.insertText(segment.text, charFormat(segment, props.style));
    }

    // An empty paragraph keeps the size of its mark, so blank lines are as tall as in Word.
    QTextCharFormat markFormat(const WalkedParagraph &paragraph)
    {
        const QList<CharRun> &runs = m_file.runs();
        const qsizetype at = paragraph.source->end - 1;
        const auto it = std::upper_bound(runs.cbegin(), runs.cend(), at,
                                         [](qsizetype p, const CharRun &r) { return p < r.end; });
        if (it == runs.cend())
            return {};
        return charFormat(TextSegment {QString(), it - runs.cbegin(), QString()},
                          paragraph.source->props.style);
    }

    QTextCharFormat charFormat(const TextSegment &segment, int style)
    {
        const CharRun run = segment.run >= 0 ? m_file.runs().at(segment.run) : CharRun {};
        const QString key = QString::number(style) + u':' + QString::number(run.chpx) + u':'
            + QString::number(run.chpxLength);
        auto it = m_formats.constFind(key);
        if (it == m_formats.cend())
            it = m_formats.insert(key, toFormat(m_file.charProps(run, style)));
        QTextCharFormat format = *it;
        if (!segment.href.isEmpty()) {
            format.setAnchor(true);
            format.setAnchorHref(segment.href);
        }
        return format;
    }

    QTextCharFormat toFormat(const CharProps &props) const
    {
        QTextCharFormat format;
        QStringList families;
        for (int font : {props.fontAscii, props.fontEastAsia}) {
            const QString name = m_file.fontName(font);
            // Symbols arrive as Unicode and are drawn by whatever font has them.
            if (m_file.symbolFont(font) != SymbolFont::None)
                continue;
            if (!name.isEmpty() && !families.contains(name))
                families.append(name);
        }
        if (!families.isEmpty())
            format.setFontFamilies(families);
        format.setFontPointSize(props.halfPoints / 2.0);
        format.setFontWeight(props.bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(props.italic);
        format.setFontUnderline(props.underline);
        format.setFontStrikeOut(props.strike);
        if (!props.autoColour)
            format.setForeground(QColor(QRgb(props.rgb)));
        return format;
    }

    const Word97File &m_file;
    QTextCursor m_cursor;
    bool m_freshBlock = true;
    QTextTable *m_table = nullptr;
    QList<WalkedParagraph> m_cell;
    QList<QList<WalkedParagraph>> m_row;
    QHash<QString, QTextCharFormat> m_formats;
};

} // namespace

void readWordDocument(const QByteArray &docFile, QTextDocument &into)
{
    const Word97File file(docFile, Word97File::WithFormatting);
    into.clear();
    DocumentBuilder builder(file, into);
    ContentWalker walker(file, true);
    WalkedParagraph paragraph;
    while (walker.next(paragraph))
        builder.add(paragraph);
    builder.finish();
}

QString wordPlainText(const QByteArray &docFile)
{
    const Word97File file(docFile, Word97File::TextOnly);
    ContentWalker walker(file, false);
    WalkedParagraph paragraph;
    QString out;
    out.reserve(file.text().size() + 16);
    QStringList row;
    QString cell;
    bool cellStarted = false;
    const auto flushRow = [&] {
        if (cellStarted) {
            row.append(cell);
            cell.clear();
            cellStarted = false;
        }
        if (!row.isEmpty()) {
            out += row.join(u'\t');
            out += u'\n';
            row.clear();
        }
    };
    while (walker.next(paragraph)) {
        if (paragraph.kind == WalkedParagraph::Body && !paragraph.inTable) {
            flushRow();
            out += joined(paragraph.segments, u'\n');
            out += u'\n';
            continue;
        }
        if (paragraph.kind == WalkedParagraph::RowEnd) {
            flushRow();
            continue;
        }
        // Paragraphs and line breaks of a cell are lines, as they are outside tables.
        if (cellStarted)
            cell += u'\n';
        cell += joined(paragraph.segments, u'\n');
        cellStarted = true;
        if (paragraph.kind == WalkedParagraph::CellEnd) {
            row.append(cell);
            cell.clear();
            cellStarted = false;
        }
    }
    flushRow();
    return out;
}

} // namespace zuva
