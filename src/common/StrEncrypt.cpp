#include "StrEncrypt.h"

namespace zuva {
namespace {

// Nine printable characters, kept as character codes so that they do not read as text.
const char *const keyLiteral = "#$5A#117#$76#97#$31#54#$31#56#$21";

void flushCode(QString &code, QByteArray &out)
{
    if (code.isEmpty())
        return;
    bool ok = false;
    const uint value = code.startsWith(u'$') ? code.mid(1).toUInt(&ok, 16) : code.toUInt(&ok, 10);
    out.append(char(ok ? value & 0xFF : 0));
    code.clear();
}

bool isCodeChar(QChar c)
{
    return c == u'$' || (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F')
        || (c >= u'a' && c <= u'f');
}

} // namespace

QByteArray LiteralToBytes(const QString &literal)
{
    QByteArray out;
    QString run;
    QString code;
    bool inQuote = false;
    for (qsizetype i = 0; i < literal.size(); ++i) {
        const QChar c = literal.at(i);
        if (inQuote) {
            if (c == u'\'') {
                out.append(run.toLatin1());
                if (i + 1 < literal.size() && literal.at(i + 1) == u'\'')
                    out.append('\'');
                run.clear();
                inQuote = false;
            } else {
                run.append(c);
            }
            continue;
        }
        if (c == u'#' || c == u'\'') {
            flushCode(code, out);
            if (c == u'\'')
                inQuote = true;
        } else if (isCodeChar(c)) {
            code.append(c);
        }
    }
    if (!inQuote)
        flushCode(code, out);
    return out;
}

QByteArray XorWithKey(const QByteArray &data, const QByteArray &key)
{
    if (key.isEmpty())
        return data;
    QByteArray out(data.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < data.size(); ++i)
        out[i] = char(data.at(i) ^ key.at(i % key.size()));
    return out;
}

QString unscramble(const QString &literal)
{
    return QString::fromUtf8(XorWithKey(LiteralToBytes(literal), LiteralToBytes(keyLiteral)));
}

QString scramble(const QString &text)
{
    const QByteArray bytes = XorWithKey(text.toUtf8(), LiteralToBytes(keyLiteral));
    QString out;
    for (const char b : bytes)
        out += u'#' + QString::number(uchar(b));
    return out;
}

} // namespace zuva
