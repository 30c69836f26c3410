#pragma once

#include "common/SymbolFonts.h"

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace zuva::rtf {

// Character properties as the reader tracks them; indexes point into RtfTables.
struct CharProps
{
    int font = -1; // font number, -1 for none
    int halfPoints = 24; // \fs
    int fg = -1; // colour index, -1 for the automatic colour
    int bg = -1; // colour index, -1 for none
    int link = 0; // 1-based index into RtfTables::links, 0 for none
    quint8 valign = 0; // 0 baseline, 1 superscript, 2 subscript
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool hidden = false;
    bool operator==(const CharProps &) const = default;
};

enum class Align : quint8 { Left, Center, Right, Justify };

// Paragraph properties; distances in twips.
struct ParaProps
{
    int left = 0;
    int right = 0;
    int first = 0;
    int before = 0;
    int after = 0;
    int itap = -1; // -1 when the paragraph gives no nesting level
    QList<int> tabs; // tab stops from the left edge of the text, in the order given
    int ls = 0; // list (override) number, 0 for none
    int ilvl = 0; // level in that list
    int pn = 0; // old-style numbering: 1-based number of its definition, 0 for none
    Align align = Align::Left;
    bool inTable = false;
    bool operator==(const ParaProps &) const = default;

    // How many tables deep the paragraph sits.
    int depth() const
    {
        if (itap > 0)
            return itap;
        return inTable ? 1 : 0;
    }
};

// The right edges of a row's cells (\cellx), in twips from the row's left edge.
struct RowDef
{
    QList<int> cellRight;
};

struct FontEntry
{
    QString name;
    int codePage = 0; // 0: the document's code page
    // Text in a symbol font arrives as Unicode, so the font itself is no longer needed to show it.
    SymbolFont symbol = SymbolFont::None;
};

// What runs and rows refer to by number; filled while reading, so a sink sees the entries that
// the text before it defined.
struct RtfTables
{
    QHash<int, FontEntry> fonts;
    QList<QColor> colors; // an invalid colour is the automatic one
    QStringList links;
    QList<RowDef> rows; // by table depth - 1

    QColor color(int index) const
    {
        return index >= 0 && index < colors.size() ? colors.at(index) : QColor();
    }
    const RowDef *row(int depth) const
    {
        return depth >= 1 && depth <= rows.size() ? &rows.at(depth - 1) : nullptr;
    }
};

enum class PictKind : quint8 { Unknown, Png, Jpeg, Dib, Ddb, Metafile };

// One \pict group as it was read: the raw picture bytes and the sizes around them.
struct RtfPicture
{
    PictKind kind = PictKind::Unknown;
    QByteArray data;
    int picw = 0, pich = 0; // pixels for bitmaps, 0.01 mm for metafiles
    int goalw = 0, goalh = 0; // twips
    int scalex = 100, scaley = 100; // per cent
    int bitsPixel = 1, planes = 1, widthBytes = 0; // \wbitmap only
};

// Receives what the reader finds, in document order. A paragraph's content arrives between
// beginParagraph and one of endParagraph, endCell or the final finish.
class RtfSink
{
public:
    virtual ~RtfSink() = default;

    // Run splitting by format and picture decoding cost time that plain text does not need.
    virtual bool wantsFormats() const = 0;
    virtual bool wantsPictures() const = 0;

    virtual void begin(const RtfTables &tables) = 0;
    virtual void beginParagraph(int depth) = 0;
    virtual void text(QStringView text, const CharProps &props) = 0;
    virtual void lineBreak(const CharProps &props) = 0;
    virtual void picture(const RtfPicture &picture, const CharProps &props) = 0;
    virtual void endParagraph(const ParaProps &props) = 0;
    virtual void endCell(const ParaProps &props, int depth) = 0;
    virtual void endRow(int depth) = 0;
    // `open`: the last paragraph had content but no paragraph mark.
    virtual void finish(const ParaProps &props, bool open) = 0;
};

} // namespace zuva::rtf
