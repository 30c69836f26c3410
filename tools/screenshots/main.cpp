// help-screenshots: grabs the program's windows, offscreen, for the pictures of the help books.
// Usage: help-screenshots SAMPLE.zvd OUTPUT_FOLDER (scripts/help-screenshots.sh runs it).

#include "about/TAboutBox.h"
#include "app/TForm1.h"
#include "attach/TForm16.h"
#include "attach/TForm8.h"
#include "attach/TRecForm.h"
#include "common/Dialogs.h"
#include "help/HelpWindow.h"
#include "library/TForm17.h"
#include "library/TForm2.h"
#include "outline/SectionTree.h"
#include "search/TForm11.h"
#include "search/TForm12.h"
#include "search/TForm14.h"
#include "session/Session.h"
#include "settings/TForm10.h"
#include "store/Attachments.h"
#include "store/Database.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QThread>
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

// The first node, in tree order, of a section that has attachments.
QModelIndex sectionWithAttachments(QTreeView *tree, const QList<DocumentAttachment> &attachments)
{
    QList<QModelIndex> pending {tree->model()->index(0, 0)};
    while (!pending.isEmpty()) {
        const QModelIndex node = pending.takeFirst();
        for (const DocumentAttachment &a : attachments)
            if (a.sectionId == SectionTree::idOf(node))
                return node;
        for (int row = tree->model()->rowCount(node) - 1; row >= 0; --row)
            pending.prepend(tree->model()->index(row, 0, node));
    }
    std::fprintf(stderr, "the sample document has no attachments\n");
    std::exit(1);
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
    const QList<DocumentAttachment> attachments
        = documentAttachments(session.connection(), name, folder);
    const QModelIndex section = sectionWithAttachments(tree, attachments);
    tree->setCurrentIndex(section);
    const qint64 sectionId = SectionTree::idOf(section);
    save(form1, "main-window.png");

    QTabWidget *attachmentPages = form1.attachmentPages();
    save(*attachmentPages, "attachment-panel.png");
    attachmentPages->setCurrentIndex(attachmentPages->count() - 1);
    save(form1, "attributes.png");
    attachmentPages->setCurrentIndex(0);

    form1.findChild<QToolButton *>(QStringLiteral("SpeedButton7"))->click();
    save(form1, "find-section.png");

    // The attachment editor on the section's first note card.
    for (const DocumentAttachment &a : attachments) {
        if (a.sectionId != sectionId || a.kind != u"1")
            continue;
        TForm8 &editor = form1.affixEditor();
        editor.setAffix(sectionId, a.kind, a.name, TForm8::Editable);
        editor.OpenAffix();
        editor.show();
        editor.FormShow();
        save(editor, "attachment-editor.png");
        editor.hide();
        break;
    }

    TForm16 &affixList = form1.affixList();
    affixList.FillAffixList(name, folder);
    affixList.resize(480, 360);
    save(affixList, "attachment-list.png");
    affixList.hide();

    TRecForm &recorder = form1.recorder();
    recorder.show();
    save(recorder, "recorder.png");
    recorder.hide();

    TForm14 &find = form1.findDialog();
    find.show();
    save(find, "find-replace.png");
    find.hide();

    TForm12 results(session, &form1);
    TForm11 search(results, &form1);
    const QString wanted = QStringLiteral("林婉清");
    search.searchText()->setEditText(wanted);
    search.checkBox(3)->setChecked(true);
    search.checkBox(4)->setChecked(true);
    search.show();
    save(search, "search.png");
    const SearchRequest request = search.request();
    search.hide();
    results.setRequest(request);
    results.showPlaced(nullptr);
    results.beginSearch();
    QElapsedTimer clock;
    clock.start();
    // The search runs on its own thread; the window shows the count when it is done.
    while (!results.statusText().contains(u"共找到") && clock.elapsed() < 60000) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
    if (!results.statusText().contains(u"共找到")) {
        std::fprintf(stderr, "the search did not finish: %s\n", qPrintable(results.statusText()));
        return 1;
    }
    save(results, "search-results.png");
    results.hide();

    form2.show();
    form2.FormShow();
    save(form2, "library.png");
    form2.hide();

    TForm17 documentFind(session, &form2);
    documentFind.findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(QStringLiteral("笔"));
    documentFind.show();
    documentFind.SpeedButton4Click();
    save(documentFind, "document-find.png");
    documentFind.hide();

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
