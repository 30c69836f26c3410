/*
 * Reads the Affix table of attachments. Every listing selects the same column list and fills
 * AttachmentRow with one row reader, so the content's size is measured in SQL without loading the
 * content. Content is read only by copyAttachmentContent, which streams a blob through SQLite's
 * incremental blob API into a device. The extract functions send that stream, or a text
 * attachment's unpacked RTF, into a FileInFolder in the target folder and return the path that its
 * commit gives.
 */
#include "Attachments.h"

#include "Database.h"
#include "common/PackedForm.h"
#include "common/PrivateFolder.h"
#include "common/SafeFileName.h"

#include <QCoreApplication>
#include <future>
#include <sqlite3.h>

namespace zuva {
namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("Attachments", text);
}

// The byte size of Content without loading it: length() of a blob reads only its header; text
// would count characters, so only text is cast.
const char *const sizeColumn = "CASE typeof(Affix.Content) WHEN 'blob' THEN length(Affix.Content) "
                               "WHEN 'null' THEN 0 ELSE length(CAST(Affix.Content AS BLOB)) END";

// The column order here is the order readRow reads, fields 0 to 7. A query that adds columns after
// it, as documentAttachments does, reads them from field 8 on.
const QString rowColumns
    = QStringLiteral("Affix.ID, Affix.ArticleID, Affix.\"Index\", Affix.Type1, "
                     "Affix.Name1, Affix.flag, Affix.flag1, %1 AS Size")
          .arg(QLatin1StringView(sizeColumn));

// Reads by position, so rowColumns must be the first columns of the select.
void readRow(const Query &q, AttachmentRow &row)
{
    row.id = q.field(0).asLargeInt();
    row.sectionId = q.field(1).asLargeInt();
    row.index = q.field(2).asInteger();
    row.kind = q.field(3).asString();
    row.name = q.field(4).asString();
    row.flag = q.field(5).asString();
    row.flag1 = q.field(6).asString();
    row.size = q.field(7).asLargeInt();
}

QList<AttachmentRow> readRows(Query &q)
{
    QList<AttachmentRow> rows;
    rows.reserve(q.recordCount());
    for (q.first(); !q.eof(); q.next()) {
        AttachmentRow row;
        readRow(q, row);
        rows.append(std::move(row));
    }
    return rows;
}

// Only the first row of the result counts. An empty result gives nullopt.
std::optional<AttachmentRow> firstRow(Query &q)
{
    q.first();
    if (q.eof())
        return std::nullopt;
    AttachmentRow row;
    readRow(q, row);
    return row;
}

// Closes a blob handle on every way out.
struct BlobHandle
{
    sqlite3_blob *blob = nullptr;
    ~BlobHandle()
    {
        if (blob)
            sqlite3_blob_close(blob);
    }
};

} // namespace

int AttachmentRow::imageIndex() const
{
    // Example: index 0 and kind "3" give 3. Index 7 gives 0 even when the kind is valid, since a
    // nonzero index is never replaced by the kind. A kind that is not a number gives 0 through
    // toInt.
    const int image = index != 0 ? index : kind.toInt();
    return image >= 1 && image <= 4 ? image : 0;
}

QString attachmentKindLabel(const QString &kind)
{
    if (kind == u"1")
        return tr("笔记卡片");
    if (kind == u"2")
        return tr("相关资料");
    if (kind == u"3")
        return tr("写作指南");
    if (kind == u"4")
        return tr("录音记录");
    return {};
}

QString attachmentFlagLabel(const QString &flag)
{
    if (flag == u"1")
        return tr("文本");
    if (flag == u"2")
        return tr("文件");
    return {};
}

QList<AttachmentRow> sectionAttachments(Connection &db, qint64 sectionId, const QString &kind)
{
    Query q(db);
    q.open(QStringLiteral("SELECT %1 FROM Affix WHERE ArticleID=? AND Type1=? ORDER BY ID")
               .arg(rowColumns),
           {sectionId, kind});
    return readRows(q);
}

QList<DocumentAttachment> documentAttachments(Connection &db, const QString &documentName,
                                              qint64 folderId)
{
    Query q(db);
    // A document's rows are found through ArticleFiles joined on the section ID. A document name
    // that occurs in several folders is told apart by vFolder.
    q.open(QStringLiteral("SELECT %1, ArticleFiles.\"Article.Caption\", ArticleFiles.Name1, "
                          "ArticleFiles.\"ArticleFolder.Caption\" FROM Affix INNER JOIN "
                          "ArticleFiles ON Affix.ArticleID = ArticleFiles.ID WHERE "
                          "ArticleFiles.vFolder=? AND ArticleFiles.Name1=? ORDER BY Affix.ID")
               .arg(rowColumns),
           {folderId, documentName});
    QList<DocumentAttachment> rows;
    rows.reserve(q.recordCount());
    for (q.first(); !q.eof(); q.next()) {
        DocumentAttachment row;
        readRow(q, row);
        // Fields 8 to 10 are the three ArticleFiles columns that follow rowColumns.
        row.sectionCaption = q.field(8).asString();
        row.documentName = q.field(9).asString();
        row.folderCaption = q.field(10).asString();
        rows.append(std::move(row));
    }
    return rows;
}

std::optional<AttachmentRow> findAttachment(Connection &db, qint64 sectionId, const QString &kind,
                                            const QString &name)
{
    Query q(db);
    q.open(QStringLiteral("SELECT %1 FROM Affix WHERE ArticleID=? AND Type1=? AND Name1=? "
                          "ORDER BY ID LIMIT 1")
               .arg(rowColumns),
           {sectionId, kind, name});
    return firstRow(q);
}

