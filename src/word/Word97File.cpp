#include "Word97File.h"

#include "CompoundFile.h"
#include "WordSprm.h"
#include "common/Error.h"
#include "common/NumberText.h"

#include <QCoreApplication>
#include <QSet>
#include <QtEndian>
#include <algorithm>

namespace zuva::word {
namespace {

constexpr quint16 wordSignature = 0xA5EC;
constexpr quint16 firstWord97Version = 0xC0;
constexpr qsizetype fkpSize = 512;
constexpr int maxStyleDepth = 32;

// Indexes of the fc/lcb pairs in the FIB.
enum FibPair {
    Stshf = 1,
    PlcffndRef = 2,
    PlcfBteChpx = 12,
    PlcfBtePapx = 13,
    SttbfFfn = 15,
    Dop = 31,
    Clx = 33,
    PlcfendRef = 46,
    PlfLst = 73,
    PlfLfo = 74,
};

QString tr(const char *text)
{
    return QCoreApplication::translate("Word97File", text);
}

quint16 u16(const char *p)
{
    return qFromLittleEndian<quint16>(p);
}

quint32 u32(const char *p)
{
    return qFromLittleEndian<quint32>(p);
}

// Compressed pieces hold cp1252 bytes; only 0x80-0x9F differ from Latin-1.
constexpr char16_t cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Note numbers: the list formats, and the footnote symbols.
QString noteNumberText(qint64 value, int format)
{
    constexpr int symbols = 9;
    return format == symbols ? symbolNumber(value) : listNumberText(value, format);
}

bool isParagraphMark(QChar c)
{
    return c == u'\r' || c == u'\x07' || c == u'\x0C';
}

} // namespace

Word97File::Word97File(const QByteArray &fileBytes, Detail detail)
{
    if (!CompoundFile::hasSignature(fileBytes))
        throw Error(tr("不是 Word 97-2003 文档"));
    const CompoundFile storage(fileBytes);
    if (!storage.hasStream(QStringLiteral("WordDocument")))
        throw Error(tr("不是 Word 文档：缺少 WordDocument 数据流"));
    m_wordStream = storage.stream(QStringLiteral("WordDocument"));
    readFib();
    const bool table1 = u16(m_wordStream.constData() + 10) & 0x0200;
    const QString tableName = table1 ? QStringLiteral("1Table") : QStringLiteral("0Table");
    if (!storage.hasStream(tableName))
        throw Error(tr("Word 文档已损坏：缺少 %1 数据流").arg(tableName));
    m_table = storage.stream(tableName);

    readPieces();
    readText();
    splitParagraphs();
    // Fonts say which characters are symbols, in list labels and in the text, which the plain
    // text shows too; so do styles, which can put paragraphs in lists.
    readFonts();
    readStyles();
    readLists();
    readNotes();
    readParagraphProps();
    if (detail == WithFormatting || holdsSymbols())
        readCharRuns();
}

bool Word97File::holdsSymbols() const
{
    // A symbol is its font's code in the private use area, or a character of a font named by
    // the run, which the text stores as '('.
    return std::any_of(m_text.cbegin(), m_text.cend(), [](QChar c) {
        return c.unicode() == u'(' || isSymbolPrivateUse(c.unicode());
    });
}

void Word97File::readFib()
{
    const qsizetype size = m_wordStream.size();
    const char *w = m_wordStream.constData();
    if (size < 34 || u16(w) != wordSignature)
        throw Error(tr("不是 Word 97-2003 文档"));
    if (u16(w + 2) < firstWord97Version)
        throw Error(tr("不支持 Word 97 以前的文档格式"));
    if (u16(w + 10) & 0x0100)
        throw Error(tr("文档已加密，无法读取"));

    // The FIB's parts are counted in place, so a later version with longer parts still reads.
    qsizetype at = 32;
    const qsizetype shorts = u16(w + at);
    at += 2 + 2 * shorts;
    if (at + 2 > size)
        throw Error(tr("Word 文档头不完整"));
    const qsizetype longs = u16(w + at);
    const qsizetype longsAt = at + 2;
    at = longsAt + 4 * longs;
    if (longs < 4 || at + 2 > size)
        throw Error(tr("Word 文档头不完整"));
    m_textLength = qsizetype(u32(w + longsAt + 12));
    const qsizetype pairs = u16(w + at);
    at += 2;
    if (pairs <= Clx || at + 8 * pairs > size)
        throw Error(tr("Word 文档头不完整"));
    m_fcLcb.reserve(2 * pairs);
    for (qsizetype i = 0; i < 2 * pairs; ++i)
        m_fcLcb.append(u32(w + at + 4 * i));
}

QByteArrayView Word97File::tableSlice(qsizetype fc, qsizetype lcb) const
{
    if (fc < 0 || lcb <= 0 || fc > m_table.size() || lcb > m_table.size() - fc)
        return {};
    return QByteArrayView(m_table).sliced(fc, lcb);
}

void Word97File::readPieces()
{
    const QByteArrayView clx = tableSlice(m_fcLcb.at(2 * Clx), m_fcLcb.at(2 * Clx + 1));
    qsizetype at = 0;
    // Property lists of fast-saved pieces come first; the reader shows the saved text only.
    while (at < clx.size() && clx.at(at) == 0x01) {
        if (at + 3 > clx.size())
            break;
        at += 3 + u16(clx.data() + at + 1);
    }
    if (at + 5 > clx.size() || clx.at(at) != 0x02)
        throw Error(tr("Word 文档已损坏：没有文本片段表"));
    const qsizetype length = u32(clx.data() + at + 1);
    at += 5;
    if (length < 4 || length > clx.size() - at || (length - 4) % 12 != 0)
        throw Error(tr("Word 文档已损坏：文本片段表长度不符"));
    const qsizetype count = (length - 4) / 12;
    const char *cps = clx.data() + at;
    const char *pcds = cps + 4 * (count + 1);
    for (qsizetype i = 0; i < count; ++i) {
        Piece piece;
        piece.cpStart = u32(cps + 4 * i);
        piece.cpEnd = u32(cps + 4 * (i + 1));
        const quint32 fc = u32(pcds + 8 * i + 2);
        piece.compressed = fc & 0x40000000;
        piece.fc = piece.compressed ? qsizetype(fc & 0x3FFFFFFF) / 2 : qsizetype(fc & 0x3FFFFFFF);
        const qsizetype previousEnd = m_pieces.isEmpty() ? 0 : m_pieces.last().cpEnd;
        // Pieces must follow one another; the text ends where they stop doing so.
        if (piece.cpStart != previousEnd || piece.cpEnd <= piece.cpStart)
            break;
        m_pieces.append(piece);
    }
}

void Word97File::readText()
{
    const qsizetype streamSize = m_wordStream.size();
    const char *w = m_wordStream.constData();
    // The stated length may be garbage; the pieces bound what is reserved.
    qsizetype total = 0;
    for (const Piece &piece : std::as_const(m_pieces))
        total += piece.cpEnd - piece.cpStart;
    m_text.reserve(qMin(qMin(total, m_textLength), streamSize));
    // Every character takes at least one byte of the stream, so a longer text can only come
    // from pieces that share their bytes: that is damage, and it would multiply the text.
    qsizetype budget = streamSize;

    for (qsizetype i = 0; i < m_pieces.size(); ++i) {
        Piece &piece = m_pieces[i];
        if (piece.cpStart >= m_textLength || budget == 0) {
            m_pieces.resize(i);
            break;
        }
        piece.cpEnd = qMin(piece.cpEnd, m_textLength);
        qsizetype chars = piece.cpEnd - piece.cpStart;
        const qsizetype width = piece.compressed ? 1 : 2;
        const qsizetype fits
            = qMin(piece.fc <= streamSize ? (streamSize - piece.fc) / width : 0, budget);
        const bool cut = fits < chars;
        chars = qMin(chars, fits);
        budget -= chars;
        piece.cpEnd = piece.cpStart + chars;
        if (piece.compressed) {
            const auto *bytes = reinterpret_cast<const uchar *>(w + piece.fc);
            const qsizetype before = m_text.size();
            m_text.resize(before + chars);
            QChar *out = m_text.data() + before;
            for (qsizetype k = 0; k < chars; ++k) {
                const uchar b = bytes[k];
                out[k] = (b >= 0x80 && b < 0xA0) ? QChar(cp1252High[b - 0x80]) : QChar(b);
            }
        } else {
            const qsizetype before = m_text.size();
            m_text.resize(before + chars);
            const char *src = w + piece.fc;
            char16_t *out = reinterpret_cast<char16_t *>(m_text.data() + before);
            for (qsizetype k = 0; k < chars; ++k)
                out[k] = qFromLittleEndian<quint16>(src + 2 * k);
        }
        if (cut) {
            m_pieces.resize(i + 1);
            break;
        }
    }
}

void Word97File::splitParagraphs()
{
    const qsizetype size = m_text.size();
    const QChar *t = m_text.constData();
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        if (isParagraphMark(t[i])) {
            m_paragraphs.append(Paragraph {start, i + 1, {}});
            start = i + 1;
        }
    }
    if (start < size)
        m_paragraphs.append(Paragraph {start, size, {}});
}

