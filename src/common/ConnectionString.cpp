#include "ConnectionString.h"

#include "StrEncrypt.h"

namespace zuva {
namespace {

// "Jet OLEDB:Database Password=" and the password, stored scrambled. SQLite has no password,
// so the database layer ignores both; the password can be overridden by ZUVA_DB_PASSWORD
// rather than live only in the program.
const char *const fragmentLiteral
    = "#16#16#2#65#126#122#116#124#99#96#49#23#21#80#84#80#75#68#122#37"
      "#23#18#66#65#94#74#69#103";
const char *const passwordLiteral = "#32#0#0#0#28#68#84#89#69#63#7#77";

QString passwordPiece()
{
    const QString fromEnv = qEnvironmentVariable("ZUVA_DB_PASSWORD");
    return fromEnv.isEmpty() ? unscramble(passwordLiteral) : fromEnv + u';';
}

} // namespace

QString JetConnectionString(const QString &path)
{
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path
        + QStringLiteral(";Persist Security Info=False;") + unscramble(fragmentLiteral)
        + passwordPiece();
}

QString dataSourceOf(const QString &connectionString)
{
    static const QLatin1StringView key("Data Source=");
    const qsizetype start = connectionString.indexOf(key, 0, Qt::CaseInsensitive);
    if (start < 0)
        return {};
    const qsizetype from = start + key.size();
    // A path may hold ';' itself: the piece that follows it marks the end.
    qsizetype end = connectionString.indexOf(QLatin1StringView(";Persist Security Info="), from);
    if (end < 0)
        end = connectionString.indexOf(u';', from);
    return connectionString.mid(from, end < 0 ? -1 : end - from);
}

} // namespace zuva