std::optional<AttachmentRow> attachmentById(Connection &db, qint64 id)
{
    Query q(db);
    q.open(QStringLiteral("SELECT %1 FROM Affix WHERE ID=? LIMIT 1").arg(rowColumns), {id});
    return firstRow(q);
}

void copyAttachmentContent(Connection &db, qint64 id, QIODevice &out)
{
    // The blob is opened by rowid; a file's ID column need not be its rowid.
    Query q(db);
    // typeof picks the path before any blob is opened, because sqlite3_blob_open accepts only blob
    // or text values.
    q.open(QStringLiteral("SELECT rowid, typeof(Content) FROM Affix WHERE ID=? LIMIT 1"), {id});
    if (q.eof())
        throw Error(tr("没有编号为 %1 的附件。").arg(id));
    const qint64 rowid = q.field(0).asLargeInt();
    const QString type = q.field(1).asString();
    // The query is closed before the blob is opened, so the rows it holds are released.
    q.close();
    // NULL content means an empty attachment: nothing is written and out is left as it is.
    if (type == u"null")
        return;
    if (type != u"blob" && type != u"text")
        throw Error(tr("附件 %1 的内容不是文件数据。").arg(id));

    sqlite3 *handle = db.handle();
    BlobHandle blob;
    if (sqlite3_blob_open(handle, "main", "Affix", "Content", rowid, 0, &blob.blob) != SQLITE_OK)
        throw DatabaseError(
            tr("无法读取附件 %1：%2").arg(id).arg(QString::fromUtf8(sqlite3_errmsg(handle))));
    const int total = sqlite3_blob_bytes(blob.blob);
    // Reading the next piece overlaps writing the last one: the engine reads page by page, so
    // doing both in turn would cost their sum.
    constexpr int piece = 1 << 20;
    // There are two buffers, each one piece (1 MiB) or the whole blob if that is smaller, so one
    // is filled while the other is written. A 2.5 MiB blob reads 1 MiB, 1 MiB and 0.5 MiB into
    // buffers 0, 1 and 0. A zero-byte blob leaves the loop unrun.
    QByteArray buffers[2] = {QByteArray(qMin(piece, total), Qt::Uninitialized),
                             QByteArray(qMin(piece, total), Qt::Uninitialized)};
    std::future<bool> writing;
    // Waits for the pending write, if there is one, and throws with the device's error on a short
    // write. get() also makes the future invalid, so a second call does nothing.
    auto finishWriting = [&] {
        if (writing.valid() && !writing.get())
            throw Error(tr("无法写入附件 %1：%2").arg(id).arg(out.errorString()));
    };
    int which = 0;
    for (int offset = 0; offset < total; offset += piece, which ^= 1) {
        const int n = qMin(piece, total - offset);
        char *data = buffers[which].data();
        const int rc = sqlite3_blob_read(blob.blob, data, n, offset);
        if (rc != SQLITE_OK) {
            // The write in flight still uses the other buffer and out, so it is waited for before
            // the throw unwinds them.
            if (writing.valid())
                writing.wait();
            throw DatabaseError(
                tr("无法读取附件 %1：%2").arg(id).arg(QString::fromUtf8(sqlite3_errstr(rc))));
        }
        // The previous write, which used the other buffer, must finish before a new one starts.
        // This keeps at most one write running and makes the pieces reach out in order.
        finishWriting();
        writing
            = std::async(std::launch::async, [&out, data, n] { return out.write(data, n) == n; });
    }
    // The last piece's write is joined here. Without this, a failed final write would go
    // unreported.
    finishWriting();
}

QString writeAttachmentFile(Connection &db, const AttachmentRow &row, const QString &folder)
{
    // The name is made safe before it is used as a file name inside folder.
    FileInFolder file(folder, safeFileName(row.name));
    copyAttachmentContent(db, row.id, file.device());
    return file.commit();
}

QString extractAttachment(Connection &db, qint64 id, const QString &folder)
{
    const std::optional<AttachmentRow> row = attachmentById(db, id);
    if (!row)
        throw Error(tr("没有编号为 %1 的附件。").arg(id));
    if (row->isFile())
        return writeAttachmentFile(db, *row, folder);

    Query q(db);
    q.open(QStringLiteral("SELECT Content FROM Affix WHERE ID=? LIMIT 1"), {id});
    const Field content = q.field(0);
    // A text attachment must have a body. NULL or zero bytes are reported as an error rather than
    // written as an empty file.
    if (content.isNull() || content.asBytes().isEmpty())
        throw Error(tr("文本附件“%1”没有内容。").arg(row->name));
    QByteArray rtf;
    try {
        // unpackBytes errors are thrown again with the attachment's name added.
        rtf = unpackBytes(content.asBytes());
    } catch (const Error &e) {
        throw Error(tr("文本附件“%1”已损坏：%2").arg(row->name, e.message()));
    }
    // Whitespace before the RTF header is allowed.
    if (!rtf.trimmed().startsWith("{\\rtf"))
        throw Error(tr("文本附件“%1”的内容不是 RTF。").arg(row->name));
    QString name = row->name;
    // Example: "notes" becomes "notes.rtf", and "Notes.RTF" stays as it is.
    if (!name.endsWith(QLatin1StringView(".rtf"), Qt::CaseInsensitive))
        name += QStringLiteral(".rtf");
    FileInFolder file(folder, safeFileName(name));
    // A short write throws before commit is called.
    if (file.device().write(rtf) != rtf.size())
        throw Error(tr("无法写入 %1").arg(file.targetPath()));
    return file.commit();
}

} // namespace zuva
