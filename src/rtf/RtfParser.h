#pragma once

#include "RtfSink.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace zuva::rtf {

class CodePage;
enum class Kw : quint8;

// Reads RTF bytes once, front to back, and tells a sink what it finds. Groups live on an
// explicit stack with a cap, so no input can make it recurse or grow without bound; damaged
// input ends the read early, never with an error.
class RtfParser
{
public:
    RtfParser(const QByteArray &rtf, RtfSink &sink);
    void run();

private:
    enum class Dest : quint8 {
        Normal,
        Skip,
        Discard,
        FontTable,
        ColorTable,
        FieldInst,
        Pict,
        ListText,
        ListTable,
        LevelText,
        ListOverrideTable,
        Pn,
        PnText
    };

    struct State
    {
        CharProps chars;
        ParaProps para;
        Dest dest = Dest::Normal;
        Dest beforeUpr = Dest::Normal; // where the Unicode half of an \upr group goes
        quint8 uc = 1;
        quint8 fields = 0; // open fields along this path
    };

    struct Field
    {
        QString instruction;
        int link = -1; // -1 until the result starts
    };

    struct Piece
    {
        CharProps props;
        QString text;
    };

    // A list level of the list table: how it counts and what its label says.
    struct LevelDef
    {
        int format = 0; // number format (nfc)
        int start = 1;
        int follow = 0; // after the label: 0 tab, 1 blank, 2 nothing
        int font = -1;
        bool legal = false;
        QString text; // its length, then the label with levels' numbers as characters 0-8
    };
    struct ListDef
    {
        int id = 0;
        std::vector<LevelDef> levels;
    };
    // A list override (\ls): its list, and the levels it starts anew. One that starts levels
    // anew counts on its own; the others share their list's count.
    struct Override
    {
        int list = 0;
        std::array<int, 9> start {-1, -1, -1, -1, -1, -1, -1, -1, -1};
        bool ownCount = false;
    };
    // An old-style paragraph number (\pn): a bullet, a number or a continuation.
    struct PnDef
    {
        char kind = 'n'; // 'b' bullet, 'n' number, 'c' no label
        int format = 0;
        int start = 1;
        int font = -1;
        QString before, after;
    };

    // tokens
    void textSpan();
    void controlSequence();
    void controlWord(std::string_view name, bool hasParam, int param);
    void hexEscape();
    void binary(int length);
    void skipGroup();
    void openGroup();
    void closeGroup();

    // text
    void addBytes(const char *data, qsizetype size);
    void addByte(char byte);
    void addUnit(char16_t unit);
    bool consumeFallback();
    void flushBytes();
    QString *target();
    void openRun();
    void flushRun();
    void startParagraph(int depth);
    std::optional<QString> definedLabel();
    QString listLabel(const ListDef &list, const Override &override, int ls, int level);
    QString pnLabel(const PnDef &pn);
    QString symbolText(const QString &text, int font) const;
    LevelDef *currentLevel();

    // structure
    void endParagraph();
    void endCell(int minDepth);
    void endRow(int depth);
    void lineBreak();
    void setDestination(Dest dest);
    bool canNest() const { return m_stack.size() < kMaxDepth; }
    RowDef &rowDef();

    // tables of the header
    void fontTableText(const char *data, qsizetype size);
    void colorTableText(const char *data, qsizetype size);
    void finishFontEntry();
    const CodePage &codePageFor(int font);
    SymbolFont symbolFontOf(int font);

    // pictures and fields
    void pictureText(const char *data, qsizetype size);
    void finishPicture();
    void startFieldResult();
    bool endnoteFollows() const;
    void noteMark();

    static constexpr size_t kMaxDepth = 1024;
    static constexpr int kMaxFields = 32;
    static constexpr int kMaxTableDepth = 16;
    static constexpr int kMaxTabs = 64;
    static constexpr size_t kMaxLists = 1024;
    static constexpr qsizetype kMaxLabel = 64;
    static constexpr qsizetype kMaxInstruction = 2048;

    const char *m_pos;
    const char *m_end;
    RtfSink &m_sink;
    const bool m_formats;
    const bool m_pictures;

    State m_state;
    std::vector<State> m_stack;
    size_t m_overflow = 0; // groups opened beyond the cap, not tracked
    bool m_star = false; // the last token was \*
    int m_fallback = 0; // bytes of an \u fallback still to skip
    // Reference marks: how many of each kind were shown, where they start and how they count.
    struct NoteNumbers
    {
        int shown = 0;
        int start = 1;
        char format = 'r'; // 'r' arabic, 'a'/'A' letters, 'i'/'I' Roman, '*' symbols
    };
    NoteNumbers m_footnotes {0, 1, 'r'};
    NoteNumbers m_endnotes {0, 1, 'i'}; // Word's default for endnotes

    RtfTables m_tables;
    const CodePage *m_docCodePage;
    bool m_codePageGiven = false;
    int m_defaultFont = -1;
    int m_cachedFont = -2;
    const CodePage *m_cachedCodePage = nullptr;
    SymbolFont m_cachedSymbol = SymbolFont::None;

    std::string m_bytes; // undecoded bytes of the current target
    QString m_run;
    CharProps m_runProps;
    bool m_paraOpen = false;
    int m_paraDepth = 0;
    std::vector<Piece> m_prefix; // list text waiting for its paragraph

    std::vector<ListDef> m_lists;
    QHash<int, Override> m_overrides; // by \ls number
    Override m_override; // the one being read
    int m_overrideLevel = -1; // its \lfolevel being read
    bool m_overrideStart = false; // that level says \listoverridestartat
    QHash<qint64, std::array<qint64, 9>> m_listCounts; // by list id, or by \ls of its own
    std::vector<PnDef> m_pns;
    bool m_pnAfter = false; // the \pn text being read follows the number
    bool m_pnRunning = false; // the last paragraph was numbered by \pn
    qint64 m_pnCount = 0;

    int m_fontNumber = -1; // the font table entry being read
    QString m_fontName;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colorGiven = false;

    std::vector<Field> m_fields;
    RtfPicture m_picture;
    int m_pictureNibble = -1;
};

} // namespace zuva::rtf
