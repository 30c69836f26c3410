#pragma once

#include <QByteArrayView>
#include <QtGlobal>

namespace zuva::word {

// Character properties of a run, as far as the reader shows them.
struct CharProps
{
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool hidden = false;
    int halfPoints = 20;
    bool autoColour = true;
    quint32 rgb = 0; // 0xRRGGBB
    int fontAscii = 0;
    int fontEastAsia = 0;
    // A symbol that the run names itself (the text holds '(' in its place): font and character.
    int symbolFont = -1;
    char16_t symbolChar = 0;

    // Applies a grpprl; toggles of value 0x80/0x81 take or invert the style's value.
    void apply(QByteArrayView grpprl, const CharProps &style);
};

// Paragraph properties: alignment, indents and spacing in twips, table membership, list.
struct ParaProps
{
    int style = 0;
    int alignment = 0; // 0 left, 1 centre, 2 right, 3 and up justified
    int left = 0;
    int right = 0;
    int firstLine = 0;
    int before = 0;
    int after = 0;
    bool inTable = false;
    bool rowEnd = false;
    int depth = 0; // table nesting; 0 or 1 is the outermost table
    int listInstance = 0; // 1-based, 0 for none
    int listLevel = 0;

    void apply(QByteArrayView grpprl);
    bool inOuterTable() const { return inTable || depth >= 1; }
};

} // namespace zuva::word
