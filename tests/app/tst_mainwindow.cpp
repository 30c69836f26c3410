/*
 * Drives the main window TForm1 through the test harness, each test in a fresh temporary program
 * folder with Word failing to start unless the test allows it. The tests cover the window's
 * widgets, toolbar, menus and status panels. They cover the clipboard hand-off of a document path
 * at startup, rejection of bad document files without harm to an open one, and the open command
 * replacing the working copy after closing the document. They also cover what closing a document
 * resets, how the editor choice shows or hides commands, the page panel geometry, the attachment
 * panel, and the help and start pages.
 */
#include "app/TForm1.h"
#include "common/Dialogs.h"
#include "common/PackedForm.h"
#include "session/Session.h"
#include "settings/TForm10.h"
#include "store/LibraryWriter.h"
#include "support/DialogReplies.h"
#include "support/MainWindowHarness.h"
#include "support/TestFiles.h"
#include "support/TestLibrary.h"
#include "view/RichEdit.h"
#include "view/SectionPane.h"
#include "word/WordApplication.h"

#include <QAction>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>
#include <memory>

using namespace zuva;

namespace {

const Command documentCommands[] = {Command::Close,   Command::AffixList, Command::PageSet,
                                    Command::Preview, Command::Print,     Command::FindText};

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        WordApplication::setFailStartForTesting(true); // absent unless a test says otherwise
        m_dir = std::make_unique<QTemporaryDir>();
        QGuiApplication::clipboard()->clear();
    }
    // Restores the default so a test that let Word start does not affect the next one.
    void cleanup() { WordApplication::setFailStartForTesting(true); }

    void layout()
    {
        Harness h(m_dir->path());
        // With no document file, the caption ends with an empty name.
        QCOMPARE(h.form.windowTitle(), QString("  ZUVA 文档阅读器 - "));
        QVERIFY(h.form.windowState() & Qt::WindowMaximized);
        for (const char *name :
             {"Panel1",          "TreeView1",  "SpeedButton1", "SpeedButton7", "Panel4",
              "Edit2",           "Edit1",      "PageControl2", "TabSheet5",    "TabSheet6",
              "TabSheet7",       "ScrollBox1", "Panel7",       "RE",           "WebBrowser1",
              "OleContainerAC1", "Panel6",     "PageControl1", "StatusBar1",   "SpeedButton27",
              "tbtCYCX",         "tbtCYFC",    "ToolButton1",  "btnPrint1",    "btnPreview1"})
            QVERIFY2(h.form.findChild<QWidget *>(name), name);
        QVERIFY(h.form.sections().titleEdit()->isReadOnly());
        QVERIFY(h.form.sections().richEdit()->isReadOnly());
        QVERIFY(!h.form.attachmentPanel()->isEnabled());
        QCOMPARE(h.form.findChild<QWidget *>("PageControl2")->property("currentIndex").toInt(), 1);

        QStringList toolbar;
        // Separators are recorded as "-" so the toolbar's layout is compared along with its
        // tooltips.
        for (QAction *a : h.form.findChild<QToolBar *>("ToolBar1")->actions())
            toolbar.append(a->isSeparator() ? "-" : a->toolTip());
        QCOMPARE(toolbar,
                 QStringList({"打开文档文件...", "选择文档资料...", "保存文档", "-", "本地搜索",
                              "显示文档资料附件列表", "-", "打印当前栏目...", "打印预览...",
                              "在正文中查找...", "-", "成语释义", "持意反查", "汉字字典", "-",
                              "系统缺省参数", "提示"}));
        QStringList menus;
        // Each menu becomes "title:item|item", separators again as "-".
        for (QAction *menu : h.form.menuBar()->actions()) {
            QStringList items;
            for (QAction *a : menu->menu()->actions())
                items.append(a->isSeparator() ? "-" : a->text());
            menus.append(menu->text() + ":" + items.join(u'|'));
        }
        QCOMPARE(
            menus,
            QStringList(
                {"文件:打开...|保存文档|另存为...|-|关闭当前文档|-|文档资料附件列表|-|页面设置|"
                 "当前栏目预览/打印...|打印当前栏目...|-|结束程序",
                 "搜索:本地搜索", "设置和工具:系统缺省参数|-|显示附件窗口",
                 "提示:操作手册|-|关于..."}));

        // Where the window has room, every status panel has its width.
        h.form.setWindowState(Qt::WindowNoState);
        // 1400 pixels leaves room for all five panels, 1000 pixels in total.
        h.form.resize(1400, 800);
        h.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&h.form));
        QList<int> widths;
        for (int i = 0; i < 5; ++i)
            widths.append(h.form.findChild<QLabel *>(QString("StatusPanel%1").arg(i))->width());
        QCOMPARE(widths, QList<int>({150, 500, 150, 50, 150}));

        for (Command c : documentCommands)
            QVERIFY(!h.form.findChild<QAction *>(CommandState::objectName(c))->isEnabled());
        QVERIFY(!h.form.findChild<QWidget *>("SpeedButton1")->isEnabled());
        QVERIFY(!h.action("actCYCX")->isEnabled());
        // No document file yet: opening one is offered, not what needs one.
        QVERIFY(h.action("actLoad")->isEnabled());
        for (const char *name : {"actOpen", "actFindNext", "actSearch", "actSetup", "actSave"})
            QVERIFY2(!h.action(name)->isEnabled(), name);
    }

    void clipboardHandOff_data()
    {
        // Columns: clipboard text with %1 standing for the document path, command-line arguments,
        // whether the open dialog is asked, whether the script picks the document in it, whether
        // the file ends up opened, and whether the clipboard text is left in place.
        QTest::addColumn<QString>("clipboard"); // %1: the document file
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("dialogAsked");
        QTest::addColumn<bool>("dialogAnswers");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<bool>("clipboardKept");

        // The exact prefix followed by a path opens the file and clears the clipboard.
        QTest::newRow("hand-off") << "#@ZVD:%1" << QStringList() << false << false << true << false;
        // Only the first line is taken as the path.
        QTest::newRow("several lines")
            << "#@ZVD:%1\r\n第二行" << QStringList() << false << false << true << false;
        // The prefix is case-sensitive: the lower-case form falls back to the open dialog and the
        // clipboard is kept.
        QTest::newRow("lower-case prefix")
            << "#@zvd:%1" << QStringList() << true << true << true << true;
        QTest::newRow("other text, dialog cancelled")
            << "随便一段文字" << QStringList() << true << false << false << true;
        // The prefix with an empty path ends the session without asking.
        QTest::newRow("prefix alone ends the program")
            << "#@ZVD:" << QStringList() << false << false << false << false;
        // A command-line argument is used first, and the clipboard, naming a file that does not
        // exist, is left untouched.
        QTest::newRow("argument first")
            << "#@ZVD:/nowhere.zvd" << QStringList {"%1"} << false << false << true << true;
    }

    void clipboardHandOff()
    {
        QFETCH(QString, clipboard);
        QFETCH(QStringList, arguments);
        QFETCH(bool, dialogAsked);
        QFETCH(bool, dialogAnswers);
        QFETCH(bool, opened);
        QFETCH(bool, clipboardKept);

        // A path far beyond 100 bytes must arrive whole.
        const QString folder = m_dir->filePath(QString(60, u'长'));
        QVERIFY(QDir().mkpath(folder));
        const QString doc = makeDocumentFile(folder + "/文档.zvd", "甲");
        clipboard = clipboard.contains("%1") ? clipboard.arg(doc) : clipboard;
        for (QString &a : arguments)
            a = a.arg(doc);
        QGuiApplication::clipboard()->setText(clipboard);

        ScriptedDialogs script;
        // A pick is queued only for rows where the dialog should choose the document; otherwise
        // the dialog counts as cancelled.
        if (dialogAnswers)
            script.add(choose(doc));
        Harness h(m_dir->path());
        h.form.setArguments(arguments);
        h.form.FormShow();

        QCOMPARE(script.asked().size(), dialogAsked ? 1 : 0);
        if (dialogAsked) {
            QCOMPARE(script.asked().at(0).kind, QString("open"));
            QCOMPARE(script.asked().at(0).text,
                     QString("ZUVA 数据文件(*.zvd)|*.zvd|所有文件(All)|*.*"));
        }
        // The session ends exactly when no file was opened.
        QCOMPARE(h.form.sessionEnded(), !opened);
        QCOMPARE(QGuiApplication::clipboard()->text(), clipboardKept ? clipboard : QString());
        QCOMPARE(h.libraryShown, opened ? 1 : 0);
        if (opened) {
            QCOMPARE(h.session.documentFilePath(), doc);
            QCOMPARE(h.form.statusText(1), "  文档文件：" + doc);
            QCOMPARE(h.form.statusText(0), QString(" 按 F1 帮助."));
            // The working copy is kept in "copy" inside the program folder and must be writable.
            QCOMPARE(h.session.workingCopyPath(), m_dir->filePath("copy"));
            QVERIFY(QFileInfo(h.session.workingCopyPath()).isWritable());
            QCOMPARE(h.session.dataSource().versionLine(), QString("16.18.001"));
            QCOMPARE(h.session.settings().controls().textLimitField, QString("100"));
            QCOMPARE(h.form.sections().richEditLeftMargin(), 2.0);
        }
    }

    void badDocumentFile_data()
    {
        // A null array means the file is not written, so the "missing" row really has no file.
        QTest::addColumn<QByteArray>("content"); // null: no file
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("not packed") << QByteArray("这不是文档文件");
        QTest::newRow("packed, no database") << packBytes(QByteArray(4096, 'z'));
        TestLibrary noVersion;
        // Dropping the version table gives a valid database that is not a document library.
        noVersion.db.execute("DROP TABLE ZUVAVersion");
        noVersion.db.close();
        const QByteArray db = readFile(noVersion.path);
        QTest::newRow("no version table") << packBytes(db);
        // The first 100 bytes of a packed library make a truncated file.
        QTest::newRow("damaged") << packBytes(db).left(100);
    }

    void badDocumentFile()
    {
        QFETCH(QByteArray, content);
        const QString bad = m_dir->filePath("bad.zvd");
        if (!content.isNull()) {
            QFile f(bad);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }

        // At the start: the error's text, and the window stays open without a document.
        {
            ScriptedDialogs script;
            Harness h(m_dir->path());
            h.form.setArguments({bad});
            h.form.FormShow();
            // Exactly one message with non-empty text, and the window stays up with no library
            // shown.
            QCOMPARE(script.asked().size(), 1);
            QCOMPARE(script.asked().at(0).kind, QString("message"));
            QVERIFY(!script.asked().at(0).text.isEmpty());
            QVERIFY(!h.form.sessionEnded());
            QCOMPARE(h.libraryShown, 0);
        }
        // Over an open file: that file's working copy stays as it was.
        ScriptedDialogs script;
        Harness h(m_dir->path());
        h.form.setArguments({makeDocumentFile(m_dir->filePath("good.zvd"), "甲")});
        h.form.FormShow();
        // The working copy's bytes are saved, so the comparison below can prove the failed open
        // did not touch it.
        const QByteArray before = readFile(h.session.workingCopyPath());
        script.add(choose(bad));
        h.action("actLoad")->trigger();
        // The open dialog, then the error message.
        QCOMPARE(script.asked().size(), 2);
        QCOMPARE(script.asked().at(1).kind, QString("message"));
        QCOMPARE(readFile(h.session.workingCopyPath()), before);
        QCOMPARE(h.libraryShown, 1);
        QVERIFY(!h.form.sessionEnded());
        // The file stays usable: the library can still read it.
        Query q(h.session.connection());
        q.open("SELECT Name1 FROM Article");
        QCOMPARE(q.field(0).asString(), QString("甲"));
    }

    void openCommand()
    {
        ScriptedDialogs script;
        Harness h(m_dir->path());
        h.form.setArguments({makeDocumentFile(m_dir->filePath("a.zvd"), "甲")});
        h.form.FormShow();
        h.openDocument("甲");
        const QString caption = h.form.windowTitle();

        // Cancelled: the open document stays open.
        h.action("actLoad")->trigger();
        // With no reply queued, the open dialog counts as cancelled; it is the only thing asked.
        QCOMPARE(script.asked().size(), 1);
        QCOMPARE(h.session.document().name, QString("甲"));
        QCOMPARE(h.form.windowTitle(), caption);
        QVERIFY(h.action("actClose")->isEnabled());
        QCOMPARE(h.libraryShown, 1);

        // A second file: the first document is closed (asking about its changes) before the
        // working copy is replaced.
        h.form.sections().setModified(true);
        const QString b = makeDocumentFile(m_dir->filePath("b.zvd"), "乙");
        script.add(choose(b));
        script.add(answer("提示", Answer::No));
        h.action("actLoad")->trigger();
        // The first entry is the earlier cancelled open, so only the entries after it are
        // compared.
        QCOMPARE(script.askedTitles().mid(1), QStringList({"打开", "提示"}));
        QVERIFY(script.asked().at(2).text.contains("有尚未保存的修改"));
        QVERIFY(!h.session.isDocumentOpen());
        QCOMPARE(h.form.statusText(2), QString());
        QCOMPARE(h.form.statusText(1), "  文档文件：" + b);
        QCOMPARE(h.libraryShown, 2);
        Query q(h.session.connection());
        q.open("SELECT Name1 FROM Article");
        QCOMPARE(q.field(0).asString(), QString("乙"));
    }

    void closedState()
    {
        ScriptedDialogs script;
        Harness h(m_dir->path());
        h.form.setArguments({makeDocumentFile(m_dir->filePath("a.zvd"), "甲")});
        h.form.FormShow();
        h.openDocument("甲");
        QAbstractItemModel *model = h.form.sections().treeView()->model();
        QCOMPARE(model->rowCount(), 1);
        // Typing into the title and body is what makes closing ask the question checked at the
        // end.
        h.form.sections().titleEdit()->setText("标题");
        h.form.sections().richEdit()->setPlainText("正文");
        h.form.attachmentPanel()->setEnabled(true);
        h.form.sections().showBodyPage(BodyPage::RichText);
        auto *wordEditor = h.form10.findChild<QRadioButton *>("RadioButton2");
        QVERIFY2(!wordEditor->isEnabled(), "a built-in document cannot switch editors");
        for (Command c : documentCommands)
            QVERIFY(h.form.findChild<QAction *>(CommandState::objectName(c))->isEnabled());
        QVERIFY(h.action("actHANQ")->isEnabled());

        h.action("actClose")->trigger();
        for (Command c : documentCommands)
            QVERIFY(!h.form.findChild<QAction *>(CommandState::objectName(c))->isEnabled());
        for (const char *name : {"actCYCX", "actCYFC", "actHANQ"})
            QVERIFY2(!h.action(name)->isEnabled(), name);
        QVERIFY(!h.form.findChild<QWidget *>("SpeedButton1")->isEnabled());
        QVERIFY(!h.form.findChild<QWidget *>("SpeedButton7")->isEnabled());
        QCOMPARE(model->rowCount(), 0);
        QVERIFY(h.form.sections().titleEdit()->text().isEmpty());
        QVERIFY(h.form.sections().richEdit()->toPlainText().isEmpty());
        QVERIFY(!h.form.attachmentPanel()->isEnabled());
        QCOMPARE(h.form.sections().bodyPage(), BodyPage::Browser);
        QCOMPARE(h.form.windowTitle(), QString("计算机辅助写作系统   "));
        // Closing puts the session's document back to folder -1 and root 0.
        QCOMPARE(h.session.document().folderId, -1);
        QCOMPARE(h.session.document().rootId, 0);
        // With no document open, every editor choice in the settings dialog can be used again.
        for (const char *name : {"RadioButton1", "RadioButton2", "RadioButton3", "RadioButton4"})
            QVERIFY2(h.form10.findChild<QRadioButton *>(name)->isEnabled(), name);
        QVERIFY(!h.session.connection().isOpen());
        // The title and body were typed into: closing asked, and the marker is gone.
        QCOMPARE(script.askedTitles(), QStringList({"提示"}));
        QVERIFY(h.form.statusText(2).isEmpty());
    }

    void editorVisibility()
    {
        // Word may start here, so a document row can choose it.
        WordApplication::setFailStartForTesting(false);
        ScriptedDialogs script;
        Harness h(m_dir->path());
        h.form.setArguments({makeDocumentFile(m_dir->filePath("w.zvd"), "词", "2")});
        h.form.FormShow();
        auto shown = [&h](const char *name) {
            return h.action(name)->isVisible();
        };
        auto *toolbar = h.form.findChild<QToolBar *>("ToolBar1");
        auto *separator = toolbar->findChild<QAction *>("Separator6");
        // Before any document is opened, page setup, print and the separator are all visible.
        QVERIFY(shown("actPageSet") && shown("actPrint") && separator->isVisible());

        h.openDocument("词"); // its row chooses Word
        QVERIFY(!shown("actPageSet"));
        QVERIFY(!shown("actPrint"));
        // Hiding the action also hides its toolbar button.
        QVERIFY(toolbar->widgetForAction(h.action("actPrint"))->isHidden());
        QVERIFY(!separator->isVisible());
        QVERIFY(!shown("actCut"));
        QVERIFY(shown("actPreview"));
        QCOMPARE(h.form.sections().bodyPage(), BodyPage::Word);

        h.form.CloseArticle();
        // Reloading the default row returns to the built-in editor and brings back the hidden
        // commands.
        h.session.settings().GetConfig(Settings::defaultRow); // built-in
        QVERIFY(shown("actPageSet") && shown("actPrint") && separator->isVisible());

        // The dialog applied with Word changes only the separator and the editing commands.
        script.add(runWindow("TForm10", [](QDialog &d) {
            d.findChild<QRadioButton *>("RadioButton2")->click();
            d.findChild<QPushButton *>("Button3")->click();
            return int(QDialog::Rejected);
        }));
        h.action("actSetup")->trigger();
        QVERIFY(!separator->isVisible());
        QVERIFY(!shown("actCut"));
        QVERIFY(shown("actPageSet") && shown("actPrint"));
    }

    void pagePanel()
    {
        Harness h(m_dir->path());
        h.form.sections().setRichEditPage(2, 642); // 689 pixels wide
        h.form.sections().scrollBox()->resize(1000, 500);
        h.form.sections().SetRichEditSize();
        // In a 1000-pixel box the 689-pixel page is centred: (1000 − 689) / 2 = 155.5, which gives
        // 155.
        QCOMPARE(h.form.sections().pagePanel()->geometry(), QRect(155, 0, 689, 500));
        h.form.sections().scrollBox()->resize(400, 500);
        h.form.sections().SetRichEditSize();
        // In a 400-pixel box the page starts at 0 and keeps its 689-pixel width, and its height
        // drops from 500 to 482.
        QCOMPARE(h.form.sections().pagePanel()->geometry(), QRect(0, 0, 689, 482));
        QCOMPARE(h.form.sections().scrollBox()->widget()->width(), 689);
    }

    void attachmentPanel()
    {
        Harness h(m_dir->path());
        h.form.attachmentPanel()->setEnabled(true);
        auto *list = new QLabel("笔记一", h.form.attachmentPages()->widget(0));
        h.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&h.form));
        auto *hide = h.form.findChild<QToolButton *>("SpeedButton27");
        // The hide button sits 18 pixels in from the panel's right edge.
        QCOMPARE(hide->x(), h.form.attachmentPanel()->width() - 18);
        hide->click();
        QVERIFY(!h.form.attachmentPanel()->isVisible());
        h.action("actShowAffix")->trigger();
        QVERIFY(h.form.attachmentPanel()->isVisible());
        // Hiding and showing the panel keeps the label inside its page.
        QCOMPARE(list->parentWidget(), h.form.attachmentPages()->widget(0));
        QVERIFY(list->isVisible());
    }

    void helpAndStartPage()
    {
        // A start page in the program folder's zuva_html folder is shown in the browser once a
        // file is opened.
        QVERIFY(QDir(m_dir->path()).mkdir("zuva_html"));
        {
            QFile page(m_dir->filePath("zuva_html/zuva_reader.htm"));
            QVERIFY(page.open(QIODevice::WriteOnly));
            page.write("<html><body><p>开始页</p></body></html>");
        }
        ScriptedDialogs script;
        Harness h(m_dir->path());
        h.form.setArguments({makeDocumentFile(m_dir->filePath("a.zvd"), "甲")});
        h.form.FormShow();
        QCOMPARE(h.form.sections().webBrowser()->source(),
                 QUrl::fromLocalFile(m_dir->filePath("zuva_html/zuva_reader.htm")));
        QVERIFY(h.form.sections().webBrowser()->toPlainText().contains("开始页"));

        // The help books are not in this program folder: both are reported missing.
        const qsizetype askedBefore = script.asked().size();
        // F1 and the help command each report a missing help book, giving two messages.
        h.form.FormKeyDown(Qt::Key_F1);
        h.action("actHelp")->trigger();
        QCOMPARE(script.asked().size(), askedBefore + 2);
        QVERIFY(script.asked().at(askedBefore).text.contains("help/reader.html"));
        QVERIFY(script.asked().at(askedBefore + 1).text.contains("help/manual.html"));

        // Without the page the browser stays empty.
        QVERIFY(QDir(m_dir->path()).mkdir("elsewhere"));
        // A program folder with no zuva_html leaves the browser empty.
        Harness bare(m_dir->filePath("elsewhere"));
        bare.form.setArguments({m_dir->filePath("a.zvd")});
        bare.form.FormShow();
        QVERIFY(bare.form.sections().webBrowser()->toPlainText().isEmpty());
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
