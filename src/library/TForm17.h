#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;
class QTreeWidget;

namespace zuva {

class Session;

// Document find: every document of the library whose name holds a text, wherever it is filed;
// a found one can be shown in the library's folder tree or opened.
class TForm17 : public QDialog
{
    Q_OBJECT
public:
    explicit TForm17(Session &session, QWidget *parent = nullptr);

    void SpeedButton4Click(); // the find
    void N1Click(); // 找到关联目录
    void N2Click(); // 打开选定文档

    QTreeWidget *documentList() const { return m_listView1; }
    QMenu *contextMenu() const { return m_popupMenu1; }

    // The library's side: select a folder in its tree, and open a document.
    std::function<void(qint64 folderId)> m_locateFolder;
    std::function<void(const QString &name, qint64 folderId)> m_openDocument;

protected:
    void showEvent(QShowEvent *event) override;

private:
    Session &m_session;
    QLineEdit *m_edit1 = nullptr;
    QToolButton *m_speedButton4 = nullptr;
    QToolButton *m_speedButton1 = nullptr;
    QTreeWidget *m_listView1 = nullptr;
    QMenu *m_popupMenu1 = nullptr;
    QLabel *m_panel4 = nullptr;
};

} // namespace zuva
