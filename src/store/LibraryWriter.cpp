/*
 * Writes a library's folders, sections, attachments and per-section settings through one
 * Connection, using parameterised statements. Each add method returns the new row's ID, read right
 * after its INSERT, so a folder or section ID can be passed on as the parent of later rows.
 * Attachment and settings writes replace any earlier row with the same key instead of adding
 * another.
 */
#include "LibraryWriter.h"

#include "Database.h"
#include "Schema.h"
#include "common/PackedForm.h"

namespace zuva {

LibraryWriter::LibraryWriter(Connection &db)
    : m_db(db)
{ }

// Name1 is always the schema's folder-tree name. The ID comes from lastInsertId, so no other
// insert may run on this connection between the two calls.
qint64 LibraryWriter::addFolder(qint64 parentId, const QString &caption, int order)
{
    m_db.execute(QStringLiteral("INSERT INTO ArticleFolder (PID, Order1, Name1, Caption) "
                                "VALUES (?, ?, ?, ?)"),
                 {parentId, order, QString::fromUtf8(Schema::folderTreeName), caption});
    return m_db.lastInsertId();
}

qint64 LibraryWriter::addSection(const Document &document, const Section &section)
{
    // A section without a body stores a null Content instead of a packed empty array.
    const QVariant content = section.body ? QVariant(packBytes(*section.body)) : QVariant();
    // An invalid date is stored as null, so it is never written as an empty string.
    const QVariant date = document.date.isValid()
        ? QVariant(document.date.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
        : QVariant();
    m_db.execute(
        QStringLiteral(
            "INSERT INTO Article (PID, Order1, Caption, Tital, Name1, vFolder, Type1, "
            "Format, Content, Font, FontSize, FontColor, Deleteable, Outflag, Wrap, "
            "TitalFlag, Date1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {section.pid, section.order, section.caption, section.tital, document.name, document.folder,
         document.type, document.format, content, section.font, section.fontSize, section.fontColor,
         section.deleteable, section.outflag, section.wrap, section.titalFlag, date});
    return m_db.lastInsertId();
}

qint64 LibraryWriter::addAttachment(qint64 articleId, const Attachment &attachment)
{
    // Only a flag of exactly "1" packs the content; any other flag, including an empty one, stores
    // the bytes as given.
    const QByteArray content = attachment.flag == QLatin1StringView("1")
        ? packBytes(attachment.content)
        : attachment.content;
    // The kind is stored as decimal text, so kind 3 becomes "3", and the DELETE below matches that
    // same text.
    const QString kind = QString::number(int(attachment.kind));
    // Names are unique within a section and kind: a new one replaces the old.
    m_db.execute(QStringLiteral("DELETE FROM Affix WHERE ArticleID=? AND Type1=? AND Name1=?"),
                 {articleId, kind, attachment.name});
    m_db.execute(QStringLiteral("INSERT INTO Affix (ArticleID, \"Index\", Type1, Name1, Content, "
                                "flag, flag1) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                 {articleId, attachment.index, kind, attachment.name, content, attachment.flag,
                  attachment.flag1});
    return m_db.lastInsertId();
}

void LibraryWriter::setConfig(qint64 articleId, const Config &c)
{
    // Deleting first keeps at most one Config row per article, and the INSERT then rewrites every
    // column.
    m_db.execute(QStringLiteral("DELETE FROM Config WHERE ArticleID=?"), {articleId});
    m_db.execute(QStringLiteral("INSERT INTO Config (ArticleID, ContentFont, ContentSize, "
                                "ContentColor, BGColor, OutTool, ParagraphFmt, CatalogLevel, "
                                "Editer) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {articleId, c.contentFont, c.contentSize, c.contentColor, c.bgColor, c.outTool,
                  c.paragraphFmt, c.catalogLevel, c.editer});
}

} // namespace zuva
