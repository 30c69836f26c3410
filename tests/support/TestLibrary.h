#pragma once

#include "store/Database.h"
#include "store/Schema.h"

#include <QTemporaryDir>

// A fresh document database in a temporary folder, with the schema in place.
struct TestLibrary
{
    explicit TestLibrary(zuva::Schema::Generation generation = zuva::Schema::Generation::Current)
        : path(dir.filePath(QStringLiteral("library.db")))
    {
        zuva::Connection::createFile(path);
        db.setConnectionString(QStringLiteral("Data Source=") + path);
        zuva::Schema::create(db, generation);
    }
    QTemporaryDir dir;
    QString path;
    zuva::Connection db;
};
