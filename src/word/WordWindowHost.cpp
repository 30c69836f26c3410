/*
 * Shows each visible WordApplication's active document in a window of its own and prints documents
 * through Qt, either to a printer or to a PDF file, as the host's print target says.
 * WordWindowHost keeps a list of guarded pointers to its windows. It creates a window the first
 * time an application is made visible, finds it again through windowFor, and only hides it when
 * visibility is turned off. Each window shows the application's QTextDocument in a QTextEdit
 * without owning it. When that document goes away, the window switches to an empty document of its
 * own and disables print and preview. The host's destructor uninstalls the host only if it is the
 * current one, then deletes every window still alive.
 */
#include "WordWindowHost.h"

#include "WordApplication.h"
#include "WordDocument.h"
#include "common/Dialogs.h"
#include "common/Printing.h"
#include "common/TextPrint.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <memory>

namespace zuva {
namespace {

// Gives every string in this file the same translation context, whichever class calls it;
// WordWindow has no Q_OBJECT and so no context of its own.
QString tr(const char *text)
{
    return QCoreApplication::translate("WordWindowHost", text);
}

} // namespace

// The window of one visible application: its active document, editable, with print and
// preview. It never owns the document; it lets go of it before the document is deleted.
class WordWindow : public QMainWindow
{
public:
    // The window keeps a reference to the host, so the host must outlive it; the host's destructor
    // deletes its windows, which keeps that true.
    WordWindow(WordApplication &application, const WordWindowHost &host)
        : m_application(&application)
        , m_host(host)
        , m_text(new QTextEdit(this))
        , m_empty(new QTextDocument(this))
    {
        setObjectName(QStringLiteral("WordWindow"));
        resize(800, 600);
        m_text->setObjectName(QStringLiteral("WordWindowText"));
        setCentralWidget(m_text);

        m_print = new QAction(tr("打印"), this);
        m_print->setObjectName(QStringLiteral("actWordPrint"));
        m_print->setShortcut(QKeySequence::Print);
        connect(m_print, &QAction::triggered, this, &WordWindow::printWithDialog);
        m_preview = new QAction(tr("打印预览"), this);
        m_preview->setObjectName(QStringLiteral("actWordPreview"));
        connect(m_preview, &QAction::triggered, this, &WordWindow::preview);

        QMenu *file = menuBar()->addMenu(tr("文件"));
        file->addAction(m_print);
        file->addAction(m_preview);
        QToolBar *bar = addToolBar(tr("常用"));
        bar->setObjectName(QStringLiteral("WordToolBar"));
        bar->addAction(m_print);
        bar->addAction(m_preview);

        // The application's documents are its children: they are still alive here.
        connect(&application, &QObject::destroyed, this, [this] {
            detach();
            hide();
            // Deleting later nulls the host's QPointer to this window, and windowFor prunes null
            // entries before it searches.
            deleteLater();
        });
        // Starts on the empty document with print and preview disabled; only showActiveDocument
        // attaches a real document.
        detach();
    }

    WordApplication *application() const { return m_application; }

    // Rereads the caption and active document on every call, so showing the window again picks up
    // a document that changed while it was hidden; with no documents it shows the empty one.
    void showActiveDocument()
    {
        setWindowTitle(m_application->caption());
        if (m_application->documentCount() > 0)
            attach(m_application->activeDocument()->textDocument());
        else
            detach();
        show();
        raise();
        activateWindow();
    }

    // Hidden, it holds no document, so a quit or a closed document cannot leave it dangling.
    void hideWindow()
    {
        hide();
        detach();
    }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        // Keeps Visible true to what the user sees, so showing it again works.
        if (m_application && m_application->visible())
            m_application->setVisible(false);
        // The event is accepted and the window only hides; the object stays in the host's list and
        // setVisible reuses it.
        hideWindow();
        event->accept();
    }

private:
    // Returning early for the same document avoids dropping and remaking the destroyed-signal
    // connection.
    void attach(QTextDocument *document)
    {
        if (m_text->document() == document)
            return;
        // Drops the watch on the previous document, so deleting that one later cannot detach the
        // document shown now.
        disconnect(m_gone);
        m_text->setDocument(document);
        // A document deleted on its own: its text is still readable while this runs.
        m_gone = connect(document, &QObject::destroyed, this, &WordWindow::detach);
        m_print->setEnabled(true);
        m_preview->setEnabled(true);
    }

