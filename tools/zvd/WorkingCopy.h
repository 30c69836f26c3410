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
        zuva::UnpackFile(documentFile, m_path, [&documentFile](const QString &unpacked) {
            requireDatabase(documentFile, unpacked);
        });
        m_db.setConnectionString(zuva::JetConnectionString(m_path));
        m_db.open();
    }

    // Throws, in terms of the document file, when what it unpacked to is no usable database.
    static void requireDatabase(const QString &documentFile, const QString &unpacked)
    {
        try {
            zuva::Connection check(zuva::JetConnectionString(unpacked));
            check.open();
        } catch (const zuva::Error &e) {
            QString why = e.message();
            why.replace(unpacked + u' ', QStringLiteral("解压结果"));
            why.replace(unpacked, QStringLiteral("解压结果"));
            throw zuva::Error(QStringLiteral("%1 不是可用的 ZUVA 文档文件：%2。"
                                             "请确认文件来自 ZUVA，或重新复制该文件。")
                                  .arg(documentFile, why));
        }
    }
    zuva::Connection &db() { return m_db; }
    const QString &path() const { return m_path; }

private:
    QTemporaryDir m_dir;
    QString m_path;
    zuva::Connection m_db;
};
