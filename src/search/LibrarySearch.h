#pragma once

#include <QString>
#include <atomic>

namespace zuva {

class Connection;

// What to look for and where: the search dialog's boxes.
struct SearchRequest
{
    QString text;
    bool matchCase = false;
    bool documents = true; // names, section captions and titles, section bodies
    bool noteCards = true;
    bool materials = false;
    bool guides = false;
    bool rtf = true; // documents of format code 1
    bool word = true; // documents of format code 2

    bool anyAttachments() const { return noteCards || materials || guides; }
};

// One listed document: the cells of a row of the document list.
struct DocumentHit
{
    QString name;
    QString folderCaption;
    QString type; // the category of the document (Type1 of its first section)
    QString format; // "RTF", "WORD", or empty for another code
    qint64 folderId = 0;
};

// One listed attachment: the cells of a row of the attachment list.
struct AttachmentHit
{
    QString name;
    QString sectionCaption;
    QString documentName;
    QString folderCaption;
    QString kindLabel; // 笔记卡片, 相关资料, 写作指南
    qint64 sectionId = 0;
    QString kind; // Type1 as stored
    qint64 attachmentId = 0;
    QString flag; // "2": a stored file; anything else: a text attachment
};

struct SearchOutcome
{
    int hits = 0;
    int unreadable = 0; // bodies and attachments that could not be read (counted as no hit)
    bool stopped = false;
};

// What a search tells as it goes. Called on the searching thread.
class SearchObserver
{
public:
    virtual ~SearchObserver() = default;
    virtual void documentFound(const DocumentHit &hit) = 0;
    virtual void attachmentFound(const AttachmentHit &hit) = 0;
    virtual void progress(int done, int total) = 0; // documents processed out of all
    // Where the search is: " folder \ document \ section [\ attachment]". `hit` says the place
    // was just found, so a throttled status line must show it.
    virtual void place(const QString &text, bool hit) = 0;
};

// The status line's summary of a finished search.
QString searchSummary(const SearchOutcome &outcome);

// Searches every document and then every attachment of the database. The connection is only
// read. `stop` is checked between items and inside long bodies; when it is set the search
// returns with `stopped`. Database errors are thrown.
SearchOutcome searchLibrary(Connection &db, const SearchRequest &request, SearchObserver &observer,
                            const std::atomic<bool> &stop);

} // namespace zuva
