#pragma once

#include <QTextEdit>

namespace zuva {

// The body editor: rich text read by the project's RTF reader, a text limit on what the user
// types, links (from the rich text or written plainly as URLs) opened through the desktop on a
// left click, and an informational context menu.
class RichEdit : public QTextEdit
{
    Q_OBJECT
public:
    explicit RichEdit(QWidget *parent = nullptr);

    // Replaces the content; the load itself is no user change and is kept out of undo.
    void loadRichText(const QByteArray &rtf);
    void clearContent();

    // The most characters the user can bring the text to; 0 means no limit.
    void setTextLimit(int characters) { m_textLimit = characters; }
    int textLimit() const { return m_textLimit; }
    int characterCount() const;

    // Marks plain URLs in the text as links.
    void detectUrls();

    // The link under a point of the viewport, empty when none.
    QString linkAt(const QPoint &viewportPos) const;

signals:
    void linkActivated(const QString &url);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    void trimToLimit(int position);
    void markUrls(QTextDocument &doc) const;

    int m_textLimit = 0;
    bool m_loading = false;
};

} // namespace zuva
