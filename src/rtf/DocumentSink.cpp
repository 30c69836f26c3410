#include "DocumentSink.h"

#include "RtfPicture.h"

#include <QTextDocument>
#include <QTextTable>
#include <QUrl>
#include <algorithm>
#include <atomic>

namespace zuva::rtf {

namespace {

constexpr double kTwipsPerPixel = 15.0;

// Characters that QTextDocument treats as structure rather than text.
bool isStructural(QChar c)
{
    const char16_t u = c.unicode();
    return u == 0x2029 || u == 0xFFFC || u == 0xFDD0 || u == 0xFDD1 || (u < 0x20 && u != u'\t');
}

QString cleaned(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (!isStructural(c))
            out.append(c);
    }
    return out;
}

QString nextImageName()
{
    static std::atomic<quint64> counter {0};
    return QStringLiteral("rtfimage:%1").arg(++counter);
}

} // namespace

DocumentSink::DocumentSink(const QTextCursor &cursor, bool wholeDocument)
    : m_cursor(cursor)
    , m_wholeDocument(wholeDocument)
{ }

void DocumentSink::beginParagraph(int depth)
{
    while (m_open.size() > size_t(depth))
        closeTable();
    // The cell or row that ended may be where a nested table now starts.
    if (!m_open.empty() && m_open.size() <= size_t(depth))
        advanceInTable(m_open.back());
    while (m_open.size() < size_t(depth))
        openTable(int(m_open.size()) + 1);
    if (m_needBlock) {
        m_cursor.insertBlock();
        m_needBlock = false;
    }
}

void DocumentSink::openTable(int depth)
{
    // A table goes after the paragraph just ended; Qt keeps a block before and after it.
    int columns = 1;
    if (const RowDef *row = m_tables ? m_tables->row(depth) : nullptr)
        columns = std::clamp(int(row->cellRight.size()), 1, kMaxColumns);
    QTextTableFormat format;
    format.setBorder(1);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderCollapse(true);
    format.setCellPadding(2);
    format.setCellSpacing(0);
    OpenTable open;
    open.table = m_cursor.insertTable(1, columns, format);
    m_open.push_back(open);
    m_needBlock = false;
    m_blockProps.reset();
}

void DocumentSink::closeTable()
{
    trimRows(m_open.back());
    m_cursor.setPosition(m_open.back().table->lastPosition() + 1);
    m_open.pop_back();
    m_needBlock = false;
    m_blockProps.reset();
}

void DocumentSink::trimRows(OpenTable &open)
{
    const int spare = open.table->rows() - open.rowsUsed;
    if (spare > 0)
        open.table->removeRows(open.rowsUsed, spare);
}

void DocumentSink::advanceInTable(OpenTable &open)
{
    QTextTable *table = open.table;
    if (open.rowDone) {
        // Qt rebuilds a table's grid after every change of its shape, so rows are added in
        // growing batches and the spare ones removed when the table ends.
        if (open.rowsUsed >= table->rows())
            table->appendRows(std::clamp(table->rows(), 1, 4096));
        ++open.row;
        ++open.rowsUsed;
        open.column = 0;
    } else if (open.cellDone) {
        if (open.column + 1 < kMaxColumns) {
            ++open.column;
            if (open.column >= table->columns())
                table->appendColumns(1);
        } else {
            // Beyond the last column we allow, cells run together in it.
            open.cellDone = false;
            m_needBlock = true;
            return;
        }
    } else {
        return;
    }
    open.rowDone = open.cellDone = false;
    m_cursor = table->cellAt(open.row, open.column).firstCursorPosition();
    m_needBlock = false;
    m_blockProps.reset();
}

void DocumentSink::sizeColumns(OpenTable &open, int depth)
{
    if (open.sized || !m_tables)
        return;
    const RowDef *row = m_tables->row(depth);
    if (!row || row->cellRight.isEmpty())
        return;
    open.sized = true;
    QList<QTextLength> widths;
    int left = 0;
    for (int right : row->cellRight) {
        const int width = right - left;
        widths.append(width > 0 ? QTextLength(QTextLength::FixedLength, width / kTwipsPerPixel)
                                : QTextLength());
        left = std::max(left, right);
    }
    const int columns = open.table->columns();
    while (widths.size() < columns)
        widths.append(QTextLength());
    widths.resize(columns);
    QTextTableFormat format = open.table->format();
    format.setColumnWidthConstraints(widths);
    open.table->setFormat(format);
}

void DocumentSink::text(QStringView text, const CharProps &props)
{
    const QTextCharFormat &format = charFormat(props);
    for (QChar c : text) {
        if (isStructural(c)) {
            m_cursor.insertText(cleaned(text), format);
            return;
        }
    }
    m_cursor.insertText(text.toString(), format);
}

void DocumentSink::lineBreak(const CharProps &props)
{
    m_cursor.insertText(QString(QChar::LineSeparator), charFormat(props));
}

