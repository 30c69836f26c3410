#include "TextCommands.h"

#include "DocumentTree.h"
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
    DocumentTree document(args);
    for (const QModelIndex &node : document.tree().treeOrder()) {
        const SectionContent content = readSectionContent(document.db(), SectionTree::idOf(node));
        out << node.data().toString() << u'\n';
        if (content.body)
            writeText(bodyPlainText(*content.body), out);
        out << u'\n';
    }
    return 0;
}
