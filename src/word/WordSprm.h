#pragma once

#include <QByteArrayView>
#include <QtGlobal>

namespace zuva::word {

// One property modifier of a grpprl: its code and its operand bytes.
struct Sprm
{
    quint16 code = 0;
    QByteArrayView operand;

    int byteOperand() const { return operand.isEmpty() ? 0 : quint8(operand.at(0)); }
    int wordOperand() const; // unsigned 16 bits
    int shortOperand() const; // signed 16 bits
    quint32 longOperand() const;
};

// Walks a grpprl; stops quietly at a modifier whose operand runs past the end, since a cut
// property list should cost the formatting of one run, not the document.
class SprmReader
{
public:
    explicit SprmReader(QByteArrayView grpprl)
        : m_data(grpprl)
    { }
    bool next(Sprm &sprm);

private:
    QByteArrayView m_data;
    qsizetype m_pos = 0;
};

// Codes of the modifiers this reader applies.
enum SprmCode : quint16 {
    sprmCFRMarkIns = 0x0801,
    sprmCFBold = 0x0835,
    sprmCFItalic = 0x0836,
    sprmCFStrike = 0x0837,
    sprmCFVanish = 0x083C,
    sprmCKul = 0x2A3E,
    sprmCIco = 0x2A42,
    sprmCFDStrike = 0x2A53,
    sprmCHps = 0x4A43,
    sprmCRgFtc0 = 0x4A4F,
    sprmCRgFtc1 = 0x4A50,
    sprmCRgFtc2 = 0x4A51,
    sprmCIstd = 0x4A30,
    sprmCSymbol = 0x6A09,
    sprmCCv = 0x6870,

    sprmPJc80 = 0x2403,
    sprmPIlvl = 0x260A,
    sprmPFInTable = 0x2416,
    sprmPFTtp = 0x2417,
    sprmPJc = 0x2461,
    sprmPIstd = 0x4600,
    sprmPIlfo = 0x460B,
    sprmPItap = 0x6649,
    sprmPDxaRight80 = 0x840E,
    sprmPDxaLeft80 = 0x840F,
    sprmPDxaLeft1_80 = 0x8411,
    sprmPDxaRight = 0x845D,
    sprmPDxaLeft = 0x845E,
    sprmPDxaLeft1 = 0x8460,
    sprmPDyaBefore = 0xA413,
    sprmPDyaAfter = 0xA414,
    sprmPChgTabs = 0xC615,
    sprmTDefTable = 0xD608,
};

} // namespace zuva::word