qsizetype Word97File::fcOfCp(qsizetype cp) const
{
    const auto it = std::upper_bound(m_pieces.cbegin(), m_pieces.cend(), cp,
                                     [](qsizetype c, const Piece &p) { return c < p.cpEnd; });
    if (it == m_pieces.cend() || cp < it->cpStart)
        return -1;
    return it->fc + (cp - it->cpStart) * (it->compressed ? 1 : 2);
}

QList<Word97File::FkpRun> Word97File::readFkps(qsizetype fc, qsizetype lcb, bool paragraphs) const
{
    QList<FkpRun> runs;
    const QByteArrayView plc = tableSlice(fc, lcb);
    if (plc.size() < 4 || (plc.size() - 4) % 8 != 0)
        return runs;
    const qsizetype pages = (plc.size() - 4) / 8;
    const char *pns = plc.data() + 4 * (pages + 1);
    const char *w = m_wordStream.constData();
    // A page listed twice would only repeat its runs; skipping it keeps the list as small as
    // the stream.
    QSet<qsizetype> seen;
    for (qsizetype i = 0; i < pages; ++i) {
        const qsizetype page = qsizetype(u32(pns + 4 * i) & 0x3FFFFF) * fkpSize;
        if (page + fkpSize > m_wordStream.size() || seen.contains(page))
            continue;
        seen.insert(page);
        const char *p = w + page;
        const int count = quint8(p[fkpSize - 1]);
        const int entry = paragraphs ? 13 : 1;
        if (count == 0 || 4 * (count + 1) + entry * count > fkpSize - 1)
            continue;
        const char *fcs = p;
        const char *offsets = p + 4 * (count + 1);
        for (int k = 0; k < count; ++k) {
            FkpRun run;
            run.fcStart = u32(fcs + 4 * k);
            run.fcEnd = u32(fcs + 4 * (k + 1));
            if (run.fcEnd <= run.fcStart)
                continue;
            const qsizetype at = 2 * qsizetype(quint8(offsets[entry * k]));
            if (at != 0 && at < fkpSize - 1) {
                qsizetype from = at + 1;
                qsizetype length = quint8(p[at]);
                if (paragraphs) {
                    if (length == 0) {
                        length = 2 * qsizetype(quint8(p[at + 1]));
                        from = at + 2;
                    } else {
                        length = 2 * length - 1;
                    }
                }
                length = qMin(length, fkpSize - 1 - from);
                if (paragraphs && length >= 2) {
                    run.style = u16(p + from);
                    from += 2;
                    length -= 2;
                }
                if (length > 0) {
                    run.offset = page + from;
                    run.length = length;
                }
            }
            runs.append(run);
        }
    }
    std::stable_sort(runs.begin(), runs.end(),
                     [](const FkpRun &a, const FkpRun &b) { return a.fcStart < b.fcStart; });
    return runs;
}

