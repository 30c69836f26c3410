#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace zuva {

class Connection;

// One row of the library's document list: a document, through its root section.
struct DocumentRow
{
    QString name; // Name1
    QString caption; // the root section's title
    QString type; // category
    QString date; // formatted for the list
    QString format; // "RTF", "WORD" or empty
    qint64 folder = 0; // vFolder
};

// The documents of a folder, newest first.
QList<DocumentRow> documentsInFolder(Connection &db, qint64 folderId);

// "RTF" for format code 1, "WORD" for 2, nothing for any other code.
QString formatLabel(const QString &code);

// 2005-03-07 09:05:02: the year right-aligned in four places, the rest two digits each.
QString formatListDate(const QDateTime &when);

// Captions in the order a Chinese reader expects (by pinyin, as the desktop's own sort does on
// a Chinese system), whatever the locale the program runs in.
bool captionLess(const QString &left, const QString &right);

// One line of a library summary: every document with its folder and size.
struct DocumentSummary
{
    QString name;
    qint64 folder = 0;
    QString folderCaption;
    QString format;
    int sections = 0;
    int attachments = 0;
};
QList<DocumentSummary> librarySummary(Connection &db);

} // namespace zuva