void DocumentSink::picture(const RtfPicture &picture, const CharProps &props)
{
    QImage image = decodePicture(picture);
    const QSizeF size = displaySize(picture, image);
    if (image.isNull())
        image = placeholderImage();
    const QString name = nextImageName();
    m_cursor.document()->addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat format;
    format.merge(charFormat(props));
    format.setName(name);
    format.setWidth(size.width());
    format.setHeight(size.height());
    m_cursor.insertImage(format);
}

void DocumentSink::applyBlockFormat(const ParaProps &props)
{
    if (m_blockProps && *m_blockProps == props)
        return;
    if (!(m_lastBlockFormatProps == props)) {
        m_lastBlockFormat = blockFormat(props);
        m_lastBlockFormatProps = props;
    }
    m_cursor.setBlockFormat(m_lastBlockFormat);
    m_blockProps = props;
}

void DocumentSink::endParagraph(const ParaProps &props)
{
    applyBlockFormat(props);
    m_needBlock = true;
}

void DocumentSink::endCell(const ParaProps &props, int depth)
{
    applyBlockFormat(props);
    if (depth > 0 && m_open.size() == size_t(depth)) {
        m_open.back().cellDone = true;
        m_needBlock = false;
    } else {
        m_needBlock = true;
    }
}

void DocumentSink::endRow(int depth)
{
    while (m_open.size() > size_t(depth))
        closeTable();
    if (depth > 0 && m_open.size() == size_t(depth)) {
        OpenTable &open = m_open.back();
        sizeColumns(open, depth);
        open.rowDone = true;
        open.cellDone = false;
    }
}

void DocumentSink::finish(const ParaProps &props, bool open)
{
    if (open && m_wholeDocument)
        applyBlockFormat(props);
    for (OpenTable &table : m_open)
        trimRows(table);
    if (!m_open.empty())
        m_cursor.setPosition(m_open.front().table->lastPosition() + 1);
    m_open.clear();
}

const QTextCharFormat &DocumentSink::charFormat(const CharProps &props)
{
    for (const auto &entry : m_formats) {
        if (entry.first == props)
            return entry.second;
    }
    QTextCharFormat format;
    if (m_tables) {
        const auto font = m_tables->fonts.constFind(props.font);
        if (font != m_tables->fonts.constEnd() && !font->name.isEmpty()
            && font->symbol == SymbolFont::None)
            format.setFontFamilies(QStringList {font->name});
        const QColor fg = m_tables->color(props.fg);
        if (fg.isValid())
            format.setForeground(fg);
        const QColor bg = m_tables->color(props.bg);
        if (bg.isValid())
            format.setBackground(bg);
        if (props.link > 0 && props.link <= m_tables->links.size()) {
            format.setAnchor(true);
            format.setAnchorHref(m_tables->links.at(props.link - 1));
        }
    }
    format.setFontPointSize(props.halfPoints / 2.0);
    if (props.bold)
        format.setFontWeight(QFont::Bold);
    if (props.italic)
        format.setFontItalic(true);
    if (props.underline)
        format.setFontUnderline(true);
    if (props.strike)
        format.setFontStrikeOut(true);
    if (props.valign == 1)
        format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (props.valign == 2)
        format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    if (m_formats.size() >= 16)
        m_formats.erase(m_formats.begin());
    m_formats.emplace_back(props, format);
    return m_formats.back().second;
}

QTextBlockFormat DocumentSink::blockFormat(const ParaProps &props) const
{
    QTextBlockFormat format;
    switch (props.align) {
    case Align::Left:
        format.setAlignment(Qt::AlignLeft);
        break;
    case Align::Center:
        format.setAlignment(Qt::AlignHCenter);
        break;
    case Align::Right:
        format.setAlignment(Qt::AlignRight);
        break;
    case Align::Justify:
        format.setAlignment(Qt::AlignJustify);
        break;
    }
    if (props.left)
        format.setLeftMargin(props.left / kTwipsPerPixel);
    if (props.right)
        format.setRightMargin(props.right / kTwipsPerPixel);
    if (props.first)
        format.setTextIndent(props.first / kTwipsPerPixel);
    if (props.before)
        format.setTopMargin(props.before / kTwipsPerPixel);
    if (props.after)
        format.setBottomMargin(props.after / kTwipsPerPixel);
    // Qt counts tab stops from where the first line starts, RTF from the left edge of the text.
    // A hanging indent is a stop of its own, so a list item's text after its label's tab starts
    // where its wrapped lines do.
    const int lineStart = props.left + props.first;
    QList<int> stops;
    for (const int tab : props.tabs) {
        if (tab > lineStart)
            stops.append(tab - lineStart);
    }
    if (props.first < 0)
        stops.append(-props.first);
    if (!stops.isEmpty()) {
        std::sort(stops.begin(), stops.end());
        stops.erase(std::unique(stops.begin(), stops.end()), stops.end());
        QList<QTextOption::Tab> tabs;
        for (const int stop : std::as_const(stops))
            tabs.append(QTextOption::Tab(stop / kTwipsPerPixel, QTextOption::LeftTab));
        format.setTabPositions(tabs);
    }
    return format;
}

} // namespace zuva::rtf
