/*
 * Drives the main window through a Harness to check printing to a PDF file, printing with no
 * usable printer, page setup margins, and Word-based printing and preview. It also runs the zvd
 * command-line tool and the pdftotext and pdfinfo utilities as child processes and checks the PDF
 * files and statistics they produce. init builds a fresh packed document file in a new temporary
 * directory before each test, so no test sees another's edits. ScriptedDialogs is fed replies with
 * add, reports the prompts that were asked, and pending reaching 0 shows every queued reply was
 * used.
 */
#include "common/Dialogs.h"
#include "output/TForm13.h"
#include "support/DialogReplies.h"
#include "support/MainWindowHarness.h"
#include "support/TestFiles.h"
#include "view/AttributesTab.h"
#include "view/RichEdit.h"
#include "view/SectionPane.h"
#include "word/WordApplication.h"
#include "word/WordBody.h"
#include "word/WordDocument.h"
#include "word/WordHost.h"

#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QProcess>
#include <QtTest>

using namespace zuva;

namespace {

// A document file with one rich-text section "书" and one Word section "文稿".
QString makeLibrary(const QString &path)
{
    TestLibrary lib;
    LibraryWriter writer(lib.db);
    const int folder = writer.addFolder(0, "根");
    writer.addSection({"书", folder},
                      {.caption = "书",
                       .tital = "书名",
                       .body
                       = "{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fcharset134 SimSun;}}\\f0 "
                         "\\'ce\\'c4\\'b5\\'b5\\'b5\\'c4\\'d5\\'fd\\'ce\\'c4 body\\par}"});
    QFile doc(QStringLiteral(ZUVA_SAMPLES_DIR "/word/chunri/01-xuyan.doc"));
    doc.open(QIODevice::ReadOnly);
    const int words = writer.addSection(
        {"文稿", folder, "", "2", {}},
        {.caption = "文稿", .tital = "序", .body = wrapWordBody(doc.readAll())});
    // Gives the Word section editer "2", the setting that makes it open in the Word editor.
    writer.setConfig(words, {.editer = "2"});
    writer.setConfig(-1, {});
    // Closes the database before packing, so PackFile reads a file that no connection holds open.
    lib.db.close();
    PackFile(lib.path, path);
    return path;
}

// Returns only the child's standard output, decoded as UTF-8, after waiting up to 30 seconds. The
// exit code is never read, so a failing tool shows up as text that the caller's contains check
// does not find.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

class TestPrint : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test. Word start is forced to fail by default, and each test gets its own
    // directory and freshly packed file. A Word test that stops early on a failed check is
    // therefore still reset for the next one.
    void init()
    {
        WordApplication::setFailStartForTesting(true);
        m_dir = std::make_unique<QTemporaryDir>();
        m_file = makeLibrary(m_dir->filePath("lib.zvd"));
    }

    void printingARichTextSectionWritesItsText()
    {
        ScriptedDialogs script;
        Harness h(m_dir->path());
        h.start(m_file);
        h.openDocument("书");
        const QString pdf = m_dir->filePath("out.pdf");
        // Aims printing at a PDF file with no printer name, so the output can be read back with
        // pdftotext and pdfinfo.
        h.form.setPrintTarget({pdf, {}});
        h.action("actPrint")->trigger();
        QCOMPARE(script.asked().size(), 0);
        QVERIFY(run("pdftotext", {"-enc", "UTF-8", pdf, "-"}).contains("文档的正文 body"));
        // pdfinfo pads the field name with spaces, hence the regular expression. The expected PDF
        // title is the section's stored tital, not its caption.
        QVERIFY(run("pdfinfo", {pdf}).contains(QRegularExpression("Title: +书名")));
    }

    void withoutAPrinterNothingIsTakenForPrinted()
    {
        ScriptedDialogs script;
        Harness h(m_dir->path());
        h.start(m_file);
        h.openDocument("书");
        // Leaves the file path empty and names a printer. The expected result is a single prompt
        // titled 打印 that carries the message checked below.
        h.form.setPrintTarget({{}, "没有这台打印机"});
        h.form.actPrintExecute();
        QCOMPARE(script.askedTitles(), QStringList({"打印"}));
        QCOMPARE(script.asked().at(0).text, QString("没有可用的打印机。"));
    }

    void pageSetupTakesTheMarginsOnlyWhenConfirmed()
    {
        ScriptedDialogs script;
        Harness h(m_dir->path());
        h.start(m_file);
        h.openDocument("书");
        SectionPane &pane = h.form.sections();
        const double margin = pane.richEditLeftMargin();
        const int width = pane.richEditLineWidth();

        // The first scripted page setup dialog is rejected, so the left margin and line width must
        // stay as they were read above.
        script.add(runWindow("PageSetupDialog", [](QDialog &) { return int(QDialog::Rejected); }));
        // QAction::trigger does nothing while the action is disabled, so the action is enabled
        // first to make sure the dialog is reached.
        h.action("actPageSet")->setEnabled(true);
        h.action("actPageSet")->trigger();
        QCOMPARE(pane.richEditLeftMargin(), margin);
        QCOMPARE(pane.richEditLineWidth(), width);

        // The second dialog sets 30 mm left, 25 mm right, and 20 mm top and bottom before it
        // accepts.
        script.add(runWindow("PageSetupDialog", [](QDialog &dialog) {
            static_cast<QPageSetupDialog &>(dialog).printer()->setPageMargins(
                QMarginsF(30, 20, 25, 20), QPageLayout::Millimeter);
            return int(QDialog::Accepted);
        }));
        h.form.actPageSetExecute();
        QCOMPARE(pane.richEditLeftMargin(), 30.0);
        // Worked through: 210 - 30 - 25 = 155, and int(155 * 3.781) = int(586.055) = 586.
        QCOMPARE(pane.richEditLineWidth(), int((210 - 30 - 25) * 3.781));
        // int(30 * 3.781) = 113, plus the line width of 586, plus 40, gives 739. Each term is
        // truncated on its own before the sum.
        QCOMPARE(pane.pagePanel()->width(), int(30 * 3.781) + int((210 - 30 - 25) * 3.781) + 40);
        // Both queued dialogs must have been used, which shows both the trigger and the direct
        // call reached page setup.
        QCOMPARE(script.pending(), 0);
    }

