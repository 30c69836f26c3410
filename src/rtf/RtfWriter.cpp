#include "RtfWriter.h"

#include "CodePage.h"
#include "common/SymbolFonts.h"

#include <QBuffer>
#include <QImage>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <charconv>
#include <cmath>
#include <optional>

namespace zuva {

namespace {

constexpr double kTwipsPerPixel = 15.0;
constexpr char kHexDigits[] = "0123456789abcdef";
// Column widths that the document leaves to the layout are shared out of a page's text width.
constexpr int kPageTextTwips = 9638;
// How far a list label stands left of its item's text.
constexpr int kListHang = 360;

int twips(qreal pixels)
{
    return int(std::lround(pixels * kTwipsPerPixel));
}

class Writer
{
public:
    explicit Writer(const QTextDocument &doc)
        : m_doc(doc)
        , m_gbk(rtf::CodePage::get(936))
    {
        fontIndex(doc.defaultFont().family());
    }

    QByteArray run()
    {
        writeFrame(m_doc.rootFrame(), 0);
        // No \\deff: text that names no font is left to the reader's default, as it was here.
        QByteArray out = "{\\rtf1\\ansi\\ansicpg936\\uc2\\deflang1033\\deflangfe2052\n";
        out += "{\\fonttbl";
        for (qsizetype i = 0; i < m_fonts.size(); ++i) {
            const QString &name = m_fonts.at(i);
            const QByteArray gbk = encodeName(name);
            const bool ascii
                = std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x80; });
            const char *charset = symbolFontNamed(name) != SymbolFont::None ? "2 "
                : ascii                                                     ? "0 "
                                                                            : "134 ";
            out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset" + charset + gbk + ";}";
        }
        out += "}\n{\\colortbl ;";
        for (const QColor &c : m_colors) {
            out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green())
                + "\\blue" + QByteArray::number(c.blue()) + ';';
        }
        out += "}\n\\viewkind4\n";
        out += m_body;
        out += "}\n";
        return out;
    }

