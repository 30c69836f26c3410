#include "RichEdit.h"

#include "rtf/RtfReader.h"
#include "rtf/UrlMarks.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextBlock>
#include <QTextDocument>

namespace zuva {

RichEdit::RichEdit(QWidget *parent)
    : QTextEdit(parent)
{
    setMouseTracking(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void RichEdit::loadRichText(const QByteArray &rtf)
{
    // Built apart and then swapped in: a shown document would be laid out again on every step
    // of the build, which costs several times the reading itself on a long body.
    QTextDocument *shown = document();
    auto *loaded = new QTextDocument(this);
    loaded->setDefaultFont(shown->defaultFont());
    loaded->setDocumentMargin(shown->documentMargin());
    loaded->setUndoRedoEnabled(false);
    RtfReader::toDocument(rtf, *loaded);
    markUrls(*loaded);
    loaded->setUndoRedoEnabled(true);
    loaded->setModified(false);
    // The first document belongs to the editor's text control, which deletes it itself.
    const bool ours = shown->parent() == this;
    m_loading = true;
    setDocument(loaded);
    m_loading = false;
    if (ours)
        delete shown;
}

void RichEdit::clearContent()
{
    m_loading = true;
    clear();
    document()->setModified(false);
    m_loading = false;
}

int RichEdit::characterCount() const
{
    return document()->characterCount() - 1;
}

void RichEdit::detectUrls()
{
    markUrls(*document());
}

void RichEdit::markUrls(QTextDocument &doc) const
{
    zuva::markUrls(doc, palette().color(QPalette::Link));
}

QString RichEdit::linkAt(const QPoint &viewportPos) const
{
    return anchorAt(viewportPos);
}

void RichEdit::mouseReleaseEvent(QMouseEvent *event)
{
    QTextEdit::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || textCursor().hasSelection())
        return;
    const QString href = linkAt(event->position().toPoint());
    if (!href.isEmpty())
        Q_EMIT linkActivated(href);
}

void RichEdit::mouseMoveEvent(QMouseEvent *event)
{
    QTextEdit::mouseMoveEvent(event);
    viewport()->setCursor(linkAt(event->position().toPoint()).isEmpty() ? Qt::IBeamCursor
                                                                        : Qt::PointingHandCursor);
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
    if (m_loading || m_textLimit <= 0)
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
