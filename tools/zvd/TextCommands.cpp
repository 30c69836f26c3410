#include "TextCommands.h"

#include "DocumentTree.h"
#include "Printable.h"
#include "outline/BodyText.h"
#include "rtf/RtfReader.h"
#include "view/SectionContent.h"
#include "word/WordReader.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>

using namespace zuva;

namespace {

QByteArray readWhole(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir())
        throw Error(QStringLiteral("%1 是文件夹，不是文件。").arg(path));
    if (!info.exists())
        throw Error(QStringLiteral("找不到文件 %1。请检查路径。").arg(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("无法读取文件 %1：没有读取权限。").arg(path));
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Error(QStringLiteral("无法读取文件 %1。").arg(path));
    return data;
}

// Rich text starts with its group; plain text has no NUL and few control bytes. Anything else
// (a Word file, a picture) would print as noise.
bool looksLikeRtfOrText(const QByteArray &data)
{
    if (data.trimmed().startsWith("{\\rtf"))
        return true;
    const QByteArray head = data.left(4096);
    int controls = 0;
    for (const char c : head) {
        const auto u = uchar(c);
        if (u == 0)
            return false;
        if (u < 0x20 && u != '\n' && u != '\r' && u != '\t' && u != '\f')
            ++controls;
    }
    return controls * 20 <= head.size();
}

void writeText(const QString &text, QTextStream &out)
{
    out << printableText(text);
    if (!text.isEmpty() && !text.endsWith(u'\n'))
        out << u'\n';
}

} // namespace

int zvdRtf2Txt(const QStringList &args, QTextStream &out)
{
    const QByteArray data = readWhole(args.at(0));
    if (!looksLikeRtfOrText(data))
        throw Error(QStringLiteral("%1 不是 RTF 文件，也不是文本文件（可能是 Word 文档或图片）。"
                                   "Word 文档请用 zvd doc2txt。")
                        .arg(args.at(0)));
    writeText(RtfReader::toPlainText(data), out);
    return 0;
}

int zvdDoc2Txt(const QStringList &args, QTextStream &out)
{
    const QByteArray data = readWhole(args.at(0));
    try {
        writeText(wordPlainText(data), out);
    } catch (const Error &e) {
        throw Error(QStringLiteral("%1 不是可读的 Word 文档（%2）。").arg(args.at(0), e.message()));
    }
    return 0;
}

int zvdText(const QStringList &args, QTextStream &out)
{
    DocumentTree document(args);
    int unreadable = 0;
    for (const QModelIndex &node : document.tree().treeOrder()) {
        const qint64 id = SectionTree::idOf(node);
        const QString title = printableField(node.data().toString());
        QString problem;
        try {
            const SectionContent content = readSectionContent(document.db(), id);
            out << title << u'\n';
            bool readable = true;
            if (content.damaged)
                problem = content.damage;
            else if (content.body)
                writeText(bodyPlainText(*content.body, &readable), out);
            if (!readable)
                problem = QStringLiteral("Word 正文无法读取");
        } catch (const Error &e) {
            out << title << u'\n';
            problem = e.message();
        }
        out << u'\n';
        if (!problem.isEmpty()) {
            // Said beside the output and in order with it; the other sections still follow.
            out.flush();
            std::fprintf(stderr, "zvd text: 第 %lld 节“%s”的正文无法读取，已跳过：%s\n",
                         static_cast<long long>(id), qPrintable(title),
                         qPrintable(printableField(problem)));
            ++unreadable;
        }
    }
    return unreadable == 0 ? 0 : 1;
}
