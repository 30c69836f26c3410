/*
 * Builds the byte images of test documents in memory. buildCompoundFile lays streams out in a
 * compound-file container with a sector allocation table and a directory, and the buildWordFile
 * overloads fill a WordDocument stream and a 1Table stream to put inside it. textStreams writes
 * the FIB header, the text of each piece and the piece table; for a TestListDocument, paragraph
 * and character property pages, a font table, a stylesheet, list instances and list definitions
 * are appended after that. Each part records its offset and length in the FIB through putFcLcb, so
 * every part must be appended to the table stream right after its offset is taken from the
 * stream's current size. The sprm helpers build the byte strings tests place into paragraph chpx
 * fields and level definitions.
 */
#include "WordTestFiles.h"

#include <QFile>
#include <QtEndian>

namespace zuva::test {
namespace {

// Sector numbers with a special meaning in the allocation table, as used below: the last sector of
// a chain, an unused entry, and a sector holding the table itself.
constexpr quint32 endOfChain = 0xFFFFFFFE;
constexpr quint32 freeSector = 0xFFFFFFFF;
constexpr quint32 fatSector = 0xFFFFFFFD;

// Every multibyte value in the container and the Word streams is little-endian, and b must already
// hold at least at + 2 bytes.
void put16(QByteArray &b, qsizetype at, quint16 v)
{
    qToLittleEndian<quint16>(v, b.data() + at);
}

void put32(QByteArray &b, qsizetype at, quint32 v)
{
    qToLittleEndian<quint32>(v, b.data() + at);
}

// A 128-byte directory entry: the UTF-16 name, its byte length with the terminator, the entry
// type, a colour byte, the left, right and child links, and the stream's first sector and size;
// names must fit in 31 characters to stay within the first 64 bytes.
QByteArray directoryEntry(const QString &name, quint8 type, quint32 right, quint32 child,
                          quint32 start, quint32 size)
{
    QByteArray e(128, '\0');
    for (qsizetype i = 0; i < name.size(); ++i)
        put16(e, 2 * i, name.at(i).unicode());
    // E.g. "WordDocument" has 12 characters and is recorded as 26 bytes with its terminating zero.
    put16(e, 64, quint16(2 * (name.size() + 1)));
    e[66] = char(type);
    e[67] = 1; // black
    put32(e, 68, freeSector);
    put32(e, 72, right);
    put32(e, 76, child);
    put32(e, 116, start);
    put32(e, 120, size);
    return e;
}

// Turns a character into one byte: a hit in the 32-entry table at index i gives byte 0x80 + i, any
// other code below 0x100 stays as it is, and anything else becomes '?'.
char toCp1252(QChar c)
{
    static const char16_t high[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    };
    for (int i = 0; i < 32; ++i) {
        if (high[i] == c.unicode())
            return char(0x80 + i);
    }
    return c.unicode() < 0x100 ? char(c.unicode()) : '?';
}

} // namespace

// A missing or unreadable fixture gives an empty array, so it shows up as a reader failure in the
// test that uses it.
QByteArray wordFixture(const QString &name)
{
    QFile file(QStringLiteral(ZUVA_TEST_DATA "/word/data/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Sectors are 4096 bytes for version 4 and 512 otherwise; the streams come first, each in a chain
// of consecutive sectors, then the directory and the allocation table, and the header goes in
// front last because it needs all of their positions.
QByteArray buildCompoundFile(const QList<std::pair<QString, QByteArray>> &streams, int version)
{
    const quint32 sectorSize = version == 4 ? 4096 : 512;
    QList<quint32> fat;
    QByteArray body;
    QList<quint32> starts;
    QList<quint32> sizes;
    // Pads data to whole sectors and records a chain in fat in which each entry points to the next
    // sector and the last is endOfChain; e.g. 4096 bytes in 512-byte sectors starting at sector 0
    // give entries 1 to 7 and then endOfChain.
    const auto appendChain = [&](QByteArray data) {
        const quint32 start = quint32(fat.size());
        const qsizetype padded = ((data.size() + sectorSize - 1) / sectorSize) * sectorSize;
        data.append(QByteArray(padded - data.size(), '\0'));
        const quint32 count = quint32(data.size() / sectorSize);
        for (quint32 i = 0; i < count; ++i)
            fat.append(i + 1 == count ? endOfChain : start + i + 1);
        body.append(data);
        return start;
    };
    for (const auto &[name, data] : streams) {
        QByteArray padded = data;
        // Streams shorter than 4096 bytes are padded to 4096, the cutoff the header writes at
        // offset 56, so every stream is kept in regular sectors.
        if (padded.size() < 4096)
            padded.append(QByteArray(4096 - padded.size(), '\0'));
        starts.append(appendChain(padded));
        sizes.append(quint32(padded.size()));
    }
    // The root entry's child link is entry 1, the first stream.
    QByteArray directory = directoryEntry(QStringLiteral("Root Entry"), 5, freeSector,
                                          streams.isEmpty() ? freeSector : 1, endOfChain, 0);
    for (qsizetype i = 0; i < streams.size(); ++i) {
        // Stream i is directory entry i + 1, so its right sibling is entry i + 2, and the last
        // stream has none.
        const quint32 right = i + 1 < streams.size() ? quint32(i + 2) : freeSector;
        directory
            += directoryEntry(streams.at(i).first, 2, right, freeSector, starts.at(i), sizes.at(i));
    }
    const quint32 directoryStart = appendChain(directory);
    // Counts the sectors taken by the directory chain.
    const quint32 directorySectors = quint32(fat.size()) - directoryStart;

    const quint32 perFat = sectorSize / 4;
    quint32 fatCount = 1;
    // Adds table sectors until they hold an entry for every sector, themselves included; with
    // 512-byte sectors each holds 128 entries, so 127 other sectors need one table sector and 128
    // need two.
    while (quint32(fat.size()) + fatCount > fatCount * perFat)
        ++fatCount;
    const quint32 firstFat = quint32(fat.size());
    for (quint32 i = 0; i < fatCount; ++i)
        fat.append(fatSector);
    // Entries past the end stay all 0xFF bytes, the value of freeSector.
    QByteArray fatBytes(qsizetype(fatCount) * sectorSize, '\xFF');
    for (qsizetype i = 0; i < fat.size(); ++i)
        put32(fatBytes, 4 * i, fat.at(i));
    body.append(fatBytes);

    QByteArray header(sectorSize, '\0');
    memcpy(header.data(), "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    put16(header, 24, 0x3E);
    put16(header, 26, quint16(version));
    put16(header, 28, 0xFFFE);
    // The sector size as a power of two: 2^9 = 512 and 2^12 = 4096, matching sectorSize.
    put16(header, 30, version == 4 ? 12 : 9);
    put16(header, 32, 6);
    // Only version 4 headers count the directory sectors; version 3 leaves the field zero.
    put32(header, 40, version == 4 ? directorySectors : 0);
    put32(header, 44, fatCount);
    put32(header, 48, directoryStart);
    put32(header, 56, 4096);
    put32(header, 60, endOfChain);
    put32(header, 68, endOfChain);
    // The header lists up to 109 table sectors, and unused slots hold freeSector.
    for (int i = 0; i < 109; ++i)
        put32(header, 76 + 4 * i, quint32(i) < fatCount ? firstFat + quint32(i) : freeSector);
    // The header fills the first sector, so body sector n begins at byte sectorSize × (n + 1); in
    // version 3 the first stream starts at byte 512.
    return header + body;
}

namespace {

// The FIB of a Word 97 document with the table stream 1Table; the text follows at textStart.
constexpr qsizetype textStart = 1024;

// Returns textStart zero bytes with a few FIB fields set, so text appended after it starts at
// stream offset 1024; the word at 152 gives the number of offset and length pairs that putFcLcb
// fills from offset 154.
QByteArray fibHeader()
{
    constexpr int pairs = 93;
    QByteArray word(textStart, '\0');
    put16(word, 0, 0xA5EC);
    put16(word, 2, 0xC1);
    // The rejection test sets the low bit of this word's high byte.
    put16(word, 10, 0x0200);
    put16(word, 32, 14);
    put16(word, 62, 22);
    put16(word, 152, pairs);
    return word;
}

// Pair n is 8 bytes at 154 + 8n, an offset into the table stream then a length; e.g. pair 33 takes
// bytes 418 to 425.
void putFcLcb(QByteArray &word, int pair, qsizetype fc, qsizetype lcb)
{
    put32(word, 154 + 8 * pair, quint32(fc));
    put32(word, 154 + 8 * pair + 4, quint32(lcb));
}

// 28 fixed bytes hold the start number, format, flags, up to nine placeholder positions, the
// follow byte and the restart limit; a font sprm follows when font is set, with its length in byte
// 25, and then the level text as a 16-bit length and UTF-16 units.
QByteArray levelBytes(const TestLevel &level)
{
    QByteArray bytes(28, '\0');
    put32(bytes, 0, quint32(level.start));
    bytes[4] = char(level.format);
    bytes[5] = char(level.flags);
    // Where the placeholders are in the text, 1-based.
    for (qsizetype i = 0, n = 0; i < level.text.size() && n < 9; ++i) {
        // Characters below 9 mark placeholders; e.g. the text "\x00." puts 1 into byte 6.
        if (level.text.at(i).unicode() < 9)
            bytes[6 + n++] = char(i + 1);
    }
    bytes[15] = char(level.follow);
    bytes[26] = char(level.restartLimit);
    if (level.font >= 0) {
        const QByteArray chpx = fontSprm(level.font);
        bytes[25] = char(chpx.size());
        bytes += chpx;
    }
    bytes.resize(bytes.size() + 2);
    put16(bytes, bytes.size() - 2, quint16(level.text.size()));
    for (QChar c : level.text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

// The WordDocument and table streams of a document made of the given pieces.
std::pair<QByteArray, QByteArray> textStreams(const QList<TextPiece> &pieces)
{
    QByteArray word = fibHeader();

    // cps holds the character position at which each piece starts plus a final end position, and
    // pcds holds an 8-byte descriptor per piece whose bytes 2 to 5 give the file offset.
    QByteArray cps;
    QByteArray pcds;
    quint32 cp = 0;
    QList<quint32> fcs;
    for (const TextPiece &piece : pieces) {
        cps.resize(cps.size() + 4);
        qToLittleEndian<quint32>(cp, cps.data() + cps.size() - 4);
        QByteArray pcd(8, '\0');
        // Only an earlier piece can be shared; an index out of range makes the piece store its own
        // text.
        const bool shared = piece.sharesWith >= 0 && piece.sharesWith < fcs.size();
        // The offset is the shared piece's, or a given storedAt with no bytes written, or the
        // stream's current end, where the text is then appended.
        const quint32 fc = shared ? fcs.at(piece.sharesWith)
            : piece.storedAt >= 0 ? quint32(piece.storedAt)
                                  : quint32(word.size());
        fcs.append(fc);
        if (shared) {
            // Compressed pieces record twice the byte offset with bit 30 set; e.g. text at byte
            // 1024 gives 0x40000800. A shared piece uses its own compressed flag, so it can read
            // the same bytes in the other encoding.
            put32(pcd, 2, piece.compressed ? (fc * 2) | 0x40000000 : fc);
        } else if (piece.compressed) {
            for (QChar c : piece.text)
                word.append(toCp1252(c));
            put32(pcd, 2, (fc * 2) | 0x40000000);
        } else {
            for (QChar c : piece.text) {
                word.append(char(c.unicode() & 0xFF));
                word.append(char(c.unicode() >> 8));
            }
            put32(pcd, 2, fc);
        }
        pcds += pcd;
        // Positions count characters, not bytes: a UTF-16 piece of 5 characters advances cp by 5
        // but the stream by 10.
        cp += quint32(piece.text.size());
    }
    cps.resize(cps.size() + 4);
    qToLittleEndian<quint32>(cp, cps.data() + cps.size() - 4);
    put32(word, 76, cp); // ccpText

    QByteArray table;
    // The piece table starts with the byte 0x02 and the 32-bit length of the positions and
    // descriptors that follow; e.g. two pieces give 12 + 16 = 28.
    table.append('\x02');
    table.resize(5);
    put32(table, 1, quint32(cps.size() + pcds.size()));
    table += cps + pcds;
    // Pair 33 points at offset 0, where this piece table sits; every later part is appended behind
    // it.
    putFcLcb(word, 33, 0, table.size());
    return {word, table};
}

// One page of paragraph properties at the end of the WordDocument stream: the list instance
// and level of each paragraph. Its index goes to the end of the table stream.
void appendParagraphProps(QByteArray &word, QByteArray &table,
                          const QList<TestParagraph> &paragraphs)
{
    // Pads the WordDocument stream to a 512-byte boundary, because the index names the page by its
    // number, page / 512.
    word.append(QByteArray((512 - word.size() % 512) % 512, '\0'));
    const qsizetype page = word.size();
    const qsizetype count = paragraphs.size();
    QByteArray fkp(512, '\0');
    // Paragraph boundaries are file offsets of the single UTF-16 piece: n characters and a mark
    // take 2(n + 1) bytes, so a first paragraph "ab" runs from 1024 to 1030.
    qsizetype fc = textStart;
    qsizetype free = 511;
    for (qsizetype i = 0; i < count; ++i) {
        put32(fkp, 4 * i, quint32(fc));
        fc += 2 * (paragraphs.at(i).text.size() + 1);
        // The style, the level and instance modifiers, and a pad byte to an even length.
        const TestParagraph &paragraph = paragraphs.at(i);
        // Without an instance only the 2-byte style number is written; with one it is 10 bytes,
        // the style and then the level and instance sprms.
        QByteArray papx(paragraph.instance ? 10 : 2, '\0');
        put16(papx, 0, quint16(paragraph.style));
        if (paragraph.instance) {
            put16(papx, 2, 0x260A);
            papx[4] = char(paragraph.level);
            put16(papx, 5, 0x460B);
            put16(papx, 7, quint16(paragraph.instance));
        }
        // Records are packed downwards from the page's end on even offsets, each a zero byte, its
        // length in 16-bit words and its bytes; e.g. a first 2-byte record lands at (511 - 2 - 2)
        // & ~1 = 506.
        free = (free - papx.size() - 2) & ~qsizetype(1);
        fkp[free] = 0;
        fkp[free + 1] = char(papx.size() / 2);
        fkp.replace(free + 2, papx.size(), papx);
        // After the count + 1 offsets, each paragraph has a 13-byte entry whose first byte is its
        // record's offset halved.
        fkp[4 * (count + 1) + 13 * i] = char(free / 2);
    }
    put32(fkp, 4 * count, quint32(fc));
    // The page's last byte holds the number of runs.
    fkp[511] = char(count);
    // Offsets and entries must stay below the records, which limits how many paragraphs one page
    // can hold.
    Q_ASSERT(4 * (count + 1) + 13 * count <= free);
    word += fkp;

    // Two boundaries and one page number map the whole text range to this single page.
    QByteArray plc(12, '\0');
    put32(plc, 0, quint32(textStart));
    put32(plc, 4, quint32(fc));
    put32(plc, 8, quint32(page / 512));
    putFcLcb(word, 13, table.size(), plc.size());
    table += plc;
}

// One page of character properties at the end of the WordDocument stream: each paragraph's
// text with its chpx, its mark with none. Its index goes to the end of the table stream.
void appendCharacterProps(QByteArray &word, QByteArray &table,
                          const QList<TestParagraph> &paragraphs)
{
    word.append(QByteArray((512 - word.size() % 512) % 512, '\0'));
    const qsizetype page = word.size();
    // Two runs per paragraph, its text and then its mark, so a chpx never covers the paragraph
    // mark.
    const qsizetype runs = 2 * paragraphs.size();
    QByteArray fkp(512, '\0');
    qsizetype fc = textStart;
    qsizetype free = 511;
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        const TestParagraph &paragraph = paragraphs.at(i);
        put32(fkp, 4 * (2 * i), quint32(fc));
        fc += 2 * paragraph.text.size();
        put32(fkp, 4 * (2 * i + 1), quint32(fc));
        fc += 2;
        // A paragraph without chpx leaves its text run's entry byte at zero, like every mark run.
        if (!paragraph.chpx.isEmpty()) {
            // A record here is one length byte and then the sprms, placed on an even offset below
            // the previous record.
            free = (free - paragraph.chpx.size() - 1) & ~qsizetype(1);
            fkp[free] = char(paragraph.chpx.size());
            fkp.replace(free + 1, paragraph.chpx.size(), paragraph.chpx);
            // Entries are one byte per run after the runs + 1 offsets, and only the text run 2i
            // gets one.
            fkp[4 * (runs + 1) + 2 * i] = char(free / 2);
        }
    }
    put32(fkp, 4 * runs, quint32(fc));
    fkp[511] = char(runs);
    Q_ASSERT(4 * (runs + 1) + runs <= free);
    word += fkp;

    QByteArray plc(12, '\0');
    put32(plc, 0, quint32(textStart));
    put32(plc, 4, quint32(fc));
    put32(plc, 8, quint32(page / 512));
    putFcLcb(word, 12, table.size(), plc.size());
    table += plc;
}

// The font table: a count, then each name behind its size and 39 bytes of font description.
QByteArray fontTable(const QStringList &fonts)
{
    QByteArray sttb(4, '\0');
    put16(sttb, 0, quint16(fonts.size()));
    for (const QString &name : fonts) {
        QByteArray ffn(39, '\0');
        // Each name ends with a UTF-16 zero, and the length byte counts the 39 bytes and the name;
        // e.g. "Arial" gives 39 + 12 = 51, and names up to 107 characters fit one byte.
        for (QChar c : QString(name + QChar(0))) {
            ffn.append(char(c.unicode() & 0xFF));
            ffn.append(char(c.unicode() >> 8));
        }
        sttb += char(ffn.size()) + ffn;
    }
    return sttb;
}

// A stylesheet of an empty style 0, a paragraph style 1 that puts its paragraphs in the given
// list instance and a character style 2, underlined and blue.
QByteArray listStyleSheet(int instance)
{
    QByteArray sheet(20, '\0');
    put16(sheet, 0, 18); // header size
    put16(sheet, 2, 3); // styles
    put16(sheet, 4, 10); // fixed part of a style
    sheet += QByteArray(2, '\0'); // style 0: empty
    // Each style begins with a 16-bit length of what follows: 26 for style 1's 28 bytes, 24 for
    // style 2's 26.
    QByteArray style(28, '\0');
    put16(style, 0, 26);
    put16(style, 2, 0x0FFE); // a style of the user's
    put16(style, 4, 0xFFF1); // paragraph style without a base
    put16(style, 6, 2); // paragraph and character properties
    put16(style, 12, 1); // name "L"
    put16(style, 14, u'L');
    put16(style, 18, 6); // paragraph properties: style 1, instance
    put16(style, 20, 1);
    put16(style, 22, 0x460B);
    put16(style, 24, quint16(instance));
    QByteArray link(26, '\0');
    put16(link, 0, 24);
    put16(link, 2, 0x0FFE);
    put16(link, 4, 0xFFF2); // character style without a base
    put16(link, 6, 1); // character properties
    put16(link, 12, 1); // name "H"
    put16(link, 14, u'H');
    put16(link, 18, 6); // underlined, colour 2 (blue)
    put16(link, 20, 0x2A3E);
    link[22] = 1;
    put16(link, 23, 0x2A42);
    link[25] = 2;
    return sheet + style + link; // style 1 has empty character properties
}

} // namespace

// Four bytes, a 16-bit opcode and the font number; levelBytes appends it to a level, and tests use
// it as chpx.
QByteArray fontSprm(int font)
{
    QByteArray sprm(4, '\0');
    put16(sprm, 0, 0x4A4F);
    put16(sprm, 2, quint16(font));
    return sprm;
}

// Like fontSprm but with a 16-bit character code added, six bytes in all.
QByteArray symbolSprm(int font, char16_t code)
{
    QByteArray sprm(6, '\0');
    put16(sprm, 0, 0x6A09);
    put16(sprm, 2, quint16(font));
    put16(sprm, 4, code);
    return sprm;
}

// Names a character style by number; in listStyleSheet, 2 is the character style and 1 a paragraph
// style.
QByteArray characterStyleSprm(int style)
{
    QByteArray sprm(4, '\0');
    put16(sprm, 0, 0x4A30);
    put16(sprm, 2, quint16(style));
    return sprm;
}

// A version 3 container, so the WordDocument stream starts at byte 512 and the table stream
// follows its last sector.
QByteArray buildWordFile(const QList<TextPiece> &pieces)
{
    const auto [word, table] = textStreams(pieces);
    return buildCompoundFile(
        {{QStringLiteral("WordDocument"), word}, {QStringLiteral("1Table"), table}}, 3);
}

// All paragraphs become one UTF-16 piece, each with its mark, so the property pages can compute
// offsets from textStart alone.
QByteArray buildWordFile(const TestListDocument &document)
{
    QString text;
    for (const TestParagraph &paragraph : document.paragraphs)
        text += paragraph.text + u'\r';
    auto [word, table] = textStreams({{text, false}});
    appendParagraphProps(word, table, document.paragraphs);
    appendCharacterProps(word, table, document.paragraphs);
    // Fonts are written only when some are given; pair 15 stays zero otherwise.
    if (!document.fonts.isEmpty()) {
        const QByteArray fonts = fontTable(document.fonts);
        putFcLcb(word, 15, table.size(), fonts.size());
        table += fonts;
    }
    const QByteArray styles = listStyleSheet(document.styleInstance);
    putFcLcb(word, 1, table.size(), styles.size());
    table += styles;

    // A 32-bit count, then a 16-byte record per instance with its list id and override count, then
    // for each instance four 0xFF bytes and its 8-byte override records, each followed by a whole
    // level when it replaces one.
    QByteArray instances(4, '\0');
    put32(instances, 0, quint32(document.instances.size()));
    QByteArray overrides;
    for (const TestInstance &instance : document.instances) {
        QByteArray lfo(16, '\0');
        put32(lfo, 0, instance.list);
        lfo[12] = char(instance.overrides.size());
        instances += lfo;
        overrides += QByteArray(4, '\xFF');
        for (const TestOverride &override : instance.overrides) {
            QByteArray lfolvl(8, '\0');
            put32(lfolvl, 0, quint32(override.start.value_or(0)));
            // The level number in the low bits, 0x10 when a start number is given and 0x20 when a
            // replacement level follows.
            lfolvl[4] = char(override.level | (override.start ? 0x10 : 0)
                             | (override.replacement ? 0x20 : 0));
            overrides += lfolvl;
            if (override.replacement)
                overrides += levelBytes(*override.replacement);
        }
    }
    instances += overrides;

    QByteArray lists(2, '\0');
    put16(lists, 0, quint16(document.lists.size()));
    QByteArray levels;
    for (const TestList &list : document.lists) {
        // A 28-byte list record: the id, nine style slots of 0x0FFF, and byte 26 set when the list
        // has a single level.
        QByteArray lstf(28, '\0');
        put32(lstf, 0, list.id);
        for (int i = 0; i < 9; ++i)
            put16(lstf, 8 + 2 * i, 0x0FFF);
        lstf[26] = char(list.levels.size() == 1 ? 0x01 : 0x00);
        lists += lstf;
        QList<TestLevel> all = list.levels;
        // A list of several levels always gets nine, the missing ones filled with default
        // TestLevel values; a single-level list keeps its one.
        if (all.size() > 1)
            all.resize(9);
        for (const TestLevel &level : std::as_const(all))
            levels += levelBytes(level);
    }

    // The stream is at least as long as the mini stream cutoff, so that it is not padded and
    // a cut list table really ends the stream.
    const qsizetype tail = instances.size() + lists.size() + levels.size() - document.cutTableBy;
    // tail is the list data that follows the padding; e.g. a 600-byte table with 300 bytes of list
    // data and no cut gets 3196 zero bytes, so the stream ends at exactly 4096.
    table.append(QByteArray(qMax<qsizetype>(0, 4096 - table.size() - tail), '\0'));
    putFcLcb(word, 74, table.size(), instances.size());
    table += instances;
    putFcLcb(word, 73, table.size(), lists.size());
    table += lists + levels;
    // cutTableBy bytes are removed from the end of the list data, so a test can present a
    // truncated list table.
    table.chop(document.cutTableBy);
    return buildCompoundFile(
        {{QStringLiteral("WordDocument"), word}, {QStringLiteral("1Table"), table}}, 3);
}

} // namespace zuva::test
