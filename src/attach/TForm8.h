#pragma once

#include "TextAttachment.h"

#include <QDialog>

class QAction;
class QComboBox;
class QFontComboBox;
class QLabel;
class QMenu;
class QTextCharFormat;
class QTextEdit;
class QToolBar;

namespace zuva {

class AffixEdit;
class Connection;

// The attachment editor: the body of one text attachment, editable (mode 1) or read-only
// (mode 2), written back into its row on save. Callers point it at a row, load it and show it:
//     editor.setAffix(sectionId, kind, name, mode);
//     editor.OpenAffix();
//     editor.showModal();
class TForm8 : public QDialog
{
    Q_OBJECT
public:
    enum Mode { Editable = 1, ReadOnly = 2 };

    explicit TForm8(Connection &db, QWidget *parent = nullptr);

    // `existing` false: a new attachment, which has no body to load and is added on save.
    void setAffix(qint64 articleId, const QString &kind, const QString &name, int editMode,
                  bool existing = true);
    qint64 articleId() const { return m_articleId; }
    const QString &affixType() const { return m_affixType; }
    const QString &affixName() const { return m_affixName; }
    int editMode() const { return m_editMode; }

    TAffixProperty FindAffix(qint64 sectionId, const QString &name, const QString &kind);
    void OpenAffix();
    // False when the body could not be stored (the error was shown).
    bool SaveAffix();
    // Shows the window modally through the dialog layer; returns when it closes.
    int showModal();

    // "Modified" after a change, empty otherwise.
    QString modifiedMark() const;
    QTextEdit *editor() const;
    QAction *action(const QString &objectName) const;
    QFontComboBox *fontBox() const { return m_font1; }
    QComboBox *fontSizeBox() const { return m_fontSize1; }
    QMenu *contextMenu() const { return m_popupMenu1; }

    void FormShow();
    void LMDRichEdit1Change();
    void LMDRichEdit1SelectionChange();
    void LMDRichEdit1URLClick(const QString &url);
    void actSaveExecute();
    void actQuitExecute();
    void actReplaceExecute();
    void actCopyExecute();
    void actMenuColorsExecute();
    void actInsertImageExecute();
    void actInsertObjectExecute();
    void actInsertDateTimeExecute();
    void actInsertCharExecute();
    void actTextAttributesExecute();
    void actParagraphExecute();

signals:
    // The find-and-replace dialog for this editor runs here; nothing happens when none is
    // connected.
    void findReplaceRequested(QTextEdit *editor);
    // A body was stored, so lists and counts that show it can be refreshed.
    void affixSaved(qint64 articleId, const QString &kind, const QString &name);

public slots:
    void done(int result) override;

private:
    void build();
    QAction *makeAction(const char *name, const QString &caption, const QString &hint = {},
                        const QKeySequence &shortcut = {});
    void applyMode();
    bool writable() const;
    // Runs the close rule; false keeps the window open (the body could not be stored).
    bool FormClose();
    void setMark(const QString &mark);
    void updateFormatActions();
    void insertPicture(const QImage &image);
    void mergeFormat(const QTextCharFormat &format);
    void showError(const QString &text);

    Connection &m_db;
    qint64 m_articleId = 0;
    QString m_affixType {};
    QString m_affixName {};
    int m_editMode = Editable;
    bool m_existing = true;
    bool m_damaged = false; // the stored body could not be read: shown read-only, never saved
    bool m_closing = false;

    AffixEdit *m_richEdit1 = nullptr;
    QLabel *m_panel1 = nullptr;
    QToolBar *m_toolbar = nullptr;
    QToolBar *m_formatBar = nullptr;
    QFontComboBox *m_font1 = nullptr;
    QComboBox *m_fontSize1 = nullptr;
    QMenu *m_popupMenu1 = nullptr;
    QList<QAction *> m_editing; // off in read-only mode
};

} // namespace zuva