void Word97File::readParagraphProps()
{
    m_papx = readFkps(m_fcLcb.at(2 * PlcfBtePapx), m_fcLcb.at(2 * PlcfBtePapx + 1), true);
    if (m_papx.isEmpty())
        return;
    const QByteArrayView stream(m_wordStream);
    for (Paragraph &paragraph : m_paragraphs) {
        const qsizetype fc = fcOfCp(paragraph.end - 1);
        const auto it
            = std::upper_bound(m_papx.cbegin(), m_papx.cend(), fc,
                               [](qsizetype f, const FkpRun &r) { return f < r.fcStart; });
        if (fc < 0 || it == m_papx.cbegin())
            continue;
        const FkpRun &run = *(it - 1);
        if (fc >= run.fcEnd)
            continue;
        if (!m_styles.isEmpty())
            paragraph.props = styleParagraph(run.style);
        paragraph.props.style = run.style;
        paragraph.props.apply(stream.sliced(run.offset, run.length));
    }
}

void Word97File::readCharRuns()
{
    const QList<FkpRun> chpx
        = readFkps(m_fcLcb.at(2 * PlcfBteChpx), m_fcLcb.at(2 * PlcfBteChpx + 1), false);
    for (const Piece &piece : std::as_const(m_pieces)) {
        const qsizetype width = piece.compressed ? 1 : 2;
        const qsizetype fcEnd = piece.fc + (piece.cpEnd - piece.cpStart) * width;
        auto it = std::upper_bound(chpx.cbegin(), chpx.cend(), piece.fc,
                                   [](qsizetype f, const FkpRun &r) { return f < r.fcStart; });
        if (it != chpx.cbegin())
            --it;
        qsizetype cp = piece.cpStart;
        for (; it != chpx.cend() && it->fcStart < fcEnd && cp < piece.cpEnd; ++it) {
            if (it->fcEnd <= piece.fc)
                continue;
            const qsizetype from = qMax(piece.cpStart + (it->fcStart - piece.fc) / width, cp);
            const qsizetype to
                = qMin(piece.cpStart + (it->fcEnd - piece.fc + width - 1) / width, piece.cpEnd);
            if (from > cp)
                m_runs.append(CharRun {cp, from, 0, 0});
            if (to > from) {
                m_runs.append(CharRun {from, to, it->offset, it->length});
                cp = to;
            }
        }
        if (cp < piece.cpEnd)
            m_runs.append(CharRun {cp, piece.cpEnd, 0, 0});
    }
}

