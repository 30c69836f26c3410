/*
 * Checks the save cycle of the main window end to end. It covers typing into a section and saving,
 * the close prompt, save-as, a save that fails on a read-only file, leaving a changed section, and
 * replacing or failing to open a file. It also covers closing the window, recovering a working
 * copy left by an earlier run, and IDs above 32 bits. Each test gets its file from init, drives a
 * Harness, and queues dialog answers in ScriptedDialogs. It then reads the packed file back
 * through Stored to see what reached disk, as distinct from what the session holds in its working
 * copy.
 */
#include "common/ConnectionString.h"
#include "common/Dialogs.h"
#include "outline/SectionTree.h"
#include "rtf/RtfReader.h"
#include "session/DocumentSaver.h"
#include "session/WorkingCopies.h"
#include "support/DialogReplies.h"
#include "support/MainWindowHarness.h"
#include "support/TestFiles.h"
#include "view/RichEdit.h"
#include "view/SectionContent.h"
#include "view/SectionPane.h"
#include "word/WordApplication.h"
#include "word/WordBody.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QLineEdit>
#include <QTreeView>
#include <QtTest>
#include <memory>

using namespace zuva;

namespace {

// Wraps plain text in a minimal RTF document; rtf("first") gives {\rtf1\ansi first\par}.
QByteArray rtf(const char *text)
{
    return QByteArray("{\\rtf1\\ansi ") + text + "\\par}";
}

// A document file with the book "书" (a root and a chapter) and the story "故事", whose
// section 获救 sorts before its parent 风暴.
QString makeLibrary(const QString &path)
{
    TestLibrary lib;
    LibraryWriter writer(lib.db);
    const int folder = writer.addFolder(0, "根");
    const LibraryWriter::Document book {"书", folder};
    const int root
        = writer.addSection(book, {.caption = "书", .tital = "书名", .body = rtf("first")});
    writer.addSection(
        book,
        {.pid = root, .order = 1, .caption = "第一章", .tital = "一", .body = rtf("chapter")});
    const LibraryWriter::Document story {"故事", folder};
    const int storyRoot = writer.addSection(story, {.caption = "故事"});
    // 风暴 gets order 2 and its child 获救 gets order 1, so sorting by order alone puts the child
    // first. Opening 故事 is expected to notice this and offer the repair that aRepairedTreeIsSaved
    // then saves.
    const int storm = writer.addSection(story, {.pid = storyRoot, .order = 2, .caption = "风暴"});
    writer.addSection(story, {.pid = storm, .order = 1, .caption = "获救"});
    // A Word body, shown in the Word editor.
    QFile doc(QStringLiteral(ZUVA_SAMPLES_DIR "/word/chunri/01-xuyan.doc"));
    doc.open(QIODevice::ReadOnly);
    const LibraryWriter::Document words {"文稿", folder, "", "2", {}};
    const int wordRoot = writer.addSection(
        words, {.caption = "文稿", .tital = "序", .body = wrapWordBody(doc.readAll())});
    writer.setConfig(wordRoot, {.editer = "2"});
    writer.setConfig(-1, {});
    // Closes the database before packing, so PackFile reads a file no connection holds open.
    lib.db.close();
    PackFile(lib.path, path);
    return path;
}

// A document file unpacked for reading.
struct Stored
{
    // Reads go to an unpacked copy in its own temporary directory, never to the packed file the
    // application has open.
    explicit Stored(const QString &documentFile)
    {
        UnpackFile(documentFile, dir.filePath("db"));
        db.setConnectionString(JetConnectionString(dir.filePath("db")));
    }
    // Looks up a section by caption and reads its stored content. Every caption in these fixtures
    // appears once, so the ID found is the one wanted.
    SectionContent section(const QString &caption)
    {
        Query q(db);
        q.open("SELECT ID FROM Article WHERE Caption=?", {caption});
        return readSectionContent(db, q.field(0).asInteger());
    }
    // dir is declared before db, so db is destroyed first and its connection is gone before the
    // directory is removed. Swapping the two would delete the directory under an open connection.
    QTemporaryDir dir;
    Connection db;
};

} // namespace

