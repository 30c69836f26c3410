/*
 * Tests the Word reader's two outputs, the plain text from wordPlainText and the rich
 * QTextDocument from readWordDocument. The inputs are fixture files, documents assembled byte by
 * byte with buildWordFile and buildCompoundFile, and broken or foreign input that must raise
 * Error. The helpers search the rich document for a piece of text and return its character or
 * block format, so each check names visible words rather than positions. The WordBody tests cover
 * the BDOC wrapper around a document and the Editerr.tmp file read from a program folder. A last
 * group reads the sample documents under the samples tree.
 */
#include "word/WordReader.h"

#include "WordTestFiles.h"
#include "common/Error.h"
#include "word/WordBody.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace zuva;
using namespace zuva::test;

namespace {

// Format of the characters of the first occurrence of text.
QTextCharFormat formatOf(QTextDocument &document, const QString &text)
{
    // find searches from the start of the document, so a text that appears twice yields its first
    // match; on a miss the failure is recorded and the test goes on with the null cursor's format.
    const QTextCursor hit = document.find(text);
    EXPECT_FALSE(hit.isNull()) << qPrintable(text);
    return hit.charFormat();
}

// Test failures show text, not UTF-16 code units.
std::string utf8(const QString &text)
{
    return text.toStdString();
}

// Unlike formatOf, a miss is not checked here, so a missing text shows up only as a failed
// comparison of the block format.
QTextBlockFormat blockOf(QTextDocument &document, const QString &text)
{
    return document.find(text).blockFormat();
}

} // namespace