void Word97File::readFonts()
{
    const QByteArrayView sttb = tableSlice(m_fcLcb.at(2 * SttbfFfn), m_fcLcb.at(2 * SttbfFfn + 1));
    if (sttb.size() < 4)
        return;
    const qsizetype count = u16(sttb.data());
    qsizetype at = 4;
    // An entry: size byte, then the font record whose name starts 39 bytes in.
    for (qsizetype i = 0; i < count && at < sttb.size(); ++i) {
        const qsizetype size = quint8(sttb.at(at));
        const qsizetype end = qMin(at + 1 + size, sttb.size());
        QString name;
        for (qsizetype k = at + 1 + 39; k + 1 < end; k += 2) {
            const char16_t c = u16(sttb.data() + k);
            if (c == 0)
                break;
            name.append(QChar(c));
        }
        m_fonts.append(name);
        m_symbolFonts.append(symbolFontNamed(name));
        at = end;
    }
}

void Word97File::readLists()
{
    // A FIB shorter than Word 97's has no list table.
    if (m_fcLcb.size() <= 2 * PlfLfo + 1)
        return;
    m_lists = WordLists(m_table, m_fcLcb.at(2 * PlfLst), m_fcLcb.at(2 * PlfLst + 1),
                        m_fcLcb.at(2 * PlfLfo), m_fcLcb.at(2 * PlfLfo + 1));
}

