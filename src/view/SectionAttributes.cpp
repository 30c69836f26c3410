#include "SectionAttributes.h"

#include "store/Database.h"

#include <QCoreApplication>
#include <cmath>

namespace zuva {

SectionAttributes SectionAttributes::read(Connection &db, qint64 sectionId)
{
    Query q(db);
    q.open(QStringLiteral("SELECT * FROM Article WHERE ID=?"), {sectionId},
           {QStringLiteral("Content")});
    SectionAttributes a;
    if (q.eof())
        return a;
    a.deleteable = q.field(QStringLiteral("Deleteable")).asBoolean();
    a.font = q.field(QStringLiteral("Font")).asString();
    a.fontSize = q.field(QStringLiteral("FontSize")).asInteger();
    a.fontColor = q.field(QStringLiteral("FontColor")).asInteger();
    a.outflag = q.field(QStringLiteral("Outflag")).asBoolean();
    a.wrap = q.field(QStringLiteral("Wrap")).asBoolean();
    a.titalFlag = q.field(QStringLiteral("TitalFlag")).asBoolean();
    return a;
}

void SectionAttributes::store(Connection &db, qint64 sectionId) const
{
    if (read(db, sectionId) == *this)
        return;
    Query q(db);
    q.openTable(QStringLiteral("Article"), QStringLiteral("ID=?"), {sectionId});
    if (q.eof())
        return;
    q.edit();
    q.setField(QStringLiteral("Deleteable"), deleteable);
    q.setField(QStringLiteral("Outflag"), outflag);
    q.setField(QStringLiteral("Wrap"), wrap);
    q.setField(QStringLiteral("TitalFlag"), titalFlag);
    q.setField(QStringLiteral("Font"), font);
    q.setField(QStringLiteral("FontSize"), fontSize);
    q.setField(QStringLiteral("FontColor"), fontColor);
    q.post();
}

int SectionAttributes::fontSizeFromText(const QString &text)
{
    bool ok = false;
    const double size = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(size) || size < 0 || size > 10000)
        throw Error(
            QCoreApplication::translate("SectionAttributes", "'%1' 不是有效的整数").arg(text));
    return int(std::lround(size));
}

} // namespace zuva
