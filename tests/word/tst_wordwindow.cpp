/*
 * Tests the window that a WordWindowHost shows for a WordApplication: printing to a PDF path or a
 * named printer, showing and hiding the active document, closing the window, the print and preview
 * actions run through ScriptedDialogs, and what the window keeps when its document, the
 * application or the session goes away. Each test builds its ScriptedDialogs before its Fixture,
 * so the dialogs the code asks for are answered from the script and recorded in asked(). pending()
 * counts scripted answers that were never used. The Fixture installs its host before it creates
 * the application and loads one sample document.
 */
#include "common/Dialogs.h"
#include "support/DialogReplies.h"
#include "word/WordApplication.h"
#include "word/WordDocument.h"
#include "word/WordWindowHost.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>
#include <QtTest>
#include <memory>

using namespace zuva;

namespace {

// Reads the sample Word file from the samples directory. If the sample is missing, qFatal aborts
// the whole run rather than failing one test.
QByteArray sample()
{
    QFile file(QStringLiteral(ZUVA_SAMPLES_DIR "/word/chunri/01-xuyan.doc"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("sample missing");
    return file.readAll();
}

// Returns up to size bytes from the start of the file, or an empty array when the file cannot be
// opened. A missing PDF then simply compares unequal to "%PDF".
QByteArray head(const QString &path, qint64 size)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(size) : QByteArray();
}

// True when the script recorded a dialog of this kind and title. An empty text matches any text; a
// non-empty one must match exactly.
bool asked(const ScriptedDialogs &script, const QString &kind, const QString &title,
           const QString &text = {})
{
    for (const ScriptedDialogs::Asked &a : script.asked()) {
        if (a.kind == kind && a.title == title && (text.isEmpty() || a.text == text))
            return true;
    }
    return false;
}

// An installed host, an application with one loaded document, and a PDF path for printing.
struct Fixture
{
    // The host gets the temporary PDF path and is installed before the document is added, so
    // printOut writes into dir. The caption becomes the window title that is checked later.
    Fixture()
    {
        host.setPdfOutput(pdf);
        WordHost::install(&host);
        app->setCaption(QStringLiteral("文档窗口"));
        doc = app->addDocument();
        doc->loadWordFile(sample());
    }

    // Searches the top-level widgets on each call instead of caching a pointer. The window appears
    // only when the application is first made visible and may be deleted later. Returns null when
    // there is no window.
    QMainWindow *window() const
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String("WordWindow"))
                return qobject_cast<QMainWindow *>(w);
        }
        return nullptr;
    }
    QTextEdit *text() const { return window()->findChild<QTextEdit *>("WordWindowText"); }
    QAction *action(const char *name) const { return window()->findChild<QAction *>(name); }

    // Declaration order matters. dir comes before pdf, so the path is built from an existing
    // directory. app is declared after host, so app is destroyed first.
    QTemporaryDir dir;
    QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    WordWindowHost host;
    std::unique_ptr<WordApplication> app = std::make_unique<WordApplication>();
    WordDocument *doc = nullptr;
};

} // namespace

class TestWordWindow : public QObject
{
    Q_OBJECT

private slots:
    // With only a PDF path set, printing writes a real PDF (over 1000 bytes) without any dialog.
    // The shown QTextDocument object and its text stay unchanged.
    void printOutWritesPdf()
    {
        ScriptedDialogs script;
        Fixture f;
        const QTextDocument *shown = f.doc->textDocument();
        const QString before = f.doc->plainText();

        f.doc->printOut();

        QCOMPARE(head(f.pdf, 4), QByteArray("%PDF"));
        QVERIFY(QFileInfo(f.pdf).size() > 1000);
        QVERIFY(script.asked().isEmpty());
        QCOMPARE(f.doc->textDocument(), shown);
        QCOMPARE(f.doc->plainText(), before);
    }

    // One row names a printer that does not exist and sets no PDF path. The other points the PDF
    // into a subdirectory that was never created. Each row expects its own message.
    void printOutFailureIsTold_data()
    {
        QTest::addColumn<QString>("printer");
        QTest::addColumn<bool>("unwritablePdf");
        QTest::addColumn<QString>("message");
        QTest::newRow("no printer") << "zuva-no-such-printer" << false << "没有可用的打印机。";
        QTest::newRow("unwritable file") << "" << true << "打印失败。";
    }
    void printOutFailureIsTold()
    {
        QFETCH(QString, printer);
        QFETCH(bool, unwritablePdf);
        QFETCH(QString, message);
        // A single scripted answer for a dialog titled 打印. A pending() of 0 afterwards shows that
        // exactly one message box consumed it.
        ScriptedDialogs script({{.title = "打印", .answer = Answer::Ok}});
        Fixture f;
        const QString pdf = f.dir.filePath(QStringLiteral("missing/out.pdf"));
        f.host.setPdfOutput(unwritablePdf ? pdf : QString());
        f.host.setPrinterName(printer);

        f.doc->printOut();

        QCOMPARE(script.asked().size(), 1);
        QVERIFY(asked(script, "message", "打印", message));
        QCOMPARE(script.pending(), 0);
        // The failed print does not create the missing directory or the file.
        QVERIFY(!QFile::exists(pdf));
    }

