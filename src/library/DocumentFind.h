#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace zuva {

class Connection;

// One document found by name: its root section and where it is filed.
struct FoundDocument
{
    QString name; // Name1
    QString folderCaption; // the caption of the folder that holds it
    QString date; // in the system's short date and long time
    QString format; // "RTF", "WORD" or empty
    qint64 id = 0; // the root section
    qint64 folder = 0; // vFolder
    QString type; // the category
};

// Every registered document in an existing folder whose name holds `part` as plain text (quotes,
// %, _ and backslashes mean themselves; Latin letters match in either case), ordered by name,
// then folder. An empty part finds every document.
QList<FoundDocument> findDocumentsByName(Connection &db, const QString &part);

// A date and time as the list shows it: the system's short date and its time.
QString systemDateTime(const QDateTime &when);

} // namespace zuva
