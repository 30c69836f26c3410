#include "TextCommands.h"

#include "WorkingCopy.h"
#include "outline/SectionTree.h"
#include "rtf/RtfReader.h"
#include "view/SectionContent.h"
#include "word/WordReader.h"

#include <QFile>

using namespace zuva;

namespace {

QByteArray readWhole(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("%1: %2").arg(path, file.errorString()));
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Error(QStringLiteral("%1: %2").arg(path, file.errorString()));
    return data;
}

void writeText(const QString &text, QTextStream &out)
{
    out << text;
    if (!text.isEmpty() && !text.endsWith(u'\n'))
        out << u'\n';
}

} // namespace

int zvdRtf2Txt(const QStringList &args, QTextStream &out)
{
    writeText(RtfReader::toPlainText(readWhole(args.at(0))), out);
    return 0;
}

int zvdDoc2Txt(const QStringList &args, QTextStream &out)
{
    const QByteArray data = readWhole(args.at(0));
    try {
        writeText(wordPlainText(data), out);
    } catch (const Error &e) {
        throw Error(QStringLiteral("%1: %2").arg(args.at(0), e.message()));
    }
    return 0;
}

int zvdText(const QStringList &args, QTextStream &out)
{
    bool ok = false;
    const int folder = args.at(2).toInt(&ok);
    if (!ok)
        throw Error(QStringLiteral("文件夹 ID 不是整数：%1").arg(args.at(2)));
    WorkingCopy copy(args.at(0));
    SectionTree tree(copy.db());
    tree.LoadTree(QStringLiteral("Article"), folder, args.at(1));
    if (tree.idList().isEmpty())
        throw Error(QStringLiteral("文件夹 %1 中没有文档 %2").arg(args.at(2), args.at(1)));
    for (const QModelIndex &node : tree.treeOrder()) {
        const SectionContent content = readSectionContent(copy.db(), SectionTree::idOf(node));
        out << node.data().toString() << u'\n';
        if (content.body)
            writeText(bodyPlainText(*content.body), out);
        out << u'\n';
    }
    return 0;
}
