#include "word/WordDocument.h"

#include "WordTestFiles.h"
#include "common/Error.h"
#include "word/WordApplication.h"
#include "word/WordBody.h"
#include "word/WordHost.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <memory>

using namespace zuva;
using namespace zuva::test;

namespace {

std::unique_ptr<WordDocument> documentWith(const QString &text)
{
    auto document = std::make_unique<WordDocument>(QStringLiteral("Test"));
    document->typeText(text);
    document->setSaved(true);
    document->setSelection(QTextCursor(document->textDocument()));
    return document;
}

std::unique_ptr<WordDocument> fixtureDocument(const char *name)
{
    auto document = std::make_unique<WordDocument>(QStringLiteral("Test"));
    document->loadWordFile(wordFixture(QString::fromLatin1(name)));
    return document;
}

class RecordingHost : public RecordingWordHost
{
public:
    RecordingHost() { WordHost::install(this); }
    ~RecordingHost() override { WordHost::install(nullptr); }
};

} // namespace

TEST(WordDocument, FindHonoursItsOptions)
{
    struct Case
    {
        QString text;
        bool forward, matchCase, wholeWord;
        int from; // caret position the search starts at
        int at; // start of the expected match, -1 for none
    };
    // "abc Abc ABC abcd xabc"
    const Case cases[] = {
        {"abc", true, false, false, 0, 0},    {"abc", true, false, false, 1, 4},
        {"ABC", true, true, false, 0, 8},     {"Abc", true, true, false, 5, -1},
        {"abc", true, false, true, 13, -1},   {"abcd", true, false, true, 0, 12},
        {"abc", false, false, false, 21, 18}, {"abc", false, true, true, 21, 0},
        {"zzz", true, false, false, 0, -1},   {"", true, false, false, 0, -1},
    };
    for (const Case &c : cases) {
        auto document = documentWith(QStringLiteral("abc Abc ABC abcd xabc"));
        QTextCursor caret(document->textDocument());
        caret.setPosition(c.from);
        document->setSelection(caret);
        const bool found
            = document->find(c.text, WordFindOptions {c.forward, c.matchCase, c.wholeWord});
        EXPECT_EQ(found, c.at >= 0) << qPrintable(c.text) << " from " << c.from;
        if (found) {
            EXPECT_EQ(document->selection().selectionStart(), c.at) << qPrintable(c.text);
            EXPECT_EQ(document->selection().selectedText().size(), c.text.size());
        } else {
            EXPECT_EQ(document->selection().position(), c.from) << "a miss moves nothing";
        }
    }
}

TEST(WordDocument, RepeatedFindWalksEveryMatchOnce)
{
    auto document = documentWith(QStringLiteral("中文测试，中文\n第二段中文"));
    int hits = 0;
    while (document->find(QStringLiteral("中文"), {}))
        ++hits;
    EXPECT_EQ(hits, 3);
}

TEST(WordDocument, ReplaceMovesOnBehindTheReplacement)
{
    // Replacing a with aa must not find its own output again.
    auto document = documentWith(QStringLiteral("a-a-a"));
    int replaced = 0;
    while (document->find(QStringLiteral("a"), {}) && replaced < 10) {
        document->deleteSelectionRange();
        document->insertBeforeSelectionRange(QStringLiteral("aa"));
        EXPECT_EQ(document->selection().selectedText(), QStringLiteral("aa"));
        ++replaced;
    }
    EXPECT_EQ(replaced, 3);
    EXPECT_EQ(document->plainText(), QStringLiteral("aa-aa-aa"));
    EXPECT_FALSE(document->saved());
}

TEST(WordDocument, ClearingABodyGivesTheDefaultFont)
{
    auto document = fixtureDocument("formats.doc");
    document->selectAll();
    document->deleteSelection();
    EXPECT_EQ(document->plainText(), QString());

    document->setFont({QStringLiteral("宋体"), QStringLiteral("10.5"), 0x0000FF});
    document->typeText(QStringLiteral("新的正文"));
    const WordFont font = document->font();
    EXPECT_EQ(font.name, QStringLiteral("宋体"));
    EXPECT_EQ(font.size, QStringLiteral("10.5"));
    EXPECT_EQ(font.color, 0x0000FF); // red, in Word's byte order
    EXPECT_EQ(
        document->textDocument()->find(QStringLiteral("新")).charFormat().foreground().color(),
        QColor(Qt::red));

    EXPECT_THROW(document->setFont({QStringLiteral("宋体"), QStringLiteral("大"), 0}), Error);
    EXPECT_EQ(wordFontSize(QStringLiteral("小四")), 12.0);
    EXPECT_EQ(wordFontSize(QStringLiteral(" 11 ")), 11.0);
    EXPECT_EQ(wordFontSize(QStringLiteral("0")), 0.0);
}

