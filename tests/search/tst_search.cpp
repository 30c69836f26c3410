/*
 * Tests the search dialog TForm11 and the results window TForm12 against a test library that the
 * Session connects to. init writes three matching documents out of order, plus a fourth section
 * without a body that holds a note card and a guide, both containing needle. It then builds a
 * fixed-size parent window, the results window on the session and the dialog on the results
 * window. Button1Click hides the dialog and shows the results window, whose search finishes later,
 * so tests wait with QTRY and a 20-second limit for the count line. Other tests cover stopping,
 * the open signals and opening a hit in a main window harness.
 */
#include "common/ConnectionString.h"
#include "common/ListCells.h"
#include "library/TForm2.h"
#include "search/TForm11.h"
#include "search/TForm12.h"
#include "session/Session.h"
#include "store/LibraryWriter.h"
#include "support/DialogReplies.h"
#include "support/MainWindowHarness.h"
#include "support/TestLibrary.h"
#include "view/SectionPane.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace zuva;

namespace {

QByteArray rtfText(const char *text)
{
    return QByteArray("{\\rtf1\\ansi ") + text + "\\par}";
}

// Reads one column of every top-level row in display order, so a comparison also checks the
// sorting.
QStringList column(QTreeWidget *list, int column)
{
    QStringList cells;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        cells.append(list->topLevelItem(i)->text(column));
    return cells;
}

} // namespace

