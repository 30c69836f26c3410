#pragma once

#include "app/TForm1.h"
#include "common/PackedForm.h"
#include "session/Session.h"
#include "settings/TForm10.h"
#include "store/LibraryWriter.h"
#include "support/TestLibrary.h"

#include <QAction>

// A document file holding one document `name`, its root's settings row with `editer`, and the
// default row with the built-in editor.
inline QString makeDocumentFile(const QString &path, const QString &name,
                                const QString &editer = "1")
{
    TestLibrary lib;
    zuva::LibraryWriter writer(lib.db);
    const int folder = writer.addFolder(0, "根");
    const int root = writer.addSection({name, folder}, {.caption = name});
    writer.setConfig(-1, {});
    writer.setConfig(root, {.editer = editer});
    lib.db.close();
    zuva::PackFile(lib.path, path);
    return path;
}

// The main window with its settings dialog, as the program makes them, on a working copy of
// the test's own.
struct Harness
{
    explicit Harness(const QString &folder)
    {
        form.setSettingsDialog(&form10);
        form.setRunSessionOnShow(false);
        form.setWorkingCopyPath(folder + "/copy");
        form.setProgramFolder(folder);
        form.m_openLibrary = [this] {
            ++libraryShown;
        };
    }
    QAction *action(const char *name) { return form.findChild<QAction *>(name); }
    // The session start with a document file as the program's argument.
    void start(const QString &documentFile)
    {
        form.setArguments({documentFile});
        form.FormShow();
    }
    // What the library dialog does when the user opens a document.
    void openDocument(const QString &name)
    {
        form.beginArticle(name, 1);
        form.finishArticle(form.loadArticleTree(name, 1));
        form.treeShowsSelectedNode();
    }

    zuva::Session session;
    zuva::TForm1 form {session};
    zuva::TForm10 form10 {session.settings()};
    int libraryShown = 0;
};
