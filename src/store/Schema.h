#pragma once

#include <QString>
#include <QStringList>
#include <span>

namespace zuva {

class Connection;

// The layout of a document database, in one place.
namespace Schema {

inline constexpr const char *currentVersion = "16.18.001";
inline constexpr int defaultTextLimit = 100000;
inline constexpr const char *folderTreeName = "文件根目录";

enum class Generation {
    Current, // version row with the text limit
    Old, // an earlier version: no Edit_Buffer_Size column yet
};

// A table of a document database and the columns the program reads from it.
struct TableColumns
{
    QString table;
    QStringList columns;
};
const QList<TableColumns> &readColumns();

// The two views, as the program defines them; `temporary` gives the TEMP form that every
// connection makes for itself.
std::span<const char *const> viewDefinitions(bool temporary);

// Creates every table, view and index in an empty database, and the version row.
void create(Connection &db, Generation generation = Generation::Current,
            const QString &oldVersion = QStringLiteral("16.16.002"));

} // namespace Schema
} // namespace zuva