TEST(WordDocument, TrackedInsertionsAreMarkedUntilAccepted)
{
    auto document = documentWith(QStringLiteral("old text"));
    document->setTrackRevisions(true);
    document->typeText(QStringLiteral("new "));
    // Text typed into a view bound to the same QTextDocument counts too.
    QTextCursor view(document->textDocument());
    view.movePosition(QTextCursor::End);
    view.insertText(QStringLiteral(" typed"));
    EXPECT_EQ(document->revisionCount(), 2);
    const QTextCharFormat marked = document->textDocument()->find("new").charFormat();
    EXPECT_TRUE(marked.fontUnderline());
    EXPECT_NE(marked.foreground().style(), Qt::NoBrush);
    EXPECT_FALSE(document->textDocument()->find("old").charFormat().fontUnderline());

    document->acceptAllRevisions();
    EXPECT_EQ(document->revisionCount(), 0);
    const QTextCharFormat accepted = document->textDocument()->find("typed").charFormat();
    EXPECT_FALSE(accepted.fontUnderline());
    EXPECT_EQ(accepted.foreground().style(), Qt::NoBrush);
    EXPECT_EQ(document->plainText(), QStringLiteral("new old text typed"));

    document->setTrackRevisions(false);
    document->typeText(QStringLiteral("x"));
    EXPECT_EQ(document->revisionCount(), 0);
}

TEST(WordDocument, SavedTurnsFalseOnAnyChange)
{
    auto document = fixtureDocument("english.doc");
    EXPECT_TRUE(document->saved());
    document->typeText(QStringLiteral("x"));
    EXPECT_FALSE(document->saved());
    document->setSaved(true);
    EXPECT_TRUE(document->saved());
    document->setFont({QStringLiteral("宋体"), QStringLiteral("12"), 0});
    EXPECT_FALSE(document->saved());
    document->setSaved(false);
    EXPECT_FALSE(document->saved());
}

TEST(WordDocument, WordCountFigures)
{
    struct Case
    {
        QString text;
        int characters, dbcs, lines;
    };
    const Case cases[] = {
        {QString(), 0, 0, 0},
        {QStringLiteral("，。"), 2, 2, 1},
        {QStringLiteral("中1文 abc"), 6, 2, 1},
        {QStringLiteral("a\tb\n\nc\n\n"), 3, 0, 3}, // the inner empty paragraph is a line
        {QStringLiteral("𠀀字"), 2, 2, 1}, // a character beyond 16 bits is one
    };
    for (const Case &c : cases) {
        auto document = documentWith(c.text);
        const WordCount count = document->countWords();
        EXPECT_EQ(count.characters, c.characters) << qPrintable(c.text);
        EXPECT_EQ(count.dbcs, c.dbcs) << qPrintable(c.text);
        EXPECT_EQ(count.lines, c.lines) << qPrintable(c.text);
    }

    // A long paragraph wraps at the page width: narrower pages give more lines.
    auto document = documentWith(QString(300, QChar(u'测')));
    document->setFont({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("12"), 0});
    const int wide = document->countWords(415).lines;
    const int narrow = document->countWords(200).lines;
    EXPECT_GT(wide, 1);
    EXPECT_GT(narrow, wide);
}

TEST(WordDocument, CopyAndPasteCarryFormatting)
{
    auto source = fixtureDocument("formats.doc");
    ASSERT_TRUE(source->find(QStringLiteral("Bold text"), {}));
    source->copySelection();
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text(), QStringLiteral("Bold text"));
    EXPECT_TRUE(data->hasHtml());

    auto target = documentWith(QStringLiteral("[]"));
    QTextCursor between(target->textDocument());
    between.setPosition(1);
    target->setSelection(between);
    target->paste();
    EXPECT_EQ(target->plainText(), QStringLiteral("[Bold text]"));
    EXPECT_EQ(target->textDocument()->find("Bold").charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(target->selection().position(), 10);
}