void Word97File::readNotes()
{
    // Footnotes count 1, 2, 3 and endnotes i, ii, iii unless the document says otherwise.
    int footnoteFormat = 0;
    int endnoteFormat = 2;
    qint64 footnoteStart = 1;
    qint64 endnoteStart = 1;
    const QByteArrayView dop = tableSlice(m_fcLcb.at(2 * Dop), m_fcLcb.at(2 * Dop + 1));
    if (dop.size() >= 56) {
        footnoteStart = u16(dop.data() + 2) >> 2;
        endnoteStart = u16(dop.data() + 52) >> 2;
        const quint16 formats = u16(dop.data() + 54);
        footnoteFormat = (formats >> 2) & 0x0F;
        endnoteFormat = (formats >> 6) & 0x0F;
    }
    const auto read = [this](int pair, qint64 start, int format) {
        if (m_fcLcb.size() <= 2 * pair + 1)
            return;
        const QByteArrayView plc = tableSlice(m_fcLcb.at(2 * pair), m_fcLcb.at(2 * pair + 1));
        if (plc.size() < 4 || (plc.size() - 4) % 6 != 0)
            return;
        const qsizetype count = (plc.size() - 4) / 6;
        const char *frds = plc.data() + 4 * (count + 1);
        qint64 number = start;
        for (qsizetype i = 0; i < count; ++i) {
            // A note with a mark of its own keeps that mark in the text; the others count.
            if (qint16(u16(frds + 2 * i)) == 0)
                continue;
            const qsizetype cp = u32(plc.data() + 4 * i);
            if (cp < m_text.size())
                m_noteMarks.insert(cp, noteNumberText(number, format));
            ++number;
        }
    };
    read(PlcffndRef, footnoteStart, footnoteFormat);
    read(PlcfendRef, endnoteStart, endnoteFormat);
}

QString Word97File::fontName(int index) const
{
    return index >= 0 && index < m_fonts.size() ? m_fonts.at(index) : QString();
}

void Word97File::readStyles()
{
    const QByteArrayView stsh = tableSlice(m_fcLcb.at(2 * Stshf), m_fcLcb.at(2 * Stshf + 1));
    if (stsh.size() < 20)
        return;
    // Property offsets are kept in the table stream, where the stylesheet need not come first.
    const qsizetype origin = m_fcLcb.at(2 * Stshf);
    const qsizetype infoSize = u16(stsh.data());
    const qsizetype count = u16(stsh.data() + 2);
    const qsizetype baseSize = u16(stsh.data() + 4);
    if (infoSize >= 18) {
        m_defaultFonts[0] = u16(stsh.data() + 2 + 12);
        m_defaultFonts[1] = u16(stsh.data() + 2 + 14);
    }
    qsizetype at = 2 + infoSize;
    for (qsizetype i = 0; i < count && at + 2 <= stsh.size(); ++i) {
        const qsizetype size = u16(stsh.data() + at);
        const qsizetype start = at + 2;
        at = start + size;
        Style style;
        if (size >= 10 && baseSize >= 10 && at <= stsh.size()) {
            const char *s = stsh.data() + start;
            style.kind = u16(s + 2) & 0x0F;
            style.base = u16(s + 2) >> 4;
            const int upxCount = u16(s + 4) & 0x0F;
            // Name: a count, the characters and a terminating zero.
            qsizetype p = start + baseSize;
            if (p + 2 <= at)
                p += 2 + 2 * qsizetype(u16(stsh.data() + p)) + 2;
            for (int u = 0; u < upxCount && p + 2 <= at; ++u) {
                const qsizetype upxSize = u16(stsh.data() + p);
                const qsizetype upx = p + 2;
                if (upx + upxSize > at)
                    break;
                if (style.kind == 1 && u == 0) {
                    style.papx = origin + upx;
                    style.papxLength = upxSize;
                } else if ((style.kind == 1 && u == 1) || (style.kind == 2 && u == 0)) {
                    style.chpx = origin + upx;
                    style.chpxLength = upxSize;
                }
                p = upx + upxSize + (upxSize & 1);
            }
        }
        m_styles.append(style);
    }
    m_styleChar.resize(m_styles.size());
    m_stylePara.resize(m_styles.size());
    m_styleResolved.fill(0, m_styles.size());
}