class TestSearch : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // The sort directions are shared, so they are cleared to keep a header click in one test
        // from changing another test's order.
        SortDirections::clear();
        m_lib = std::make_unique<TestLibrary>();
        LibraryWriter w(m_lib->db);
        m_folder = w.addFolder(0, u"文库"_qs);
        // Names arrive out of caption order; the lists keep them in it.
        for (const char *name : {"乙文档", "甲文档", "丙文档"})
            w.addSection({QString::fromUtf8(name), m_folder, u"类"_qs, u"1"_qs, {}},
                         {.caption = u"章"_qs, .body = rtfText("needle")});
        // The fourth section has no body and format 2, so only its attachments can match.
        m_section = w.addSection({u"无关"_qs, m_folder, {}, u"2"_qs, {}}, {.caption = u"节"_qs});
        using Kind = LibraryWriter::AttachmentKind;
        m_card
            = w.addAttachment(m_section, {Kind::NoteCard, u"卡片"_qs, rtfText("needle"), u"1"_qs});
        m_file = w.addAttachment(m_section, {Kind::Guide, u"指南.txt"_qs, "needle", u"2"_qs});
        // Closed before the session reaches the same file through a Jet connection string.
        m_lib->db.close();
        m_session = std::make_unique<Session>();
        m_session->connection().setConnectionString(JetConnectionString(m_lib->path));
        m_main = std::make_unique<QWidget>();
        m_main->setGeometry(0, 0, 1000, 700);
        m_results = std::make_unique<TForm12>(*m_session, m_main.get());
        m_dialog = std::make_unique<TForm11>(*m_results, m_main.get());
    }
    void cleanup()
    {
        // The dialog is built on the results window, which is built on the session, so they are
        // reset in reverse order of construction.
        m_dialog.reset();
        m_results.reset();
        m_main.reset();
        m_session.reset();
        m_lib.reset();
    }

    void dialogHasItsControlsAndStartingState()
    {
        TForm11 &d = *m_dialog;
        QCOMPARE(d.windowTitle(), u"搜索"_qs);
        QVERIFY(d.windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(!d.isModal());
        const QStringList captions
            = {u"在文档正文中搜索"_qs, u"在笔记卡片中搜索"_qs, u"在相关资料中搜索"_qs,
               u"在写作指南中搜索"_qs, u"区分大小写"_qs,       u"RTF 格式"_qs,
               u"Word 格式"_qs};
        // Boxes 1 to 4 choose where to search, 5 is match case and 6 to 7 are the formats. By
        // default, document bodies, note cards and both formats are on.
        const bool ticked[] = {true, true, false, false, false, true, true};
        for (int i = 1; i <= 7; ++i) {
            QCOMPARE(d.checkBox(i)->text(), captions.at(i - 1));
            QCOMPARE(d.checkBox(i)->isChecked(), ticked[i - 1]);
        }
        QCOMPARE(qobject_cast<QGroupBox *>(d.checkBox(1)->parentWidget())->title(),
                 u"搜索位置："_qs);
        QCOMPARE(qobject_cast<QGroupBox *>(d.checkBox(5)->parentWidget())->title(), u"选择："_qs);
        QCOMPARE(d.button(1)->text(), u"确定"_qs);
        QCOMPARE(d.button(2)->text(), u"取消"_qs);
        QCOMPARE(d.button(3)->text(), u"查看搜索结果"_qs);
        QVERIFY(d.button(3)->isHidden());
        QVERIFY(d.searchText()->isEditable());
        QVERIFY(d.searchText()->currentText().isEmpty());

        // Clearing one format box ticks the other.
        QTest::mouseClick(d.checkBox(6), Qt::LeftButton);
        QVERIFY(!d.checkBox(6)->isChecked());
        QTest::mouseClick(d.checkBox(7), Qt::LeftButton);
        QVERIFY(!d.checkBox(7)->isChecked());
        QVERIFY(d.checkBox(6)->isChecked());

        // An empty text starts nothing and the dialog stays.
        d.show();
        // With no text nothing starts: the dialog stays up and the results window stays hidden.
        d.Button1Click();
        QVERIFY(d.isVisible());
        QVERIFY(!m_results->isVisible());
    }

    void resultsWindowListsHitsInCaptionOrderWithTheSummary()
    {
        m_dialog->show();
        // Ticking guides adds the guide to the three documents and the card, for 5 hits.
        m_dialog->checkBox(4)->setChecked(true); // guides too
        m_dialog->searchText()->setEditText(u"needle"_qs);
        m_dialog->Button1Click();
        QVERIFY(!m_dialog->isVisible());
        QTRY_VERIFY(m_results->isVisible());
        TForm12 &r = *m_results;
        QCOMPARE(r.windowTitle(), u"搜索结果  -  needle"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(r.statusText(), u"  共找到 5 个对象"_qs, 20000);
        QCOMPARE(r.countText(), u"4/4"_qs);
        QVERIFY(r.documentList()->isVisible());
        QVERIFY(r.attachmentList()->isVisible());
        QCOMPARE(r.attachmentList()->height(), 181);

        QTreeWidget *docs = r.documentList();
        QCOMPARE(docs->headerItem()->text(0), u"      文档名称"_qs);
        QCOMPARE(docs->headerItem()->text(3), u"格式"_qs);
        QVERIFY(docs->isColumnHidden(4));
        // The documents come back 丙, 甲, 乙 rather than in their insertion order 乙, 甲, 丙. Columns 1
        // to 3 are folder, the class field and format, and hidden column 4 keeps the folder id
        // used to open a hit.
        QCOMPARE(column(docs, 0), QStringList({u"丙文档"_qs, u"甲文档"_qs, u"乙文档"_qs}));
        QCOMPARE(column(docs, 1), QStringList(3, u"文库"_qs));
        QCOMPARE(column(docs, 2), QStringList(3, u"类"_qs));
        QCOMPARE(column(docs, 3), QStringList(3, u"RTF"_qs));
        QCOMPARE(column(docs, 4), QStringList(3, QString::number(m_folder)));

        QTreeWidget *affix = r.attachmentList();
        QCOMPARE(affix->headerItem()->text(0), u"      附件名"_qs);
        for (int hidden = 5; hidden <= 8; ++hidden)
            QVERIFY(affix->isColumnHidden(hidden));
        // Column 4 names the attachment kind, and hidden column 8 carries the attachment's fourth
        // field, 1 for the card and 2 for the guide.
        QCOMPARE(column(affix, 0), QStringList({u"卡片"_qs, u"指南.txt"_qs}));
        QCOMPARE(column(affix, 4), QStringList({u"笔记卡片"_qs, u"写作指南"_qs}));
        QCOMPARE(column(affix, 8), QStringList({u"1"_qs, u"2"_qs}));

        // A header click sorts through the shared directions: the first click ascends... here
        // the list is already ascending, so the second click descends.
        docs->header()->sectionClicked(0);
        docs->header()->sectionClicked(0);
        QCOMPARE(column(docs, 0), QStringList({u"乙文档"_qs, u"甲文档"_qs, u"丙文档"_qs}));

        // Closing with rows shows 查看搜索结果 from now on.
        r.close();
        QVERIFY(!m_dialog->button(3)->isHidden());
        // Button3Click shows the same window again, with its three document rows still there.
        m_dialog->Button3Click();
        QVERIFY(r.isVisible());
        QCOMPARE(docs->topLevelItemCount(), 3);
    }

    void onlyTheListsOfTheChosenScopesShow()
    {
        // With every scope cleared, the search finds 0 and both lists hide. With only note cards
        // ticked it finds the card, and only the attachment list shows.
        for (int i = 1; i <= 4; ++i)
            m_dialog->checkBox(i)->setChecked(false);
        m_dialog->searchText()->setEditText(u"needle"_qs);
        m_dialog->Button1Click();
        QTRY_COMPARE(m_results->statusText(), u"  共找到 0 个对象"_qs);
        QVERIFY(m_results->documentList()->isHidden());
        QVERIFY(m_results->attachmentList()->isHidden());

        m_dialog->checkBox(2)->setChecked(true);
        m_dialog->Button1Click();
        QTRY_COMPARE_WITH_TIMEOUT(m_results->statusText(), u"  共找到 1 个对象"_qs, 20000);
        QVERIFY(m_results->documentList()->isHidden());
        QVERIFY(m_results->attachmentList()->isVisible());
    }

    void stopEndsTheSearchAtOnceAndKeepsTheStatus()
    {
        // The dialog's request is taken as it stands and RunSearch is called directly, so the
        // search is still running when SpeedButton2 is clicked.
        m_results->setRequest(m_dialog->request());
        m_results->showPlaced(m_main.get());
        m_results->RunSearch();
        QVERIFY(m_results->running());
        m_results->findChild<QToolButton *>(u"SpeedButton2"_qs)->click();
        QVERIFY(!m_results->running());
        QCOMPARE(m_results->statusText(), u" 搜索操作被终止."_qs);
        // Waiting for the threads and handling queued events shows that work finishing after the
        // stop neither overwrites the stop message nor adds rows.
        m_results->runner().waitForThreads();
        QCoreApplication::processEvents();
        QCOMPARE(m_results->statusText(), u" 搜索操作被终止."_qs);
        QCOMPARE(m_results->documentList()->topLevelItemCount(), 0);
    }

    void openingHitsAsksForTheRightWindow()
    {
        // Guides are added so that the list holds the card and the guide: one text attachment and
        // one file attachment.
        SearchRequest request = m_dialog->request();
        request.text = u"needle"_qs;
        request.guides = true;
        m_results->setRequest(request);
        m_results->showPlaced(m_main.get());
        m_results->RunSearch();
        QTRY_COMPARE_WITH_TIMEOUT(m_results->statusText(), u"  共找到 5 个对象"_qs, 20000);

        QSignalSpy documents(m_results.get(), &TForm12::openDocumentRequested);
        QSignalSpy texts(m_results.get(), &TForm12::openTextAttachmentRequested);
        QSignalSpy files(m_results.get(), &TForm12::openFileAttachmentRequested);
        // Nothing selected yet: the open command does nothing.
        m_results->SpeedButton1Click();
        QCOMPARE(documents.size() + texts.size() + files.size(), 0);

        QTreeWidget *docs = m_results->documentList();
        // Row 1 is 甲文档 in the sorted order 丙, 甲, 乙, and the document signal carries its name and
        // folder id.
        docs->setCurrentItem(docs->topLevelItem(1));
        m_results->SpeedButton1Click();
        QCOMPARE(documents.size(), 1);
        QCOMPARE(documents.at(0).at(0).toString(), u"甲文档"_qs);
        QCOMPARE(documents.at(0).at(1).toLongLong(), m_folder);

        QTreeWidget *affix = m_results->attachmentList();
        // Row 0 is the card, which goes out as a text attachment with its section id, fourth field
        // and name.
        affix->setCurrentItem(affix->topLevelItem(0));
        m_results->SpeedButton1Click();
        QCOMPARE(texts.size(), 1);
        QCOMPARE(texts.at(0).at(0).toLongLong(), m_section);
        QCOMPARE(texts.at(0).at(1).toString(), u"1"_qs);
        QCOMPARE(texts.at(0).at(2).toString(), u"卡片"_qs);

        // The guide is opened by a double-click and goes out as a file attachment with its id and
        // name, and the results window stays up.
        emit affix->itemDoubleClicked(affix->topLevelItem(1), 0);
        QCOMPARE(files.size(), 1);
        QCOMPARE(files.at(0).at(0).toLongLong(), m_file);
        QCOMPARE(files.at(0).at(1).toString(), u"指南.txt"_qs);
        QVERIFY(m_results->isVisible());
    }

    void aDocumentHitOpensInTheMainWindow()
    {
        QTemporaryDir dir;
        // A document file with the single document 甲 is started in a main window harness, with a
        // library window, results window and dialog parented to its form.
        const QString doc = makeDocumentFile(dir.filePath(u"文档.zvd"_qs), u"甲"_qs);
        Harness h(dir.path());
        h.start(doc);
        TForm2 library(h.session, h.form, &h.form);
        TForm12 results(h.session, &h.form);
        TForm11 dialog(results, &h.form);
        // The main window's 本地搜索 shows the dialog, modeless.
        h.form.m_showSearch = [&dialog] {
            dialog.show();
        };
        QAction *search = h.action("actSearch");
        QVERIFY(search->isEnabled());
        QCOMPARE(search->text(), u"本地搜索"_qs);
        search->trigger();
        QVERIFY(dialog.isVisible());
        QVERIFY(!dialog.isModal());
        // Open requests are routed through the main window's openWithAutoExpand into the library
        // window's OpenArticleFile.
        QObject::connect(&results, &TForm12::openDocumentRequested, &h.form,
                         [&](const QString &name, qint64 folderId) {
                             h.form.openWithAutoExpand(
                                 [&] { library.OpenArticleFile(name, folderId); });
                         });
        dialog.searchText()->setEditText(u"甲"_qs);
        dialog.Button1Click();
        QVERIFY(!dialog.isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(results.statusText(), u"  共找到 1 个对象"_qs, 20000);
        // Double-clicking the only hit opens 甲. The main window's title ends with the file name,
        // the session's document is 甲, and the results window stays open.
        emit results.documentList()->itemDoubleClicked(results.documentList()->topLevelItem(0), 0);
        QVERIFY(h.form.windowTitle().endsWith(u"    文件名称：甲"_qs));
        QCOMPARE(h.session.document().name, u"甲"_qs);
        QVERIFY(results.isVisible());
    }

private:
    // Declared in construction order; cleanup resets them the other way round.
    std::unique_ptr<TestLibrary> m_lib;
    std::unique_ptr<Session> m_session;
    std::unique_ptr<QWidget> m_main;
    std::unique_ptr<TForm12> m_results;
    std::unique_ptr<TForm11> m_dialog;
    qint64 m_folder = 0, m_section = 0, m_card = 0, m_file = 0;
};

QTEST_MAIN(TestSearch)
#include "tst_search.moc"
