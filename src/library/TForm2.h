#pragma once

#include "outline/SectionTree.h"

#include <QDialog>

class QComboBox;
class QMimeData;
class QLabel;
class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QSplitter;
class QToolButton;
class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;

namespace zuva {

class ArticleHost;
class Session;

// The document library: the folder tree, the documents of the selected folder, and opening one.
class TForm2 : public QDialog
{
    Q_OBJECT
public:
    TForm2(Session &session, ArticleHost &host, QWidget *parent = nullptr);

    // Opens a document in the main window; also used by the searches.
    void OpenArticleFile(const QString &name, qint64 folderId);

    void FormShow();
    void TreeView1Change(const QModelIndex &current);
    void ListView1SelectItem();
    void ListView1Click();
    void Button1Click();
    // Selects the folder's node, which lists its documents; nothing when no node has the ID.
    void locateFolder(qint64 folderId);

    // Drag and drop onto the folder tree: a document row moves the document into the folder, a
    // folder node becomes the folder's child.
    bool TreeView1DragOver(const QMimeData *data, const QModelIndex &target) const;
    void TreeView1DragDrop(const QMimeData *data, const QModelIndex &target);

    bool rowChosen() const { return m_rowChosen; }
    QTreeView *folderTree() const { return m_treeView1; }
    QTreeWidget *documentList() const { return m_listView1; }
    // Where the document find dialog plugs in.
    std::function<void()> m_findDocument;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void fitColumns(QSplitter &splitter);
    void showError(const QString &text);
    QModelIndex loadFolders(); // the first node, in the view's terms
    QModelIndex viewIndex(const QModelIndex &node) const;
    void dropDocument(const QString &name, qint64 fromFolder, qint64 toFolder);
    void dropFolder(qint64 folder, qint64 toFolder);

    Session &m_session;
    ArticleHost &m_host;
    SectionTree m_folders;
    QSortFilterProxyModel *m_sorted = nullptr;
    bool m_rowChosen = false;

    QTreeView *m_treeView1 = nullptr;
    QToolButton *m_speedButton4 = nullptr;
    QTreeWidget *m_listView1 = nullptr;
    QLineEdit *m_edit1 = nullptr;
    QComboBox *m_comboBox1 = nullptr;
    QPushButton *m_button1 = nullptr;
    QPushButton *m_button2 = nullptr;
    QLabel *m_panel4 = nullptr;
};

} // namespace zuva
