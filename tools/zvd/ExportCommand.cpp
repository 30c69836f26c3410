#include "ExportCommand.h"

#include "DocumentTree.h"
#include "outline/BodyText.h"
#include "output/DocumentExport.h"
#include "view/SectionContent.h"

#include <QSaveFile>
#include <cstdio>

using namespace zuva;

namespace {

int depthOf(QModelIndex node)
{
    int depth = 0;
    while ((node = node.parent()).isValid())
        ++depth;
    return depth;
}

void writeWhole(const QString &path, const QString &text)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(QStringLiteral("无法写入文件 %1：%2").arg(path, file.errorString()));
    file.write(text.toUtf8());
    if (!file.commit())
        throw Error(QStringLiteral("无法写入文件 %1：%2").arg(path, file.errorString()));
}

} // namespace

int zvdExport(const QStringList &args, QTextStream &out)
{
    const QString target = args.at(3);
    const std::optional<ExportFormat> format = exportFormatFor(target);
    if (!format)
        throw Error(QStringLiteral("无法识别输出文件 %1 的格式。请用 .html、.md 或 .txt 结尾。")
                        .arg(target));
    DocumentTree document(args);
    QList<ExportSection> sections;
    int unreadable = 0;
    for (const QModelIndex &node : document.tree().treeOrder()) {
        ExportSection section;
        section.id = SectionTree::idOf(node);
        section.depth = depthOf(node);
        const SectionContent content = readSectionContent(document.db(), section.id);
        // The outline's caption, as the tree shows it; the body title when the caption is empty.
        section.title = node.data().toString();
        if (section.title.trimmed().isEmpty())
            section.title = content.tital;
        bool readable = !content.damaged;
        if (content.body && !content.damaged) {
            section.body = content.body;
            section.text = bodyPlainText(*content.body, &readable);
        }
        if (!readable) {
            std::fprintf(stderr, "zvd export: 第 %lld 节的正文无法读取，已跳过。\n",
                         static_cast<long long>(section.id));
            ++unreadable;
        }
        section.attachments = readAttachmentList(document.db(), section.id);
        sections.append(section);
    }
    writeWhole(target, exportDocument(args.at(1), sections, *format));
    out << target << u'\n';
    return unreadable == 0 ? 0 : 1;
}
