/*
 * Tests find-next over rich-text bodies through the main window. init builds a library with a root
 * section and one child, each with a short body, and packs it into a document file. The test then
 * walks the matches in one body, answers the question asked when that body runs out so the next
 * section is shown, continues there, and reads the final message. A second test checks that
 * find-text opens TForm14 in rich-text body mode.
 */
#include "app/TForm1.h"
#include "common/Dialogs.h"
#include "common/PackedForm.h"
#include "search/TForm14.h"
#include "support/DialogReplies.h"
#include "support/MainWindowHarness.h"
#include "view/RichEdit.h"
#include "view/SectionPane.h"
#include "word/WordApplication.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

using namespace zuva;

class TestBodyFind : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Word is made to fail at start, so the built-in rich-text editor is used.
        WordApplication::setFailStartForTesting(true);
        m_dir = std::make_unique<QTemporaryDir>();
        TestLibrary lib;
        LibraryWriter writer(lib.db);
        const qint64 folder = writer.addFolder(0, "根");
        // Root section body, as plain text "one two one", holds two matches for "one".
        const qint64 root = writer.addSection(
            {"文档", folder}, {.caption = "一", .body = QByteArray("{\\rtf1\\ansi one two one}")});
        // A child of the root with pid set, so it is the next section the search moves to.
        writer.addSection({"文档", folder},
                          {.pid = root,
                           .order = 1,
                           .caption = "二",
                           .body = QByteArray("{\\rtf1\\ansi two one}")});
        writer.setConfig(-1, {});
        writer.setConfig(root, {});
        lib.db.close();
        m_file = m_dir->filePath("doc.zvd");
        // Packs the SQLite library into the document file that the harness opens.
        PackFile(lib.path, m_file);
    }

    void findNextWalksTheBodyAndMovesOnToTheNextSection()
    {
        Harness h(m_dir->path());
        h.start(m_file);
        h.openDocument("文档");
        RichEdit *re = h.form.sections().richEdit();
        QCOMPARE(re->toPlainText(), QString("one two one"));

        ScriptedDialogs script({answer("提问", Answer::Ok)});
        h.form.findDialog().findChild<QLineEdit *>("Edit1")->setText("one");
        h.action("actFindNext")->trigger(); // never shown, the dialog's text still counts
        QCOMPARE(re->textCursor().selectionStart(), 0);
        QCOMPARE(re->textCursor().selectedText(), QString("one"));
        h.action("actFindNext")->trigger();
        // Second match: "one two " is 8 characters long, so the match starts at 8.
        QCOMPARE(re->textCursor().selectionStart(), 8);
        h.action("actFindNext")->trigger(); // OK: the next section is shown
        // Running past the last match asked exactly one question, answered OK from the script.
        QCOMPARE(script.asked().size(), 1);
        QCOMPARE(h.form.sections().treeView()->currentIndex().data().toString(), QString("二"));
        QCOMPARE(re->toPlainText(), QString("two one"));

        h.action("actFindNext")->trigger(); // from the beginning of that body
        // In "two one", the search starts again from the body's beginning and finds the match at
        // 4.
        QCOMPARE(re->textCursor().selectionStart(), 4);
        script.add(answer("提问", Answer::Ok));
        h.action("actFindNext")->trigger();
        QCOMPARE(script.asked().size(), 2);
        // With no further section, the second question is the "all found" message.
        QCOMPARE(script.asked().at(1).text, QString("已经全部查找完毕."));
    }

    void findTextShowsTheDialogForTheRichTextBody()
    {
        Harness h(m_dir->path());
        h.start(m_file);
        h.openDocument("文档");
        bool shown = false;
        ScriptedDialogs script({runWindow("TForm14", [&](QDialog &dialog) {
            shown = true;
            auto &form = static_cast<TForm14 &>(dialog);
            // The scripted reply is 1 only when the form was put in rich-text body mode, so a
            // wrong mode shows up as a different result.
            return form.bodyMode() == TForm14::BodyMode::RichText ? 1 : 0;
        })});
        h.action("actFindText")->trigger();
        QVERIFY(shown);
        // No scripted reply is left over, so the dialog really was shown once.
        QCOMPARE(script.pending(), 0);
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_file;
};

QTEST_MAIN(TestBodyFind)
#include "tst_bodyfind.moc"