const CharProps &Word97File::styleChar(int style) const
{
    static const CharProps none;
    if (style < 0 || style >= m_styles.size()) {
        if (m_styles.isEmpty())
            return none;
        style = 0;
    }
    styleParagraph(style);
    return m_styleChar.at(style);
}

const ParaProps &Word97File::styleParagraph(int style) const
{
    static const ParaProps none;
    if (style < 0 || style >= m_styles.size())
        return none;
    // Resolve the chain of base styles from the root down, without recursion, so that a
    // cycle or a deep chain costs nothing more than the styles in it.
    QList<int> chain;
    for (int s = style; s >= 0 && s < m_styles.size() && m_styleResolved.at(s) == 0
         && chain.size() < maxStyleDepth;
         s = m_styles.at(s).base) {
        if (chain.contains(s))
            break;
        chain.append(s);
    }
    for (qsizetype i = chain.size() - 1; i >= 0; --i) {
        const int s = chain.at(i);
        const Style &def = m_styles.at(s);
        CharProps chars;
        chars.fontAscii = m_defaultFonts[0];
        chars.fontEastAsia = m_defaultFonts[1];
        ParaProps para;
        if (def.base >= 0 && def.base < m_styles.size() && m_styleResolved.at(def.base) == 2) {
            chars = m_styleChar.at(def.base);
            para = m_stylePara.at(def.base);
        }
        const CharProps base = chars;
        if (def.papxLength > 2)
            para.apply(QByteArrayView(m_table).sliced(def.papx + 2, def.papxLength - 2));
        if (def.chpxLength > 0)
            chars.apply(QByteArrayView(m_table).sliced(def.chpx, def.chpxLength), base);
        para.style = s;
        m_styleChar[s] = chars;
        m_stylePara[s] = para;
        m_styleResolved[s] = 2;
    }
    if (m_styleResolved.at(style) != 2) {
        m_stylePara[style] = ParaProps {};
        m_styleResolved[style] = 2;
    }
    return m_stylePara.at(style);
}

CharProps Word97File::charProps(const CharRun &run, int paragraphStyle) const
{
    CharProps base = styleChar(paragraphStyle);
    if (m_styles.isEmpty()) {
        base.fontAscii = m_defaultFonts[0];
        base.fontEastAsia = m_defaultFonts[1];
    }
    if (run.chpxLength <= 0)
        return base;
    const QByteArrayView grpprl = QByteArrayView(m_wordStream).sliced(run.chpx, run.chpxLength);
    // A character style (a link's look, most often) lies between the paragraph's and the run's.
    SprmReader reader(grpprl);
    Sprm sprm;
    while (reader.next(sprm)) {
        if (sprm.code == sprmCIstd)
            applyCharacterStyle(base, sprm.wordOperand());
    }
    CharProps props = base;
    props.apply(grpprl, base);
    return props;
}

void Word97File::applyCharacterStyle(CharProps &props, int style) const
{
    QList<int> chain;
    for (int s = style; s >= 0 && s < m_styles.size() && m_styles.at(s).kind == 2
         && !chain.contains(s) && chain.size() < maxStyleDepth;
         s = m_styles.at(s).base)
        chain.append(s);
    for (qsizetype i = chain.size() - 1; i >= 0; --i) {
        const Style &def = m_styles.at(chain.at(i));
        if (def.chpxLength > 0) {
            const CharProps before = props;
            props.apply(QByteArrayView(m_table).sliced(def.chpx, def.chpxLength), before);
        }
    }
}

} // namespace zuva::word
