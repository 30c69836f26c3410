#pragma once

#include <QString>
#include <optional>

namespace zuva {

class Connection;
struct OpenDocument;

// A settings row as the settings read it. Numbers read from empty cells are 0, text is empty.
struct ConfigRow
{
    QString contentFont;
    int contentSize = 0;
    int contentColor = 0;
    int bgColor = 0;
    int paragraphFmt = 0;
    int catalogLevel = 0;
    QString outTool; // "1" built in, "2" Word
    QString editer; // "1" built in, "2" Word
};

// The choices a document's settings row (or the default row) is written with.
struct ConfigChoices
{
    int bgColor = 0;
    QString outTool;
    QString editer;
    int paragraphFmt = 0;
    int catalogLevel = 0;
};

// A body font as a row holds it; a part the row never had is empty.
struct StoredBodyFont
{
    std::optional<QString> name;
    std::optional<int> size;
    std::optional<int> color;
};

// Everything the settings read from and write to a document database: the Config rows (-1 the
// default row, else a document's root-section ID), the text limit in the version row, and the
// title fonts of sections. Rows keep their keys: the default row stays -1 when written back.
class ConfigStore
{
public:
    static constexpr int defaultRow = -1;

    explicit ConfigStore(Connection &connection)
        : m_db(connection)
    { }

    // The row of `key`, else the default row; a body font part the row never had comes from
    // the default row. Empty when the database has neither.
    std::optional<ConfigRow> rowInForce(qint64 key);
    // The body font of `key`'s own row; empty when there is no such row.
    std::optional<StoredBodyFont> ownBodyFont(qint64 key);

    // Writes the text limit and the choices into `key`'s row (adding the row when missing), in
    // one transaction. True when the row existed before.
    bool saveChoices(qint64 key, const ConfigChoices &choices, int textLimit);
    void saveBodyFont(qint64 key, const QString &name, int size, int color);
    // The title font of every section of a document (sectionId -1), or of one section; returns
    // the number of sections changed.
    int saveTitleFonts(const OpenDocument &document, qint64 sectionId, const QString &name,
                       int size, int color);

private:
    Connection &m_db;
};

} // namespace zuva
