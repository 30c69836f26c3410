/*
 * Drives the find/replace dialogs TForm14 and TFondForm2 through their widgets, looked up by
 * object name, and checks the selection and text left in the body editors. init builds a section
 * tree 一, 二, 二.1 with 一 current and a body holding two hits of 甲乙a, then hands both to a TForm14.
 * cleanup destroys them again, so each test starts fresh. ScriptedDialogs answers the dialogs'
 * questions from its list and records them, so a test can check what was asked and that every
 * answer was used.
 */
#include "common/Dialogs.h"
#include "search/TFondForm2.h"
#include "search/TForm14.h"
#include "support/DialogReplies.h"
#include "word/WordDocument.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <QTextEdit>
#include <QTreeView>

using namespace zuva;

namespace {

// Edit1 takes the search text, Edit2 the replacement and CheckBox2 the match-case flag; an omitted
// replacement clears Edit2.
void fill(FindReplaceDialog &form, const QString &text, const QString &replacement = {},
          bool matchCase = false)
{
    form.findChild<QLineEdit *>("Edit1")->setText(text);
    form.findChild<QLineEdit *>("Edit2")->setText(replacement);
    form.findChild<QCheckBox *>("CheckBox2")->setChecked(matchCase);
}

void press(FindReplaceDialog &form, const char *button)
{
    // Button1 serves as the find command and Button3 as replace throughout these tests.
    form.findChild<QPushButton *>(button)->click();
}

} // namespace

