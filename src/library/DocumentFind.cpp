#include "DocumentFind.h"

#include "DocumentList.h"
#include "store/Database.h"

#include <QLocale>

namespace zuva {

QString systemDateTime(const QDateTime &when)
{
    if (!when.isValid())
        return {};
    const QLocale locale;
    // The long time format may name the time zone; the list shows the time only.
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    timeFormat.remove(u't');
    return locale.toString(when.date(), QLocale::ShortFormat) + u' '
        + locale.toString(when.time(), timeFormat.trimmed());
}

QList<FoundDocument> findDocumentsByName(Connection &db, const QString &part)
{
    // instr, not LIKE: the user's text is never a pattern. lower() folds A to Z as LIKE did.
    Query q(db);
    q.open(QStringLiteral("SELECT a.Name1 AS Name1, f.Caption AS FolderCaption, a.Date1 AS Date1, "
                          "a.Format AS Format, a.ID AS ID, a.vFolder AS vFolder, a.Type1 AS Type1 "
                          "FROM (Article a INNER JOIN ArticleNameFolder n "
                          "ON a.Name1=n.Name1 AND a.vFolder=n.vFolder) "
                          "INNER JOIN ArticleFolder f ON n.vFolder=f.ID "
                          "WHERE a.PID=0 AND instr(lower(a.Name1), lower(?)) > 0 "
                          "ORDER BY a.Name1, a.vFolder, a.Order1, a.PID"),
           {part});
    QList<FoundDocument> found;
    for (q.first(); !q.eof(); q.next()) {
        found.append({q.field(QStringLiteral("Name1")).asString(),
                      q.field(QStringLiteral("FolderCaption")).asString(),
                      systemDateTime(q.field(QStringLiteral("Date1")).asDateTime()),
                      formatLabel(q.field(QStringLiteral("Format")).asString()),
                      q.field(QStringLiteral("ID")).asLargeInt(),
                      q.field(QStringLiteral("vFolder")).asLargeInt(),
                      q.field(QStringLiteral("Type1")).asString()});
    }
    return found;
}

} // namespace zuva
