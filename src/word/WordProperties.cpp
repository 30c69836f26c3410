#include "WordProperties.h"

#include "WordSprm.h"

#include <QtEndian>

namespace zuva::word {
namespace {

bool toggle(int operand, bool styleValue)
{
    switch (operand) {
    case 0:
        return false;
    case 0x80:
        return styleValue;
    case 0x81:
        return !styleValue;
    default:
        return true;
    }
}

// The 16 colours of the old colour index; 0 is "auto".
constexpr quint32 indexedColours[17] = {
    0,        0x000000, 0x0000FF, 0x00FFFF, 0x00FF00, 0xFF00FF, 0xFF0000, 0xFFFF00, 0xFFFFFF,
    0x000080, 0x008080, 0x008000, 0x800080, 0x800000, 0x808000, 0x808080, 0xC0C0C0,
};

} // namespace

void CharProps::apply(QByteArrayView grpprl, const CharProps &style)
{
    SprmReader reader(grpprl);
    Sprm sprm;
    while (reader.next(sprm)) {
        switch (sprm.code) {
        case sprmCFBold:
            bold = toggle(sprm.byteOperand(), style.bold);
            break;
        case sprmCFItalic:
            italic = toggle(sprm.byteOperand(), style.italic);
            break;
        case sprmCFStrike:
        case sprmCFDStrike:
            strike = toggle(sprm.byteOperand(), style.strike);
            break;
        case sprmCFVanish:
            hidden = toggle(sprm.byteOperand(), style.hidden);
            break;
        case sprmCKul:
            underline = sprm.byteOperand() != 0;
            break;
        case sprmCHps:
            if (sprm.wordOperand() >= 2 && sprm.wordOperand() <= 3276)
                halfPoints = sprm.wordOperand();
            break;
        case sprmCIco: {
            const int ico = sprm.byteOperand();
            if (ico > 0 && ico <= 16) {
                autoColour = false;
                rgb = indexedColours[ico];
            } else {
                autoColour = true;
            }
            break;
        }
        case sprmCCv: {
            const quint32 cv = sprm.longOperand();
            autoColour = (cv >> 24) == 0xFF;
            rgb = ((cv & 0xFF) << 16) | (cv & 0xFF00) | ((cv >> 16) & 0xFF);
            break;
        }
        case sprmCRgFtc0:
            fontAscii = sprm.wordOperand();
            break;
        case sprmCRgFtc1:
            fontEastAsia = sprm.wordOperand();
            break;
        case sprmCSymbol:
            if (sprm.operand.size() >= 4) {
                symbolFont = qFromLittleEndian<quint16>(sprm.operand.data());
                symbolChar = qFromLittleEndian<quint16>(sprm.operand.data() + 2);
            }
            break;
        default:
            break;
        }
    }
}

void ParaProps::apply(QByteArrayView grpprl)
{
    SprmReader reader(grpprl);
    Sprm sprm;
    while (reader.next(sprm)) {
        switch (sprm.code) {
        case sprmPIstd:
            style = sprm.wordOperand();
            break;
        case sprmPJc80:
        case sprmPJc:
            alignment = sprm.byteOperand();
            break;
        case sprmPDxaLeft80:
        case sprmPDxaLeft:
            left = sprm.shortOperand();
            break;
        case sprmPDxaRight80:
        case sprmPDxaRight:
            right = sprm.shortOperand();
            break;
        case sprmPDxaLeft1_80:
        case sprmPDxaLeft1:
            firstLine = sprm.shortOperand();
            break;
        case sprmPDyaBefore:
            before = sprm.wordOperand();
            break;
        case sprmPDyaAfter:
            after = sprm.wordOperand();
            break;
        case sprmPFInTable:
            inTable = sprm.byteOperand() != 0;
            break;
        case sprmPFTtp:
            rowEnd = sprm.byteOperand() != 0;
            break;
        case sprmPIlfo:
            listInstance = sprm.shortOperand();
            break;
        case sprmPIlvl:
            listLevel = sprm.byteOperand();
            break;
        case sprmPItap:
            depth = int(qMin<quint32>(sprm.longOperand(), 64));
            break;
        default:
            break;
        }
    }
}

} // namespace zuva::word
