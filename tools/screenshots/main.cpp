// help-screenshots: grabs the program's windows, offscreen, for the pictures of the help books.
// Usage: help-screenshots SAMPLE.zvd OUTPUT_FOLDER (scripts/help-screenshots.sh runs it).

#include "about/TAboutBox.h"
#include "app/TForm1.h"
#include "common/Dialogs.h"
#include "help/HelpWindow.h"
#include "library/TForm2.h"
#include "session/Session.h"
#include "settings/TForm10.h"
#include "store/Database.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeView>
#include <cstdio>

using namespace zuva;

namespace {

QString outputFolder;

void settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

void save(QWidget &window, const char *name)
{
    settle();
    const QString path = QDir(outputFolder).filePath(QString::fromLatin1(name));
    if (!window.grab().save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
    std::printf("%s\n", qPrintable(path));
}

qint64 folderOf(Connection &db, const QString &document)
{
    Query q(db);
    q.open(QStringLiteral("SELECT vFolder FROM Article WHERE Name1=? LIMIT 1"), {document});
    if (q.eof()) {
        std::fprintf(stderr, "the sample has no document %s\n", qPrintable(document));
        std::exit(1);
    }
    return q.field(0).asLargeInt();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: help-screenshots SAMPLE.zvd OUTPUT_FOLDER\n");
        return 1;
    }
    outputFolder = args.at(2);
    QDir().mkpath(outputFolder);
    QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 10));
    // Nothing may wait for an answer here.
    ScriptedDialogs script;

    QTemporaryDir work;
    Session session;
    TForm1 form1(session);
    TForm2 form2(session, form1, &form1);
    TForm10 form10(session.settings());
    TAboutBox about(&form1);
    form1.setSettingsDialog(&form10);
    form1.setRunSessionOnShow(false);
    form1.setWorkingCopyPath(work.filePath(QStringLiteral("copy")));
    form1.setProgramFolder(QStringLiteral(ZUVA_SOURCE_DIR));
    form1.m_openLibrary = [] {
    };
    form1.show();
    form1.resize(800, 600);
    form1.setArguments({args.at(1)});
    form1.FormShow();

    const QString name = QStringLiteral("江南雨");
    const qint64 folder = folderOf(session.connection(), name);
    form1.beginArticle(name, folder);
    form1.finishArticle(form1.loadArticleTree(name, folder));
    form1.treeShowsSelectedNode();
    auto *tree = form1.findChild<QTreeView *>(QStringLiteral("TreeView1"));
    tree->expandAll();
    // A section with a body of some length: the first one under the first chapter.
    QModelIndex section = tree->model()->index(0, 0);
    for (int level = 0; level < 2 && tree->model()->rowCount(section) > 0; ++level)
        section = tree->model()->index(0, 0, section);
    tree->setCurrentIndex(section);
    save(form1, "main-window.png");

    QTabWidget *attachmentPages = form1.attachmentPages();
    attachmentPages->setCurrentIndex(attachmentPages->count() - 1);
    save(form1, "attributes.png");
    attachmentPages->setCurrentIndex(0);

    form1.findChild<QToolButton *>(QStringLiteral("SpeedButton7"))->click();
    save(form1, "find-section.png");

    form2.resize(760, 480);
    form2.show();
    form2.FormShow();
    save(form2, "library.png");
    form2.hide();

    form10.show();
    save(form10, "settings.png");
    form10.hide();

    about.show();
    save(about, "about.png");
    about.hide();

    HelpWindow *help = form1.helpWindow();
    help->resize(900, 600);
    help->showBook(QStringLiteral(ZUVA_SOURCE_DIR), HelpBook::Manual);
    save(*help, "help-window.png");
    return 0;
}