    void visibleShowsAndHidesTheActiveDocument()
    {
        ScriptedDialogs script;
        Fixture f;
        // No window exists until the application is first made visible.
        QVERIFY(!f.window());

        f.app->setVisible(true);
        QVERIFY(f.window());
        QVERIFY(f.window()->isVisible());
        QCOMPARE(f.window()->windowTitle(), QStringLiteral("文档窗口"));
        QCOMPARE(f.text()->document(), f.doc->textDocument());
        QVERIFY(f.text()->toPlainText().contains(QStringLiteral("序言")));
        QVERIFY(!f.text()->isReadOnly());

        // Typing in the window edits the document itself.
        f.doc->setSaved(true);
        // The document is marked saved first, so the check that follows shows that typed keys
        // clear the flag.
        f.text()->moveCursor(QTextCursor::End);
        QTest::keyClicks(f.text(), QStringLiteral("xyz"));
        QVERIFY(f.doc->plainText().endsWith(QStringLiteral("xyz")));
        QVERIFY(!f.doc->saved());

        f.app->setVisible(false);
        QVERIFY(!f.window()->isVisible());
        // Once hidden, the editor no longer shows the document's QTextDocument.
        QVERIFY(f.text()->document() != f.doc->textDocument());

        // The active document at the time it is shown again.
        WordDocument *second = f.app->addDocument();
        // The second document becomes the one shown when the window reappears, replacing the
        // sample's text.
        second->typeText(QStringLiteral("第二个文档"));
        f.app->setVisible(true);
        QVERIFY(f.window()->isVisible());
        QCOMPARE(f.text()->toPlainText(), QStringLiteral("第二个文档"));
        QVERIFY(script.asked().isEmpty());
    }

    void closingTheWindowMakesTheApplicationInvisible()
    {
        ScriptedDialogs script;
        Fixture f;
        f.app->setVisible(true);

        // Closing through the window's close event is accepted, hides the window and turns the
        // application's visible flag off. Making the application visible again shows a window once
        // more.
        QVERIFY(f.window()->close());
        QVERIFY(!f.app->visible());
        QVERIFY(!f.window()->isVisible());

        f.app->setVisible(true);
        QVERIFY(f.window()->isVisible());
    }

    void printActionGoesThroughTheDialogLayer_data()
    {
        QTest::addColumn<int>("result");
        QTest::newRow("accepted") << int(QDialog::Accepted);
        QTest::newRow("rejected") << int(QDialog::Rejected);
    }
    void printActionGoesThroughTheDialogLayer()
    {
        QFETCH(int, result);
        // The lambda runs in place of the dialog's exec, and its return value is taken as the
        // dialog's result. Only an accepted print writes the PDF.
        ScriptedDialogs script({runWindow("WordPrintDialog", [&](QDialog &) { return result; })});
        Fixture f;
        f.app->setVisible(true);

        f.action("actWordPrint")->trigger();

        QVERIFY(asked(script, "exec", "WordPrintDialog"));
        QCOMPARE(script.pending(), 0);
        if (result == QDialog::Accepted)
            QCOMPARE(head(f.pdf, 4), QByteArray("%PDF"));
        else
            QVERIFY(!QFile::exists(f.pdf));
    }

    void previewActionGoesThroughTheDialogLayer()
    {
        int pages = 0;
        // The preview is rendered inside the scripted run, so its page count can be read before
        // the dialog returns. Returning 0 means the dialog was rejected, so no PDF is written.
        ScriptedDialogs script({runWindow("WordPreviewDialog", [&](QDialog &dialog) {
            auto *preview = dialog.findChild<QPrintPreviewWidget *>();
            if (preview) {
                preview->updatePreview();
                pages = preview->pageCount();
            }
            return 0;
        })});
        Fixture f;
        f.app->setVisible(true);

        f.action("actWordPreview")->trigger();

        QVERIFY(asked(script, "exec", "WordPreviewDialog"));
        QVERIFY(pages >= 1);
        QVERIFY(!QFile::exists(f.pdf));
    }

    // The three rows are quitting, deleting the application and deleting only the document.
    void documentGoingAwayLeavesNoDanglingView_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("quit") << "quit";
        QTest::newRow("application deleted") << "application";
        QTest::newRow("document deleted") << "document";
    }
    void documentGoingAwayLeavesNoDanglingView()
    {
        QFETCH(QString, how);
        ScriptedDialogs script;
        Fixture f;
        f.app->setVisible(true);
        // A QPointer, so the later checks can see whether the window was deleted.
        const QPointer<QMainWindow> window = f.window();
        QTextEdit *text = f.text();
        const QTextDocument *gone = f.doc->textDocument();

        if (how == "quit")
            f.app->quit();
        else if (how == "application")
            f.app.reset();
        else
            delete f.doc;

        // In every case the window survives the event itself, with an empty editor, disabled
        // actions and a renderable grab. It stays visible only when just the document went away.
        QVERIFY(window);
        QVERIFY(text->document() != gone);
        QVERIFY(text->toPlainText().isEmpty());
        QVERIFY(!f.action("actWordPrint")->isEnabled());
        QVERIFY(!f.action("actWordPreview")->isEnabled());
        QVERIFY(!window->grab().isNull());
        QCOMPARE(window->isVisible(), how == "document");
        // Runs pending deleteLater requests now, so window.isNull() shows the deferred deletion;
        // only deleting the application deletes the window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(window.isNull(), how == "application");
        QVERIFY(script.asked().isEmpty());
    }
};

QTEST_MAIN(TestWordWindow)
#include "tst_wordwindow.moc"
