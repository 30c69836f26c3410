/*
 * Runs find and replace in either the rich-text editor or a hosted Word document, as setBodyMode
 * chooses. A press that finds nothing goes to sectionDone, which offers to make the next section
 * in the tree current or says the search is complete.
 */
#include "TForm14.h"

#include "common/Dialogs.h"
#include "common/Error.h"
#include "word/WordDocument.h"

#include <QTextEdit>
#include <QTreeView>

namespace zuva {

TForm14::TForm14(QWidget *parent)
    : FindReplaceDialog(parent)
{
    setObjectName(QStringLiteral("TForm14"));
}

void TForm14::setWordBody(QTextEdit *view, std::function<WordDocument *()> hosted)
{
    m_wordView = view;
    m_hosted = std::move(hosted);
}

void TForm14::showEvent(QShowEvent *event)
{
    FindReplaceDialog::showEvent(event);
    // Placed against the bottom-right of the frame of the parent's top window, 9 and 35 px in,
    // each time it is shown.
    if (QWidget *main = parentWidget() ? parentWidget()->window() : nullptr) {
        const QRect frame = main->frameGeometry();
        move(frame.left() + frame.width() - width() - 9,
             frame.top() + frame.height() - height() - 35);
    }
}

void TForm14::Button1Click()
{
    const bool found = m_mode == BodyMode::Word ? findWord(false) : findRich(false);
    if (!found)
        sectionDone();
}

void TForm14::Button3Click()
{
    const bool found = m_mode == BodyMode::Word ? findWord(true) : findRich(true);
    if (!found)
        sectionDone();
}

bool TForm14::findRich(bool replace)
{
    if (!m_re)
        return false;
    const QTextCursor hit = replace
        ? replaceInBody(*m_re->document(), m_re->textCursor(), findText(), replacementText(),
                        options())
        : findInBody(*m_re->document(), m_re->textCursor(), findText(), options());
    if (hit.isNull())
        return false;
    m_re->setFocus();
    m_re->setTextCursor(hit);
    return true;
}

bool TForm14::findWord(bool replace)
{
    // The callback is asked at every press, so it reaches whichever document is hosted at that
    // moment; no document counts as a miss.
    WordDocument *document = m_hosted ? m_hosted() : nullptr;
    if (!document)
        return false;
    // What the user selected in the shown document is Word's selection.
    const bool shown = m_wordView && m_wordView->document() == document->textDocument();
    // The view's cursor means something to Word only when the view shows this document's text.
    if (shown)
        document->setSelection(m_wordView->textCursor());
    bool found = false;
    try {
        found = replace ? replaceInWord(*document, findText(), replacementText(), options())
                        : findInWord(*document, findText(), options());
    } catch (const Error &e) {
        dialogs().message(this, tr("错误"), e.message(), Buttons::Ok, Icon::Critical);
        return true; // the error was the answer; no offer of the next section
    }
    // The cursor comes back from the document's selection only when that document is shown.
    if (found && shown) {
        m_wordView->setFocus();
        m_wordView->setTextCursor(document->selection());
    }
    return found;
}

void TForm14::sectionDone()
{
    // An empty text finds nothing anywhere; there is nothing to move on for.
    if (findText().isEmpty() || !m_tree)
        return;
    // There is no later section in tree order, so the user is told everything has been searched.
    const QModelIndex next = nextInTreeOrder(m_tree->currentIndex());
    if (!next.isValid()) {
        dialogs().message(this, tr("提问"), tr("已经全部查找完毕."), Buttons::Ok, Icon::Question);
        return;
    }
    // Only Ok moves the tree's current index; Cancel leaves the section as it is.
    if (dialogs().message(this, tr("提问"),
                          tr("本栏目已经查找完毕,按 '确定' 继续查找下一栏目,按 '取消' 结束查找."),
                          Buttons::OkCancel, Icon::Question)
        == Answer::Ok)
        m_tree->setCurrentIndex(next);
}

} // namespace zuva
