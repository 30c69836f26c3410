#pragma once

#include <QList>
#include <QString>
#include <optional>

class QIODevice;

namespace zuva {

class Connection;

// One attachment row as the lists show it; the content itself is never read here.
struct AttachmentRow
{
    qint64 id = 0;
    qint64 sectionId = 0;
    QString kind; // Type1: "1" note card, "2" related material, "3" writing guide, "4" recording
    QString name; // Name1
    QString flag; // "1" text attachment (packed RTF), "2" file attachment (the file's bytes)
    QString flag1; // "1" made by the user, anything else a system attachment
    int index = 0; // the stored image index; 0 means the kind's
    qint64 size = 0; // bytes of Content; 0 when it is NULL or empty

    bool isFile() const { return flag == u"2"; }
    bool userMade() const { return flag1 == u"1"; }
    // The list image: Index when set, else the kind number; 0 when neither names one of the four.
    int imageIndex() const;
};

// An attachment of a document, with where it belongs.
struct DocumentAttachment : AttachmentRow
{
    QString sectionCaption;
    QString documentName;
    QString folderCaption;
};

// "笔记卡片", "相关资料", "写作指南", "录音记录" for kinds 1 to 4; empty for any other code.
QString attachmentKindLabel(const QString &kind);
// "文本" for a text attachment, "文件" for a file attachment; empty for any other code.
QString attachmentFlagLabel(const QString &flag);

// The attachments of one kind of one section, in input order.
QList<AttachmentRow> sectionAttachments(Connection &db, qint64 sectionId, const QString &kind);
// Every attachment of a document (by name and folder), in input order.
QList<DocumentAttachment> documentAttachments(Connection &db, const QString &documentName,
                                              qint64 folderId);
// The row of a section and kind that carries a name (the first, should there be several).
std::optional<AttachmentRow> findAttachment(Connection &db, qint64 sectionId, const QString &kind,
                                            const QString &name);
std::optional<AttachmentRow> attachmentById(Connection &db, qint64 id);

// Streams the stored bytes of an attachment into `out` in pieces, with SQLite's incremental blob
// reads: memory stays flat whatever the size. A NULL content writes nothing. Throws on failure.
void copyAttachmentContent(Connection &db, qint64 id, QIODevice &out);

// Writes a file attachment's bytes into `folder` under the safe form of its name (a fresh file
// renamed into place, common/PrivateFolder); returns the path written. Throws on failure.
QString writeAttachmentFile(Connection &db, const AttachmentRow &row, const QString &folder);

// A file attachment byte for byte, a text attachment as its unpacked RTF (named NAME.rtf unless
// the name already ends so); returns the path written. Throws a clear error for a missing row or
// a body that is damaged or not RTF.
QString extractAttachment(Connection &db, qint64 id, const QString &folder);

} // namespace zuva
