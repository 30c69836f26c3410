#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// What one run of the built zvd said: its exit status (-1 when it crashed or did not end within
// two minutes), standard output and standard error.
struct ZvdRun
{
    int status = -1;
    QString out;
    QString err;
};

inline ZvdRun zvd(const QStringList &args)
{
    QProcess process;
    process.start(QStringLiteral(ZVD_PATH), args);
    process.waitForFinished(120000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}
