#pragma once

#include "CommandState.h"
#include "library/ArticleHost.h"
#include "store/Settings.h"

#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QScrollArea;
class QStackedWidget;
class QStatusBar;
class QTabWidget;
class QTextBrowser;
class QTextEdit;
class QToolBar;
class QToolButton;
class QTreeView;

namespace zuva {

class RichEdit;
class SectionPane;
class Session;
class TForm10;

// The main window: the section tree, the title and body of the current section, its
// attachments, and the document session (opening a document file, choosing and closing a
// document, help). Its command rules live in CommandState; the section side in SectionPane.
class TForm1 : public QMainWindow, public ArticleHost
{
    Q_OBJECT
public:
    explicit TForm1(Session &session, QWidget *parent = nullptr);
    ~TForm1() override;

    // Windows that join the session; the settings dialog drives the data source of every open.
    void setSettingsDialog(TForm10 *form);
    void setArguments(const QStringList &arguments) { m_arguments = arguments; }
    void setProgramFolder(const QString &folder); // the folder of the executable by default
    void setWorkingCopyPath(const QString &path) { m_workingCopy = path; } // tests keep their own
    // Whether the first showing runs the session start (the program does; tests call it).
    void setRunSessionOnShow(bool on) { m_runSessionOnShow = on; }

    // Where the windows still to come plug in; each may stay empty.
    std::function<void()> m_openLibrary; // the document library, modal
    std::function<void()> m_clearAttachments; // the three attachment lists
    std::function<void()> m_showAbout;
    std::function<void(const QString &, int, const QColor &)> m_titleFontsChanged;

    Session &session() { return m_session; }
    CommandState &commands() { return m_commands; }
    SectionPane &sections() { return *m_sections; }

    // Opening a document, as the library asks it.
    void beginArticle(const QString &name, int folderId) override;
    int loadArticleTree(const QString &name, int folderId) override;
    void finishArticle(int rootId) override;

    // Session.
    void FormShow();
    void InitProg();
    void actLoadExecute();
    void actOpenExecute();
    void CloseArticle();
    void actCloseExecute();
    void actHelpExecute();
    void actSetupExecute();
    void FormKeyDown(int key);
    void CheckArticleModified();
    // The session start found no document file and closed the window.
    bool sessionEnded() const { return m_sessionEnded; }

    // Command state and layout.
    void SetBtn();
    void DisableBT();
    void SetWordLayout();
    void SetRELayout();
    void SetRichEditSize();
    void SetDocFont();
    void showBodyPage(BodyPage page);
    BodyPage bodyPage() const;
    void treeShowsSelectedNode();
    void setAttachmentPanelShown(bool shown);
    // The rich-text page: left margin in millimetres and printable line width in pixels.
    void setRichEditPage(double leftMarginMm, int lineWidthPx);
    double richEditLeftMargin() const { return m_leftMarginMm; }

    QString programFolder() const { return m_programFolder; }
    static QString titlePrefix();
    static QString closedCaption();
    QString statusText(int panel) const;
    void setStatusText(int panel, const QString &text);

    QTreeView *treeView() const { return m_tree; }
    QWidget *treePanel() const { return m_treePanel; }
    QLineEdit *titleEdit() const { return m_title; }
    QLineEdit *attachmentTotal() const { return m_affixTotal; }
    RichEdit *richEdit() const { return m_richEdit; }
    QTextBrowser *webBrowser() const { return m_browser; }
    QWidget *wordPage() const { return m_wordPage; }
    QWidget *attachmentPanel() const { return m_affixPanel; }
    QTabWidget *attachmentPages() const { return m_affixPages; }
    QWidget *pagePanel() const { return m_pagePanel; }
    QScrollArea *scrollBox() const { return m_scrollBox; }

signals:
    void closed();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void buildActions();
    void applyCommandState();
    void openDocumentFile(const QString &path, bool clearReadOnly);
    void showError(const QString &text);
    void placePagePanel(const QRect &rect);

    Session &m_session;
    CommandState m_commands;
    TForm10 *m_form10 = nullptr;
    QStringList m_arguments;
    QString m_programFolder;
    QString m_workingCopy;
    bool m_runSessionOnShow = true;
    bool m_started = false;
    bool m_sessionEnded = false;
    double m_leftMarginMm = 20;
    int m_lineWidthPx = int((210 - 20 - 20) * Layout::pixelsPerMm);

    QToolBar *m_toolBar = nullptr; // ToolBar1
    QWidget *m_treePanel = nullptr; // Panel2
    QTreeView *m_tree = nullptr; // TreeView1
    QLineEdit *m_title = nullptr; // Edit2
    QLineEdit *m_affixTotal = nullptr; // Edit1
    QStackedWidget *m_bodyPages = nullptr; // PageControl2
    QScrollArea *m_scrollBox = nullptr; // ScrollBox1
    QWidget *m_scrollContent = nullptr;
    QWidget *m_pagePanel = nullptr; // Panel7
    RichEdit *m_richEdit = nullptr; // RE
    QTextBrowser *m_browser = nullptr; // WebBrowser1
    QWidget *m_wordPage = nullptr; // OleContainerAC1
    QWidget *m_affixPanel = nullptr; // Panel6
    QTabWidget *m_affixPages = nullptr; // PageControl1
    QToolButton *m_hideAffix = nullptr; // SpeedButton27
    QStatusBar *m_statusBar = nullptr; // StatusBar1
    QList<QLabel *> m_statusPanels;
    std::unique_ptr<SectionPane> m_sections;
};

} // namespace zuva