private:
    enum class End { Par, Cell, None };

    // Children of a frame (the document or a table cell) in order; the last block's mark is
    // `lastEnd`. The empty block that Qt keeps before a table at the start of a frame is no
    // paragraph of the text and is left out.
    void writeFrame(QTextFrame *frame, int depth, End lastEnd = End::None)
    {
        writeChildren(frame->begin(), depth, lastEnd);
    }

    void writeChildren(QTextFrame::iterator it, int depth, End lastEnd)
    {
        bool first = true;
        while (!it.atEnd()) {
            QTextFrame::iterator next = it;
            ++next;
            if (QTextFrame *child = it.currentFrame()) {
                if (auto *table = qobject_cast<QTextTable *>(child))
                    writeTable(table, depth + 1);
            } else {
                const QTextBlock block = it.currentBlock();
                const bool last = next.atEnd();
                const bool beforeTable = !last && next.currentFrame();
                if (!(first && beforeTable && block.length() <= 1))
                    writeBlock(block, depth, last ? lastEnd : End::Par);
            }
            first = false;
            it = next;
        }
    }

    void writeTable(QTextTable *table, int depth)
    {
        const QByteArray rowDef = rowDefinition(table);
        for (int r = 0; r < table->rows(); ++r) {
            if (depth == 1)
                m_body += "\\pard" + rowDef + '\n';
            for (int c = 0; c < table->columns(); ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                if (cell.row() != r || cell.column() != c) {
                    // Covered by a merged cell: the grid keeps an empty cell here.
                    m_body += paragraphStart(QTextBlockFormat(), depth);
                    m_body += depth == 1 ? "\\cell\n" : "\\nestcell\n";
                    continue;
                }
                writeChildren(cell.begin(), depth, End::Cell);
            }
            if (depth == 1) {
                m_body += "\\row\n";
            } else {
                m_body += "{\\*\\nesttableprops" + rowDef + "\\nestrow}{\\nonesttables\\par}\n";
            }
        }
    }

    QByteArray rowDefinition(QTextTable *table) const
    {
        QByteArray def = "\\trowd\\trgaph108";
        const QList<QTextLength> widths = table->format().columnWidthConstraints();
        const int columns = table->columns();
        int right = 0;
        for (int c = 0; c < columns; ++c) {
            const QTextLength length = c < widths.size() ? widths.at(c) : QTextLength();
            int width = kPageTextTwips / std::max(columns, 1);
            if (length.type() == QTextLength::FixedLength)
                width = twips(length.rawValue());
            else if (length.type() == QTextLength::PercentageLength)
                width = int(kPageTextTwips * length.rawValue() / 100.0);
            right += std::max(width, 1);
            def += "\\cellx" + QByteArray::number(right);
        }
        return def;
    }

    // A list item's label hangs in front of its text: the text (and every wrapped line of it)
    // starts at the list's indent, the label a little to the left, and a tab stop at the indent
    // takes the text there.
    struct Hanging
    {
        int left = 0; // twips
        int first = 0;
    };

    Hanging hangingOf(const QTextBlock &block, const QTextList &list) const
    {
        const int left = twips(block.blockFormat().leftMargin()
                               + list.format().indent() * m_doc.indentWidth());
        const int hang = std::min(kListHang, std::max(left, 0));
        return {std::max(left, hang), -hang};
    }

    QByteArray paragraphStart(const QTextBlockFormat &format, int depth,
                              const std::optional<Hanging> &hanging = std::nullopt) const
    {
        QByteArray out = "\\pard";
        if (depth > 0)
            out += "\\intbl";
        if (depth > 1)
            out += "\\itap" + QByteArray::number(depth);
        const Qt::Alignment align = format.alignment() & Qt::AlignHorizontal_Mask;
        if (align & Qt::AlignHCenter)
            out += "\\qc";
        else if (align & Qt::AlignJustify)
            out += "\\qj";
        else if (align & (Qt::AlignRight | Qt::AlignTrailing))
            out += "\\qr";
        else
            out += "\\ql";
        const auto distance = [&out](const char *word, qreal pixels) {
            const int t = twips(pixels);
            if (t != 0)
                out += QByteArray(word) + QByteArray::number(t);
        };
        if (hanging) {
            out += "\\fi" + QByteArray::number(hanging->first) + "\\li"
                + QByteArray::number(hanging->left) + "\\tx" + QByteArray::number(hanging->left);
        } else {
            distance("\\li", format.leftMargin());
            distance("\\fi", format.textIndent());
        }
        distance("\\ri", format.rightMargin());
        distance("\\sb", format.topMargin());
        distance("\\sa", format.bottomMargin());
        return out + ' ';
    }

    // The label as the list shows it, and the old-style list definition that a Windows rich-edit
    // control numbers or bullets the paragraph from. Bullets are written as that control writes
    // them: a character of a symbol font, which other readers show as the bullet it draws.
    void writeListLabel(const QTextBlock &block, const QTextList &list)
    {
        const QTextListFormat format = list.format();
        const auto bullet = [this](const char *font, const QByteArray &code) {
            const QByteArray f = "\\f" + QByteArray::number(fontIndex(QString::fromLatin1(font)));
            m_body += "{\\pntext" + f + code + "\\tab}{\\*\\pn\\pnlvlblt\\pn" + f.mid(1)
                + "\\pnindent0{\\pntxtb" + code + "}}";
        };
        switch (format.style()) {
        case QTextListFormat::ListDisc:
            bullet("Symbol", "\\'b7");
            return;
        case QTextListFormat::ListCircle:
            bullet("Courier New", " o");
            return;
        case QTextListFormat::ListSquare:
            bullet("Wingdings", "\\'a7");
            return;
        default:
            break;
        }
        const QTextListFormat::Style style = format.style();
        const char *kind = style == QTextListFormat::ListLowerAlpha ? "\\pnlcltr"
            : style == QTextListFormat::ListUpperAlpha              ? "\\pnucltr"
            : style == QTextListFormat::ListLowerRoman              ? "\\pnlcrm"
            : style == QTextListFormat::ListUpperRoman              ? "\\pnucrm"
                                                                    : "\\pndec";
        m_body += "{\\pntext ";
        writeText(list.itemText(block));
        // Lists here count from 1; the rich-edit control counts on from the first item.
        m_body += QByteArray("\\tab}{\\*\\pn\\pnlvlbody") + kind + "\\pnstart1\\pnindent0";
        if (!format.numberPrefix().isEmpty()) {
            m_body += "{\\pntxtb ";
            writeText(format.numberPrefix(), false);
            m_body += '}';
        }
        m_body += "{\\pntxta ";
        writeText(format.numberSuffix(), false);
        m_body += "}}";
    }

    void writeBlock(const QTextBlock &block, int depth, End end)
    {
        QTextList *list = block.textList();
        m_body += paragraphStart(block.blockFormat(), depth,
                                 list ? std::optional(hangingOf(block, *list)) : std::nullopt);
        if (list)
            writeListLabel(block, *list);
        QString href;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            const QString fragmentHref = format.isAnchor() ? format.anchorHref() : QString();
            if (fragmentHref != href) {
                if (!href.isEmpty())
                    m_body += "}}}";
                href = fragmentHref;
                if (!href.isEmpty()) {
                    m_body += "{\\field{\\*\\fldinst{HYPERLINK \"";
                    QString target = href;
                    target.replace(u'"', QLatin1String("%22"));
                    writeText(target, false);
                    m_body += "\"}}{\\fldrslt";
                }
            }
            writeRun(fragment.text(), format);
        }
        if (!href.isEmpty())
            m_body += "}}}";
        if (end == End::Par)
            m_body += "\\par\n";
        else if (end == End::Cell)
            m_body += depth > 1 ? "\\nestcell\n" : "\\cell\n";
        else
            m_body += '\n';
    }

    void writeRun(const QString &text, const QTextCharFormat &format)
    {
        m_body += '{';
        const QString family = format.fontFamilies().toStringList().value(0);
        if (!family.isEmpty())
            m_body += "\\f" + QByteArray::number(fontIndex(family));
        // Without a size RTF means 12 points, which is what a reader makes of it.
        const qreal points = format.fontPointSize();
        if (points > 0)
            m_body += "\\fs" + QByteArray::number(std::lround(points * 2));
        if (format.fontWeight() >= QFont::DemiBold)
            m_body += "\\b";
        if (format.fontItalic())
            m_body += "\\i";
        if (format.fontUnderline())
            m_body += "\\ul";
        if (format.fontStrikeOut())
            m_body += "\\strike";
        if (format.hasProperty(QTextFormat::ForegroundBrush)) {
            const QColor c = format.foreground().color();
            if (format.foreground().style() != Qt::NoBrush && c.isValid())
                m_body += "\\cf" + QByteArray::number(colorIndex(c));
        }
        if (format.hasProperty(QTextFormat::BackgroundBrush)) {
            const QColor c = format.background().color();
            if (format.background().style() != Qt::NoBrush && c.isValid())
                m_body += "\\highlight" + QByteArray::number(colorIndex(c));
        }
        if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
            m_body += "\\super";
        else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
            m_body += "\\sub";
        // A blank right after the brace would be text.
        if (!m_body.endsWith('{'))
            m_body += ' ';
        if (format.isImageFormat())
            writeImages(text.size(), format.toImageFormat());
        else
            writeText(text);
        m_body += '}';
    }

    // `structure`: tabs and line separators become control words (in instructions, blanks).
    void writeText(const QString &text, bool structure = true)
    {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t u = text.at(i).unicode();
            if (u == u'\\' || u == u'{' || u == u'}') {
                m_body += '\\';
                m_body += char(u);
            } else if (u >= 0x20 && u < 0x80) {
                m_body += char(u);
            } else if (u == u'\t') {
                m_body += structure ? "\\tab " : " ";
            } else if (u == QChar::LineSeparator || u == u'\n') {
                m_body += structure ? "\\line " : " ";
            } else if (u == QChar::Nbsp) {
                m_body += "\\~";
            } else if (u < 0x20 || u == QChar::ObjectReplacementCharacter || u == 0xFDD0
                       || u == 0xFDD1 || u == QChar::ParagraphSeparator) {
                continue;
            } else {
                // Long bodies are mostly this branch, so it avoids temporaries.
                char buffer[24] = {'\\', 'u'};
                char *end = std::to_chars(buffer + 2, buffer + 10, int(qint16(u))).ptr;
                const quint16 fallback = m_gbk.encodePacked(u);
                if (fallback >= 0x100) {
                    for (const int b : {fallback >> 8, fallback & 0xFF}) {
                        *end++ = '\\';
                        *end++ = '\'';
                        *end++ = kHexDigits[b >> 4];
                        *end++ = kHexDigits[b & 15];
                    }
                } else {
                    *end++ = '?';
                    *end++ = '?';
                }
                m_body.append(buffer, end - buffer);
            }
        }
    }

    static QByteArray hexByte(char byte)
    {
        const uchar b = uchar(byte);
        return QByteArray("\\'") + kHexDigits[b >> 4] + kHexDigits[b & 15];
    }

    void writeImages(qsizetype count, const QTextImageFormat &format)
    {
        const QVariant resource = m_doc.resource(QTextDocument::ImageResource, QUrl(format.name()));
        QImage image;
        if (resource.typeId() == QMetaType::QImage)
            image = resource.value<QImage>();
        else if (resource.typeId() == QMetaType::QPixmap)
            image = resource.value<QPixmap>().toImage();
        else if (resource.typeId() == QMetaType::QByteArray)
            image = QImage::fromData(resource.toByteArray());
        if (image.isNull())
            return;
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        const qreal width = format.width() > 0 ? format.width() : image.width();
        const qreal height = format.height() > 0 ? format.height() : image.height();
        QByteArray pict = "{\\pict\\pngblip\\picw" + QByteArray::number(image.width()) + "\\pich"
            + QByteArray::number(image.height()) + "\\picwgoal" + QByteArray::number(twips(width))
            + "\\pichgoal" + QByteArray::number(twips(height)) + '\n';
        const QByteArray hex = png.toHex();
        for (qsizetype i = 0; i < hex.size(); i += 128)
            pict += hex.mid(i, 128) + '\n';
        pict += '}';
        for (qsizetype i = 0; i < count; ++i)
            m_body += pict;
    }

    QByteArray encodeName(const QString &name) const
    {
        QByteArray out;
        for (QChar c : name) {
            const char16_t u = c.unicode();
            if (u == u';' || u == u'\\' || u == u'{' || u == u'}' || u < 0x20)
                continue;
            if (u < 0x80) {
                out += char(u);
                continue;
            }
            for (char b : m_gbk.encode(u))
                out += hexByte(b);
        }
        return out;
    }

    int fontIndex(const QString &family)
    {
        qsizetype i = m_fonts.indexOf(family);
        if (i < 0) {
            m_fonts.append(family);
            i = m_fonts.size() - 1;
        }
        return int(i);
    }

    int colorIndex(const QColor &color)
    {
        const QColor rgb = color.toRgb();
        for (qsizetype i = 0; i < m_colors.size(); ++i) {
            if (m_colors.at(i).rgb() == rgb.rgb())
                return int(i) + 1;
        }
        m_colors.append(rgb);
        return int(m_colors.size());
    }

    const QTextDocument &m_doc;
    const rtf::CodePage &m_gbk;
    QStringList m_fonts;
    QList<QColor> m_colors;
    QByteArray m_body;
};

} // namespace

QByteArray RtfWriter::write(const QTextDocument &doc)
{
    return Writer(doc).run();
}

} // namespace zuva
