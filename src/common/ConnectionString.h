#pragma once

#include <QString>

namespace zuva {

// The one connection string of a working copy, in its five pieces.
QString JetConnectionString(const QString &path);

// The path named by "Data Source=" in a connection string.
QString dataSourceOf(const QString &connectionString);

} // namespace zuva
