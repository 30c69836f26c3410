#include "Session.h"

#include "common/ConnectionString.h"
#include "common/PackedForm.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

namespace zuva {

void Session::openDocumentFile(const QString &path, const QString &workingCopy)
{
    const QString incoming = workingCopy + QStringLiteral(".incoming");
    UnpackFile(path, incoming);
    try {
        // Reading the version proves a database with a version table before it replaces the
        // copy the session has now.
        Connection probe(JetConnectionString(incoming));
        Query version(probe);
        version.open(QStringLiteral("SELECT * FROM ZUVAVersion"));
        version.field(QStringLiteral("Version"));
    } catch (const Error &e) {
        QFile::remove(incoming);
        throw Error(QCoreApplication::translate("Session", "%1 不是可用的文档文件：%2")
                        .arg(path, e.message()));
    }
    m_connection.close();
    // rename() replaces the old copy (or whatever sits at its name) without following links.
    if (std::rename(QFile::encodeName(incoming).constData(),
                    QFile::encodeName(workingCopy).constData())
        != 0) {
        QFile::remove(incoming);
        throw Error(QCoreApplication::translate("Session", "无法写入 %1").arg(workingCopy));
    }
    m_dataSource.setPath(workingCopy);
    m_dataSource.testConnection();
    m_workingCopyPath = workingCopy;
    m_documentFilePath = path;
    m_connection.setConnectionString(JetConnectionString(workingCopy));
}

} // namespace zuva
