#include "Schema.h"

#include "Database.h"

namespace zuva::Schema {
namespace {

// Sections. ID is the rowid, so the auto-number is the engine's own.
const char *const articleTable = R"(
CREATE TABLE Article (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    PID INTEGER NOT NULL DEFAULT 0,
    Order1 INTEGER NOT NULL DEFAULT 0,
    Caption TEXT,
    Tital TEXT,
    Name1 TEXT NOT NULL,
    vFolder INTEGER NOT NULL,
    Type1 TEXT,
    Format TEXT NOT NULL DEFAULT '1',
    Content BLOB,
    Font TEXT,
    FontSize INTEGER,
    FontColor INTEGER,
    Deleteable INTEGER NOT NULL DEFAULT 1,
    Outflag INTEGER NOT NULL DEFAULT 1,
    Wrap INTEGER NOT NULL DEFAULT 1,
    TitalFlag INTEGER NOT NULL DEFAULT 1,
    Date1 TEXT
))";

const char *const folderTable = R"(
CREATE TABLE ArticleFolder (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    PID INTEGER NOT NULL DEFAULT 0,
    Order1 INTEGER NOT NULL DEFAULT 0,
    Name1 TEXT NOT NULL DEFAULT '文件根目录',
    Caption TEXT
))";

const char *const affixTable = R"(
CREATE TABLE Affix (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    ArticleID INTEGER NOT NULL,
    "Index" INTEGER NOT NULL DEFAULT 0,
    Type1 TEXT NOT NULL,
    Name1 TEXT NOT NULL,
    Content BLOB,
    flag TEXT NOT NULL DEFAULT '1',
    flag1 TEXT NOT NULL DEFAULT '1',
    Image BLOB
))";

const char *const configTable = R"(
CREATE TABLE Config (
    ArticleID INTEGER NOT NULL,
    ContentFont TEXT,
    ContentSize INTEGER,
    ContentColor INTEGER,
    BGColor INTEGER,
    OutTool TEXT,
    ParagraphFmt INTEGER,
    CatalogLevel INTEGER,
    Editer TEXT,
    TrackRevisions INTEGER
))";

const char *const currentVersionTable = R"(
CREATE TABLE ZUVAVersion (
    Version TEXT,
    Edit_Buffer_Size NUMERIC
))";

const char *const oldVersionTable = R"(
CREATE TABLE ZUVAVersion (
    Version TEXT
))";

// One row per document; the search and the document find join on it.
#define ZUVA_NAME_FOLDER_VIEW(temp)                                                                \
    "CREATE " temp "VIEW ArticleNameFolder AS SELECT DISTINCT Name1, vFolder FROM Article"

// Each section with its folder's caption, under the qualified names the lists read.
#define ZUVA_FILES_VIEW(temp)                                                                      \
    "CREATE " temp "VIEW ArticleFiles AS SELECT Article.ID AS ID, Article.Name1 AS Name1, "        \
    "Article.vFolder AS vFolder, Article.Caption AS \"Article.Caption\", "                         \
    "ArticleFolder.Caption AS \"ArticleFolder.Caption\" FROM Article LEFT JOIN ArticleFolder "     \
    "ON Article.vFolder = ArticleFolder.ID"

const char *const nameFolderView = ZUVA_NAME_FOLDER_VIEW("");
const char *const filesView = ZUVA_FILES_VIEW("");
const char *const views[] = {nameFolderView, filesView};
const char *const tempViews[] = {ZUVA_NAME_FOLDER_VIEW("TEMP "), ZUVA_FILES_VIEW("TEMP ")};

const char *const indexes[] = {
    "CREATE INDEX ArticleDocument ON Article (Name1, vFolder)",
    "CREATE INDEX ArticleFolderRoots ON Article (vFolder, PID)",
    "CREATE INDEX AffixSectionKind ON Affix (ArticleID, Type1)",
    "CREATE UNIQUE INDEX ConfigArticle ON Config (ArticleID)",
};

} // namespace

const QList<TableColumns> &readColumns()
{
    static const QList<TableColumns> tables = {
        {QStringLiteral("Article"),
         {"ID", "PID", "Order1", "Caption", "Tital", "Name1", "vFolder", "Type1", "Format",
          "Content", "Font", "FontSize", "FontColor", "Deleteable", "Outflag", "Wrap", "TitalFlag",
          "Date1"}},
        {QStringLiteral("ArticleFolder"), {"ID", "PID", "Order1", "Name1", "Caption"}},
        {QStringLiteral("Affix"),
         {"ID", "ArticleID", "Index", "Type1", "Name1", "Content", "flag", "flag1"}},
        {QStringLiteral("Config"),
         {"ArticleID", "ContentFont", "ContentSize", "ContentColor", "BGColor", "OutTool",
          "ParagraphFmt", "CatalogLevel", "Editer"}},
        {QStringLiteral("ZUVAVersion"), {"Version"}},
    };
    return tables;
}

std::span<const char *const> viewDefinitions(bool temporary)
{
    if (temporary)
        return tempViews;
    return views;
}

void create(Connection &db, Generation generation, const QString &oldVersion)
{
    Transaction transaction(db);
    const bool current = generation == Generation::Current;
    for (const char *statement :
         {articleTable, folderTable, affixTable, configTable,
          current ? currentVersionTable : oldVersionTable, nameFolderView, filesView})
        db.execute(QString::fromUtf8(statement));
    for (const char *statement : indexes)
        db.execute(QString::fromUtf8(statement));
    if (current)
        db.execute(QStringLiteral("INSERT INTO ZUVAVersion (Version, Edit_Buffer_Size) "
                                  "VALUES (?, ?)"),
                   {QString::fromLatin1(currentVersion), defaultTextLimit});
    else
        db.execute(QStringLiteral("INSERT INTO ZUVAVersion (Version) VALUES (?)"), {oldVersion});
    transaction.commit();
}

} // namespace zuva::Schema
