/*
 * Checks DocumentController's states NoFile, FileOpen and DocumentOpen, and the signals it sends
 * while moving between them, against a Session. DocumentFile packs a library with one document 甲,
 * a default settings row and a row for the root section. Reports records file, caption and state
 * signals as lines in the order they arrive. The tests walk through open, document and close, a
 * failed open, and how start reads its source.
 */
#include "session/DocumentController.h"

#include "common/PackedForm.h"
#include "session/Session.h"
#include "store/LibraryWriter.h"
#include "support/TestLibrary.h"
#include "word/WordApplication.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace zuva;

namespace {

// A document file with one document "甲" whose root has its own settings row.
struct DocumentFile
{
    DocumentFile()
    {
        TestLibrary lib;
        LibraryWriter writer(lib.db);
        folder = writer.addFolder(0, "根");
        root = writer.addSection({"甲", folder}, {.caption = "甲"});
        // Row -1 is the default and sets the font, while the root's own row sets only editer.
        // After loadSettings, with no document open, the default font is in force.
        writer.setConfig(-1, {.contentFont = "黑体", .contentSize = 14});
        writer.setConfig(root, {.editer = "1"});
        lib.db.close();
        PackFile(lib.path, path);
    }
    // dir is declared before path and copy, so it already exists when their initialisers call
    // filePath.
    QTemporaryDir dir;
    QString path = dir.filePath("lib.zvd");
    QString copy = dir.filePath("copy");
    int folder = 0;
    int root = 0;
};

// What the controller reported, in order.
struct Reports
{
    explicit Reports(DocumentController &controller)
    {
        QObject::connect(&controller, &DocumentController::documentFileOpened,
                         [this](const QString &path) { lines.append("file " + path); });
        QObject::connect(&controller, &DocumentController::captionChanged,
                         [this](const QString &caption) { lines.append("caption " + caption); });
        QObject::connect(&controller, &DocumentController::stateChanged,
                         [this](DocumentController::State state) {
                             lines.append(QStringLiteral("state %1").arg(int(state)));
                         });
    }
    QStringList lines;
};

} // namespace

TEST(DocumentController, OpensAFileThenADocumentThenClosesIt)
{
    // Word is made to fail to start for this test. Only EXPECT checks are used, so the reset at
    // the end is still reached after a failed check.
    WordApplication::setFailStartForTesting(true);
    DocumentFile file;
    Session session;
    // file.copy is the working copy path; after the open the session reports it as its working
    // copy.
    DocumentController controller(session, file.copy);
    Reports reports(controller);
    using State = DocumentController::State;
    EXPECT_EQ(controller.state(), State::NoFile);

    controller.openDocumentFile(file.path, true);
    controller.loadSettings();
    EXPECT_EQ(controller.state(), State::FileOpen);
    EXPECT_EQ(session.workingCopyPath(), file.copy);
    EXPECT_EQ(session.documentFilePath(), file.path);
    EXPECT_EQ(session.settings().controls().fontName, "黑体") << "the default row is in force";
    EXPECT_TRUE(QFile::permissions(file.copy) & QFile::WriteOwner);

    controller.beginArticle("甲", file.folder);
    controller.finishArticle(file.root);
    EXPECT_EQ(controller.state(), State::DocumentOpen);
    EXPECT_EQ(session.document().name, "甲");
    EXPECT_EQ(session.document().rootId, file.root);

    // A pending change and an open connection are set up so the close can be seen to clear the one
    // and close the other.
    session.pendingChange = true;
    session.connection().open();
    controller.closeArticle();
    EXPECT_EQ(controller.state(), State::FileOpen);
    EXPECT_FALSE(session.isDocumentOpen());
    EXPECT_EQ(session.document().rootId, 0) << "the default row is the one in force again";
    EXPECT_FALSE(session.pendingChange);
    EXPECT_FALSE(session.connection().isOpen());
    EXPECT_TRUE(session.settings().controls().builtInEditorEnabled);
    EXPECT_TRUE(session.settings().controls().wordEditorEnabled);

    // The state lines show FileOpen as 1 and DocumentOpen as 2. Opening the file reports state 1
    // before its path. The document adds its caption and state 2, and the close returns to 1 with
    // the closed caption.
    EXPECT_EQ(reports.lines,
              QStringList({
                  "state 1",
                  "file " + file.path,
                  "caption " + DocumentController::titlePrefix() + "    文件名称：甲",
                  "state 2",
                  "state 1",
                  "caption " + DocumentController::closedCaption(),
              }));
    WordApplication::setFailStartForTesting(false);
}

TEST(DocumentController, AFailedOpenReportsNothingAndKeepsTheFileOpen)
{
    DocumentFile file;
    Session session;
    DocumentController controller(session, file.copy);
    controller.openDocumentFile(file.path, false);
    // Reports is connected only after the good open, so it sees just what the failing open sends:
    // nothing.
    Reports reports(controller);

    EXPECT_THROW(controller.openDocumentFile(file.dir.filePath("missing.zvd"), false), Error);
    EXPECT_EQ(controller.state(), DocumentController::State::FileOpen);
    EXPECT_EQ(session.documentFilePath(), file.path);
    EXPECT_TRUE(reports.lines.isEmpty());

    // A controller that never opened a file stays at NoFile after a failed open.
    DocumentController fresh(session, file.dir.filePath("other"));
    EXPECT_THROW(fresh.openDocumentFile(file.dir.filePath("missing.zvd"), false), Error);
    EXPECT_EQ(fresh.state(), DocumentController::State::NoFile);
}

TEST(DocumentController, TheStartDecidesTheSourceAndCarriesNothingOver)
{
    Session session;
    DocumentController controller(session, {});
    session.pendingChange = true;
    // A text starting with #@ZVD: gives a clipboard source whose path is the rest of the text, and
    // start clears the pending change.
    const DocumentSource source = controller.start({}, "#@ZVD:/c/d.zvd");
    EXPECT_EQ(source.kind, DocumentSource::Clipboard);
    EXPECT_EQ(source.path, "/c/d.zvd");
    EXPECT_FALSE(session.pendingChange);
}
