#include "NumberText.h"

namespace zuva {
namespace {

// Chinese counting: 十, 十一, 二十, 一百零一; the legal forms keep the one before ten (壹拾).
QString counting(qint64 value, const char16_t *digits, const char16_t *units, bool legal)
{
    QString out;
    bool gap = false;
    for (int power = 3, scale = 1000; power >= 0; --power, scale /= 10) {
        const int digit = int(value / scale % 10);
        if (digit == 0) {
            gap = !out.isEmpty();
            continue;
        }
        if (gap)
            out += QChar(digits[0]);
        gap = false;
        if (legal || power != 1 || digit != 1 || !out.isEmpty())
            out += QChar(digits[digit]);
        if (power > 0)
            out += QChar(units[power - 1]);
    }
    return out;
}

} // namespace

QString listNumberText(qint64 value, int format)
{
    using namespace nfc;
    static const char16_t zodiac[] = u"子丑寅卯辰巳午未申酉戌亥";
    static const char16_t stems[] = u"甲乙丙丁戊己庚辛壬癸";
    const auto inRange = [value](qint64 last) {
        return value >= 1 && value <= last;
    };
    switch (format) {
    case upperRoman:
    case lowerRoman:
        if (inRange(3999))
            return romanNumber(value, format == upperRoman);
        break;
    case upperLetter:
    case lowerLetter:
        // Word writes A-Z, then AA-ZZ and so on, up to 30 letters.
        if (inRange(780))
            return letterNumber(value, format == upperLetter);
        break;
    case decimalZero:
        if (value >= 0 && value < 10)
            return u'0' + QString::number(value);
        break;
    case bullet:
    case none:
        return {};
    case decimalFullWidth:
    case decimalFullWidth2: {
        QString out = QString::number(value);
        for (QChar &c : out) {
            if (c.isDigit())
                c = QChar(char16_t(0xFF10 + c.digitValue()));
        }
        return out;
    }
    case decimalEnclosedCircle:
    case decimalEnclosedCircleChinese:
        if (inRange(20))
            return QChar(char16_t(0x2460 + value - 1));
        break;
    case decimalEnclosedFullstop:
        if (inRange(20))
            return QChar(char16_t(0x2488 + value - 1));
        break;
    case decimalEnclosedParen:
        if (inRange(20))
            return QChar(char16_t(0x2474 + value - 1));
        break;
    case ideographEnclosedCircle:
        if (inRange(10))
            return QChar(char16_t(0x3220 + value - 1));
        break;
    case ideographTraditional:
        if (inRange(10))
            return QChar(stems[value - 1]);
        break;
    case ideographZodiac:
        if (inRange(12))
            return QChar(zodiac[value - 1]);
        break;
    case ideographDigital:
    case taiwaneseDigital:
        if (value >= 0) {
            QString out = QString::number(value);
            for (QChar &c : out)
                c = QChar(u"〇一二三四五六七八九"[c.digitValue()]);
            return out;
        }
        break;
    case japaneseCounting:
    case taiwaneseCounting:
    case taiwaneseCountingThousand:
    case chineseCounting:
    case chineseCountingThousand:
        if (inRange(9999))
            return counting(value, u"零一二三四五六七八九", u"十百千", false);
        break;
    case chineseLegalSimplified:
        if (inRange(9999))
            return counting(value, u"零壹贰叁肆伍陆柒捌玖", u"拾佰仟", true);
        break;
    case ideographLegalTraditional:
        if (inRange(9999))
            return counting(value, u"零壹貳參肆伍陸柒捌玖", u"拾佰仟", true);
        break;
    default:
        break;
    }
    return QString::number(value);
}

QString romanNumber(qint64 value, bool upper)
{
    if (value < 1 || value > 3999)
        return QString::number(value);
    static const struct
    {
        int value;
        const char *text;
    } parts[]
        = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
           {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"}};
    QString out;
    for (const auto &part : parts) {
        for (; value >= part.value; value -= part.value)
            out += QLatin1String(part.text);
    }
    return upper ? out.toUpper() : out;
}

QString letterNumber(qint64 value, bool upper)
{
    if (value < 1 || value > 780)
        return QString::number(value);
    return QString(int((value - 1) / 26 + 1),
                   QChar(char16_t((upper ? u'A' : u'a') + (value - 1) % 26)));
}

QString symbolNumber(qint64 value)
{
    if (value < 1 || value > 40)
        return QString::number(value);
    static const char16_t marks[] = u"*\u2020\u2021\u00A7";
    return QString(int((value - 1) / 4 + 1), QChar(marks[(value - 1) % 4]));
}

} // namespace zuva
