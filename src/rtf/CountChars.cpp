#include "CountChars.h"

#include "CodePage.h"

namespace zuva {
namespace {

bool countsSingle(uchar c, int mode)
{
    if (mode == 0)
        return c >= 0x21 && c <= 0x7E;
    if (mode == 1)
        return c >= 0x20 && c <= 0x7E;
    return false;
}

bool countsDouble(uchar lead, int kind)
{
    if (kind == 1)
        return lead != 0xA9;
    if (kind == 2)
        return lead < 0xA1 || lead > 0xA9;
    return true;
}

} // namespace

CharCounts CountChars(const QByteArray &gbk, int kind, int mode)
{
    CharCounts counts;
    const auto *bytes = reinterpret_cast<const uchar *>(gbk.constData());
    const qsizetype size = gbk.size();
    for (qsizetype i = 0; i < size;) {
        const uchar c = bytes[i];
        const uchar next = i + 1 < size ? bytes[i + 1] : 0;
        if (c >= 0x81 && c <= 0xFE && next >= 0x40 && next <= 0xFE) {
            if (countsDouble(c, kind))
                ++counts.doubleByte;
            i += 2;
        } else {
            if (countsSingle(c, mode))
                ++counts.singleByte;
            ++i;
        }
    }
    return counts;
}

CharCounts countCharacters(QStringView text, int kind, int mode)
{
    const rtf::CodePage &gbk = rtf::CodePage::get(936);
    CharCounts counts;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (unit < 0x80) {
            if (countsSingle(uchar(unit), mode))
                ++counts.singleByte;
            continue;
        }
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size()
            && QChar::isLowSurrogate(text[i + 1].unicode())) {
            // Beyond GBK: one double-byte character.
            ++i;
            ++counts.doubleByte;
            continue;
        }
        // Only the lead byte matters, and only for kinds 1 and 2.
        const quint16 packed = kind == 0 ? 0 : gbk.encodePacked(unit);
        if (packed != 0 && packed < 0x100) {
            if (countsSingle(uchar(packed), mode))
                ++counts.singleByte;
        } else if (kind == 0 && unit == 0x20AC) {
            // The euro sign is GBK's one single byte above ASCII (0x80): never counted.
        } else if (packed == 0 || countsDouble(uchar(packed >> 8), kind)) {
            ++counts.doubleByte;
        }
    }
    return counts;
}

} // namespace zuva