TEST(WordDocument, StoredBodiesAndTheFallback)
{
    const QString programFolder = QStringLiteral(ZUVA_TEST_DATA "/../src/word");
    WordDocument document(QStringLiteral("Body"));
    EXPECT_TRUE(
        document.loadBodyOrEditErr(wrapWordBody(wordFixture("english.doc")), programFolder));
    EXPECT_TRUE(document.plainText().startsWith(QStringLiteral("The quick")));
    EXPECT_TRUE(document.saved());

    const QByteArray broken[]
        = {QByteArray("{\\rtf1 not a Word body}"), wrapWordBody(QByteArray(3000, 'x'))};
    for (const QByteArray &body : broken) {
        EXPECT_FALSE(document.loadBodyOrEditErr(body, programFolder));
        EXPECT_TRUE(document.plainText().contains(QStringLiteral("无法显示")));
    }
    EXPECT_THROW(document.loadBodyOrEditErr(broken[0], QStringLiteral("/nonexistent")), Error);
}

TEST(WordDocument, PrintOutGoesToTheHost)
{
    RecordingHost host;
    auto document = documentWith(QStringLiteral("printed body"));
    document->printOut();
    ASSERT_EQ(host.printed.size(), 1);
    EXPECT_EQ(host.printed.first(), QStringLiteral("printed body"));
}

// The preview: a new invisible application with one document, a blank typed and the body
// pasted behind it, then shown.
TEST(WordApplication, PreviewComposesTypedTextAndPastedBody)
{
    RecordingHost host;
    auto body = fixtureDocument("english.doc");
    body->selectAll();
    body->copySelection();

    WordApplication word;
    word.setVisible(false);
    word.setCaption(QStringLiteral("第一节"));
    word.addDocument();
    const int window = word.windowCount();
    EXPECT_EQ(window, 1);
    word.activate(window);
    WordDocument *preview = word.activeDocument();
    preview->typeText(QStringLiteral(" "));
    preview->paste();
    EXPECT_EQ(preview->plainText(), u' ' + body->plainText());
    word.setVisible(true);
    EXPECT_EQ(host.shown, QList<QString> {QStringLiteral("第一节")});

    EXPECT_EQ(word.document(preview->name()), preview);
    EXPECT_THROW(word.document(2), Error);
    EXPECT_THROW(word.activate(0), Error);
}

// The full search: a .doc inserted into a new document, searched backward ignoring case.
TEST(WordApplication, InsertedFileIsSearchedBackward)
{
    WordApplication word;
    word.setVisible(false);
    WordDocument *document = word.addDocument();
    document->insertFile(QStringLiteral(ZUVA_TEST_DATA "/word/data/formats.doc"));
    EXPECT_TRUE(document->plainText().contains(QStringLiteral("Bold text")));
    EXPECT_TRUE(document->find(QStringLiteral("bold TEXT"), {false, false, false}));
    EXPECT_FALSE(document->find(QStringLiteral("absent"), {false, false, false}));
    EXPECT_THROW(document->insertFile(QStringLiteral("/nonexistent.doc")), Error);
    word.quit(false);
    EXPECT_THROW(word.activeDocument(), Error);
    EXPECT_EQ(word.documentCount(), 0);
}

TEST(WordApplication, PresenceTestCanBeMadeToFail)
{
    EXPECT_TRUE(WordApplication::canStart());
    EXPECT_NO_THROW(WordApplication {});

    WordApplication::setFailStartForTesting(true);
    EXPECT_FALSE(WordApplication::canStart());
    EXPECT_THROW(WordApplication {}, Error);
    WordApplication::setFailStartForTesting(false);

    qputenv("ZUVA_WORD_FAIL", "1");
    EXPECT_FALSE(WordApplication::canStart());
    qunsetenv("ZUVA_WORD_FAIL");
    EXPECT_TRUE(WordApplication::canStart());
}

TEST(WordApplication, StandardBarButtonsCanBeHidden)
{
    WordApplication word;
    for (int i = 1; i <= 6; ++i)
        word.setCommandBarControlVisible(QStringLiteral("Standard"), i, false);
    EXPECT_FALSE(word.commandBarControlVisible(QStringLiteral("standard"), 6));
    EXPECT_TRUE(word.commandBarControlVisible(QStringLiteral("Standard"), 7));
    EXPECT_THROW(word.setCommandBarControlVisible(QStringLiteral("Standard"), 0, false), Error);
}