class TestSaveDocument : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        WordApplication::setFailStartForTesting(true);
        m_dir = std::make_unique<QTemporaryDir>();
        m_file = makeLibrary(m_dir->filePath("lib.zvd"));
        // Cleared so that clipboard contents from an earlier test cannot reach the next one.
        QGuiApplication::clipboard()->clear();
    }

    void savingWritesTheTypedSectionIntoTheDocumentFile()
    {
        ScriptedDialogs script;
        Harness h(m_dir->path());
        h.start(m_file);
        h.openDocument("书");
        const QByteArray before = readFile(m_file);
        QCOMPARE(h.action("actSave")->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
        QVERIFY(h.action("actSave")->isEnabled());

        QTest::keyClicks(h.form.sections().titleEdit(), " v2");
        QTest::keyClicks(h.form.sections().richEdit(), "added");
        // Typing into the title and the body flags the document as modified in status field 2;
        // saving must clear that flag.
        QCOMPARE(h.form.statusText(2), QString("Modified"));
        h.action("actSave")->trigger();
        QCOMPARE(script.asked().size(), 0);
        QCOMPARE(h.form.statusText(2), QString());
        QVERIFY(!h.session.hasUnsavedChanges());
        // Saving keeps the file's previous bytes as a backup, so the backup must equal what was
        // read before any typing.
        QCOMPARE(readFile(backupPathFor(m_file)), before);

        Stored stored(m_file);
        const SectionContent root = stored.section("书");
        QCOMPARE(root.tital, QString("书名 v2"));
        QVERIFY(RtfReader::toPlainText(*root.body).contains("added"));
        // The chapter that was never edited must keep its tital.
        QCOMPARE(stored.section("第一章").tital, QString("一"));
    }

    void theCloseQuestionsYesSaves()
    {
        ScriptedDialogs script({answer("提示", Answer::Yes)});
        Harness h(m_dir->path());
        h.start(m_file);
        h.openDocument("书");
        QTest::keyClicks(h.form.sections().titleEdit(), "x");
        h.action("actClose")->trigger();
        // Closing with unsaved work asks about saving. The queued Yes must write the typed title
        // into the file and leave nothing unsaved.
        QCOMPARE(script.asked().at(0).text, QString("文件已被修改，保存？"));
        QCOMPARE(Stored(m_file).section("书").tital, QString("书名x"));
        QVERIFY(!h.session.hasUnsavedChanges());
    }

    void aRepairedTreeIsSaved()
    {
        ScriptedDialogs script({answer("提示", Answer::Yes)});
        Harness h(m_dir->path());
        h.start(m_file);
        h.openDocument("故事");
        // Opening 故事 asks once because of the child that sorts first. Yes leaves the repair as a
        // pending change until it is saved.
        QCOMPARE(script.askedTitles(), QStringList({"提示"}));
        QVERIFY(h.session.pendingChange);
        QVERIFY(h.form.actSaveExecute());
        QVERIFY(!h.session.pendingChange);

        Stored stored(m_file);
        SectionTree tree(stored.db);
        tree.LoadTree("Article", 1, "故事");
        // After saving, the reloaded tree must hold no node marked with the position error text.
        QVERIFY(!tree.findNode(tree.firstNode(), SectionTree::positionErrorText(), true).isValid());
    }

    void aChangedWordBodyIsNotWrittenAndTheUserIsTold()
    {
        WordApplication::setFailStartForTesting(false);
        ScriptedDialogs script;
        Harness h(m_dir->path());
        h.start(m_file);
        h.form.beginArticle("文稿", 1);
        h.form.finishArticle(h.form.loadArticleTree("文稿", 1));
        // The stored Word body is read before any typing, so the test can later show the save left
        // it byte for byte as it was.
        const QByteArray body = *Stored(m_file).section("文稿").body;
        QTest::keyClicks(h.form.sections().wordView(), "x");
        QTest::keyClicks(h.form.sections().titleEdit(), "y");
        // Save still reports success and tells the user the Word body was not stored; the typed
        // title is written all the same.
        QVERIFY(h.form.actSaveExecute());
        QCOMPARE(script.askedTitles(), QStringList({"提示"}));
        QCOMPARE(script.asked().at(0).text, SectionPane::wordBodyNotStored());
        Stored stored(m_file);
        QCOMPARE(stored.section("文稿").tital, QString("序y"));
        QCOMPARE(*stored.section("文稿").body, body);
        WordApplication::setFailStartForTesting(true);
    }

    void saveAsTakesTheChosenFile()
    {
        ScriptedDialogs script;
        Harness h(m_dir->path());
        h.start(m_file);
        const QString other = m_dir->filePath("副本");
        // The chosen name has no extension. Save-as adds .zvd, switches the session to the new
        // file and shows it in status field 1.
        script.add(choose(other));
        h.action("actSaveAs")->trigger();
        QCOMPARE(script.askedTitles(), QStringList({"另存为"}));
        QVERIFY(QFile::exists(other + ".zvd"));
        QCOMPARE(h.session.documentFilePath(), other + ".zvd");
        QCOMPARE(h.form.statusText(1), "  文档文件：" + other + ".zvd");
    }

    void aFailedSaveSaysSoAndKeepsTheWork()
    {
        ScriptedDialogs script;
        Harness h(m_dir->path());
        h.start(m_file);
        h.openDocument("书");
        QTest::keyClicks(h.form.sections().titleEdit(), "x");
        const QByteArray before = readFile(m_file);
        // Leaving only owner read permission makes the save fail. The file must stay byte for byte
        // the same, and the edits must stay marked as unsaved.
        QFile::setPermissions(m_file, QFile::ReadOwner);
        QVERIFY(!h.form.actSaveExecute());
        QCOMPARE(script.askedTitles(), QStringList({"错误"}));
        QVERIFY(script.asked().at(0).text.startsWith("文档文件没有保存。"));
        QCOMPARE(readFile(m_file), before);
        QVERIFY(h.session.hasUnsavedChanges());
        QCOMPARE(h.form.statusText(2), QString("Modified"));
    }

    void leavingATypedSectionAsks()
    {
        // One answer for each attempt to leave the root: Cancel first, then Yes.
        ScriptedDialogs script({answer("提示", Answer::Cancel), answer("提示", Answer::Yes)});
        Harness h(m_dir->path());
        h.start(m_file);
        h.openDocument("书");
        SectionPane &pane = h.form.sections();
        const int root = pane.currentSectionId();
        QTest::keyClicks(pane.titleEdit(), "x");
        // The first child of the root, which is the chapter.
        const QModelIndex chapter
            = pane.treeView()->model()->index(0, 0, pane.treeView()->currentIndex());

        // Cancel must keep the root selected, with its typed title still in the editor.
        pane.treeView()->setCurrentIndex(chapter);
        QCOMPARE(script.asked().at(0).text, QString("栏目已被修改，保存？"));
        QCOMPARE(pane.currentSectionId(), root);
        QCOMPARE(pane.treeView()->currentIndex().data().toString(), QString("书"));
        QCOMPARE(pane.titleEdit()->text(), QString("书名x"));

        // Yes moves to the chapter. The root's title goes into the session's connection rather
        // than the document file, so the session still reports unsaved changes.
        pane.treeView()->setCurrentIndex(chapter);
        QCOMPARE(pane.titleEdit()->text(), QString("一"));
        QCOMPARE(readSectionContent(h.session.connection(), root).tital, QString("书名x"));
        QVERIFY(h.session.hasUnsavedChanges());
    }

    void replacingTheFileAsksAboutUnsavedWork()
    {
        ScriptedDialogs script;
        Harness h(m_dir->path());
        h.start(m_file);
        h.openDocument("书");
        QTest::keyClicks(h.form.sections().titleEdit(), "x");
        const QString other = makeDocumentFile(m_dir->filePath("b.zvd"), "乙");

        // Answers are used in order: first the file choice, then the unsaved-work prompt, which is
        // why the prompt is read from asked().at(1).
        script.add(choose(other));
        script.add(answer("提示", Answer::Cancel));
        h.action("actLoad")->trigger();
        QVERIFY(script.asked().at(1).text.contains("有尚未保存的修改"));
        // Cancel keeps the current file, the open document and the typed title.
        QCOMPARE(h.session.documentFilePath(), m_file);
        QCOMPARE(h.session.document().name, QString("书"));
        QCOMPARE(h.form.sections().titleEdit()->text(), QString("书名x"));

        script.add(choose(other));
        // Yes first saves the current file, as the final check on m_file shows, and then loads the
        // other file.
        script.add(answer("提示", Answer::Yes));
        h.action("actLoad")->trigger();
        QCOMPARE(script.pending(), 0);
        QCOMPARE(h.session.documentFilePath(), other);
        QCOMPARE(Stored(m_file).section("书").tital, QString("书名x"));
    }

    void aFailedOpenKeepsWhatIsOpen()
    {
        ScriptedDialogs script;
        Harness h(m_dir->path());
        h.start(m_file);
        h.openDocument("书");
        const QString bad = m_dir->filePath("bad.zvd");
        // Plain text in place of a packed file. Opening it must report an error after the file
        // choice and keep the open document, its one-row tree and the close action.
        QVERIFY(writeFile(bad, "no document file"));
        script.add(choose(bad));
        h.action("actLoad")->trigger();
        QCOMPARE(script.askedTitles(), QStringList({"打开", "错误"}));
        QCOMPARE(h.session.documentFilePath(), m_file);
        QCOMPARE(h.session.document().name, QString("书"));
        QCOMPARE(h.form.sections().treeView()->model()->rowCount(), 1);
        QVERIFY(h.action("actClose")->isEnabled());
    }

    void aStartWithoutAFileOffersOnlyOpening()
    {
        ScriptedDialogs script;
        Harness h(m_dir->path());
        // A missing start file reports an error and leaves only file loading enabled. The open
        // command then explains that no document file is open and shows no library.
        h.start(m_dir->filePath("missing.zvd"));
        QCOMPARE(script.askedTitles(), QStringList({"错误"}));
        QVERIFY(h.action("actLoad")->isEnabled());
        for (const char *name : {"actOpen", "actSave", "actSaveAs", "actSearch", "actSetup"})
            QVERIFY2(!h.action(name)->isEnabled(), name);
        h.form.actOpenExecute();
        QVERIFY(script.asked().at(1).text.startsWith("没有打开的文档文件"));
        QCOMPARE(h.libraryShown, 0);
    }

    void closingTheWindowAsksAndRemovesTheWorkingCopy()
    {
        ScriptedDialogs script;
        Harness h(m_dir->path());
        h.start(m_file);
        h.openDocument("书");
        // While a document is open, the working copy has a sibling file with the .origin suffix.
        const QString copy = h.session.workingCopyPath();
        QVERIFY(QFile::exists(copy + ".origin"));

        // Untouched: nothing is asked and the copy goes with the run.
        QCloseEvent untouched;
        QCoreApplication::sendEvent(&h.form, &untouched);
        QVERIFY(untouched.isAccepted());
        QCOMPARE(script.asked().size(), 0);
        QVERIFY(!QFile::exists(copy));
        QVERIFY(!QFile::exists(copy + ".origin"));

        // A second harness in the same directory uses the same working copy path, which is why
        // copy is checked again below.
        Harness again(m_dir->path());
        again.start(m_file);
        again.openDocument("书");
        QTest::keyClicks(again.form.sections().titleEdit(), "x");
        script.add(answer("提示", Answer::Cancel));
        QCloseEvent cancelled;
        QCoreApplication::sendEvent(&again.form, &cancelled);
        // Cancel ignores the close event and keeps the working copy.
        QVERIFY(!cancelled.isAccepted());
        QVERIFY(QFile::exists(copy));

        // No accepts the close and removes the copy; the file keeps its original tital.
        script.add(answer("提示", Answer::No));
        QCloseEvent dropped;
        QCoreApplication::sendEvent(&again.form, &dropped);
        QVERIFY(dropped.isAccepted());
        QVERIFY(!QFile::exists(copy));
        QCOMPARE(Stored(m_file).section("书").tital, QString("书名"));
    }

    void aLeftoverCopyIsOfferedAtTheNextStart()
    {
        // What a run that ended without closing leaves: its copy, changed after it was saved.
        const QString leftover = m_dir->filePath("999999999");
        UnpackFile(m_file, leftover);
        // The origin record takes the copy's change counter from before the update below, so the
        // copy counts as changed since it was recorded.
        writeOriginRecord(leftover, m_file, fileChangeCounter(leftover));
        {
            Connection c(JetConnectionString(leftover));
            c.execute("UPDATE Article SET Tital='留下的' WHERE Caption='书'");
        }
        ScriptedDialogs script({answer("提示", Answer::Yes)});
        Harness h(m_dir->path());
        h.start(m_file);
        // The offer names the file the copy came from. Yes writes the copy's content into that
        // file, keeps a backup and deletes the leftover.
        QVERIFY(script.asked().at(0).text.contains(m_file));
        QVERIFY(!QFile::exists(leftover));
        QCOMPARE(Stored(m_file).section("书").tital, QString("留下的"));
        QVERIFY(QFile::exists(backupPathFor(m_file)));
        QCOMPARE(h.session.documentFilePath(), m_file);
    }

    // IDs past 32 bits name their own sections, shown and saved, not others cut to 32 bits.
    void sectionsWithLargeIdsAreShownAndSaved()
    {
        const qint64 big = (qint64(1) << 32) + 5; // cut to 32 bits: 5
        {
            TestLibrary lib;
            LibraryWriter writer(lib.db);
            const int folder = writer.addFolder(0, "根");
            const LibraryWriter::Document doc {"大", folder};
            // The root is written with an ordinary ID and then moved to big: first its child's PID
            // is updated, then its own ID.
            const qint64 root = writer.addSection(doc, {.caption = "大", .tital = "根标题"});
            writer.addSection(doc, {.pid = root, .order = 1, .caption = "小", .tital = "小标题"});
            lib.db.execute("UPDATE Article SET PID=? WHERE PID=?", {big, root});
            lib.db.execute("UPDATE Article SET ID=? WHERE ID=?", {big, root});
            // A row at the cut ID, which a 32-bit reader would show instead.
            lib.db.execute("INSERT INTO Article (ID, PID, Name1, vFolder, Caption, Tital) "
                           "VALUES (5, 0, '别的', 9, '别的', '错的')");
            writer.setConfig(-1, {});
            lib.db.close();
            PackFile(lib.path, m_dir->filePath("big.zvd"));
        }
        ScriptedDialogs script;
        Harness h(m_dir->path());
        h.start(m_dir->filePath("big.zvd"));
        h.openDocument("大");
        // (1 << 32) + 5 is 4294967301. The root must be found under that ID, not at row 5.
        QCOMPARE(h.form.sections().currentSectionId(), big);
        QCOMPARE(h.form.sections().titleEdit()->text(), QString("根标题"));
        QTest::keyClicks(h.form.sections().titleEdit(), "x");
        QVERIFY(h.form.actSaveExecute());
        Stored stored(m_dir->filePath("big.zvd"));
        QCOMPARE(readSectionContent(stored.db, big).tital, QString("根标题x"));
        // The row at ID 5 must keep its tital, which shows the save went to big.
        QCOMPARE(readSectionContent(stored.db, 5).tital, QString("错的"));
    }

private:
    // Recreated by init for each test; replacing it deletes all the files the previous test wrote.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_file;
};

QTEST_MAIN(TestSaveDocument)
#include "tst_savedocument.moc"