    // Called from the constructor, from hiding, from application teardown and from a document's
    // destroyed signal; repeated calls leave the same state.
    void detach()
    {
        disconnect(m_gone);
        // The editor always sits on a document the window owns, never on one that may already be
        // deleted.
        m_text->setDocument(m_empty);
        m_print->setEnabled(false);
        m_preview->setEnabled(false);
    }

    // Any failure reported by aimPrinter is not acted on here; the print dialog still lets the
    // user pick a printer.
    void aim(QPrinter &printer) const
    {
        aimPrinter(printer, m_host.printTarget());
        // The print job is named after the window title, which showActiveDocument sets from the
        // application caption.
        printer.setDocName(windowTitle());
    }

    void printWithDialog()
    {
        QPrinter printer(QPrinter::HighResolution);
        aim(printer);
        QPrintDialog dialog(&printer, this);
        dialog.setObjectName(QStringLiteral("WordPrintDialog"));
        // The dialog runs through the program's dialog layer rather than exec(); nothing is
        // printed unless it returns Accepted.
        if (dialogs().exec(dialog) == QDialog::Accepted)
            printCopy(*m_text->document(), printer, this);
    }

    void preview()
    {
        QPrinter printer(QPrinter::HighResolution);
        aim(printer);
        QPrintPreviewDialog dialog(&printer, this);
        dialog.setObjectName(QStringLiteral("WordPreviewDialog"));
        // The preview calls this each time it repaints and renders whatever document the editor
        // holds at that moment.
        connect(&dialog, &QPrintPreviewDialog::paintRequested, this,
                [this](QPrinter *target) { printTextDocument(*m_text->document(), *target); });
        dialogs().exec(dialog);
    }

    // Guarded, so closeEvent can tell the application is gone: the pointer is null once it has
    // been destroyed.
    QPointer<WordApplication> m_application;
    const WordWindowHost &m_host;
    QTextEdit *m_text;
    QTextDocument *m_empty; // shown while there is no document
    QAction *m_print = nullptr;
    QAction *m_preview = nullptr;
    // Connection to the attached document's destroyed signal; attach replaces it and detach drops
    // it.
    QMetaObject::Connection m_gone;
};

WordWindowHost::WordWindowHost(const QString &pdfOutput)
    : m_pdfOutput(pdfOutput)
{ }

// A different host may be installed by now, so this one only clears the slot if it still holds it.
WordWindowHost::~WordWindowHost()
{
    if (&WordHost::current() == this)
        WordHost::install(nullptr);
    // Windows already deleted through deleteLater show up as null here, and deleting null does
    // nothing.
    for (const QPointer<WordWindow> &window : std::as_const(m_windows))
        delete window.data();
}

// Prints without any dialog, straight to the host's target; the active window, which may be null,
// only serves as parent for the messages.
void WordWindowHost::printOut(WordDocument &document)
{
    QWidget *parent = QApplication::activeWindow();
    QPrinter printer(QPrinter::HighResolution);
    // When the target cannot be set up, the user gets a warning and nothing is printed.
    if (!aimPrinter(printer, printTarget())) {
        dialogs().message(parent, tr("打印"), noPrinterMessage(), Buttons::Ok, Icon::Warning);
        return;
    }
    printer.setDocName(document.name());
    printCopy(*document.textDocument(), printer, parent);
}

// A window is created only for a show request; a hide request for an application that never had a
// window does nothing.
void WordWindowHost::setVisible(WordApplication &application, bool visible)
{
    WordWindow *window = windowFor(application);
    if (visible) {
        if (!window) {
            window = new WordWindow(application, *this);
            m_windows.append(window);
        }
        window->showActiveDocument();
    } else if (window) {
        window->hideWindow();
    }
}

WordWindow *WordWindowHost::windowFor(const WordApplication &application)
{
    // Removes windows that were deleted after their application was destroyed, so the search below
    // never dereferences a null pointer.
    m_windows.removeAll(nullptr);
    for (WordWindow *window : std::as_const(m_windows)) {
        if (window->application() == &application)
            return window;
    }
    return nullptr;
}

} // namespace zuva
