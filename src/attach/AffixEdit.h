#pragma once

#include <QTextEdit>

class QMenu;

namespace zuva {

// The attachment editor's text control: rich text read by the project's RTF reader, plain URLs
// marked as links (on loading and as they are typed), a left click on a link reported, pasted
// rich text and pictures taken in through the RTF reader, and the owner's context menu.
class AffixEdit : public QTextEdit
{
    Q_OBJECT
public:
    explicit AffixEdit(QWidget *parent = nullptr);

    // Replaces the content; the load is no user change and is kept out of undo.
    void loadRichText(const QByteArray &rtf);
    void setContextMenu(QMenu *menu) { m_contextMenu = menu; }

    QString linkAt(const QPoint &viewportPos) const { return anchorAt(viewportPos); }

signals:
    void linkClicked(const QString &url);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    QMenu *m_contextMenu = nullptr;
};

} // namespace zuva
