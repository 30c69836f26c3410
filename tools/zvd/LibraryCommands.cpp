#include "LibraryCommands.h"

#include "DocumentTree.h"
#include "WorkingCopy.h"
#include "library/DocumentList.h"
#include "outline/SectionTree.h"
#include "store/DataSource.h"
#include "store/Schema.h"

#include <QFileInfo>

using namespace zuva;

namespace {

// Prints the nodes below `parent`, two blanks a level deeper each.
void printTree(SectionTree &tree, const QModelIndex &parent, int depth, bool withImages,
               QTextStream &out)
{
    QAbstractItemModel *model = tree.model();
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex node = model->index(row, 0, parent);
        out << QString(depth * 2, u' ') << SectionTree::idOf(node);
        if (withImages)
            out << u'\t' << node.data(SectionTree::ImageRole).toInt();
        out << u'\t' << node.data().toString() << u'\n';
        printTree(tree, node, depth + 1, withImages, out);
    }
}

} // namespace

int zvdPack(const QStringList &args, QTextStream &)
{
    // Only a database goes into a document file.
    Connection check(JetConnectionString(args.at(0)));
    check.open();
    check.close();
    PackFile(args.at(0), args.at(1));
    return 0;
}

int zvdUnpack(const QStringList &args, QTextStream &)
{
    UnpackFile(args.at(0), args.at(1));
    return 0;
}

int zvdList(const QStringList &args, QTextStream &out)
{
    WorkingCopy copy(args.at(0));
    SectionTree folders(copy.db());
    folders.LoadTree(QStringLiteral("ArticleFolder"), SectionTree::ByNameOnly,
                     QString::fromUtf8(Schema::folderTreeName));
    out << "文件夹:\n";
    printTree(folders, {}, 1, false, out);
    out << "文档:\n";
    for (const DocumentSummary &d : librarySummary(copy.db())) {
        out << "  " << d.name << u'\t' << d.folderCaption << u'\t' << d.format << u'\t'
            << d.sections << u'\t' << d.attachments << u'\n';
    }
    return 0;
}

int zvdVersion(const QStringList &args, QTextStream &out)
{
    WorkingCopy copy(args.at(0));
    copy.db().close();
    DataSource source;
    source.setPath(copy.path());
    source.GetVersion();
    out << "version: " << source.versionLine() << u'\n';
    if (!source.message1().isEmpty())
        out << source.message1() << u'\n';
    if (!source.cancelEnabled()) {
        // After an upgrade the limit is read from the upgraded copy, as the next open would.
        DataSource again;
        again.setPath(copy.path());
        again.GetVersion();
        out << "upgraded to: " << again.versionLine() << u'\n';
        out << "text limit: " << again.textLimit() << u'\n';
    } else {
        out << "text limit: " << source.textLimit() << u'\n';
    }
    return 0;
}

int zvdTree(const QStringList &args, QTextStream &out)
{
    DocumentTree document(args);
    printTree(document.tree(), {}, 0, true, out);
    return 0;
}
