#include "common/Dialogs.h"
#include "help/HelpWindow.h"
#include "support/MainWindowHarness.h"

#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

using namespace zuva;

namespace {

const QString sourceDir = QStringLiteral(ZUVA_SOURCE_DIR);

QString shownFile(HelpWindow *help)
{
    return QFileInfo(help->browser()->source().toLocalFile()).fileName();
}

QStringList contentsTitles(HelpWindow *help)
{
    QStringList titles;
    for (QTreeWidgetItemIterator it(help->contents()); *it; ++it)
        titles.append((*it)->text(0));
    return titles;
}

} // namespace

class TestHelpWindow : public QObject
{
    Q_OBJECT

private slots:
    void f1OpensTheReaderHelpAndTheCommandTheManual()
    {
        QTemporaryDir dir;
        ScriptedDialogs script;
        Harness h(dir.path());
        h.form.setProgramFolder(sourceDir);
        h.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&h.form));
        h.form.activateWindow();
        QTest::keyClick(&h.form, Qt::Key_F1);
        HelpWindow *help = h.form.helpWindow();
        QVERIFY(help->isVisible());
        QCOMPARE(shownFile(help), QString("reader.html"));
        QVERIFY(contentsTitles(help).contains("三步开始阅读"));
        QVERIFY(help->windowTitle().contains("快速帮助"));

        h.form.action(Command::Help)->trigger();
        QCOMPARE(shownFile(help), QString("manual.html"));
        const QStringList titles = contentsTitles(help);
        for (const char *chapter :
             {"2. 主窗口", "6. 文库窗口（打开文档）", "13. 命令一览", "14. 命令行工具 zvd"})
            QVERIFY2(titles.contains(chapter), chapter);
        QVERIFY(script.asked().isEmpty());
    }

    void aMissingHelpFileIsReported()
    {
        QTemporaryDir dir;
        ScriptedDialogs script;
        Harness h(dir.path());
        h.form.FormKeyDown(Qt::Key_F1);
        h.form.action(Command::Help)->trigger();
        QCOMPARE(script.asked().size(), 2);
        QVERIFY(script.asked().at(0).text.contains(QDir(dir.path()).filePath("help/reader.html")));
        QVERIFY(script.asked().at(1).text.contains("help/manual.html"));
        QVERIFY(!h.form.helpWindow()->isVisible());
    }

    void backAndForwardWalkThePagesVisited()
    {
        ScriptedDialogs script;
        HelpWindow help;
        QVERIFY(help.showBook(sourceDir, HelpBook::Reader));
        auto *back = help.findChild<QToolButton *>("HelpBack");
        auto *forward = help.findChild<QToolButton *>("HelpForward");
        QVERIFY(!back->isEnabled() && !forward->isEnabled());
        // A link of the short help into the manual, as a click follows it.
        help.browser()->setSource(help.browser()->source().resolved(QUrl("manual.html#library")));
        QCOMPARE(shownFile(&help), QString("manual.html"));
        QVERIFY(back->isEnabled());
        back->click();
        QCOMPARE(shownFile(&help), QString("reader.html"));
        QVERIFY(forward->isEnabled() && !back->isEnabled());
        forward->click();
        QCOMPARE(shownFile(&help), QString("manual.html"));
        QVERIFY(contentsTitles(&help).contains("13. 命令一览"));
    }

    void findWalksTheHitsAndWrapsRound()
    {
        ScriptedDialogs script;
        HelpWindow help;
        QVERIFY(help.showBook(sourceDir, HelpBook::Manual));
        const QString page = help.browser()->document()->toPlainText();
        const int hits = page.count("zvd export");
        QVERIFY(hits >= 3);
        help.findBox()->setText("zvd export");
        QList<int> starts;
        for (int i = 0; i < hits; ++i) {
            QVERIFY(help.findNext());
            QCOMPARE(help.browser()->textCursor().selectedText(), QString("zvd export"));
            starts.append(help.browser()->textCursor().selectionStart());
        }
        QVERIFY(std::is_sorted(starts.begin(), starts.end()));
        QVERIFY(help.findNext()); // round to the first hit again
        QCOMPARE(help.browser()->textCursor().selectionStart(), starts.first());
        QVERIFY(help.findNext(true)); // and back round to the last
        QCOMPARE(help.browser()->textCursor().selectionStart(), starts.last());

        help.findBox()->setText("没有这段文字");
        QVERIFY(!help.findNext());
        QCOMPARE(help.findMessage(), QString("找不到“没有这段文字”"));
        QCOMPARE(help.browser()->textCursor().selectionStart(), starts.last());
    }

    void theContentsGoToTheirHeading()
    {
        ScriptedDialogs script;
        HelpWindow help;
        help.resize(800, 400);
        QVERIFY(help.showBook(sourceDir, HelpBook::Manual));
        QTreeWidgetItem *last = nullptr;
        for (QTreeWidgetItemIterator it(help.contents()); *it; ++it)
            if ((*it)->text(0) == "15. 常见问题")
                last = *it;
        QVERIFY(last);
        help.showHeading(last->data(0, Qt::UserRole).toInt());
        QCOMPARE(help.browser()->textCursor().block().text(), QString("15. 常见问题"));
        QVERIFY(help.browser()->verticalScrollBar()->value() > 0);
    }

    // Every link and picture of the books leads somewhere: a file beside them, an anchor in it.
    void everyLinkAndPictureOfTheBooksResolves()
    {
        const QDir helpDir(sourceDir + "/help");
        const QRegularExpression reference("(?:href|src)=\"([^\"]+)\"");
        for (const QString book : {"reader.html", "manual.html"}) {
            QFile file(helpDir.filePath(book));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString html = QString::fromUtf8(file.readAll());
            for (auto m = reference.globalMatch(html); m.hasNext();) {
                const QString target = m.next().captured(1);
                const QString where = book + ": " + target;
                QVERIFY2(!target.contains("://"), qPrintable(where));
                const QString path = target.section('#', 0, 0);
                const QString anchor = target.section('#', 1);
                const QString targetFile = path.isEmpty() ? book : path;
                QVERIFY2(QFileInfo::exists(helpDir.filePath(targetFile)), qPrintable(where));
                if (targetFile.endsWith(".png"))
                    QVERIFY2(!QImage(helpDir.filePath(targetFile)).isNull(), qPrintable(where));
                if (!anchor.isEmpty()) {
                    QFile anchored(helpDir.filePath(targetFile));
                    QVERIFY(anchored.open(QIODevice::ReadOnly));
                    QVERIFY2(anchored.readAll().contains(("name=\"" + anchor + "\"").toUtf8()),
                             qPrintable(where));
                }
            }
        }
    }
};

QTEST_MAIN(TestHelpWindow)
#include "tst_helpwindow.moc"
