#include "common/ConnectionString.h"
#include "common/Dialogs.h"
#include "library/ArticleHost.h"
#include "library/DocumentList.h"
#include "library/TForm2.h"
#include "session/Session.h"
#include "store/LibraryWriter.h"
#include "support/DialogReplies.h"
#include "support/TestLibrary.h"

#include <QApplication>
#include <QDropEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>
#include <sqlite3.h>

using namespace zuva;

namespace {

// Records what the library asks of the main window.
struct RecordingHost : ArticleHost
{
    void beginArticle(const QString &name, qint64 folderId) override
    {
        calls.append(QStringLiteral("begin %1 %2").arg(name).arg(folderId));
    }
    qint64 loadArticleTree(const QString &name, qint64 folderId) override
    {
        calls.append(QStringLiteral("load %1 %2").arg(name).arg(folderId));
        if (failLoad)
            throw Error(QStringLiteral("no such table: Article"));
        return 42;
    }
    void finishArticle(qint64 rootId) override
    {
        calls.append(QStringLiteral("finish %1").arg(rootId));
    }
    QStringList calls;
    bool failLoad = false;
};

QModelIndex folderNode(QTreeView *tree, const QString &caption)
{
    const QModelIndexList found
        = tree->model()->match(tree->model()->index(0, 0), Qt::DisplayRole, caption, 1,
                               Qt::MatchExactly | Qt::MatchRecursive);
    return found.value(0);
}

// What a drag from a row of the document list carries, as the list itself makes it.
std::unique_ptr<QMimeData> rowDrag(QTreeWidget *list, const QString &name)
{
    const QModelIndex row
        = list->model()
              ->match(list->model()->index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchExactly)
              .value(0);
    return std::unique_ptr<QMimeData>(list->model()->mimeData({row}));
}

std::unique_ptr<QMimeData> folderDrag(QTreeView *tree, const QString &caption)
{
    return std::unique_ptr<QMimeData>(tree->model()->mimeData({folderNode(tree, caption)}));
}

QPoint pointOf(QTreeView *tree, const QModelIndex &target)
{
    return target.isValid() ? tree->visualRect(target).center()
                            : QPoint(5, tree->viewport()->height() - 2);
}

// The folder tree is asked whether the drag may be dropped at the target.
bool dragOver(QTreeView *tree, const QMimeData *data, const QModelIndex &target)
{
    QDragEnterEvent enter(pointOf(tree, target), Qt::CopyAction | Qt::MoveAction, data,
                          Qt::LeftButton, {});
    QApplication::sendEvent(tree->viewport(), &enter);
    QDragMoveEvent move(pointOf(tree, target), Qt::CopyAction | Qt::MoveAction, data,
                        Qt::LeftButton, {});
    QApplication::sendEvent(tree->viewport(), &move);
    return move.isAccepted();
}

// A drop comes, as in a real drag, after the tree was asked.
bool drop(QTreeView *tree, const QMimeData *data, const QModelIndex &target)
{
    dragOver(tree, data, target);
    QDropEvent event(pointOf(tree, target), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton,
                     {});
    QApplication::sendEvent(tree->viewport(), &event);
    return event.isAccepted() && event.dropAction() == Qt::CopyAction;
}

QStringList names(const QTreeWidget *list)
{
    QStringList out;
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        out.append(list->topLevelItem(row)->text(0));
    return out;
}

} // namespace

