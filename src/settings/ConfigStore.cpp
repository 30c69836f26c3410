/*
 * Reads and writes the Config table, where each row is keyed by ArticleID. The defaultRow key
 * holds the shared settings and other keys hold rows for single documents; title fonts live in the
 * Article table. rowInForce resolves the settings in force: it uses the document's own row or else
 * the default row, and fills each body-font field from the default row when it is null.
 * ownBodyFont reports only what a row itself stores. saveChoices writes the version table's buffer
 * size and the choices in one transaction. saveBodyFont and saveTitleFonts write fonts without a
 * transaction.
 */
#include "ConfigStore.h"

#include "store/Database.h"
#include "store/OpenDocument.h"

namespace zuva {
namespace {

// Puts an editable Config query on the row for `key`, appending it when missing; true when the
// row already existed.
bool editRow(Query &config, qint64 key)
{
    config.openTable(QStringLiteral("Config"));
    config.filter(QStringLiteral("ArticleID"), key);
    const bool existed = config.editOrAppend();
    // Setting the key again gives an appended row its ArticleID; an edited row already had it.
    config.setField(QStringLiteral("ArticleID"), key);
    return existed;
}

} // namespace

std::optional<ConfigRow> ConfigStore::rowInForce(qint64 key)
{
    Query config(m_db);
    // One query serves every lookup below, each filter replacing the last.
    config.open(QStringLiteral("SELECT * FROM config"));

    // A document row that has never had a body font written takes the default row's.
    Field fallback[3];
    // With no default row, the fallbacks stay default-constructed Fields.
    config.filter(QStringLiteral("ArticleID"), defaultRow);
    if (!config.isEmpty()) {
        fallback[0] = config.field(QStringLiteral("ContentFont"));
        fallback[1] = config.field(QStringLiteral("ContentSize"));
        fallback[2] = config.field(QStringLiteral("ContentColor"));
    }
    config.filter(QStringLiteral("ArticleID"), key);
    // A key with no row of its own uses the default row. With neither row, there is nothing in
    // force.
    if (config.isEmpty())
        config.filter(QStringLiteral("ArticleID"), defaultRow);
    if (config.isEmpty())
        return std::nullopt;

    auto value = [&](const char *column) {
        return config.field(QString::fromLatin1(column));
    };
    auto bodyFont = [&](const char *column, int part) {
        const Field f = value(column);
        // Example: own ContentSize null and default row 12 gives 12. A non-null own value always
        // wins.
        return f.isNull() ? fallback[part] : f;
    };
    return ConfigRow {
        .contentFont = bodyFont("ContentFont", 0).asString(),
        .contentSize = bodyFont("ContentSize", 1).asInteger(),
        .contentColor = bodyFont("ContentColor", 2).asInteger(),
        .bgColor = value("BGColor").asInteger(),
        .paragraphFmt = value("ParagraphFmt").asInteger(),
        .catalogLevel = value("CatalogLevel").asInteger(),
        .outTool = value("OutTool").asString(),
        .editer = value("Editer").asString(),
    };
}

std::optional<StoredBodyFont> ConfigStore::ownBodyFont(qint64 key)
{
    Query config(m_db);
    config.open(QStringLiteral("SELECT * FROM config"));
    config.filter(QStringLiteral("ArticleID"), key);
    if (config.isEmpty())
        return std::nullopt;
    // Null columns leave their member as StoredBodyFont initialises it, so a caller can tell
    // stored parts from missing ones.
    StoredBodyFont font;
    if (const Field f = config.field(QStringLiteral("ContentFont")); !f.isNull())
        font.name = f.asString();
    if (const Field f = config.field(QStringLiteral("ContentSize")); !f.isNull())
        font.size = f.asInteger();
    if (const Field f = config.field(QStringLiteral("ContentColor")); !f.isNull())
        font.color = f.asInteger();
    return font;
}

bool ConfigStore::saveChoices(qint64 key, const ConfigChoices &choices, int textLimit)
{
    // Both tables are written under one transaction, committed only after both posts.
    Transaction transaction(m_db);
    Query version(m_db);
    version.openTable(QStringLiteral("ZUVAVersion"));
    version.editOrAppend();
    version.setField(QStringLiteral("Edit_Buffer_Size"), textLimit);
    version.post();

    Query config(m_db);
    // The returned flag reports whether this key had a row before the save.
    const bool existed = editRow(config, key);
    config.setField(QStringLiteral("BGColor"), choices.bgColor);
    config.setField(QStringLiteral("OutTool"), choices.outTool);
    config.setField(QStringLiteral("Editer"), choices.editer);
    config.setField(QStringLiteral("ParagraphFmt"), choices.paragraphFmt);
    config.setField(QStringLiteral("CatalogLevel"), choices.catalogLevel);
    config.post();
    transaction.commit();
    return existed;
}

void ConfigStore::saveBodyFont(qint64 key, const QString &name, int size, int color)
{
    Query config(m_db);
    // Whether the row existed is not needed here; the row is created if missing.
    editRow(config, key);
    config.setField(QStringLiteral("ContentFont"), name);
    config.setField(QStringLiteral("ContentSize"), size);
    config.setField(QStringLiteral("ContentColor"), color);
    config.post();
}

int ConfigStore::saveTitleFonts(const OpenDocument &document, qint64 sectionId, const QString &name,
                                int size, int color)
{
    const QVariantList values {name, size, color};
    // -1 selects the document's own Article row by name and folder. Any other ID selects that
    // section's row.
    if (sectionId == -1)
        return m_db.execute(QStringLiteral("UPDATE Article SET Font=?,FontSize=?,FontColor=? "
                                           "WHERE Name1=? AND vFolder=?"),
                            values + QVariantList {document.name, document.folderId});
    return m_db.execute(
        QStringLiteral("UPDATE Article SET Font=?,FontSize=?,FontColor=? WHERE ID=?"),
        values + QVariantList {sectionId});
}

} // namespace zuva
