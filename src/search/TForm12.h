#pragma once

#include "LibrarySearch.h"
#include "SearchRunner.h"

#include <QTimer>
#include <QWidget>

class QLabel;
class QProgressBar;
class QSplitter;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace zuva {

class Session;

// The results window: runs the search on the session's working copy, shows its progress, lists
// the documents and attachments that hold the text and opens them on request.
class TForm12 : public QWidget
{
    Q_OBJECT
public:
    explicit TForm12(Session &session, QWidget *parent = nullptr);
    ~TForm12() override;

    // A new search: both lists emptied, the text and the boxes taken.
    void setRequest(const SearchRequest &request);
    // Shows the window prepared for the request, placed against the main window's corner.
    void showPlaced(QWidget *mainWindow);
    // Runs the search a moment after the window has shown.
    void beginSearch();
    void RunSearch();

    void SpeedButton1Click(); // opens the selected row of the list selected last
    void SpeedButton2Click(); // stops the search
    void SpeedButton17Click(); // closes the window
    void openRow(QTreeWidgetItem *item);

    bool running() const { return m_runner.isRunning(); }
    const QString &searchText() const { return m_request.text; }
    QTreeWidget *documentList() const { return m_listView1; }
    QTreeWidget *attachmentList() const { return m_listView2; }
    QProgressBar *gauge() const { return m_gauge2; }
    QString statusText() const;
    QString countText() const; // "processed/total" as the labels show it
    SearchRunner &runner() { return m_runner; }

    // Document list columns, the hidden one last.
    enum DocumentColumn { DocName, DocFolder, DocType, DocFormat, DocFolderId };
    // Attachment list columns, the hidden ones last.
    enum AttachmentColumn {
        AffixName,
        AffixSection,
        AffixDocument,
        AffixFolder,
        AffixKindLabel,
        AffixSectionId,
        AffixKind,
        AffixId,
        AffixFlag
    };

signals:
    // A document hit to open in the main window (by the library's opening operation).
    void openDocumentRequested(const QString &name, qint64 folderId);
    // A text attachment to show read-only in the attachment editor.
    void openTextAttachmentRequested(qint64 sectionId, const QString &kind, const QString &name);
    // A stored file to write to the private temporary folder and open, waiting for its program.
    void openFileAttachmentRequested(qint64 attachmentId, const QString &name);
    // The window was closed while a list held rows.
    void closedWithResults();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void build();
    void prepare();
    void addDocument(const DocumentHit &hit);
    void addAttachment(const AttachmentHit &hit);
    void setStatus(const QString &text);
    void showProgress(int done, int total);

    Session &m_session;
    SearchRequest m_request;
    SearchRunner m_runner;
    QTreeWidget *m_lastList = nullptr;
    QTimer m_timer2;

    QTreeWidget *m_listView1 = nullptr;
    QTreeWidget *m_listView2 = nullptr;
    QSplitter *m_splitter = nullptr;
    QProgressBar *m_gauge2 = nullptr;
    QLabel *m_label1 = nullptr;
    QLabel *m_label2 = nullptr;
    QLabel *m_label3 = nullptr;
    QLabel *m_panel1 = nullptr;
    QToolButton *m_speedButton1 = nullptr;
    QToolButton *m_speedButton2 = nullptr;
    QToolButton *m_speedButton17 = nullptr;
};

} // namespace zuva
