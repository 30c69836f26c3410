#pragma once

#include "rtf/RtfTextEdit.h"

namespace zuva {

// The body editor: rich text with its links (from the rich text or written plainly as URLs), a
// text limit on what the user types, and an informational context menu.
class RichEdit : public RtfTextEdit
{
    Q_OBJECT
public:
    explicit RichEdit(QWidget *parent = nullptr);

    void clearContent();

    // The most characters the user can bring the text to; 0 means no limit.
    void setTextLimit(int characters) { m_textLimit = characters; }
    int textLimit() const { return m_textLimit; }
    int characterCount() const;

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    void trimToLimit(int position);

    int m_textLimit = 0;
};

} // namespace zuva
