#pragma once

#include "Word97File.h"

#include <QList>
#include <QString>

namespace zuva::word {

// Visible text of a paragraph in stretches of one character run and one link target.
struct TextSegment
{
    QString text;
    qsizetype run = -1; // index into Word97File::runs(), -1 without formatting
    QString href;
};

struct WalkedParagraph
{
    enum Kind { Body, CellEnd, RowEnd };
    const Paragraph *source = nullptr;
    Kind kind = Body;
    bool inTable = false;
    QList<TextSegment> segments;
};

// Turns the stored text into what a reader sees: field codes hidden and their results shown
// (a HYPERLINK result becomes a link), line breaks as U+2028, object anchors and other marks
// dropped, list paragraphs led by their number or bullet, and each paragraph told whether it
// ends a table cell or a row. Both the plain text and the rich text come from here, so they agree
// on what the document says.
class ContentWalker
{
public:
    ContentWalker(const Word97File &file, bool withRuns);
    bool next(WalkedParagraph &out);

private:
    struct Field
    {
        bool showingResult = false;
        QString code;
        QString href;
    };
    void closeField();
    QString visibleHref() const;
    qsizetype runAt(qsizetype position) const;
    bool symbolAt(qsizetype position, char16_t code, int style, QString &out);

    const Word97File &m_file;
    bool m_withRuns;
    qsizetype m_paragraph = 0;
    qsizetype m_run = 0;
    bool m_lastWasCellEnd = false;
    QList<Field> m_fields;
    int m_hiddenDepth = 0;
    ListCounter m_lists;
    qsizetype m_symbolRun = -1; // the run whose properties m_symbolProps holds
    CharProps m_symbolProps;
};

// The link target of a HYPERLINK field code, empty for other fields.
QString hyperlinkTarget(const QString &fieldCode);

} // namespace zuva::word
