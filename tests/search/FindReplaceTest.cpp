#include "search/FindReplace.h"

#include "rtf/CountChars.h"
#include "word/WordDocument.h"

#include <QStandardItemModel>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace zuva;

namespace {

// Presses "查找" until nothing more is found; the texts of every hit in order.
QStringList walk(const QTextDocument &body, const QString &text, const BodyFindOptions &options)
{
    QStringList hits;
    QTextCursor at(const_cast<QTextDocument *>(&body));
    for (int guard = 0; guard < 100; ++guard) {
        at = findInBody(body, at, text, options);
        if (at.isNull())
            break;
        hits.append(QStringLiteral("%1:%2").arg(at.selectionStart()).arg(at.selectedText()));
    }
    return hits;
}

} // namespace

TEST(FindInBody, WalksEveryOccurrenceThenStops)
{
    QTextDocument body(QStringLiteral("春天ab春天x春天"));
    EXPECT_EQ(walk(body, QStringLiteral("春天"), {}), QStringList({"0:春天", "4:春天", "7:春天"}));
    EXPECT_TRUE(walk(body, QString(), {}).isEmpty());
    EXPECT_TRUE(walk(body, QStringLiteral("秋"), {}).isEmpty());
    EXPECT_TRUE(walk(body, QString(100000, u'春'), {}).isEmpty());
}

TEST(FindInBody, ACaretWithoutSelectionStartsAtTheBeginning)
{
    QTextDocument body(QStringLiteral("ab ab ab"));
    QTextCursor caret(&body);
    caret.setPosition(7);
    EXPECT_EQ(findInBody(body, caret, QStringLiteral("ab"), {}).selectionStart(), 0);
    QTextCursor selected(&body);
    selected.setPosition(2);
    selected.setPosition(4, QTextCursor::KeepAnchor);
    EXPECT_EQ(findInBody(body, selected, QStringLiteral("ab"), {}).selectionStart(), 6);
}

TEST(FindInBody, SelectsExactlyTheOccurrence)
{
    // Two Chinese characters and a letter: three characters, as the GBK count says.
    QTextDocument body(QStringLiteral("前面汉字a后面"));
    const QString text = QStringLiteral("汉字a");
    const QTextCursor hit = findInBody(body, QTextCursor(&body), text, {});
    EXPECT_EQ(hit.selectionStart(), 2);
    EXPECT_EQ(hit.selectionEnd() - hit.selectionStart(), 3);
    EXPECT_EQ(countCharacters(text, 0, 1).total(), 3);
}

TEST(FindInBody, HonoursCaseAndWholeWords)
{
    struct Case
    {
        const char *body;
        const char *text;
        BodyFindOptions options;
        bool found;
    };
    const Case cases[] = {
        {"xx abc", "Abc", {.matchCase = true}, false},
        {"xx abc", "Abc", {}, true},
        {"xx ÄBC", "äbc", {}, true}, // folded by Unicode, not only a to z
        {"xx ÄBC", "äbc", {.matchCase = true}, false},
        {"xx abc", "ab", {.wholeWord = true}, false},
        {"xx ab c", "ab", {.wholeWord = true}, true},
        {"xx abc", "ab", {}, true},
    };
    for (const Case &c : cases) {
        QTextDocument body(QString::fromUtf8(c.body));
        const bool found
            = !findInBody(body, QTextCursor(&body), QString::fromUtf8(c.text), c.options).isNull();
        EXPECT_EQ(found, c.found) << c.body << " / " << c.text;
    }
}

TEST(ReplaceInBody, ReplacesOneAtATimeAndGoesOnBehindTheReplacement)
{
    struct Case
    {
        const char *body, *text, *replacement, *after;
    };
    const Case cases[] = {
        {"ab ab", "ab", "xab", "xab xab"}, // the replacement holds the text: not replaced again
        {"abab", "ab", "a", "aa"}, // a shorter one: no occurrence is skipped
        {"甲乙甲", "甲", "丙丁", "丙丁乙丙丁"},
        {"Ab ab", "ab", "c", "c c"},
    };
    for (const Case &c : cases) {
        QTextDocument body(QString::fromUtf8(c.body));
        QTextCursor at(&body);
        int replaced = 0;
        for (; replaced < 10; ++replaced) {
            at = replaceInBody(body, at, QString::fromUtf8(c.text),
                               QString::fromUtf8(c.replacement), {});
            if (at.isNull())
                break;
            EXPECT_EQ(at.selectedText(), QString::fromUtf8(c.replacement));
        }
        EXPECT_EQ(body.toPlainText(), QString::fromUtf8(c.after)) << c.body;
        EXPECT_LT(replaced, 10);
    }
}

TEST(ReplaceInBody, AMissChangesNothing)
{
    QTextDocument body(QStringLiteral("abc"));
    const int steps = body.availableUndoSteps();
    EXPECT_TRUE(replaceInBody(body, QTextCursor(&body), QStringLiteral("Abc"), QStringLiteral("x"),
                              {.matchCase = true})
                    .isNull());
    EXPECT_EQ(body.toPlainText(), QStringLiteral("abc"));
    EXPECT_EQ(body.availableUndoSteps(), steps);
}

TEST(FindInWord, HonoursMatchCaseAndReplacesThroughTheRange)
{
    WordDocument document(QStringLiteral("body"));
    document.typeText(QStringLiteral("abc Abc abc"));
    document.setSelection(QTextCursor(document.textDocument()));
    EXPECT_TRUE(findInWord(document, QStringLiteral("Abc"), {.matchCase = true}));
    EXPECT_EQ(document.selection().selectionStart(), 4);
    EXPECT_FALSE(findInWord(document, QStringLiteral("Abc"), {.matchCase = true}));

    document.setSelection(QTextCursor(document.textDocument()));
    EXPECT_FALSE(findInWord(document, QStringLiteral("ab"), {.wholeWord = true}));

    document.setSelection(QTextCursor(document.textDocument()));
    EXPECT_TRUE(replaceInWord(document, QStringLiteral("abc"), QStringLiteral("甲"), {}));
    EXPECT_TRUE(replaceInWord(document, QStringLiteral("abc"), QStringLiteral("乙"), {}));
    EXPECT_EQ(document.plainText(), QStringLiteral("甲 乙 abc"));
    EXPECT_EQ(document.selection().selectedText(), QStringLiteral("乙"));
}

TEST(NextInTreeOrder, ChildThenSiblingThenTheAncestorsSibling)
{
    // a
    //   a1
    //     a11
    //   a2
    // b
    QStandardItemModel tree;
    auto *a = new QStandardItem("a");
    auto *a1 = new QStandardItem("a1");
    a1->appendRow(new QStandardItem("a11"));
    a->appendRow(a1);
    a->appendRow(new QStandardItem("a2"));
    tree.appendRow(a);
    tree.appendRow(new QStandardItem("b"));

    QStringList order;
    for (QModelIndex at = tree.index(0, 0); at.isValid(); at = nextInTreeOrder(at))
        order.append(at.data().toString());
    EXPECT_EQ(order, QStringList({"a", "a1", "a11", "a2", "b"}));
    EXPECT_FALSE(nextInTreeOrder(QModelIndex()).isValid());
}
