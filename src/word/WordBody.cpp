#include "WordBody.h"

#include "WordReader.h"
#include "common/Error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QtEndian>

namespace zuva {
namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("WordBody", text);
}

} // namespace

QByteArray unwrapWordBody(const QByteArray &body)
{
    if (body.size() < wordBodyHeaderSize || !body.startsWith("BDOC"))
        throw Error(tr("不是 Word 正文：缺少 BDOC 标记"));
    const quint32 size = qFromLittleEndian<quint32>(body.constData() + 8);
    if (size > quint32(body.size() - wordBodyHeaderSize))
        throw Error(tr("Word 正文不完整：应有 %1 字节，实有 %2 字节")
                        .arg(size)
                        .arg(body.size() - wordBodyHeaderSize));
    return body.mid(wordBodyHeaderSize, qsizetype(size));
}

QByteArray wrapWordBody(const QByteArray &docFile, quint32 drawAspect)
{
    QByteArray body(wordBodyHeaderSize, '\0');
    memcpy(body.data(), "BDOC", 4);
    qToLittleEndian<quint32>(drawAspect, body.data() + 4);
    qToLittleEndian<quint32>(quint32(docFile.size()), body.data() + 8);
    return body + docFile;
}

void readWordBody(const QByteArray &body, QTextDocument &into)
{
    readWordDocument(unwrapWordBody(body), into);
}

QString editErrPath(const QString &programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("Editerr.tmp"));
}

void readEditErr(const QString &programFolder, QTextDocument &into)
{
    QFile file(editErrPath(programFolder));
    if (!file.open(QIODevice::ReadOnly))
        throw Error(tr("无法打开 %1：%2").arg(file.fileName(), file.errorString()));
    readWordDocument(file.readAll(), into);
}

} // namespace zuva
