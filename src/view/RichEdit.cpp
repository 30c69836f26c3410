#include "RichEdit.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextDocument>

namespace zuva {

RichEdit::RichEdit(QWidget *parent)
    : RtfTextEdit(parent)
{ }

void RichEdit::clearContent()
{
    clear();
    document()->setModified(false);
}

int RichEdit::characterCount() const
{
    return document()->characterCount() - 1;
}

void RichEdit::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    menu.addAction(tr("如需编辑，请用《ZUVA计算机辅助写作系统》"));
    menu.exec(event->globalPos());
}

// Typing, pasting and input methods stop at the text limit; loading a body never does.
void RichEdit::trimToLimit(int position)
{
    if (m_textLimit <= 0)
        return;
    const int excess = characterCount() - m_textLimit;
    if (excess <= 0)
        return;
    QTextCursor cursor(document());
    cursor.setPosition(qMax(0, position - excess));
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    cursor.joinPreviousEditBlock();
    cursor.removeSelectedText();
    cursor.endEditBlock();
}

void RichEdit::insertFromMimeData(const QMimeData *source)
{
    QTextEdit::insertFromMimeData(source);
    trimToLimit(textCursor().position());
}

void RichEdit::keyPressEvent(QKeyEvent *event)
{
    QTextEdit::keyPressEvent(event);
    trimToLimit(textCursor().position());
}

void RichEdit::inputMethodEvent(QInputMethodEvent *event)
{
    QTextEdit::inputMethodEvent(event);
    if (event->preeditString().isEmpty())
        trimToLimit(textCursor().position());
}

} // namespace zuva
