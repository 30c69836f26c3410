#include "AttachmentCommands.h"

#include "DocumentTree.h"
#include "Printable.h"
#include "WorkingCopy.h"
#include "store/Attachments.h"

#include <QFileInfo>
#include <QHash>

using namespace zuva;

int zvdAttachments(const QStringList &args, QTextStream &out)
{
    DocumentTree document(args);
    const QList<DocumentAttachment> rows
        = documentAttachments(document.db(), args.at(1), document.tree().folderArgument());
    QHash<qint64, QList<const DocumentAttachment *>> bySection;
    for (const DocumentAttachment &row : rows)
        bySection[row.sectionId].append(&row);
    auto print = [&out](const DocumentAttachment &a) {
        out << a.id << '\t' << printableField(a.kind) << '\t' << printableField(a.flag) << '\t'
            << a.sectionId << '\t' << printableField(a.sectionCaption) << '\t'
            << printableField(a.name) << '\t' << a.size << '\n';
    };
    for (const QModelIndex &node : document.tree().treeOrder()) {
        // A section may sit in the tree twice (a repaired node); its attachments print once.
        for (const DocumentAttachment *row : bySection.take(SectionTree::idOf(node)))
            print(*row);
    }
    return 0;
}

int zvdExtract(const QStringList &args, QTextStream &out)
{
    bool ok = false;
    const qint64 id = args.at(1).toLongLong(&ok);
    if (!ok)
        throw Error(QStringLiteral("附件 ID 不是整数：%1。请用 zvd attachments 列出的编号。")
                        .arg(printableField(args.at(1))));
    const QFileInfo dir(args.at(2));
    if (!dir.isDir())
        throw Error(QStringLiteral("%1 不是文件夹。").arg(printableField(args.at(2))));
    WorkingCopy copy(args.at(0));
    const QString path = extractAttachment(copy.db(), id, dir.absoluteFilePath());
    out << printableField(path) << '\n';
    return 0;
}
