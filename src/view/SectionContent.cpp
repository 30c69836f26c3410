#include "SectionContent.h"

#include "common/PackedForm.h"
#include "store/Database.h"

namespace zuva {

SectionContent readSectionContent(Connection &db, qint64 sectionId)
{
    Query q(db);
    q.open(QStringLiteral("SELECT ID, Tital, Content FROM Article WHERE ID=?"), {sectionId});
    SectionContent content;
    content.id = sectionId;
    if (q.eof())
        return content;
    content.tital = q.field(QStringLiteral("Tital")).asString();
    const Field stored = q.field(QStringLiteral("Content"));
    if (stored.isNull())
        return content;
    try {
        content.body = unpackBytes(stored.asBytes());
    } catch (const Error &e) {
        content.body = QByteArray();
        content.damaged = true;
        content.damage = e.message();
    }
    return content;
}

void storeSectionContent(Connection &db, qint64 sectionId, const QString &tital,
                         const std::optional<QByteArray> &body)
{
    if (body)
        db.execute(QStringLiteral("UPDATE Article SET Tital=?, Content=? WHERE ID=?"),
                   {tital, packBytes(*body), sectionId});
    else
        db.execute(QStringLiteral("UPDATE Article SET Tital=? WHERE ID=?"), {tital, sectionId});
}

int countAttachments(Connection &db, qint64 sectionId)
{
    Query q(db);
    q.open(QStringLiteral("SELECT COUNT(*) FROM Affix WHERE ArticleID=?"), {sectionId});
    return q.field(0).asInteger();
}

int textLimitEstimate(qint64 unpackedBytes)
{
    return int(qMin<qint64>(unpackedBytes * 2 / 13, std::numeric_limits<int>::max() - 1000));
}

int bodyTextLimit(qint64 unpackedBytes, int heldLimit, int loadedCharacters)
{
    const int estimate = textLimitEstimate(unpackedBytes);
    const int limit = estimate > heldLimit ? estimate + 1000 : heldLimit;
    return qMax(limit, loadedCharacters);
}

} // namespace zuva
