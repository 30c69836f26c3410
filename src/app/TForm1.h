#pragma once

#include "CommandState.h"
#include "common/Printing.h"
#include "library/ArticleHost.h"
#include "output/DictionaryBridge.h"
#include "output/TForm13.h"
#include "session/DocumentController.h"

#include <QMainWindow>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>

class QAction;
class QPrinter;
class QLabel;
class QSplitter;
class QStatusBar;
class QTabWidget;
class QToolBar;
class QToolButton;

namespace zuva {

class AttachmentPane;
class HelpWindow;
class SectionPane;
class TForm16;
class Session;
class TForm10;
class TForm14;
class TForm8;
class TFondForm2;
class TRecForm;

// The main window: the menus and tool bar, the section pane (tree, title, body, attributes), the
// attachment panel and the status bar. The document file's life is the DocumentController's,
// the section side the SectionPane's, the command rules CommandState's; the window wires them.
class TForm1 : public QMainWindow, public ArticleHost
{
    Q_OBJECT
public:
    explicit TForm1(Session &session, QWidget *parent = nullptr);
    ~TForm1() override;

    // Windows that join the session; the settings dialog drives the data source of every open.
    void setSettingsDialog(TForm10 *form);
    void setArguments(const QStringList &arguments) { m_arguments = arguments; }
    void setProgramFolder(const QString &folder); // the data folder (common/DataFolder) by default
    void setWorkingCopyPath(const QString &path) { m_controller.setWorkingCopy(path); }
    // Whether the first showing runs the session start (the program does; tests call it).
    void setRunSessionOnShow(bool on) { m_runSessionOnShow = on; }

    // Where the windows still to come plug in; each may stay empty.
    std::function<void()> m_openLibrary; // the document library, modal
    std::function<void()> m_clearAttachments; // the three attachment lists
    std::function<void()> m_showAbout;
    std::function<void()> m_showSearch; // the search dialog, modeless
    std::function<void(const QString &, int, const QColor &)> m_titleFontsChanged;

    Session &session() { return m_session; }
    DocumentController &controller() { return m_controller; }
    CommandState &commands() { return m_commands; }
    SectionPane &sections() const { return *m_sections; }
    AttachmentPane &attachments() const { return *m_attachments; }
    TForm16 &affixList() const { return *m_form16; }

    // Opening a document, as the library asks it.
    void beginArticle(const QString &name, qint64 folderId) override;
    qint64 loadArticleTree(const QString &name, qint64 folderId) override;
    void finishArticle(qint64 rootId) override;
    // Opening a document from another window: the section tree expands as it loads.
    void openWithAutoExpand(const std::function<void()> &open);

    // Session.
    void FormShow();
    void InitProg();
    void actLoadExecute();
    void actOpenExecute();
    void CloseArticle();
    void actCloseExecute();
    // Saves the working copy into the document file (or one the user chooses); false when it
    // was not saved, and the user has been told why.
    bool actSaveExecute();
    bool actSaveAsExecute();
    void actHelpExecute();
    void actSetupExecute();
    // Printing the shown section, by the editor in force.
    void actPrintExecute();
    void actPreviewExecute();
    void actPageSetExecute();
    // Where rich-text printing goes; the system's default printer unless a test says otherwise.
    void setPrintTarget(const PrintTarget &target) { m_printTarget = target; }
    TForm13 &wordPreview() { return m_form13; }
    // The dictionary commands: the selection goes to the dictionary's window.
    void actCYCXExecute();
    void actCYFCExecute();
    void actHANQExecute();
    DictionaryBridge &dictionaries() { return m_dictionaries; }
    // Find and replace in the shown body: the dialog, and a find with its last texts.
    void actFindTextExecute();
    void actFindNextExecute();
    TForm14 &findDialog() { return *m_form14; }
    // Opens a text attachment in the attachment editor: mode 1 editable, 2 read-only.
    void openTextAttachment(qint64 sectionId, const QString &kind, const QString &name, int mode);
    // Writes a file attachment into the private folder and waits for the program that opens it.
    void openFileAttachmentAndWait(qint64 attachmentId);
    TForm8 &affixEditor() { return *m_form8; }
    TRecForm &recorder() { return *m_recForm; }
    void FormKeyDown(int key);
    // The help window, made when help is first asked for.
    HelpWindow *helpWindow();
    void CheckArticleModified();
    // The session start found no document file and closed the window.
    bool sessionEnded() const { return m_sessionEnded; }

    // Command state and layout.
    void SetBtn();
    void DisableBT();
    void SetWordLayout();
    void SetRELayout();
    void treeShowsSelectedNode();
    void setAttachmentPanelShown(bool shown);
    // The attachment list window for the open document.
    void actAffixListExecute();
    // Shows a section from the attachment list and brings its attachment page to the front.
    void locateAttachmentSection(qint64 sectionId, int page);

    QString programFolder() const { return m_programFolder; }
    QString statusText(int panel) const;
    void setStatusText(int panel, const QString &text);

    QAction *action(Command command) const;
    QWidget *attachmentPanel() const { return m_affixPanel; }
    QTabWidget *attachmentPages() const { return m_affixPages; }

signals:
    void closed();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildActions();
    void buildMenus();
    void buildToolBar();
    void buildPanels();
    QWidget *buildAttachmentPanel(QWidget *parent);
    void buildStatusBar(QWidget *parent);
    void connectCommands();
    void connectPane();
    void connectAttachments();
    void connectSettings();
    void applyCommandState();
    void openDocumentFile(const QString &path, bool clearReadOnly);
    bool saveTo(const QString &target);
    bool hasUnsavedWork() const;
    // Before the working copy goes: true to go on (saved, or dropped on purpose).
    bool confirmUnsaved();
    void offerLeftoverCopies();
    void lookUp(DictionaryBridge::Dictionary dictionary, const QString &modeLine);
    QString printJobTitle() const;
    void preparePrinter(QPrinter &printer) const;
    void showError(const QString &text);

    Session &m_session;
    DocumentController m_controller;
    CommandState m_commands;
    TForm10 *m_form10 = nullptr;
    QStringList m_arguments;
    QString m_programFolder;
    bool m_runSessionOnShow = true;
    bool m_started = false;
    bool m_sessionEnded = false;
    DictionaryBridge m_dictionaries;
    TForm13 m_form13;
    PrintTarget m_printTarget;
    TForm14 *m_form14 = nullptr; // find and replace in the body, made once
    TForm8 *m_form8 = nullptr; // the attachment editor
    TFondForm2 *m_fondForm2 = nullptr; // find and replace in the attachment editor
    TRecForm *m_recForm = nullptr; // the voice recorder

    std::unique_ptr<SectionPane> m_sections;
    std::unique_ptr<HelpWindow> m_help;
    std::unique_ptr<AttachmentPane> m_attachments;
    TForm16 *m_form16 = nullptr;
    // What each command enables and shows: its action, or the control that stands for it.
    std::array<QObject *, commandCount> m_commandTargets {};
    QToolBar *m_toolBar = nullptr; // ToolBar1
    QWidget *m_affixPanel = nullptr; // Panel6
    QTabWidget *m_affixPages = nullptr; // PageControl1
    QToolButton *m_hideAffix = nullptr; // SpeedButton27
    QStatusBar *m_statusBar = nullptr; // StatusBar1
    QList<QLabel *> m_statusPanels;
};

} // namespace zuva
