#pragma once

#include "rtf/RtfTextEdit.h"

class QMenu;

namespace zuva {

// The attachment editor's text control: rich text with its links, plain URLs also marked as they
// are typed, pasted rich text and pictures taken in through the RTF reader, and the owner's
// context menu.
class AffixEdit : public RtfTextEdit
{
    Q_OBJECT
public:
    explicit AffixEdit(QWidget *parent = nullptr);

    void setContextMenu(QMenu *menu) { m_contextMenu = menu; }

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    QMenu *m_contextMenu = nullptr;
};

} // namespace zuva
