/*
 * Reads and writes rows of the Affix table, keyed by section, name and kind. FindAffix copies one
 * row's metadata. loadTextAttachment unpacks Content and reports damage in its result rather than
 * throwing. saveTextAttachment packs rich text and writes the row inside a transaction.
 */
#include "TextAttachment.h"

#include "common/PackedForm.h"
#include "store/Attachments.h"
#include "store/Database.h"

#include <QCoreApplication>

namespace zuva {
namespace {

// Gives these free functions translations under the "TextAttachment" context.
QString tr(const char *text)
{
    return QCoreApplication::translate("TextAttachment", text);
}

} // namespace

TAffixProperty FindAffix(Connection &db, qint64 sectionId, const QString &name, const QString &kind)
{
    // Returned unchanged when no row matches, so found stays false.
    TAffixProperty found;
    const std::optional<AttachmentRow> row = findAttachment(db, sectionId, kind, name);
    if (!row)
        return found;
    found.articleId = row->sectionId;
    found.type = row->kind;
    found.name = row->name;
    found.flag = row->flag;
    found.flag1 = row->flag1;
    found.found = true;
    return found;
}

TextAttachmentBody loadTextAttachment(Connection &db, qint64 sectionId, const QString &kind,
                                      const QString &name)
{
    Query q(db);
    q.open(QStringLiteral("SELECT Content FROM Affix WHERE ArticleID=? AND Name1=? AND Type1=?"),
           {sectionId, name, kind});
    TextAttachmentBody body;
    // No row leaves rowFound false and rtf empty.
    if (q.eof())
        return body;
    body.rowFound = true;
    const Field content = q.field(0);
    if (content.isNull())
        return body;
    const QByteArray packed = content.asBytes();
    if (packed.isEmpty())
        return body;
    try {
        // A body that cannot be unpacked is marked damaged with the error's message, and rtf stays
        // empty.
        body.rtf = unpackBytes(packed);
    } catch (const Error &e) {
        body.damaged = true;
        body.damage = e.message();
    }
    return body;
}

void saveTextAttachment(Connection &db, qint64 sectionId, const QString &kind, const QString &name,
                        const QByteArray &rtf)
{
    const QByteArray packed = packBytes(rtf);
    bool numeric = false;
    // The kind is also stored as the number in Index, so it must parse as an integer. "3" gives
    // Index 3; a non-numeric kind throws before the transaction starts.
    const int index = kind.toInt(&numeric);
    if (!numeric)
        throw Error(tr("附件类型“%1”不是数字，无法保存。").arg(kind));
    Transaction transaction(db);
    Query q(db);
    // This is the same three-column key that loadTextAttachment reads, so a save writes the row a
    // load returned.
    q.openTable(QStringLiteral("Affix"), QStringLiteral("ArticleID=? AND Name1=? AND Type1=?"),
                {sectionId, name, kind}, QStringLiteral("ID"));
    q.editOrAppend();
    q.setField(QStringLiteral("ArticleID"), sectionId);
    q.setField(QStringLiteral("Type1"), kind);
    q.setField(QStringLiteral("Index"), index);
    q.setField(QStringLiteral("Name1"), name);
    q.setField(QStringLiteral("flag"), QStringLiteral("1"));
    q.setField(QStringLiteral("flag1"), QStringLiteral("1"));
    q.setField(QStringLiteral("Content"), packed);
    q.post();
    q.close();
    transaction.commit();
}

} // namespace zuva
