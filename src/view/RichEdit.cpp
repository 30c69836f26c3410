#include "RichEdit.h"

#include "rtf/RtfReader.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QRegularExpression>
#include <QTextBlock>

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
    m_loading = true;
    document()->setUndoRedoEnabled(false);
    RtfReader::toDocument(rtf, *document());
    detectUrls();
    document()->setUndoRedoEnabled(true);
    document()->setModified(false);
    m_loading = false;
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
    static const QRegularExpression url(
        QStringLiteral(R"((?:https?://|ftp://|mailto:|www\.)[^\s<>"'，。；！？、）》】]+)"),
        QRegularExpression::CaseInsensitiveOption);
    const bool wasModified = document()->isModified();
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        for (auto it = url.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            QTextCursor cursor(block);
            cursor.setPosition(block.position() + int(m.capturedStart()));
            if (cursor.charFormat().isAnchor())
                continue;
            cursor.setPosition(block.position() + int(m.capturedEnd()), QTextCursor::KeepAnchor);
            QString target = m.captured();
            if (target.startsWith(QLatin1StringView("www."), Qt::CaseInsensitive))
                target.prepend(QLatin1StringView("http://"));
            QTextCharFormat link;
            link.setAnchor(true);
            link.setAnchorHref(target);
            link.setForeground(palette().color(QPalette::Link));
            link.setFontUnderline(true);
            cursor.mergeCharFormat(link);
        }
    }
    document()->setModified(wasModified);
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
