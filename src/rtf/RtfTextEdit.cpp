#include "RtfTextEdit.h"

#include "RtfReader.h"
#include "UrlMarks.h"

#include <QMouseEvent>
#include <QTextDocument>

namespace zuva {

RtfTextEdit::RtfTextEdit(QWidget *parent)
    : QTextEdit(parent)
{
    setMouseTracking(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void RtfTextEdit::loadRichText(const QByteArray &rtf)
{
    // Built apart and then swapped in: a shown document would be laid out again on every step
    // of the build, which costs several times the reading itself on a long body.
    QTextDocument *shown = document();
    auto *loaded = new QTextDocument(this);
    loaded->setDefaultFont(shown->defaultFont());
    loaded->setDocumentMargin(shown->documentMargin());
    loaded->setUndoRedoEnabled(false);
    RtfReader::toDocument(rtf, *loaded);
    markUrls(*loaded, palette().color(QPalette::Link));
    loaded->setUndoRedoEnabled(true);
    loaded->setModified(false);
    // The first document belongs to the text control, which deletes it itself.
    const bool ours = shown->parent() == this;
    setDocument(loaded);
    if (ours)
        delete shown;
}

void RtfTextEdit::mouseReleaseEvent(QMouseEvent *event)
{
    QTextEdit::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || textCursor().hasSelection())
        return;
    const QString href = linkAt(event->position().toPoint());
    if (!href.isEmpty())
        Q_EMIT linkClicked(href);
}

void RtfTextEdit::mouseMoveEvent(QMouseEvent *event)
{
    QTextEdit::mouseMoveEvent(event);
    viewport()->setCursor(linkAt(event->position().toPoint()).isEmpty() ? Qt::IBeamCursor
                                                                        : Qt::PointingHandCursor);
}

} // namespace zuva
