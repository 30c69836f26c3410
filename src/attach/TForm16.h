#pragma once

#include <QWidget>

class QLabel;
class QToolButton;
class QTreeWidget;

namespace zuva {

class Connection;

// The attachment list window: every attachment of the open document in one table, opened from
// here (always read-only) or followed to the section that owns it. Modeless and on top; made
// once and shown again by each use of the main window's command.
class TForm16 : public QWidget
{
    Q_OBJECT
public:
    explicit TForm16(Connection &db, QWidget *parent = nullptr);

    // Fills the list with the document's attachments and shows the window.
    void FillAffixList(const QString &documentName, qint64 folderId);

    void SpeedButton1Click(); // open the selected attachment
    void SpeedButton2Click(); // find the related section
    void SpeedButton17Click(); // close

    QTreeWidget *list() const { return m_list; }
    QString statusText() const;

signals:
    // A text attachment to open in the attachment editor, always read-only (mode 2).
    void openTextAttachmentRequested(qint64 sectionId, const QString &kind, const QString &name,
                                     int mode);
    // Show this section in the main window and bring the attachment page `page` to the front.
    void locateSectionRequested(qint64 sectionId, int page);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void ListView2SelectItem();
    void showError(const QString &text);

    Connection &m_db;
    QString m_documentName;
    QToolButton *m_open = nullptr; // SpeedButton1
    QToolButton *m_locate = nullptr; // SpeedButton2
    QToolButton *m_close = nullptr; // SpeedButton17
    QTreeWidget *m_list = nullptr; // ListView2
    QLabel *m_status = nullptr; // Panel1
};

} // namespace zuva
