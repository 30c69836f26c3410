#include "app/TForm1.h"
#include "common/Dialogs.h"
#include "common/PackedForm.h"
#include "library/TForm2.h"
#include "outline/FindBar.h"
#include "session/Session.h"
#include "settings/TForm10.h"
#include "store/LibraryWriter.h"
#include "support/TestLibrary.h"
#include "view/AttributesTab.h"
#include "view/RichEdit.h"
#include "view/SectionAttributes.h"
#include "view/SectionPane.h"
#include "word/WordBody.h"
#include "word/WordDocument.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

using namespace zuva;

namespace {

const QString marker = QStringLiteral("#%位置错误，请选择修复或删除。%#");
const QString repairQuestion
    = QStringLiteral("目录树错误，可能是由于程序异常中断造成。选“是”尝试自动修复；“否”人力修复。");

QByteArray rtf(const char *gbkText)
{
    return QByteArray("{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fcharset134 SimSun;}}\\f0 ")
        + gbkText + "\\par}";
}

// A library with one well-formed document and one whose sections arrive out of order.
struct Library
{
    Library()
    {
        LibraryWriter writer(lib.db);
        folder = writer.addFolder(0, "根");
        const LibraryWriter::Document book {"书", folder, "小说", "1", {}};
        root = writer.addSection(book,
                                 {.caption = "书", .tital = "书名", .body = rtf("\\'ca\\'e9")});
        chapter = writer.addSection(book,
                                    {.pid = root,
                                     .order = 1,
                                     .caption = "第一章 Alpha",
                                     .tital = "一",
                                     .body = rtf("first chapter")});
        empty = writer.addSection(
            book, {.pid = chapter, .order = 2, .caption = "空白 alpha", .tital = "空的"});
        damaged = writer.addSection(
            book,
            {.pid = root, .order = 3, .caption = "损坏 Alpha", .tital = "坏的", .wrap = false});
        big = writer.addSection(book,
                                {.pid = root,
                                 .order = 4,
                                 .caption = "长篇",
                                 .tital = "长",
                                 .body = rtf(QByteArray(65000, 'x'))});
        writer.addAttachment(chapter,
                             {LibraryWriter::AttachmentKind::NoteCard, "卡1", "{\\rtf1 a}"});
        writer.addAttachment(chapter,
                             {LibraryWriter::AttachmentKind::NoteCard, "卡2", "{\\rtf1 b}"});
        lib.db.execute("UPDATE Article SET Content=? WHERE ID=?",
                       {QByteArray("\x20\0\0\0\0\0\0\0not zlib", 16), damaged});

        // Out of order: 获救 (child of 风暴) sorts before 风暴.
        const LibraryWriter::Document story {"故事", folder, "", "1", {}};
        const int storyRoot = writer.addSection(story, {.order = 0, .caption = "故事"});
        const int storm
            = writer.addSection(story, {.pid = storyRoot, .order = 2, .caption = "风暴"});
        rescued = writer.addSection(story, {.pid = storm, .order = 1, .caption = "获救"});
        // Word bodies: a real one, one that is rich text, none.
        QFile doc(QStringLiteral(ZUVA_SAMPLES_DIR "/word/chunri/01-xuyan.doc"));
        doc.open(QIODevice::ReadOnly);
        const LibraryWriter::Document words {"文稿", folder, "", "2", {}};
        wordRoot = writer.addSection(
            words, {.caption = "文稿", .tital = "序", .body = wrapWordBody(doc.readAll())});
        wordRich = writer.addSection(
            words, {.pid = wordRoot, .order = 1, .caption = "富文本", .body = rtf("rich")});
        wordNone = writer.addSection(words, {.pid = wordRoot, .order = 2, .caption = "空"});
        writer.setConfig(wordRoot, {.editer = "2"});
        writer.setConfig(-1, {});
        lib.db.execute("UPDATE ZUVAVersion SET Edit_Buffer_Size=8000");
        lib.db.close();
        PackFile(lib.path, lib.dir.filePath("library.zvd"));
    }
    TestLibrary lib;
    int folder = 0, root = 0, chapter = 0, empty = 0, damaged = 0, big = 0, rescued = 0;
    int wordRoot = 0, wordRich = 0, wordNone = 0;
};

// The main window, the library and the settings dialog on a working copy of the test's own.
struct Harness
{
    explicit Harness(Library &library)
    {
        form.setSettingsDialog(&form10);
        form.setRunSessionOnShow(false);
        form.setWorkingCopyPath(library.lib.dir.filePath("copy"));
        session.dataSource().setPath(library.lib.dir.filePath("library.zvd"));
        session.openDocumentFile(library.lib.dir.filePath("library.zvd"),
                                 library.lib.dir.filePath("copy"));
        session.settings().GetVersion();
        session.settings().GetConfig(-1);
        form.show();
    }
    void open(const QString &name, int folder) { form2.OpenArticleFile(name, folder); }
    QString shownTitle() const { return form.sections().titleEdit()->text(); }
    QString shownBody() const { return form.sections().richEdit()->toPlainText(); }
    QString selectedText() const
    {
        return form.sections().treeView()->currentIndex().data().toString();
    }
    template<typename T> T *find(const char *name) const { return form.findChild<T *>(name); }

