#pragma once

#include "outline/SectionTree.h"

#include <QObject>
#include <memory>

class QTextEdit;
class QTreeView;

namespace zuva {

class AttributesTab;
class FindBar;
class RichEdit;
class Session;
class TForm1;
class TreeIconModel;
class WordApplication;
class WordDocument;

// The section side of the main window: the outline of the open document, the shown section's
// title, body and attributes, the change marker and the close question. TForm1 owns it; it
// works on TForm1's widgets and keeps its logic in the core models.
class SectionPane : public QObject
{
    Q_OBJECT
public:
    SectionPane(TForm1 &form, Session &session);
    ~SectionPane() override;

    SectionTree &tree() { return m_tree; }
    AttributesTab *attributesTab() const { return m_attributes; }
    FindBar *findBar() const { return m_findBar; }
    QTextEdit *wordView() const { return m_wordView; }
    WordDocument *hostedDocument() const { return m_hosted; }
    int currentSectionId() const { return m_sectionId; }

    // Loads the document's outline and shows its first section; returns the first node's ID
    // (0 for an empty document). Errors are thrown.
    int LoadTree(const QString &name, int folderId);
    // Offers to repair sections that could not be hung under their parents.
    void CheckTreeView();
    // Selects the node of a section (showing it); -1 when no node carries the ID.
    int LocateTreeNode(int sectionId);
    // Selects the next node whose title holds the text; -1 when there is none.
    int FindTreeNode(const QString &text, bool forward);
    // Asks before the document closes and stores the shown section's attributes.
    void CheckArticleModified();
    // Stores the attribute boxes into the shown section's row.
    void Button5Click();
    // The closed state: no query, no nodes, nothing shown.
    void clear();

    // Shows the section of a node (the tree's selection handler).
    void TreeView1Change(const QModelIndex &node);

private:
    QModelIndex viewIndex(const QModelIndex &node) const;
    QModelIndex modelIndex(const QModelIndex &viewIndex) const;
    void select(const QModelIndex &node);
    void loadBody(const std::optional<QByteArray> &body);
    void loadWordBody(const std::optional<QByteArray> &body);
    WordDocument *ensureHostedDocument();
    void showModified();
    void REChange();
    void CheckBox5Click(bool ticked);
    void showError(const QString &text);

    TForm1 &m_form;
    Session &m_session;
    SectionTree m_tree;
    TreeIconModel *m_icons = nullptr;
    QTreeView *m_view = nullptr;
    RichEdit *m_richEdit = nullptr;
    AttributesTab *m_attributes = nullptr;
    FindBar *m_findBar = nullptr;
    QTextEdit *m_wordView = nullptr;
    std::unique_ptr<WordApplication> m_word;
    WordDocument *m_hosted = nullptr;
    QString m_wordDocName;
    int m_sectionId = 0;
    bool m_loading = false;
};

} // namespace zuva