    void theWordEditorPrintsAndPreviewsThroughWord()
    {
        // Lets Word start for this test only; the end of the test puts back the default that init
        // sets.
        WordApplication::setFailStartForTesting(false);
        RecordingWordHost host;
        // The recording host gathers what Word is asked to print and show. The checks below
        // compare those records with the text read from the hosted document.
        WordHost::install(&host);
        ScriptedDialogs script;
        Harness h(m_dir->path());
        h.start(m_file);
        // Opens the Word section with beginArticle and finishArticle instead of openDocument,
        // loading the tree in between.
        h.form.beginArticle("文稿", 1);
        h.form.finishArticle(h.form.loadArticleTree("文稿", 1));
        const QString body = h.form.sections().hostedDocument()->plainText();
        QVERIFY(!body.trimmed().isEmpty());

        h.form.actPrintExecute();
        // Printing must send exactly one job, and its text must be the hosted body.
        QCOMPARE(host.printed, QStringList({body}));

        // Two previews leave two copies, each a blank and the body, captioned with the title.
        h.form.actPreviewExecute();
        WordApplication *first = h.form.wordPreview().application();
        h.form.actPreviewExecute();
        WordApplication *second = h.form.wordPreview().application();
        // Each preview must come from a new Word application rather than reuse the first one.
        QVERIFY(first && second && first != second);
        QCOMPARE(host.shown, QStringList({"序", "序"}));
        QCOMPARE(second->activeDocument()->plainText().trimmed(), body.trimmed());
        QVERIFY(second->activeDocument()->plainText().startsWith(u' '));
        QCOMPARE(first->activeDocument()->plainText(), second->activeDocument()->plainText());
        QCOMPARE(script.asked().size(), 0);
        WordHost::install(nullptr);
        WordApplication::setFailStartForTesting(true);
    }

    // zvd stats counts the stored title and body as the statistics boxes count them shown.
    void zvdStatsMatchesTheStatisticsBoxes()
    {
        WordApplication::setFailStartForTesting(false);
        ScriptedDialogs script;
        Harness h(m_dir->path());
        h.start(m_file);
        QStringList boxes;
        for (const char *name : {"书", "文稿"}) {
            h.form.beginArticle(name, 1);
            h.form.finishArticle(h.form.loadArticleTree(name, 1));
            const SectionStatistics s = h.form.sections().attributesTab()->statistics();
            // Flattens the boxes to the form "chinese characters body" so they compare directly
            // with the zvd output below.
            boxes.append(QStringLiteral("%1 %2 %3").arg(s.chinese).arg(s.characters).arg(s.body));
        }
        QStringList printed;
        for (const char *name : {"书", "文稿"}) {
            // Only the first output line is used, split at tabs into five cells; cell 0 is not
            // compared.
            const QStringList cells
                = run(ZVD_PATH, {"stats", m_file, name, "1"}).split(u'\n').first().split(u'\t');
            QCOMPARE(cells.size(), 5);
            // Cells 1 and 3 add up to the chinese count, cells 2 and 4 to the character count, and
            // cells 3 and 4 to the body count. For example, cells x, 2, 5, 10, 40 give "12 45 50".
            printed.append(QStringLiteral("%1 %2 %3")
                               .arg(cells[1].toInt() + cells[3].toInt())
                               .arg(cells[2].toInt() + cells[4].toInt())
                               .arg(cells[3].toInt() + cells[4].toInt()));
        }
        QCOMPARE(printed, boxes);
        WordApplication::setFailStartForTesting(true);
    }

    void zvdPdfPrintsAWholeDocumentOrOneSection()
    {
        const QString pdf = m_dir->filePath("doc.pdf");
        QProcess zvd;
        // Exporting the whole document 书 must exit with 0, and the PDF must carry both the tital
        // and the body text.
        zvd.start(ZVD_PATH, {"pdf", m_file, "书", "1", pdf});
        QVERIFY(zvd.waitForFinished(30000));
        QCOMPARE(zvd.exitCode(), 0);
        const QString text = run("pdftotext", {"-enc", "UTF-8", pdf, "-"});
        QVERIFY(text.contains("书名"));
        QVERIFY(text.contains("文档的正文 body"));

        // Reuses the same QProcess once it has finished. Asking for section 99, which 文稿 lacks,
        // must exit with 1 and name the section on standard error.
        zvd.start(ZVD_PATH, {"pdf", m_file, "文稿", "1", pdf, "--section", "99"});
        QVERIFY(zvd.waitForFinished(30000));
        QCOMPARE(zvd.exitCode(), 1);
        QVERIFY(QString::fromUtf8(zvd.readAllStandardError()).contains("没有栏目 99"));
    }

private:
    // Recreated by init for each test; when it is replaced, QTemporaryDir removes the old
    // directory and everything written there.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_file;
};

QTEST_MAIN(TestPrint)
#include "tst_print.moc"
