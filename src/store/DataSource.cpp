/*
 * Holds the data-source tab's state and drives one Connection with it. The path sets the
 * connection string on each reconnect. testConnection and GetVersion read the ZUVAVersion row, and
 * upgrade changes the file inside one transaction. Outcomes are kept in message lines and enabled
 * or visible flags that the dialog reads back. Only GetVersion lets errors reach its caller.
 */
#include "DataSource.h"

#include "Schema.h"
#include "common/ConnectionString.h"

#include <QCoreApplication>

namespace zuva {
namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("DataSource", text);
}

} // namespace

void DataSource::setPath(const QString &path)
{
    m_path = path;
    m_versionLine.clear();
    m_message1.clear();
    m_message2.clear();
    m_testEnabled = true;
    m_upgradeVisible = false;
}

void DataSource::reconnect()
{
    // Setting the connection string closes any open handle, so the next statement opens the file
    // at the current path.
    m_connection.setConnectionString(JetConnectionString(m_path));
}

QString DataSource::readVersion()
{
    Query query(m_connection);
    query.open(QStringLiteral("SELECT * FROM ZUVAVersion"));
    // Reads the first row only. An empty ZUVAVersion table throws, because there is no current
    // record.
    return query.field(QStringLiteral("Version")).asString();
}

void DataSource::testConnection()
{
    // With no path nothing is tried, and the test stays enabled.
    if (m_path.isEmpty())
        return;
    ClosingScope closer(m_connection);
    try {
        reconnect();
        m_versionLine = readVersion();
        m_message1 = tr("测试成功");
    } catch (const Error &) {
        m_message1 = tr("测试失败。数据库文件已不可用或非ZUVA格式。");
    }
    m_testEnabled = false;
}

bool DataSource::GetVersion()
{
    m_message2.clear();
    ClosingScope closer(m_connection);
    reconnect();
    Query query(m_connection);
    query.open(QStringLiteral("SELECT * FROM ZUVAVersion"));
    m_versionLine = query.field(QStringLiteral("Version")).asString();
    // Any version other than the current one goes to upgrade, and true is returned on both paths.
    if (m_versionLine != QLatin1StringView(Schema::currentVersion)) {
        query.close();
        upgrade();
        return true;
    }
    m_upgradeVisible = false;
    m_settingsButtonsEnabled = true;
    // The limit is stored in characters; textLimitField shows it in thousands.
    m_textLimit = query.field(QStringLiteral("Edit_Buffer_Size")).asInteger();
    return true;
}

QString DataSource::textLimitField() const
{
    // Integer division truncates: 65535 shows as "65".
    return QString::number(m_textLimit / 1000);
}

void DataSource::upgrade()
{
    m_message2.clear();
    m_upgradeVisible = false;
    m_versionRaised = false;
    ClosingScope closer(m_connection);
    try {
        reconnect();
        Transaction transaction(m_connection);
        bool hasLimit = false;
        {
            Query query(m_connection);
            query.open(QStringLiteral("SELECT * FROM ZUVAVersion"));
            hasLimit = query.hasField(QStringLiteral("Edit_Buffer_Size"));
        }
        if (!hasLimit) {
            // A database without the column gets it, and then the version row is written.
            // editOrAppend edits the first row, or adds one when the table is empty.
            m_connection.execute(
                QStringLiteral("ALTER TABLE ZUVAVersion ADD Edit_Buffer_Size Numeric"));
            Query query(m_connection);
            query.openTable(QStringLiteral("ZUVAVersion"));
            query.editOrAppend();
            query.setField(QStringLiteral("Version"), QString::fromLatin1(Schema::currentVersion));
            query.setField(QStringLiteral("Edit_Buffer_Size"), Schema::defaultTextLimit);
            query.post();
        }
        // Runs on every upgrade, so a database that already had the column still gets its kind 4
        // rows marked as file attachments.
        m_connection.execute(QStringLiteral("UPDATE Affix SET flag='2' WHERE Type1='4'"));
        transaction.commit();
        // Set only after the commit. A throw leaves it false, and the Transaction rolls back
        // everything done above.
        m_versionRaised = !hasLimit;
        m_testEnabled = true;
        m_cancelEnabled = false;
        m_message1 = tr("升级完成，按\"连接并设为缺省\"键进行检验。");
    } catch (const Error &) {
        m_message1 = tr("该数据库文件升级失败，请稍后重试。");
    }
}

} // namespace zuva
