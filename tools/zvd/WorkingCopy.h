#pragma once

#include "common/ConnectionString.h"
#include "common/PackedForm.h"
#include "store/Database.h"

#include <QTemporaryDir>

// A document file unpacked into a private temporary folder and connected, for one command.
class WorkingCopy
{
public:
    explicit WorkingCopy(const QString &documentFile)
        : m_path(m_dir.filePath(QStringLiteral("working.db")))
    {
        if (!m_dir.isValid())
            throw zuva::Error(QStringLiteral("无法创建临时文件夹"));
        zuva::UnpackFile(documentFile, m_path);
        m_db.setConnectionString(zuva::JetConnectionString(m_path));
        m_db.open();
    }
    zuva::Connection &db() { return m_db; }
    const QString &path() const { return m_path; }

private:
    QTemporaryDir m_dir;
    QString m_path;
    zuva::Connection m_db;
};
