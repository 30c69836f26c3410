#include "AffixEdit.h"

#include "rtf/PictureToRtf.h"
#include "rtf/RtfReader.h"
#include "rtf/UrlMarks.h"

#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QTextBlock>
#include <QTextDocument>

namespace zuva {

AffixEdit::AffixEdit(QWidget *parent)
    : QTextEdit(parent)
{
    setMouseTracking(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void AffixEdit::loadRichText(const QByteArray &rtf)
{
    // Built apart and swapped in: laying out the shown document at every step of the build
    // costs more than the reading.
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

void AffixEdit::mouseReleaseEvent(QMouseEvent *event)
{
    QTextEdit::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || textCursor().hasSelection())
        return;
    const QString href = linkAt(event->position().toPoint());
    if (!href.isEmpty())
        Q_EMIT linkClicked(href);
}

void AffixEdit::mouseMoveEvent(QMouseEvent *event)
{
    QTextEdit::mouseMoveEvent(event);
    viewport()->setCursor(linkAt(event->position().toPoint()).isEmpty() ? Qt::IBeamCursor
                                                                        : Qt::PointingHandCursor);
}

void AffixEdit::contextMenuEvent(QContextMenuEvent *event)
{
    if (m_contextMenu)
        m_contextMenu->exec(event->globalPos());
    else
        QTextEdit::contextMenuEvent(event);
}

void AffixEdit::keyPressEvent(QKeyEvent *event)
{
    const QTextBlock before = textCursor().block();
    QTextEdit::keyPressEvent(event);
    if (isReadOnly() || event->text().isEmpty())
        return;
    // A URL is whole once a character that cannot be part of one follows it: a blank, a line
    // end, a quote or full-width punctuation. A full stop can, so it ends nothing.
    const QChar typed = event->text().back();
    if (!typed.isSpace() && !QStringView(u"<>\"'，。；！？、）》】").contains(typed))
        return;
    const QColor link = palette().color(QPalette::Link);
    markUrls(textCursor().block(), link);
    if (before != textCursor().block())
        markUrls(before, link);
}

namespace {

const QString rtfMime = QStringLiteral("text/rtf");
const QString rtfMimeOther = QStringLiteral("application/rtf");

} // namespace

bool AffixEdit::canInsertFromMimeData(const QMimeData *source) const
{
    return source->hasImage() || source->hasFormat(rtfMime) || source->hasFormat(rtfMimeOther)
        || QTextEdit::canInsertFromMimeData(source);
}

// Rich text from a word processor comes as RTF and pictures as images; both go in the way a
// stored body is read, so what is pasted is what gets saved.
void AffixEdit::insertFromMimeData(const QMimeData *source)
{
    QByteArray rtf;
    if (source->hasFormat(rtfMime))
        rtf = source->data(rtfMime);
    else if (source->hasFormat(rtfMimeOther))
        rtf = source->data(rtfMimeOther);
    else if (source->hasImage() && !source->hasText())
        rtf = PictureToRtf(qvariant_cast<QImage>(source->imageData()));
    if (rtf.isEmpty()) {
        QTextEdit::insertFromMimeData(source);
        return;
    }
    QTextCursor cursor = textCursor();
    RtfReader::insert(rtf, cursor);
    setTextCursor(cursor);
}

} // namespace zuva
