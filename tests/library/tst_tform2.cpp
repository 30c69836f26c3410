#include "common/ConnectionString.h"
#include "common/Dialogs.h"
#include "library/ArticleHost.h"
#include "library/DocumentList.h"
#include "library/TForm2.h"
#include "session/Session.h"
#include "store/LibraryWriter.h"
#include "support/TestLibrary.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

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
