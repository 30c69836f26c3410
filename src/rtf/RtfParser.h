#pragma once

#include "RtfSink.h"

#include <QByteArray>
#include <QString>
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
        ListText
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

    // pictures and fields
    void pictureText(const char *data, qsizetype size);
    void finishPicture();
    void startFieldResult();

    static constexpr size_t kMaxDepth = 1024;
    static constexpr int kMaxFields = 32;
    static constexpr int kMaxTableDepth = 16;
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
    int m_footnotes = 0; // reference marks shown so far

    RtfTables m_tables;
    const CodePage *m_docCodePage;
    bool m_codePageGiven = false;
    int m_defaultFont = -1;
    int m_cachedFont = -2;
    const CodePage *m_cachedCodePage = nullptr;

    std::string m_bytes; // undecoded bytes of the current target
    QString m_run;
    CharProps m_runProps;
    bool m_paraOpen = false;
    int m_paraDepth = 0;
    std::vector<Piece> m_prefix; // list text waiting for its paragraph

    int m_fontNumber = -1; // the font table entry being read
    QString m_fontName;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colorGiven = false;

    std::vector<Field> m_fields;
    RtfPicture m_picture;
    int m_pictureNibble = -1;
};

} // namespace zuva::rtf