TEST(WordReader, PlainTextOfFixtures)
{
    struct Case
    {
        const char *file;
        QString text;
    };
    // Every expected text ends each paragraph, the last included, with a line feed; a table row is
    // one line with its cells separated by tabs, so the empty last cell of the Apple row leaves a
    // trailing tab.
    const Case cases[] = {
        {"formats.doc",
         QStringLiteral("Plain start. Bold text and italic text and underlined text and struck "
                        "text.\nSixteen point red words mono font\nCentred paragraph\nRight "
                        "paragraph\nIndented paragraph\nLine one\nLine two\nVisit the example "
                        "site today.\n中文段落：春眠不觉晓，处处闻啼鸟。\n")},
        {"table.doc",
         QStringLiteral("Before the table\n名称\t数量\t备注\nApple\t3\t\nAfter the table\n")},
        {"english.doc",
         QStringLiteral("The quick brown fox jumps over the lazy dog.\nCafé “quoted” – dash € "
                        "sign\nabc Abc ABC abcd\n")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(wordPlainText(wordFixture(QString::fromLatin1(c.file))), c.text) << c.file;
}

TEST(WordReader, CompressedAndUnicodePiecesMix)
{
    // The middle piece is stored as UTF-16 and the others at one byte per character, so the reader
    // must switch encodings between pieces; characters outside Latin-1 in a compressed piece go
    // through toCp1252's table.
    const QByteArray file = buildWordFile({
        {QStringLiteral("Hello “quoted” — "), true},
        {QStringLiteral("世界\r"), false},
        {QStringLiteral("Café\r"), true},
    });
    EXPECT_EQ(wordPlainText(file), QStringLiteral("Hello “quoted” — 世界\nCafé\n"));
}

TEST(WordReader, PieceOutsideTheStreamKeepsTheReadablePart)
{
    // The second piece claims a file offset of 0x3FFFFF00, about 1,073,741,568 bytes, far past the
    // end of the WordDocument stream; its text is dropped and the first piece is kept.
    const QByteArray file = buildWordFile({
        {QStringLiteral("kept\r"), true},
        {QStringLiteral("lost text\r"), false, 0x3FFFFF00},
    });
    EXPECT_EQ(wordPlainText(file), QStringLiteral("kept\n"));
}

TEST(WordReader, OverlappingPiecesStopAtWhatTheStreamHolds)
{
    // Every piece after the first points at the first one's bytes: read as stated, a 4 KB
    // stream would give 800,000 characters.
    const QString line = QString(399, u'x') + u'\r';
    QList<TextPiece> pieces {{line, true}};
    // sharesWith 0 makes each copy reuse the first piece's file offset, and nothing more is
    // written to the stream for it.
    for (int i = 0; i < 1999; ++i)
        pieces.append({line, true, -1, 0});
    const QByteArray file = buildWordFile(pieces);
    // The stream holds 1024 header bytes plus 400 one-byte characters, 1424 bytes, which
    // buildCompoundFile pads to its 4096-byte minimum.
    const qsizetype streamSize = 4096; // the header, the stored piece and padding

    const QString text = wordPlainText(file);
    EXPECT_LE(text.size(), streamSize + 1); // the last, cut paragraph gets a line end
    // At least two whole lines must come through, so the overlapping pieces are read until the
    // stream runs out rather than rejected as a whole.
    EXPECT_TRUE(text.startsWith(line.chopped(1) + u'\n' + line.chopped(1)));
    QTextDocument document;
    readWordDocument(file, document);
    // characterCount also counts the document's final paragraph separator, so the rich bound is
    // the same as the plain one.
    EXPECT_LE(document.characterCount(), streamSize + 1);
}

TEST(WordReader, FieldCodesHiddenResultsShownLinksKept)
{
    // The expected text shows how fields are read: 0x13 starts a field, 0x14 separates its
    // instructions from its shown result and 0x15 ends it; only results are kept, the TOC field
    // without a separator shows nothing, and the DATE result x nested in the IF instructions is
    // hidden while the IF's own result "inner" is shown.
    const QByteArray file = buildWordFile(
        {{QStringLiteral(
              "Visit \x13 HYPERLINK \"http://example.org/a\" \\l \"top\" \x14site\x15 page "
              "\x13PAGE\x14"
              "3\x15"
              " toc\x13 TOC \\o \x15 nested \x13 IF \x13 DATE \x14x\x15 "
              "\x14inner\x15.\rnext\x0Bline\r"),
          false}});
    EXPECT_EQ(wordPlainText(file),
              QStringLiteral("Visit site page 3 toc nested inner.\nnext\nline\n"));

    QTextDocument document;
    readWordDocument(file, document);
    const QTextCharFormat link = formatOf(document, QStringLiteral("site"));
    EXPECT_TRUE(link.isAnchor());
    // The \l argument of the HYPERLINK instructions becomes the fragment after '#'.
    EXPECT_EQ(link.anchorHref(), QStringLiteral("http://example.org/a#top"));
    EXPECT_FALSE(formatOf(document, QStringLiteral("page")).isAnchor());
    // A line break stays inside its paragraph.
    EXPECT_EQ(document.blockCount(), 2);
    // The 0x0B line break is a line feed in the plain text but U+2028 in the rich document, so no
    // new block starts.
    EXPECT_EQ(document.lastBlock().text(), QStringLiteral("next\u2028line"));
}

TEST(WordReader, CharacterAndParagraphFormatsOfFixture)
{
    QTextDocument document;
    readWordDocument(wordFixture(QStringLiteral("formats.doc")), document);

    EXPECT_EQ(formatOf(document, QStringLiteral("Bold text")).fontWeight(), QFont::Bold);
    EXPECT_EQ(formatOf(document, QStringLiteral("Plain start")).fontWeight(), QFont::Normal);
    EXPECT_TRUE(formatOf(document, QStringLiteral("italic text")).fontItalic());
    EXPECT_TRUE(formatOf(document, QStringLiteral("underlined text")).fontUnderline());
    EXPECT_TRUE(formatOf(document, QStringLiteral("struck text")).fontStrikeOut());
    EXPECT_FALSE(formatOf(document, QStringLiteral("Plain start")).fontUnderline());
    EXPECT_EQ(formatOf(document, QStringLiteral("Sixteen point")).fontPointSize(), 16.0);
    EXPECT_EQ(formatOf(document, QStringLiteral("Plain start")).fontPointSize(), 12.0);
    EXPECT_EQ(formatOf(document, QStringLiteral("red words")).foreground().color(),
              QColor(Qt::red));
    // fontFamilies returns a QVariant holding the family list, and the first entry must be the
    // font name the fixture uses.
    EXPECT_EQ(formatOf(document, QStringLiteral("mono font")).fontFamilies().toStringList().first(),
              QStringLiteral("Liberation Mono"));

    // Alignment is masked to its horizontal bits, so a vertical flag set alongside does not fail
    // the comparison.
    EXPECT_EQ(blockOf(document, QStringLiteral("Centred")).alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);
    EXPECT_EQ(blockOf(document, QStringLiteral("Right paragraph")).alignment()
                  & Qt::AlignHorizontal_Mask,
              Qt::AlignRight);
    // One inch, in pixels of a 96 dpi screen.
    EXPECT_NEAR(blockOf(document, QStringLiteral("Indented")).leftMargin(), 96.0, 0.5);
    EXPECT_EQ(blockOf(document, QStringLiteral("Plain start")).leftMargin(), 0.0);

    const QTextCharFormat link = formatOf(document, QStringLiteral("example site"));
    EXPECT_EQ(link.anchorHref(), QStringLiteral("http://example.com/page"));
    // The field's instruction text must not reach the document, only its result.
    EXPECT_FALSE(document.find(QStringLiteral("HYPERLINK")).hasSelection());
    EXPECT_TRUE(document.find(QStringLiteral("春眠不觉晓")).hasSelection());
}

TEST(WordReader, TableBecomesATextTable)
{
    QTextDocument document;
    readWordDocument(wordFixture(QStringLiteral("table.doc")), document);
    QTextCursor cursor = document.find(QStringLiteral("Apple"));
    ASSERT_FALSE(cursor.isNull());
    QTextTable *table = cursor.currentTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows(), 2);
    EXPECT_EQ(table->columns(), 3);
    // A cell's text runs from its first to its last cursor position, and selecting that span gives
    // exactly the cell's content.
    const auto cellText = [&](int row, int column) {
        const QTextTableCell cell = table->cellAt(row, column);
        QTextCursor c = cell.firstCursorPosition();
        c.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
        return c.selectedText();
    };
    EXPECT_EQ(cellText(0, 0), QStringLiteral("名称"));
    EXPECT_EQ(cellText(0, 2), QStringLiteral("备注"));
    EXPECT_EQ(cellText(1, 1), QStringLiteral("3"));
    // The third cell of the Apple row is empty, matching the trailing tab in the plain text.
    EXPECT_EQ(cellText(1, 2), QString());
    EXPECT_EQ(document.firstBlock().text(), QStringLiteral("Before the table"));
    EXPECT_EQ(document.lastBlock().text(), QStringLiteral("After the table"));
}

TEST(WordReader, RejectsWhatIsNoWordDocument)
{
    QByteArray wrongIdent = buildWordFile({{QStringLiteral("x\r"), true}});
    QByteArray encrypted = wrongIdent;
    // The WordDocument stream is the first one after the 512-byte header.
    wrongIdent[512] = 0;
    // Offset 11 is the high byte of the 16-bit word that fibHeader writes at offset 10; setting
    // its lowest bit gives the copy the test treats as encrypted.
    encrypted[512 + 11] = char(encrypted.at(512 + 11) | 0x01);
    // The cases are no bytes at all, bytes without a container, a container without a WordDocument
    // stream, a WordDocument stream of zeros, and the two damaged copies; each must throw Error
    // from both entry points.
    const QByteArray cases[] = {
        QByteArray(),
        QByteArray("plain text, no container"),
        buildCompoundFile({{QStringLiteral("Other"), QByteArray("x")}}, 3),
        buildCompoundFile({{QStringLiteral("WordDocument"), QByteArray(2000, '\0')}}, 3),
        wrongIdent,
        encrypted,
    };
    for (const QByteArray &file : cases) {
        EXPECT_THROW(wordPlainText(file), Error);
        QTextDocument document;
        EXPECT_THROW(readWordDocument(file, document), Error);
    }
}

// Damaged copies of a real file: an error or some text, never a crash or a hang.
TEST(WordReader, DamagedFilesFailCleanly)
{
    // A fixed seed damages the files the same way on every run, so a failure can be repeated.
    QRandomGenerator random(20240607);
    for (int round = 0; round < 600; ++round) {
        QByteArray file
            = wordFixture(round % 2 ? QStringLiteral("lists.doc") : QStringLiteral("table.doc"));
        // Every third round also truncates the file to a random length below its full size, which
        // may be zero; the isEmpty check then skips the byte flips.
        if (round % 3 == 0)
            file.truncate(random.bounded(int(file.size())));
        const int flips = 1 + random.bounded(8);
        for (int i = 0; i < flips && !file.isEmpty(); ++i)
            file[random.bounded(int(file.size()))] = char(random.bounded(256));
        // Only Error is caught, so any other exception, a crash or an endless loop fails the test.
        try {
            QTextDocument document;
            readWordDocument(file, document);
            wordPlainText(file);
        } catch (const Error &) { }
    }
}

TEST(WordBody, WrapsAndUnwraps)
{
    const QByteArray doc = wordFixture(QStringLiteral("english.doc"));
    // The wrapper starts with the magic BDOC, then a 32-bit little-endian value 1 and the
    // document's length, followed by the document itself.
    const QByteArray body = wrapWordBody(doc);
    EXPECT_EQ(body.left(4), QByteArray("BDOC"));
    EXPECT_EQ(qFromLittleEndian<quint32>(body.constData() + 4), 1u);
    EXPECT_EQ(qFromLittleEndian<quint32>(body.constData() + 8), quint32(doc.size()));
    EXPECT_EQ(unwrapWordBody(body), doc);
    // Bytes after the stated length are ignored.
    EXPECT_EQ(unwrapWordBody(body + QByteArray("trailing")), doc);
    QTextDocument document;
    readWordBody(body, document);
    EXPECT_TRUE(document.toPlainText().startsWith(QStringLiteral("The quick brown fox")));

    // Refused: no bytes, the magic alone, a wrong magic, a body one byte short of its stated
    // length, and a bare document without the wrapper.
    const QByteArray bad[]
        = {QByteArray(), QByteArray("BDOC"), "XDOC" + body.mid(4), body.left(body.size() - 1), doc};
    for (const QByteArray &b : bad)
        EXPECT_THROW(unwrapWordBody(b), Error);
}

TEST(WordBody, EditErrIsAReadableWordDocument)
{
    const QString programFolder = QStringLiteral(ZUVA_TEST_DATA "/../src/word");
    EXPECT_EQ(editErrPath(programFolder), QDir(programFolder).filePath("Editerr.tmp"));
    QTextDocument document;
    readEditErr(programFolder, document);
    EXPECT_TRUE(document.toPlainText().contains(QStringLiteral("无法显示")));
    // A folder without the file throws instead of leaving the document empty.
    EXPECT_THROW(readEditErr(QStringLiteral("/nonexistent"), document), Error);
}

TEST(WordReader, SampleDocumentsRead)
{
    const QDir samples(QStringLiteral(ZUVA_SAMPLES_DIR "/word"));
    int files = 0;
    // Each subfolder of the samples directory is scanned for .doc files, and each must give some
    // text other than whitespace.
    for (const QString &folder : samples.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QDir dir(samples.filePath(folder));
        for (const QString &name : dir.entryList({QStringLiteral("*.doc")})) {
            QFile file(dir.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_FALSE(wordPlainText(file.readAll()).trimmed().isEmpty()) << qPrintable(name);
            ++files;
        }
    }
    // At least six files must have been read, so an emptied or moved samples folder fails instead
    // of passing with nothing checked.
    EXPECT_GE(files, 6);
    QFile table(samples.filePath(QStringLiteral("report/02-shujubiao.doc")));
    ASSERT_TRUE(table.open(QIODevice::ReadOnly));
    // Cells of a row are joined by tabs and the row ends with a line feed.
    EXPECT_TRUE(wordPlainText(table.readAll()).contains(QStringLiteral("东城店\t128,500\t+5%\n")));
}

TEST(WordReader, CharacterStylesGiveLinksTheirLook)
{
    // Word marks a link's result with the character style "Hyperlink" alone; its look (blue,
    // underlined) is the style's.
    TestListDocument document;
    // The fields after the text are left zero; the last is the paragraph's chpx, a character-style
    // sprm naming style 2, the underlined blue character style of listStyleSheet, or style 1,
    // which that stylesheet makes a paragraph style.
    document.paragraphs = {
        {QStringLiteral("See \x13 HYPERLINK \"http://example.org/\" \x14the site\x15."), 0, 0, 0,
         characterStyleSprm(2)},
        {QStringLiteral("plain"), 0, 0, 0, characterStyleSprm(1)}, // a paragraph style: ignored
    };
    QTextDocument rich;
    readWordDocument(buildWordFile(document), rich);
    const QTextCharFormat link = formatOf(rich, QStringLiteral("the site"));
    EXPECT_EQ(link.anchorHref(), QStringLiteral("http://example.org/"));
    EXPECT_TRUE(link.fontUnderline());
    // listStyleSheet gives style 2 colour index 2, which must come out as pure blue.
    EXPECT_EQ(link.foreground().color(), QColor(0, 0, 255));
    EXPECT_FALSE(formatOf(rich, QStringLiteral("plain")).fontUnderline());

    // The sample document's link, written by an office suite, is shown the same way.
    QFile sample(QStringLiteral(ZUVA_SAMPLES_DIR "/word/qt-notes/02-xinhao.doc"));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    QTextDocument shown;
    readWordDocument(sample.readAll(), shown);
    const QTextCharFormat sampleLink = formatOf(shown, QStringLiteral("Qt 文档"));
    EXPECT_TRUE(sampleLink.isAnchor());
    EXPECT_TRUE(sampleLink.fontUnderline());
}

TEST(WordReader, ParagraphsOfACellAreLinesOfThePlainText)
{
    // Fixture written by an office suite: a cell of two paragraphs.
    const QString text = wordPlainText(wordFixture(QStringLiteral("cells.doc")));
    // Paragraphs inside one cell are joined by line feeds, while the border to the next cell stays
    // a tab.
    EXPECT_EQ(utf8(text), utf8(QStringLiteral("Before\nfirst line\nsecond line\tB\nAfter\n")));
}

TEST(WordReader, NoteReferencesShowTheirNumbers)
{
    // Fixture written by an office suite: footnotes counted 1, 2 and endnotes i, ii, as the
    // document's settings say.
    EXPECT_EQ(wordPlainText(wordFixture(QStringLiteral("notes.doc"))),
              QStringLiteral("Alpha1 betai gamma2.\nDeltaii end.\n"));
}

TEST(WordReader, RowsStopAtWordsColumnLimit)
{
    QString text;
    for (int i = 0; i < 100; ++i)
        text += QString::number(i) + u'\x07';
    text += u'\x07'; // an empty cell after a cell: the row's end
    text += QStringLiteral("end\r");
    const QByteArray file = buildWordFile({{text, true}});
    QTextDocument document;
    readWordDocument(file, document);
    QTextTable *table = document.find(QStringLiteral("99")).currentTable();
    ASSERT_NE(table, nullptr);
    // The reader caps a row at 63 columns although 100 cells were written, and the text of cell 99
    // must still lie inside the table.
    EXPECT_EQ(table->columns(), 63);
    EXPECT_EQ(table->rows(), 1);
    EXPECT_EQ(document.lastBlock().text(), QStringLiteral("end"));
    // Cell separators in the plain text are tabs from the first cell on.
    EXPECT_TRUE(wordPlainText(file).startsWith(QStringLiteral("0\t1\t2\t")));
}