    Session session;
    TForm1 form {session};
    TForm2 form2 {session, form};
    TForm10 form10 {session.settings()};
};

} // namespace

class TestSectionPane : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_library = std::make_unique<Library>(); }
    void cleanup() { m_library.reset(); }

    void statisticsFollowTheShownSection()
    {
        ScriptedDialogs script;
        Harness h(*m_library);
        h.open("书", m_library->folder);
        AttributesTab *tab = h.form.sections().attributesTab();
        // Title 书名, body 书.
        QCOMPARE(tab->statistics(), (SectionStatistics {3, 3, 0, 2, 1, 1}));

        h.form.sections().LocateTreeNode(m_library->chapter);
        QCOMPARE(tab->statistics(), (SectionStatistics {13, 1, 12, 1, 12, 1}));
        // A selection is counted alone, and left on the clipboard; the lines stay the body's.
        QGuiApplication::clipboard()->setText("earlier");
        QTextCursor cursor(h.form.sections().richEdit()->document());
        cursor.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor);
        h.form.sections().richEdit()->setTextCursor(cursor);
        tab->findChild<QToolButton *>("SpeedButton8")->click();
        QCOMPARE(tab->findChild<QLineEdit *>("Edit10")->text(), QString("5"));
        QCOMPARE(tab->findChild<QLineEdit *>("Edit11")->text(), QString("1"));
        QCOMPARE(QGuiApplication::clipboard()->text().trimmed(), QString("first"));

        h.form.sections().LocateTreeNode(m_library->empty);
        QCOMPARE(tab->statistics(), (SectionStatistics {2, 2, 0, 2, 0, 0}));
        QCOMPARE(script.asked().size(), 0);
    }

    void openingShowsTheFirstSection()
    {
        ScriptedDialogs script;
        Harness h(*m_library);
        h.open("书", m_library->folder);
        QVERIFY(h.form.windowTitle().endsWith("    文件名称：书"));
        QCOMPARE(h.session.document().rootId, m_library->root);
        QCOMPARE(h.selectedText(), QString("书"));
        QCOMPARE(h.shownTitle(), QString("书名"));
        QCOMPARE(h.shownBody(), QString("书"));
        QCOMPARE(h.form.statusText(2), QString());
        QVERIFY(script.asked().isEmpty());
    }

    void showsEverySectionAndSurvivesBadBodies()
    {
        ScriptedDialogs script;
        Harness h(*m_library);
        h.open("书", m_library->folder);
        SectionPane &pane = h.form.sections();
        QCOMPARE(pane.LocateTreeNode(m_library->chapter), m_library->chapter);
        QCOMPARE(h.shownBody(), QString("first chapter"));
        QCOMPARE(h.form.sections().attachmentTotal()->text(), QString("2"));
        QVERIFY(h.find<QWidget>("SpeedButton1")->isEnabled());

        QCOMPARE(pane.LocateTreeNode(m_library->empty), m_library->empty);
        QCOMPARE(h.shownTitle(), QString("空的"));
        QVERIFY(h.shownBody().isEmpty());

        QCOMPARE(pane.LocateTreeNode(m_library->damaged), m_library->damaged);
        QCOMPARE(h.shownTitle(), QString("坏的"));
        QVERIFY(h.shownBody().isEmpty());
        // wrap follows the section
        QCOMPARE(h.form.sections().richEdit()->lineWrapMode(), QTextEdit::NoWrap);
        QVERIFY2(script.asked().isEmpty(), "a bad body is no error for the user");

        QCOMPARE(pane.LocateTreeNode(9999), -1);
        QCOMPARE(h.selectedText(), QString("损坏 Alpha"));
        QCOMPARE(h.form.statusText(2), QString());
    }

    void wordBodiesShowOnTheWordPage()
    {
        ScriptedDialogs script;
        Harness h(*m_library);
        h.form.setProgramFolder(QStringLiteral(ZUVA_SAMPLES_DIR "/../src/word")); // Editerr.tmp
        h.open("文稿", m_library->folder);
        SectionPane &pane = h.form.sections();
        QCOMPARE(h.form.sections().bodyPage(), BodyPage::Word);
        QTextEdit *view = pane.wordView();
        QVERIFY(view->isVisibleTo(&h.form) && !view->isReadOnly());
        QVERIFY2(view->toPlainText().startsWith("序言"), qPrintable(view->toPlainText()));
        WordDocument *shown = pane.hostedDocument();
        QVERIFY(shown && shown->saved());

        // Not a Word body: the stand-in document says so.
        QCOMPARE(pane.LocateTreeNode(m_library->wordRich), m_library->wordRich);
        QVERIFY2(view->toPlainText().startsWith("本栏目正文无法显示"),
                 qPrintable(view->toPlainText()));
        QCOMPARE(pane.LocateTreeNode(m_library->wordNone), m_library->wordNone);
        QVERIFY(view->toPlainText().isEmpty());
        QCOMPARE(pane.hostedDocument(), shown); // one hosted document for every section
        QVERIFY(shown->saved());
        QVERIFY2(script.asked().isEmpty(), "showing Word bodies asks nothing");
    }

    void raisesTheTextLimitForLargeBodies()
    {
        Harness h(*m_library);
        h.open("书", m_library->folder);
        QCOMPARE(h.session.settings().textLimit(), 8000);
        h.form.sections().LocateTreeNode(m_library->big);
        // 65000 x's in about 65090 bytes of rich text: the estimate falls short of the text
        // itself, and a body is never cut.
        QCOMPARE(h.shownBody().size(), 65000);
        QCOMPARE(h.form.sections().richEdit()->textLimit(), 65000);
        h.form.sections().LocateTreeNode(m_library->chapter);
        QCOMPARE(h.form.sections().richEdit()->textLimit(), 8000);
    }

    void repairMovesTheMisplacedSectionOnYes()
    {
        ScriptedDialogs script({{.title = "提示", .answer = Answer::Yes}});
        Harness h(*m_library);
        h.open("故事", m_library->folder);
        // one misplaced section, one question: the next pass finds none
        QCOMPARE(script.asked().size(), 1);
        QCOMPARE(script.asked().first().text, repairQuestion);
        const QAbstractItemModel *model = h.form.sections().treeView()->model();
        const QModelIndex storm = model->index(0, 0, model->index(0, 0));
        QCOMPARE(storm.data().toString(), QString("风暴"));
        QCOMPARE(model->index(0, 0, storm).data().toString(), QString("获救"));
        QCOMPARE(h.form.statusText(2), QString("Modified"));
        QVERIFY(h.session.pendingChange);

        script.add({.title = "提示", .answer = Answer::No});
        h.form.CloseArticle();
        QCOMPARE(script.asked().last().text, QString("文件已被修改，保存？"));
        QCOMPARE(h.form.statusText(2), QString());
    }

    void repairLeavesTheTreeOnNo()
    {
        ScriptedDialogs script({{.title = "提示", .answer = Answer::No}});
        Harness h(*m_library);
        h.open("故事", m_library->folder);
        QCOMPARE(script.asked().size(), 1);
        QCOMPARE(h.selectedText(), marker);
        QCOMPARE(h.form.statusText(2), QString());
        h.form.CloseArticle();
        // nothing typed, nothing repaired: no question
        QCOMPARE(script.asked().size(), 1);
    }

    void findBarWalksTitlesBothWays()
    {
        ScriptedDialogs script;
        Harness h(*m_library);
        h.open("书", m_library->folder);
        FindBar *bar = h.form.sections().findBar();
        QVERIFY(!bar->isVisible());
        h.find<QAbstractButton>("SpeedButton7")->click();
        QVERIFY(bar->isVisible());
        bar->findChild<QLineEdit *>("Edit3")->setText("Alpha");
        auto *find = bar->findChild<QPushButton *>("Button6");
        QStringList walked;
        for (int i = 0; i < 3; ++i) {
            find->click();
            walked.append(h.selectedText());
        }
        QCOMPARE(walked, QStringList({"第一章 Alpha", "损坏 Alpha", "损坏 Alpha"}));
        QCOMPARE(script.asked().size(), 1);
        QCOMPARE(script.asked().first().text, QString("查找完毕"));

        bar->findChild<QRadioButton *>("RadioButton2")->setChecked(true);
        bar->findChild<QLineEdit *>("Edit3")->setText("alpha");
        find->click();
        // found inside a collapsed branch
        QCOMPARE(h.selectedText(), QString("空白 alpha"));
        bar->findChild<QLineEdit *>("Edit3")->clear();
        find->click();
        QCOMPARE(script.asked().size(), 2);
        bar->findChild<QPushButton *>("Button7")->click();
        QVERIFY(!bar->isVisible());
    }

    void typingRaisesTheMarkerAndCloseAsks()
    {
        ScriptedDialogs script(
            {{.title = "提示", .answer = Answer::No}, {.title = "提示", .answer = Answer::No}});
        Harness h(*m_library);
        h.open("书", m_library->folder);
        QTest::keyClicks(h.form.sections().titleEdit(), "x");
        QCOMPARE(h.form.statusText(2), QString("Modified"));
        // Showing another section asks; No drops the typing.
        h.form.sections().LocateTreeNode(m_library->chapter);
        QCOMPARE(script.asked().at(0).text, QString("栏目已被修改，保存？"));
        QCOMPARE(h.form.statusText(2), QString());
        QTest::keyClicks(h.form.sections().richEdit(), "y");
        QCOMPARE(h.form.statusText(2), QString("Modified"));
        h.form.CloseArticle();
        QCOMPARE(script.asked().at(1).text, QString("文件已被修改，保存？"));
        QCOMPARE(script.pending(), 0);
        Query q(h.session.connection());
        q.open("SELECT Tital FROM Article WHERE ID=?", {m_library->root});
        QCOMPARE(q.field(0).asString(), QString("书名"));
        QVERIFY(!h.session.hasUnsavedChanges());
    }

    void attributesFollowTheShownSectionOnly()
    {
        ScriptedDialogs script;
        Harness h(*m_library);
        h.open("书", m_library->folder);
        SectionPane &pane = h.form.sections();
        pane.LocateTreeNode(m_library->chapter);
        auto *outflag = h.find<QCheckBox>("CheckBox5");
        auto *titalFlag = h.find<QCheckBox>("CheckBox2");
        auto *size = h.find<QComboBox>("ComboBox2");
        QVERIFY(outflag->isEnabled());
        const auto image = [&h] {
            return h.form.sections()
                .treeView()
                ->currentIndex()
                .data(SectionTree::ImageRole)
                .toInt();
        };
        QCOMPARE(image(), 9);
        outflag->click();
        QCOMPARE(image(), 11);
        QVERIFY(!titalFlag->isChecked());
        QVERIFY(!titalFlag->isEnabled());
        outflag->click();
        QCOMPARE(image(), 9);
        QVERIFY(titalFlag->isEnabled());
        QVERIFY(!titalFlag->isChecked());

        size->setCurrentText("10.5");
        pane.LocateTreeNode(m_library->empty);
        QCOMPARE(size->currentText(), QString("12"));
        size->setCurrentText("20");
        h.form.CloseArticle();
        Connection &db = h.session.connection();
        QCOMPARE(SectionAttributes::read(db, m_library->chapter).fontSize, 12);
        QCOMPARE(SectionAttributes::read(db, m_library->empty).fontSize, 20);

        h.open("书", m_library->folder);
        QVERIFY2(!outflag->isEnabled(), "the root's composition box is locked");
        QVERIFY(!h.find<QCheckBox>("CheckBox3")->isEnabled());
    }

private:
    std::unique_ptr<Library> m_library;
};

QTEST_MAIN(TestSectionPane)
#include "tst_sectionpane.moc"
