#include "common/ConnectionString.h"
#include "common/Dialogs.h"
#include "common/ListCells.h"
#include "library/ArticleHost.h"
#include "library/TForm17.h"
#include "library/TForm2.h"
#include "session/Session.h"
#include "store/LibraryWriter.h"
#include "support/DialogReplies.h"
#include "support/TestLibrary.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>

using namespace zuva;

namespace {

struct SilentHost : ArticleHost
{
    void beginArticle(const QString &name, qint64 folder) override
    {
        opened.append(name + QString::number(folder));
    }
    qint64 loadArticleTree(const QString &, qint64) override { return 1; }
    void finishArticle(qint64) override { }
    QStringList opened;
};

QStringList column(const QTreeWidget *list, int position)
{
    QStringList cells;
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        cells.append(list->topLevelItem(row)->text(position));
    return cells;
}

void clickHeader(QTreeWidget *list, int position)
{
    QHeaderView *header = list->header();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(position) + 5, header->height() / 2));
}

} // namespace

class TestTForm17 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Dates in a Chinese system's own format: 2005/3/7 9:05:02.
        QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    }
    void init()
    {
        SortDirections::clear();
        m_lib = std::make_unique<TestLibrary>();
        LibraryWriter writer(m_lib->db);
        m_top = writer.addFolder(0, "顶层");
        m_novels = writer.addFolder(m_top, "小说夹");
        const auto doc = [&](const char *name, qint64 folder, const char *date) {
            writer.addSection({name, folder, "类", "1", QDateTime::fromString(date, Qt::ISODate)},
                              {});
        };
        doc("乙稿", m_top, "2005-03-07T09:05:02");
        doc("甲稿", m_novels, "2005-12-01T10:00:00");
        doc("O'Brien 稿", m_top, "2004-01-01T00:00:00");
        doc("丙", m_novels, "2006-01-01T00:00:00");
        m_lib->db.close();
        m_session = std::make_unique<Session>();
        m_session->connection().setConnectionString(JetConnectionString(m_lib->path));
        m_form2 = std::make_unique<TForm2>(*m_session, m_host);
        m_form17 = std::make_unique<TForm17>(*m_session, m_form2.get());
    }
    void cleanup()
    {
        m_form17.reset();
        m_form2.reset();
        m_session.reset();
        m_lib.reset();
        m_host.opened.clear();
    }

    void findsByNamePartInCaptionOrder()
    {
        m_form17->show();
        m_form17->findChild<QLineEdit *>("Edit1")->setText("稿");
        m_form17->findChild<QToolButton *>("SpeedButton4")->click();
        QTreeWidget *list = m_form17->documentList();
        // By pinyin, 甲 (jia) before 乙 (yi), then Latin.
        QCOMPARE(column(list, 0), QStringList({"甲稿", "乙稿", "O'Brien 稿"}));
        QCOMPARE(column(list, 1), QStringList({"小说夹", "顶层", "顶层"}));
        QCOMPARE(list->topLevelItem(0)->text(5), QString::number(m_novels));
        QCOMPARE(list->topLevelItem(0)->text(3), QString("RTF"));
        QCOMPARE(m_form17->findChild<QLabel *>("Panel4")->text(),
                 QString("  共找到 3 个名称中含有 “稿”的文件。"));

        m_form17->findChild<QLineEdit *>("Edit1")->setText("'");
        m_form17->findChild<QToolButton *>("SpeedButton4")->click();
        QCOMPARE(column(list, 0), QStringList({"O'Brien 稿"}));
    }

    void theContextCommandsReachTheLibrary()
    {
        QList<qint64> located;
        QStringList opened;
        m_form17->m_locateFolder = [&](qint64 folder) {
            located.append(folder);
        };
        m_form17->m_openDocument = [&](const QString &name, qint64 folder) {
            opened.append(name + QString::number(folder));
        };
        m_form17->show();
        m_form17->findChild<QToolButton *>("SpeedButton4")->click();
        QMenu *menu = m_form17->contextMenu();
        const QList<QAction *> items = menu->actions();
        QCOMPARE(items.size(), 2);
        QCOMPARE(items[0]->text(), QString("找到关联目录"));
        QCOMPARE(items[1]->text(), QString("打开选定文档"));
        items[0]->trigger(); // nothing selected: nothing happens
        items[1]->trigger();
        QVERIFY(located.isEmpty() && opened.isEmpty());

        QTreeWidget *list = m_form17->documentList();
        list->setCurrentItem(list->findItems("甲稿", Qt::MatchExactly).first());
        items[0]->trigger();
        items[1]->trigger();
        QCOMPARE(located, QList<qint64>({m_novels}));
        QCOMPARE(opened, QStringList({"甲稿" + QString::number(m_novels)}));
    }

    void locatingAFolderListsItInTheLibrary()
    {
        m_form17->m_locateFolder = [this](qint64 folder) {
            m_form2->locateFolder(folder);
        };
        m_form2->show();
        QCOMPARE(m_form2->documentList()->topLevelItemCount(), 2);
        m_form17->show();
        m_form17->findChild<QToolButton *>("SpeedButton4")->click();
        QTreeWidget *list = m_form17->documentList();
        list->setCurrentItem(list->findItems("丙", Qt::MatchExactly).first());
        m_form17->N1Click();
        QCOMPARE(m_form2->folderTree()->currentIndex().data().toString(), QString("小说夹"));
        QCOMPARE(column(m_form2->documentList(), 0).size(), 2);
        QVERIFY(column(m_form2->documentList(), 0).contains("丙"));
        QVERIFY(m_form17->isVisible());
    }

    void openingFromTheFindOpensItThroughTheLibrary()
    {
        // As the program wires them.
        m_form2->m_findDocument = [this] {
            dialogs().exec(*m_form17);
        };
        m_form17->m_openDocument = [this](const QString &name, qint64 folder) {
            m_form2->OpenArticleFile(name, folder);
        };
        ScriptedDialogs script({runWindow("TForm17", [this](QDialog &) {
            m_form17->findChild<QLineEdit *>("Edit1")->setText("丙");
            m_form17->SpeedButton4Click();
            QTreeWidget *list = m_form17->documentList();
            list->setCurrentItem(list->topLevelItem(0));
            m_form17->N2Click();
            return 0;
        })});
        m_form2->show();
        m_form2->findChild<QToolButton *>("SpeedButton4")->click();
        QCOMPARE(script.pending(), 0);
        QCOMPARE(m_host.opened, QStringList({"丙" + QString::number(m_novels)}));
        QCOMPARE(m_form2->result(), int(QDialog::Accepted));
    }

    void theFirstColumnsDirectionIsSharedAcrossLists()
    {
        m_form2->show();
        m_form17->show();
        m_form17->findChild<QToolButton *>("SpeedButton4")->click();
        QTreeWidget *library = m_form2->documentList();
        QTreeWidget *found = m_form17->documentList();

        clickHeader(library, 0); // ascending
        QCOMPARE(column(library, 0), QStringList({"乙稿", "O'Brien 稿"}));
        clickHeader(found, 0); // the shared flag now says descending
        QCOMPARE(column(found, 0), QStringList({"O'Brien 稿", "乙稿", "甲稿", "丙"}));
        clickHeader(found, 0);
        QCOMPARE(column(found, 0), QStringList({"丙", "甲稿", "乙稿", "O'Brien 稿"}));
        clickHeader(library, 0);
        QCOMPARE(column(library, 0), QStringList({"O'Brien 稿", "乙稿"}));
    }

    void datesSortAsText()
    {
        m_form2->show();
        m_form2->locateFolder(m_novels);
        QTreeWidget *library = m_form2->documentList();
        clickHeader(library, 3); // zero-padded: time order
        QCOMPARE(column(library, 3), QStringList({"2005-12-01 10:00:00", "2006-01-01 00:00:00"}));

        m_form17->show();
        m_form17->findChild<QToolButton *>("SpeedButton4")->click();
        QTreeWidget *found = m_form17->documentList();
        clickHeader(found, 2); // the shared flag of position 2 is still clear: ascending
        QCOMPARE(column(found, 2).size(), 4);
        QVERIFY(column(found, 2).at(0).startsWith("2004/1/1"));
        // The system's format is not zero-padded: December comes before March.
        QVERIFY(column(found, 2).at(1).startsWith("2005/12/1"));
        QVERIFY(column(found, 2).at(2).startsWith("2005/3/7"));

        // Every date shows whole.
        const int margins = 2 * (found->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
        for (const QString &date : column(found, 2))
            QVERIFY2(found->columnWidth(2)
                         >= found->fontMetrics().horizontalAdvance(date) + margins,
                     qPrintable(date));
    }

    void rowsWithoutTheCellSortAsEmpty()
    {
        m_form17->show();
        m_form17->findChild<QToolButton *>("SpeedButton4")->click();
        QTreeWidget *found = m_form17->documentList();
        found->addTopLevelItem(new QTreeWidgetItem(QStringList({"短行"})));
        clickHeader(found, 1);
        QCOMPARE(column(found, 0).first(), QString("短行"));
        clickHeader(found, 1);
        QCOMPARE(column(found, 0).last(), QString("短行"));
    }

private:
    std::unique_ptr<TestLibrary> m_lib;
    std::unique_ptr<Session> m_session;
    std::unique_ptr<TForm2> m_form2;
    std::unique_ptr<TForm17> m_form17;
    SilentHost m_host;
    qint64 m_top = 0;
    qint64 m_novels = 0;
};

QTEST_MAIN(TestTForm17)
#include "tst_tform17.moc"