class TestTForm2 : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_lib = std::make_unique<TestLibrary>();
        LibraryWriter writer(m_lib->db);
        m_top = writer.addFolder(0, "顶层", 0);
        m_empty = writer.addFolder(m_top, "乙空", 1);
        m_novels = writer.addFolder(m_top, "甲小说", 2);
        const auto doc = [&](const char *name, int folder, const char *format, const char *date) {
            writer.addSection({name, folder, "类别" + QString::fromUtf8(name), format,
                               QDateTime::fromString(date, Qt::ISODate)},
                              {.caption = QStringLiteral("标题") + name});
        };
        doc("旧", m_top, "1", "2005-03-07T09:05:02");
        doc("新", m_top, "2", "2020-12-31T23:59:59");
        doc("中", m_top, "7", "2010-01-01T00:00:00");
        doc("小说一", m_novels, "1", "2001-01-01T00:00:00");
        m_lib->db.close();
        m_session = std::make_unique<Session>();
        m_session->connection().setConnectionString(JetConnectionString(m_lib->path));
        m_form = std::make_unique<TForm2>(*m_session, m_host);
    }
    void cleanup()
    {
        m_form.reset();
        m_session.reset();
        m_lib.reset();
        m_host.calls.clear();
    }

    void listsTheTopFolderNewestFirstOnShow()
    {
        m_form->show();
        QTreeWidget *list = m_form->documentList();
        QCOMPARE(list->topLevelItemCount(), 3);
        QCOMPARE(list->topLevelItem(0)->text(0), QString("新"));
        QCOMPARE(list->topLevelItem(0)->text(4), QString("WORD"));
        QCOMPARE(list->topLevelItem(1)->text(4), QString());
        QCOMPARE(list->topLevelItem(2)->text(3), QString("2005-03-07 09:05:02"));
        QCOMPARE(list->topLevelItem(2)->text(4), QString("RTF"));
        QCOMPARE(list->topLevelItem(2)->text(1), QString("标题旧"));
        QCOMPARE(m_form->findChild<QLabel *>("Panel4")->text(), QString(" 该文件夹文件数：3"));
        QVERIFY(!m_form->rowChosen());
    }

    void showsWholeDates()
    {
        m_form->show();
        QTreeWidget *list = m_form->documentList();
        const int margins = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            const QString date = list->topLevelItem(row)->text(3);
            QVERIFY2(list->columnWidth(3) >= list->fontMetrics().horizontalAdvance(date) + margins,
                     qPrintable(date));
        }
    }

    // On a small screen (the offscreen one is 800 pixels wide) the list opens with every column in
    // view, without scrolling sideways.
    void opensWithEveryColumnInView()
    {
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        QTreeWidget *list = m_form->documentList();
        QVERIFY(m_form->width() <= m_form->screen()->availableGeometry().width());
        QVERIFY2(list->header()->length() <= list->viewport()->width(),
                 qPrintable(QStringLiteral("%1 > %2")
                                .arg(list->header()->length())
                                .arg(list->viewport()->width())));
        QVERIFY(!list->horizontalScrollBar()->isVisible());
    }

    void keepsFoldersSortedAndListsTheChosenOne()
    {
        m_form->show();
        QTreeView *tree = m_form->folderTree();
        const QModelIndex top = tree->model()->index(0, 0);
        QCOMPARE(tree->model()->rowCount(top), 2);
        QVERIFY(captionLess(tree->model()->index(0, 0, top).data().toString(),
                            tree->model()->index(1, 0, top).data().toString()));
        QVERIFY(tree->model()->data(top, Qt::FontRole).value<QFont>().bold());
        for (int row = 0; row < 2; ++row) {
            const QModelIndex folder = tree->model()->index(row, 0, top);
            tree->setCurrentIndex(folder);
            const bool empty = folder.data().toString() == "乙空";
            QCOMPARE(m_form->documentList()->topLevelItemCount(), empty ? 0 : 1);
            QCOMPARE(m_form->findChild<QLabel *>("Panel4")->text(),
                     QString(" 该文件夹文件数：") + (empty ? "0" : "1"));
        }
    }

    void opensOnlyAChosenRow()
    {
        m_form->show();
        auto *open = m_form->findChild<QPushButton *>("Button1");
        open->click();
        QVERIFY(m_host.calls.isEmpty());

        QTreeWidget *list = m_form->documentList();
        list->setCurrentItem(list->topLevelItem(2));
        QVERIFY(m_form->rowChosen());
        QCOMPARE(m_form->findChild<QLineEdit *>("Edit1")->text(), QString("旧"));
        open->click();
        QCOMPARE(m_host.calls,
                 QStringList({QString("begin 旧 %1").arg(m_top), QString("load 旧 %1").arg(m_top),
                              "finish 42"}));
        QCOMPARE(m_form->result(), int(QDialog::Accepted));
    }

    void aFailedLoadShowsItsTextAndStaysOpen()
    {
        ScriptedDialogs script;
        m_host.failLoad = true;
        m_form->show();
        m_form->OpenArticleFile("旧", m_top);
        QCOMPARE(script.asked().size(), 1);
        QVERIFY(script.asked().first().text.contains("no such table"));
        QVERIFY(!m_host.calls.contains("finish 42"));
        QVERIFY(m_form->isVisible());
    }

    void aDocumentIsRefusedOnItsOwnFolderAndOutsideTheTree()
    {
        m_form->show();
        QTreeView *tree = m_form->folderTree();
        const auto old = rowDrag(m_form->documentList(), "旧");
        QVERIFY(!dragOver(tree, old.get(), folderNode(tree, "顶层")));
        QVERIFY(!dragOver(tree, old.get(), QModelIndex()));
        QVERIFY(dragOver(tree, old.get(), folderNode(tree, "乙空")));
        QMimeData text;
        text.setText("旧");
        QVERIFY(!dragOver(tree, &text, folderNode(tree, "乙空")));
        QVERIFY(!drop(tree, old.get(), folderNode(tree, "顶层")));
        QCOMPARE(m_form->documentList()->topLevelItemCount(), 3);
    }

    void aDroppedDocumentMovesAndTheOpenOneIsFollowed()
    {
        m_session->beginDocument("旧", m_top);
        m_form->show();
        QTreeView *tree = m_form->folderTree();
        const auto old = rowDrag(m_form->documentList(), "旧");
        QVERIFY(drop(tree, old.get(), folderNode(tree, "乙空")));
        QCOMPARE(names(m_form->documentList()), QStringList({"新", "中"}));
        QCOMPARE(m_session->document().folderId, qint64(m_empty));
        tree->setCurrentIndex(folderNode(tree, "乙空"));
        QCOMPARE(names(m_form->documentList()), QStringList({"旧"}));
        QCOMPARE(m_form->documentList()->topLevelItem(0)->text(1), QString("标题旧"));
    }

    void aSameNamedDocumentIsReplacedOnlyOnYesAndNeverTheOpenOne()
    {
        LibraryWriter(m_lib->db).addSection({"旧", m_novels}, {.caption = "另一个旧"});
        m_lib->db.close();
        ScriptedDialogs script({answer("提示", Answer::No), answer("提示", Answer::Yes),
                                answer("错误", Answer::Ok), answer("提示", Answer::Yes)});
        m_form->show();
        QTreeView *tree = m_form->folderTree();
        const auto old = rowDrag(m_form->documentList(), "旧");
        const QModelIndex novels = folderNode(tree, "甲小说");

        QVERIFY(drop(tree, old.get(), novels)); // No: both stay
        QCOMPARE(script.asked().size(), 1);
        QCOMPARE(script.asked().at(0).text,
                 QString("该文件夹中已有此文件。选择“Yes”替换；“No”返回。"));
        QVERIFY(names(m_form->documentList()).contains("旧"));

        m_session->beginDocument("旧", m_novels); // Yes, but that one is open
        QVERIFY(drop(tree, old.get(), novels));
        QCOMPARE(script.asked().size(), 3);
        QCOMPARE(script.asked().at(2).text, QString("该文件已被打开，不能删除。"));
        QVERIFY(names(m_form->documentList()).contains("旧"));

        m_session->clearDocument();
        QVERIFY(drop(tree, old.get(), novels));
        QCOMPARE(script.pending(), 0);
        QVERIFY(!names(m_form->documentList()).contains("旧"));
        tree->setCurrentIndex(novels);
        QCOMPARE(m_form->documentList()->topLevelItemCount(), 2);
        const QList<QTreeWidgetItem *> moved
            = m_form->documentList()->findItems("旧", Qt::MatchExactly);
        QCOMPARE(moved.size(), 1);
        QCOMPARE(moved.first()->text(1), QString("标题旧"));
    }

    void aFailedMoveMovesNothingAndSaysSo()
    {
        // A rule of the user's own tools that the move would break.
        LibraryWriter(m_lib->db).addSection({"别的", m_empty}, {.caption = "标题旧"});
        QCOMPARE(sqlite3_exec(m_lib->db.handle(),
                              "CREATE UNIQUE INDEX OneCaption ON Article(vFolder, Caption)",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        m_lib->db.close();
        ScriptedDialogs script;
        m_form->show();
        QTreeView *tree = m_form->folderTree();
        const auto old = rowDrag(m_form->documentList(), "旧");
        QVERIFY(drop(tree, old.get(), folderNode(tree, "乙空")));
        QCOMPARE(script.asked().size(), 1);
        QVERIFY(script.asked().at(0).text.startsWith("文档没有移动"));
        QVERIFY(names(m_form->documentList()).contains("旧"));
        tree->setCurrentIndex(folderNode(tree, "乙空"));
        QCOMPARE(names(m_form->documentList()), QStringList({"别的"}));
    }

    void aFolderMovesWithItsSubtreeButNeverIntoIt()
    {
        LibraryWriter(m_lib->db).addFolder(m_novels, "丙子", 3);
        m_lib->db.close();
        m_form->show();
        QTreeView *tree = m_form->folderTree();
        const auto novels = folderDrag(tree, "甲小说");
        QVERIFY(!dragOver(tree, novels.get(), folderNode(tree, "甲小说")));
        QVERIFY(!dragOver(tree, novels.get(), folderNode(tree, "丙子")));
        QVERIFY(!dragOver(tree, folderDrag(tree, "顶层").get(), folderNode(tree, "乙空")));
        QVERIFY(dragOver(tree, novels.get(), folderNode(tree, "乙空")));

        QVERIFY(drop(tree, novels.get(), folderNode(tree, "乙空")));
        const QModelIndex empty = folderNode(tree, "乙空");
        QCOMPARE(tree->currentIndex(), empty);
        QCOMPARE(m_form->documentList()->topLevelItemCount(), 0);
        const QModelIndex moved = folderNode(tree, "甲小说");
        QCOMPARE(moved.parent(), empty);
        QCOMPARE(folderNode(tree, "丙子").parent(), moved);
        // The tree is as stored: showing the dialog again reads the same.
        m_form->hide();
        m_form->show();
        QCOMPARE(folderNode(tree, "甲小说").parent(), folderNode(tree, "乙空"));
    }

private:
    std::unique_ptr<TestLibrary> m_lib;
    std::unique_ptr<Session> m_session;
    std::unique_ptr<TForm2> m_form;
    RecordingHost m_host;
    int m_top = 0;
    int m_empty = 0;
    int m_novels = 0;
};

QTEST_MAIN(TestTForm2)
#include "tst_tform2.moc"
