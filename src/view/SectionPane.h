#pragma once

#include "outline/SectionTree.h"
#include "settings/SettingValues.h"

#include <QMarginsF>
#include <QObject>
#include <QTimer>
#include <memory>

class QLineEdit;
class QScrollArea;
class QStackedWidget;
class QTextBrowser;
class QTextEdit;
class QToolButton;
class QTreeView;
class QUrl;

namespace zuva {

class AttributesTab;
class FindBar;
class RichEdit;
class Session;
class TreeIconModel;
class WordApplication;
class WordDocument;

// The section side of the main window: the outline of the open document, the shown section's
// title, body and attributes, the find bar and the change marker. It builds these widgets; the
// main window places them and hears from the pane through its signals. The rules live in the
// core models (SectionTree, readSectionContent, SectionAttributes).
class SectionPane : public QObject
{
    Q_OBJECT
public:
    SectionPane(Session &session, QObject *parent = nullptr);
    ~SectionPane() override;

    // The widgets the main window places.
    QWidget *treePanel() const { return m_treePanel; } // Panel2: tree buttons, tree, find bar
    QWidget *titleRow() const { return m_titleRow; } // Panel4: title and attachment count
    QStackedWidget *bodyPages() const { return m_bodyPages; } // PageControl2
    AttributesTab *attributesTab() const { return m_attributes; }

    QTreeView *treeView() const { return m_view; }
    QToolButton *expandButton() const { return m_expandButton; } // SpeedButton1
    QToolButton *findButton() const { return m_findButton; } // SpeedButton7
    FindBar *findBar() const { return m_findBar; }
    QLineEdit *titleEdit() const { return m_title; }
    QLineEdit *attachmentTotal() const { return m_affixTotal; }
    RichEdit *richEdit() const { return m_richEdit; }
    QTextBrowser *webBrowser() const { return m_browser; }
    QWidget *wordPage() const { return m_wordPage; }
    QTextEdit *wordView() const { return m_wordView; }
    QWidget *pagePanel() const { return m_pagePanel; }
    QScrollArea *scrollBox() const { return m_scrollBox; }

    SectionTree &tree() { return m_tree; }
    WordDocument *hostedDocument() const { return m_hosted; }
    qint64 currentSectionId() const { return m_sectionId; }

    // The folder of Editerr.tmp, shown in place of a Word body that cannot be read.
    void setProgramFolder(const QString &folder) { m_programFolder = folder; }

    // Loads the document's outline and shows its first section; returns the first node's ID
    // (0 for an empty document). Errors are thrown.
    qint64 LoadTree(const QString &name, qint64 folderId);
    // Offers to repair sections that could not be hung under their parents.
    void CheckTreeView();
    // Selects the node of a section (showing it); -1 when no node carries the ID.
    qint64 LocateTreeNode(qint64 sectionId);
    // Selects the next node whose title holds the text; -1 when there is none.
    qint64 FindTreeNode(const QString &text, bool forward);
    // Asks before the document closes and stores the shown section's attributes; Yes asks for
    // the document file to be saved (saveRequested).
    void CheckArticleModified();
    // The title or body of the shown section was typed into since it was shown.
    bool sectionEdited() const;
    // Stores the typed title and rich-text body into the working copy; false when a changed
    // Word body had to be left out (the reader writes no Word body). Errors are thrown.
    bool storeSection();
    // Everything the pane holds that the working copy does not yet: the typed section, its
    // attributes and the positions a repair changed. False as storeSection says.
    bool storeEdits();
    static QString wordBodyNotStored();
    // Stores the attribute boxes into the shown section's row.
    void Button5Click();
    // Shows the shown section's attachment total in Edit1 and moves its tree image within its
    // pair (3 and 9, 10 and 11) to match; other images stay.
    void showAttachmentTotal(int total);
    // The statistics of the shown section, by the editor in force; errors are thrown.
    void ActCounter();
    // The closed state: no query, no nodes, nothing shown, the start page up.
    void clear();

    // Shows the section of a node (the tree's selection handler).
    void TreeView1Change(const QModelIndex &node);

    // The title or body was typed into, or the tree repaired, since the section was shown.
    bool isModified() const { return m_modified; }
    void setModified(bool modified);

    // The body area.
    void showBodyPage(BodyPage page);
    BodyPage bodyPage() const;
    void showStartPage(const QUrl &page);
    void SetDocFont();
    void SetRichEditSize();
    // The rich-text page: left margin in millimetres and printable line width in pixels.
    void setRichEditPage(double leftMarginMm, int lineWidthPx);
    double richEditLeftMargin() const { return m_leftMarginMm; }
    // The page the body is laid out for: A4 paper, the left margin and the text width, the
    // rest to the right; millimetres.
    QMarginsF pageMarginsMm() const;
    static constexpr double paperWidthMm = 210;
    int richEditLineWidth() const { return m_lineWidthPx; }

signals:
    void sectionSelected(bool isRoot);
    // The tree drew its selected node: from then on the commands on a section are usable.
    void selectedNodeShown();
    // A section is shown: its attachments can be worked on.
    void sectionShown();
    // The shown section's body is loaded: its attachments are due.
    void sectionLoaded(qint64 sectionId);
    void modifiedChanged(bool modified);
    // The user answered Yes to saving the changes of the document being closed.
    void saveRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildTreePanel();
    QWidget *buildTitleRow();
    QStackedWidget *buildBodyPages();
    void connectSettings();
    QWidget *dialogParent() const;
    QModelIndex viewIndex(const QModelIndex &node) const;
    QModelIndex modelIndex(const QModelIndex &viewIndex) const;
    void select(const QModelIndex &node);
    void loadBody(const std::optional<QByteArray> &body);
    void loadWordBody(const std::optional<QByteArray> &body);
    WordDocument *ensureHostedDocument();
    void REChange();
    // Asks before typed text would be dropped by showing another section; false to stay.
    bool leaveSection();
    void CheckBox5Click(bool ticked);
    void showError(const QString &text);
    void placePagePanel(const QRect &rect);

    Session &m_session;
    SectionTree m_tree;
    QString m_programFolder;
    TreeIconModel *m_icons = nullptr;

    QWidget *m_treePanel = nullptr;
    QToolButton *m_expandButton = nullptr;
    QToolButton *m_findButton = nullptr;
    QTreeView *m_view = nullptr; // TreeView1
    FindBar *m_findBar = nullptr;
    QWidget *m_titleRow = nullptr;
    QLineEdit *m_title = nullptr; // Edit2
    QLineEdit *m_affixTotal = nullptr; // Edit1
    QStackedWidget *m_bodyPages = nullptr;
    QScrollArea *m_scrollBox = nullptr; // ScrollBox1
    QWidget *m_scrollContent = nullptr;
    QWidget *m_pagePanel = nullptr; // Panel7
    RichEdit *m_richEdit = nullptr; // RE
    QTextBrowser *m_browser = nullptr; // WebBrowser1
    QWidget *m_wordPage = nullptr; // OleContainerAC1
    QTextEdit *m_wordView = nullptr;
    AttributesTab *m_attributes = nullptr;

    std::unique_ptr<WordApplication> m_word;
    WordDocument *m_hosted = nullptr;
    QString m_wordDocName;
    qint64 m_sectionId = 0;
    QPersistentModelIndex m_shownNode;
    bool m_returning = false;
    bool m_loading = false;
    bool m_modified = false;
    QTimer m_linesTimer; // the line count once the layout has moved on
    double m_leftMarginMm = 20;
    int m_lineWidthPx;
};

} // namespace zuva
