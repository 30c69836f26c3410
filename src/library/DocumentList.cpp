#include "DocumentList.h"

#include "common/ListCells.h"
#include "store/Database.h"

namespace zuva {

QString formatLabel(const QString &code)
{
    const QString trimmed = code.trimmed();
    if (trimmed == u'1')
        return QStringLiteral("RTF");
    if (trimmed == u'2')
        return QStringLiteral("WORD");
    return {};
}

bool captionLess(const QString &left, const QString &right)
{
    return compareCaptions(left, right) < 0;
}

QString formatListDate(const QDateTime &when)
{
    if (!when.isValid())
        return {};
    const QDate d = when.date();
    const QTime t = when.time();
    return QStringLiteral("%1-%2-%3 %4:%5:%6")
        .arg(d.year(), 4)
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(t.hour(), 2, 10, QLatin1Char('0'))
        .arg(t.minute(), 2, 10, QLatin1Char('0'))
        .arg(t.second(), 2, 10, QLatin1Char('0'));
}

QList<DocumentRow> documentsInFolder(Connection &db, qint64 folderId)
{
    Query q(db);
    q.open(QStringLiteral("SELECT * FROM Article WHERE PID=0 AND vFolder=? ORDER BY Date1 DESC"),
           {folderId}, {QStringLiteral("Content")});
    QList<DocumentRow> rows;
    for (q.first(); !q.eof(); q.next()) {
        rows.append({q.field(QStringLiteral("Name1")).asString(),
                     q.field(QStringLiteral("Caption")).asString(),
                     q.field(QStringLiteral("Type1")).asString(),
                     formatListDate(q.field(QStringLiteral("Date1")).asDateTime()),
                     formatLabel(q.field(QStringLiteral("Format")).asString()),
                     q.field(QStringLiteral("vFolder")).asLargeInt()});
    }
    return rows;
}

QList<DocumentSummary> librarySummary(Connection &db)
{
    Query q(db);
    q.open(QStringLiteral(
        "SELECT d.Name1 AS Name1, d.vFolder AS vFolder, f.Caption AS FolderCaption, "
        "(SELECT Format FROM Article a WHERE a.Name1=d.Name1 AND a.vFolder=d.vFolder "
        " ORDER BY Order1, PID, ID LIMIT 1) AS Format, "
        "(SELECT COUNT(*) FROM Article a WHERE a.Name1=d.Name1 AND a.vFolder=d.vFolder) "
        " AS Sections, "
        "(SELECT COUNT(*) FROM Affix x INNER JOIN Article a ON x.ArticleID=a.ID "
        " WHERE a.Name1=d.Name1 AND a.vFolder=d.vFolder) AS Attachments "
        "FROM ArticleNameFolder d LEFT JOIN ArticleFolder f ON d.vFolder=f.ID "
        "ORDER BY d.vFolder, d.Name1"));
    QList<DocumentSummary> out;
    for (q.first(); !q.eof(); q.next()) {
        out.append({q.field(QStringLiteral("Name1")).asString(),
                    q.field(QStringLiteral("vFolder")).asLargeInt(),
                    q.field(QStringLiteral("FolderCaption")).asString(),
                    formatLabel(q.field(QStringLiteral("Format")).asString()),
                    q.field(QStringLiteral("Sections")).asInteger(),
                    q.field(QStringLiteral("Attachments")).asInteger()});
    }
    return out;
}

} // namespace zuva
