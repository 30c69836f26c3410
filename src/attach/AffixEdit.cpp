#include "AffixEdit.h"

#include "rtf/PictureToRtf.h"
#include "rtf/RtfReader.h"
#include "rtf/UrlMarks.h"

#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QTextBlock>

namespace zuva {

AffixEdit::AffixEdit(QWidget *parent)
    : RtfTextEdit(parent)
{ }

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