class TestFindReplace : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Two sections, the second with a child: 一, 二, 二.1.
        m_model = std::make_unique<QStandardItemModel>();
        auto *second = new QStandardItem("二");
        second->appendRow(new QStandardItem("二.1"));
        m_model->appendRow(new QStandardItem("一"));
        m_model->appendRow(second);
        m_tree = std::make_unique<QTreeView>();
        m_tree->setModel(m_model.get());
        m_tree->setCurrentIndex(m_model->index(0, 0));
        m_re = std::make_unique<QTextEdit>();
        // In 甲乙a 甲乙a the hits start at positions 0 and 4: three characters and a space.
        m_re->setPlainText("甲乙a 甲乙a");
        m_form = std::make_unique<TForm14>();
        m_form->setRichBody(m_re.get());
        m_form->setSectionTree(m_tree.get());
    }
    void cleanup()
    {
        // The form was given raw pointers to the body and the tree, so it is destroyed first.
        m_form.reset();
        m_re.reset();
        m_tree.reset();
        m_model.reset();
    }

    void findWalksTheSectionThenOffersTheNext()
    {
        // The first two finds select the hits at 0 and 4 without asking. The third runs off the
        // end and asks whether to go on, and Cancel leaves the tree and the selection alone. The
        // fourth asks again, and OK moves the tree to 二.
        ScriptedDialogs script({answer("提问", Answer::Cancel), answer("提问", Answer::Ok)});
        fill(*m_form, "甲乙a");
        press(*m_form, "Button1");
        QCOMPARE(m_re->textCursor().selectionStart(), 0);
        QCOMPARE(m_re->textCursor().selectedText(), QString("甲乙a"));
        press(*m_form, "Button1");
        QCOMPARE(m_re->textCursor().selectionStart(), 4);
        QVERIFY(script.asked().isEmpty());

        press(*m_form, "Button1"); // Cancel: nothing changes
        QCOMPARE(script.asked().size(), 1);
        QVERIFY(script.asked().at(0).text.startsWith("本栏目已经查找完毕"));
        QCOMPARE(m_tree->currentIndex().data().toString(), QString("一"));
        QCOMPARE(m_re->textCursor().selectionStart(), 4);

        press(*m_form, "Button1"); // OK: the next section is selected, the find not repeated
        QCOMPARE(m_tree->currentIndex().data().toString(), QString("二"));
        QCOMPARE(script.pending(), 0);
    }

    void theLastSectionSaysAllIsDone()
    {
        ScriptedDialogs script;
        // 二.1 is the last section in tree order, so no next section can be offered.
        m_tree->setCurrentIndex(m_model->index(0, 0, m_model->index(1, 0)));
        fill(*m_form, "丙");
        press(*m_form, "Button1");
        QCOMPARE(script.asked().size(), 1);
        QCOMPARE(script.asked().at(0).title, QString("提问"));
        QCOMPARE(script.asked().at(0).text, QString("已经全部查找完毕."));
    }

    void aClickIntoTheBodyStartsFromTheBeginning()
    {
        fill(*m_form, "甲乙a");
        QTextCursor caret = m_re->textCursor();
        // Position 6 lies inside the second hit and nothing is selected; the find still selects
        // the first hit at 0.
        caret.setPosition(6);
        m_re->setTextCursor(caret);
        press(*m_form, "Button1");
        QCOMPARE(m_re->textCursor().selectionStart(), 0);
    }

    void replaceLeavesTheReplacementSelected()
    {
        ScriptedDialogs script({answer("提问", Answer::Cancel)});
        fill(*m_form, "甲乙a", "丙");
        // Without a prior find, replace changes the first hit and selects the replacement. The
        // second press replaces the remaining hit, and the third finds none and asks once.
        press(*m_form, "Button3");
        QCOMPARE(m_re->toPlainText(), QString("丙 甲乙a"));
        QCOMPARE(m_re->textCursor().selectedText(), QString("丙"));
        press(*m_form, "Button3");
        QCOMPARE(m_re->toPlainText(), QString("丙 丙"));
        press(*m_form, "Button3");
        QCOMPARE(script.asked().size(), 1);
    }

    void theWordBodyHonoursMatchCase()
    {
        ScriptedDialogs script({answer("提问", Answer::Cancel)});
        WordDocument document("body");
        document.typeText("abc Abc");
        QTextEdit view;
        view.setDocument(document.textDocument());
        view.setTextCursor(QTextCursor(document.textDocument()));
        // In Word mode the view shows the WordDocument's text document, and the lambda hands the
        // dialog that document. With match case only Abc at position 4 matches. After the caret
        // returns to the start, replace yields abc X. The next find asks once, since lowercase abc
        // does not match.
        m_form->setWordBody(&view, [&document] { return &document; });
        m_form->setBodyMode(TForm14::BodyMode::Word);
        fill(*m_form, "Abc", "X", true);
        press(*m_form, "Button1");
        QCOMPARE(view.textCursor().selectionStart(), 4);
        QVERIFY(script.asked().isEmpty());
        view.setTextCursor(QTextCursor(document.textDocument()));
        press(*m_form, "Button3");
        QCOMPARE(document.plainText(), QString("abc X"));
        press(*m_form, "Button1");
        QCOMPARE(script.asked().size(), 1);
    }

    void theAttachmentEditorStaysSilent()
    {
        ScriptedDialogs script;
        QTextEdit editor;
        editor.setPlainText("ab ab");
        TFondForm2 form;
        form.setEditor(&editor);
        fill(form, "ab", "c");
        // Three replaces meet two hits and then none, and the attachment editor asks nothing even
        // at the end.
        press(form, "Button3");
        press(form, "Button3");
        press(form, "Button3");
        QCOMPARE(editor.toPlainText(), QString("c c"));
        QVERIFY(script.asked().isEmpty());

        // On a read-only editor, replace leaves the text alone but still selects the hit.
        editor.setReadOnly(true);
        editor.setPlainText("ab");
        press(form, "Button3");
        QCOMPARE(editor.toPlainText(), QString("ab"));
        QCOMPARE(editor.textCursor().selectedText(), QString("ab"));
    }

private:
    std::unique_ptr<QStandardItemModel> m_model;
    std::unique_ptr<QTreeView> m_tree;
    std::unique_ptr<QTextEdit> m_re;
    std::unique_ptr<TForm14> m_form;
};

QTEST_MAIN(TestFindReplace)
#include "tst_findreplace.moc"
