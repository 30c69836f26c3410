#include "LibraryCommands.h"

#include "DocumentTree.h"
#include "Printable.h"
#include "WorkingCopy.h"
#include "library/DocumentList.h"
#include "outline/SectionTree.h"
#include "store/DataSource.h"
#include "store/Schema.h"

#include <QFileInfo>

using namespace zuva;

namespace {

// Prints every node in tree order, two blanks a level deeper each, starting at `indent` levels.
void printTree(const SectionTree &tree, int indent, bool withImages, QTextStream &out)
{
    for (const QModelIndex &node : tree.treeOrder()) {
        int depth = indent;
        for (QModelIndex at = node.parent(); at.isValid(); at = at.parent())
            ++depth;
        out << QString(depth * 2, u' ') << SectionTree::idOf(node);
        if (withImages)
            out << u'\t' << node.data(SectionTree::ImageRole).toInt();
        out << u'\t' << printableField(node.data().toString()) << u'\n';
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
    // Only a database comes out of a document file, as only one goes in.
    UnpackFile(args.at(0), args.at(1), [&args](const QString &unpacked) {
        WorkingCopy::requireDatabase(args.at(0), unpacked);
    });
    return 0;
}

int zvdList(const QStringList &args, QTextStream &out)
{
    WorkingCopy copy(args.at(0));
    SectionTree folders(copy.db());
    folders.LoadTree(QStringLiteral("ArticleFolder"), SectionTree::ByNameOnly,
                     QString::fromUtf8(Schema::folderTreeName));
    out << "文件夹:\n";
    printTree(folders, 1, false, out);
    out << "文档:\n";
    for (const DocumentSummary &d : librarySummary(copy.db())) {
        out << "  " << printableField(d.name) << u'\t' << printableField(d.folderCaption) << u'\t'
            << printableField(d.format) << u'\t' << d.sections << u'\t' << d.attachments << u'\n';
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
    const QString version = printableField(source.versionLine());
    out << "version: " << version << u'\n';
    if (source.cancelEnabled()) {
        out << "text limit: " << source.textLimit() << u'\n';
        return 0;
    }
    if (source.testEnabled()) {
        // The upgrade ran; the limit is read from the upgraded copy, as the next open would.
        DataSource again;
        again.setPath(copy.path());
        again.GetVersion();
        if (source.versionRaised()) {
            out << "upgraded to: " << printableField(again.versionLine()) << u'\n';
            out << QStringLiteral("已在工作副本中把版本 %1 升级为 %2，并把录音附件标为原样文件。")
                       .arg(version, again.versionLine())
                << u'\n';
        } else {
            out << QStringLiteral("版本 %1 不是当前版本 %2，但已有正文字数上限：版本未改动，"
                                  "只在工作副本中把录音附件标为原样文件。")
                       .arg(version, QString::fromLatin1(Schema::currentVersion))
                << u'\n';
        }
        out << "text limit: " << again.textLimit() << u'\n';
        out << QStringLiteral("文档文件 %1 本身没有改动。").arg(args.at(0)) << u'\n';
        return 0;
    }
    out << QStringLiteral(
               "版本 %1 不是当前版本 %2，在工作副本中升级失败；文档文件 %3 本身没有改动。")
               .arg(version, QString::fromLatin1(Schema::currentVersion), args.at(0))
        << u'\n';
    return 1;
}

int zvdTree(const QStringList &args, QTextStream &out)
{
    DocumentTree document(args);
    printTree(document.tree(), 0, true, out);
    return 0;
}
