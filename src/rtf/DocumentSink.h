#pragma once

#include "RtfSink.h"

#include <QTextCharFormat>
#include <QTextCursor>
#include <optional>
#include <vector>

class QTextTable;

namespace zuva::rtf {

// Builds rich text at a cursor: runs with their formats, paragraphs, tables (nested too),
// pictures as image resources of the document, hyperlinks as anchors.
class DocumentSink final : public RtfSink
{
public:
    // `wholeDocument`: the last paragraph takes its format even without a paragraph mark. An
    // inserted fragment leaves the format of the paragraph it lands in alone.
    DocumentSink(const QTextCursor &cursor, bool wholeDocument);

    // Where the inserted content ends.
    QTextCursor cursor() const { return m_cursor; }

    bool wantsFormats() const override { return true; }
    bool wantsPictures() const override { return true; }

    void begin(const RtfTables &tables) override { m_tables = &tables; }
    void beginParagraph(int depth) override;
    void text(QStringView text, const CharProps &props) override;
    void lineBreak(const CharProps &props) override;
    void picture(const RtfPicture &picture, const CharProps &props) override;
    void endParagraph(const ParaProps &props) override;
    void endCell(const ParaProps &props, int depth) override;
    void endRow(int depth) override;
    void finish(const ParaProps &props, bool open) override;

private:
    struct OpenTable
    {
        QTextTable *table = nullptr;
        int row = 0;
        int rowsUsed = 1;
        int column = 0;
        bool cellDone = false;
        bool rowDone = false;
        bool sized = false;
    };

    void openTable(int depth);
    void closeTable();
    void advanceInTable(OpenTable &table);
    void sizeColumns(OpenTable &table, int depth);
    void trimRows(OpenTable &table);
    void applyBlockFormat(const ParaProps &props);
    const QTextCharFormat &charFormat(const CharProps &props);
    QTextBlockFormat blockFormat(const ParaProps &props) const;

    static constexpr int kMaxColumns = 64;

    QTextCursor m_cursor;
    const bool m_wholeDocument;
    const RtfTables *m_tables = nullptr;
    std::vector<OpenTable> m_open;
    bool m_needBlock = false; // the paragraph in the cursor's block has ended
    // The properties the cursor's block already has: a new block takes over its predecessor's
    // format, and setting it again for every paragraph costs as much as the text.
    std::optional<ParaProps> m_blockProps;
    QTextBlockFormat m_lastBlockFormat;
    ParaProps m_lastBlockFormatProps;

    // Runs switch between a handful of formats; building each anew would dominate the time.
    std::vector<std::pair<CharProps, QTextCharFormat>> m_formats;
};

} // namespace zuva::rtf
