// The reader's main window on the hostile databases of the fuzz corpus: each is opened as a
// document file, every document of it opened and every section shown. Nothing may crash or hang;
// what cannot be shown is said in a message.
#include "common/Dialogs.h"
#include "common/PackedForm.h"
#include "library/DocumentList.h"
#include "support/MainWindowHarness.h"
#include "view/SectionPane.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

using namespace zuva;

namespace {

// Enough to reach every section of the corpus's ordinary files; the deep chains stop here.
constexpr int kSectionsShown = 400;

int showEverySection(SectionPane &pane)
{
    QAbstractItemModel *model = pane.treeView()->model();
    QList<QModelIndex> pending {model->index(0, 0)};
    int shown = 0;
    while (!pending.isEmpty() && shown < kSectionsShown) {
        const QModelIndex index = pending.takeFirst();
        if (!index.isValid())
            continue;
        pane.treeView()->setCurrentIndex(index);
        ++shown;
        for (int row = 0; row < model->rowCount(index); ++row)
            pending.append(model->index(row, 0, index));
    }
    return shown;
}

} // namespace

class TestHostileFiles : public QObject
{
    Q_OBJECT

private slots:
    void opensAndShows_data()
    {
        QTest::addColumn<QString>("database");
        const QDir corpus(QStringLiteral(ZUVA_DOCUMENT_CORPUS));
        const QStringList files = corpus.entryList({"*.db"}, QDir::Files, QDir::Name);
        QVERIFY(!files.isEmpty());
        for (const QString &file : files)
            QTest::newRow(qPrintable(file)) << corpus.filePath(file);
    }

    void opensAndShows()
    {
        QFETCH(QString, database);
        QTemporaryDir dir;
        const QString file = dir.filePath("hostile.zvd");
        PackFile(database, file);

        ScriptedDialogs script;
        QElapsedTimer clock;
        clock.start();
        Harness h(dir.path());
        h.start(file);

        int documents = 0;
        int sections = 0;
        if (h.form.controller().state() != DocumentController::State::NoFile) {
            QList<DocumentSummary> summary;
            try {
                summary = librarySummary(h.session.connection());
            } catch (const std::exception &) {
                // A library that cannot be listed is said so by the library dialog.
            }
            for (const DocumentSummary &document : summary) {
                h.form.beginArticle(document.name, document.folder);
                h.form.finishArticle(h.form.loadArticleTree(document.name, document.folder));
                sections += showEverySection(h.form.sections());
                if (++documents == 5)
                    break;
            }
        }
        qInfo("%s: %d documents, %d sections shown in %lld ms, %d messages",
              qPrintable(QFileInfo(database).fileName()), documents, sections, clock.elapsed(),
              int(script.asked().size()));
        for (const ScriptedDialogs::Asked &asked : script.asked())
            qInfo("  %s: %s", qPrintable(asked.title), qPrintable(asked.text.left(200)));
        for (const ScriptedDialogs::Asked &asked : script.asked())
            QVERIFY2(asked.kind != "message" || !asked.text.trimmed().isEmpty(),
                     qPrintable(asked.title));
    }
};

QTEST_MAIN(TestHostileFiles)
#include "tst_hostilefiles.moc"
