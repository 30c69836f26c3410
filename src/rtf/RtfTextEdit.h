#pragma once

#include <QTextEdit>

namespace zuva {

// A text control over rich text read by the project's RTF reader: plain URLs are marked as links,
// the pointer shows a hand over a link, and a left click on one (not the end of a selection) is
// reported. The body editor and the attachment editor both build on it.
class RtfTextEdit : public QTextEdit
{
    Q_OBJECT
public:
    explicit RtfTextEdit(QWidget *parent = nullptr);

    // Replaces the content; the load is no user change and is kept out of undo.
    void loadRichText(const QByteArray &rtf);

    // The link under a point of the viewport, empty when none.
    QString linkAt(const QPoint &viewportPos) const { return anchorAt(viewportPos); }

signals:
    void linkClicked(const QString &url);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
};

} // namespace zuva
