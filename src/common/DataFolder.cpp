#include "DataFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace zuva {

namespace {

QString withSlash(QString folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

} // namespace

QString dataFolderFor(const QString &programFolder)
{
    const QString fromEnv = qEnvironmentVariable("ZUVA_DATA_DIR");
    if (!fromEnv.isEmpty())
        return withSlash(fromEnv);
    // Found relative to the program, so an installed tree works from any prefix and after a move.
    const QString installed = QDir::cleanPath(programFolder + QStringLiteral("/../share/zuva"));
    if (QFileInfo(installed).isDir())
        return withSlash(installed);
    return withSlash(programFolder);
}

QString dataFolder()
{
    return dataFolderFor(QCoreApplication::applicationDirPath());
}

} // namespace zuva
