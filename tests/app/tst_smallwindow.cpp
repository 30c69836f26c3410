// The main window at a small and a large size (and, run again under QT_SCALE_FACTOR=2, at 200 %):
// the body scrolls with one horizontal bar, and the page fits the window's height.

#include "common/PackedForm.h"
#include "outline/FindBar.h"
#include "store/Database.h"
#include "store/LibraryWriter.h"
#include "support/DialogReplies.h"
#include "support/MainWindowHarness.h"
#include "support/TestLibrary.h"
#include "view/AttributesTab.h"
#include "view/RichEdit.h"
#include "view/SectionContent.h"
#include "view/SectionPane.h"
#include "word/WordApplication.h"

#include <QFontInfo>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

using namespace zuva;

namespace {

// A document whose one section has a body of a few long paragraphs.
QString makeDocumentWithBody(const QString &path)
{
    TestLibrary lib;
    LibraryWriter writer(lib.db);
    const qint64 folder = writer.addFolder(0, "根");
    QByteArray rtf = "{\\rtf1\\ansi ";
    for (int i = 0; i < 40; ++i)
        rtf += "A paragraph long enough to wrap at the width of the page, and then some "
               "more.\\par ";
    rtf += '}';
    const qint64 root = writer.addSection({"甲", folder}, {.caption = "甲", .body = rtf});
    writer.setConfig(-1, {});
    writer.setConfig(root, {.editer = "1"});
    lib.db.close();
    PackFile(lib.path, path);
    return path;
}

int visibleBars(QWidget *within, Qt::Orientation orientation)
{
    int count = 0;
    for (QScrollBar *bar : within->findChildren<QScrollBar *>())
        count += bar->orientation() == orientation && bar->isVisible() ? 1 : 0;
    return count;
}

} // namespace

class TestSmallWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { WordApplication::setFailStartForTesting(true); }

    void bodyScrollBars_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("horizontal");
        QTest::newRow("800x560: the page is wider than the window") << QSize(800, 560) << 1;
        QTest::newRow("1600x1000: the page fits") << QSize(1600, 1000) << 0;
    }

    void bodyScrollBars()
    {
        QFETCH(QSize, size);
        QFETCH(int, horizontal);
        QTemporaryDir dir;
        ScriptedDialogs script;
        Harness h(dir.path());
        h.start(makeDocumentWithBody(dir.filePath("a.zvd")));
        h.openDocument("甲");
        h.form.setWindowState(Qt::WindowNoState);
        h.form.resize(size);
        h.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&h.form));
        QScrollArea *box = h.form.sections().scrollBox();
        QVERIFY(h.form.sections().richEdit()->isVisible());
        QCOMPARE(h.form.size(), size); // nothing holds the window wider than asked
        QTRY_COMPARE(visibleBars(box, Qt::Horizontal), horizontal);
        // The editor scrolls the text; the box never scrolls the page up and down.
        QCOMPARE(visibleBars(box, Qt::Vertical), 1);
        QVERIFY(h.form.sections().richEdit()->verticalScrollBar()->isVisible());
    }

    // Everything the window may show at once still fits a small screen.
    void fitsASmallScreen()
    {
        QTemporaryDir dir;
        ScriptedDialogs script;
        Harness h(dir.path());
        h.start(makeDocumentWithBody(dir.filePath("a.zvd")));
        h.openDocument("甲");
        h.form.setWindowState(Qt::WindowNoState);
        h.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&h.form));
        h.form.sections().findButton()->click();
        h.form.attachmentPages()->setCurrentIndex(3);
        QVERIFY(h.form.sections().findBar()->isVisible());
        const QSize least = h.form.minimumSizeHint();
        QVERIFY2(least.width() <= 800 && least.height() <= 560,
                 qPrintable(QStringLiteral("%1x%2").arg(least.width()).arg(least.height())));
    }

    // Every tool bar picture has the pixels of a 200 % screen, not a 100 % one scaled up.
    void toolBarPicturesAreSharpWhenScaled()
    {
        QTemporaryDir dir;
        Harness h(dir.path());
        for (QAction *action : h.form.findChild<QToolBar *>("ToolBar1")->actions()) {
            if (action->isSeparator())
                continue;
            const QPixmap pixmap = action->icon().pixmap(QSize(24, 24), 2.0);
            QVERIFY2(pixmap.width() >= 48, qPrintable(action->toolTip()));
        }
    }

    // Code in the sample library shows in a fixed-pitch font, as the writer of its notes meant.
    void sampleCodeIsMonospaced()
    {
        QTemporaryDir dir;
        const QString sample = dir.filePath("sample.zvd");
        const QString db = dir.filePath("sample.db");
        for (const QStringList &args : {QStringList {"sample", sample}, {"unpack", sample, db}}) {
            QProcess zvd;
            zvd.start(ZVD_PATH, args);
            QVERIFY(zvd.waitForFinished(60000));
            QCOMPARE(zvd.exitCode(), 0);
        }
        Connection connection;
        connection.setConnectionString("Data Source=" + db);
        Query q(connection);
        q.open("SELECT ID FROM Article WHERE Tital = ?", {QStringLiteral("线程")});
        QCOMPARE(q.recordCount(), 1);
        const SectionContent content = readSectionContent(connection, q.field("ID").asLargeInt());
        QVERIFY(content.body);
        RichEdit edit;
        edit.loadRichText(*content.body);
        const QString text = edit.toPlainText();
        for (const QString &piece : {QStringLiteral("moveToThread"), QStringLiteral("在 Qt 里")}) {
            QTextCursor cursor(edit.document());
            cursor.setPosition(int(text.indexOf(piece)) + 1);
            const QFontInfo font(cursor.charFormat().font());
            QCOMPARE(font.fixedPitch(), piece == "moveToThread");
        }
    }
};

QTEST_MAIN(TestSmallWindow)
#include "tst_smallwindow.moc"
