#pragma once

#include <QString>

namespace zuva {

// Number formats (nfc) as Word's list levels and RTF's \levelnfc give them.
namespace nfc {
enum Format : int {
    decimal = 0,
    upperRoman = 1,
    lowerRoman = 2,
    upperLetter = 3,
    lowerLetter = 4,
    ideographDigital = 10,
    japaneseCounting = 11,
    decimalFullWidth = 14,
    decimalEnclosedCircle = 18,
    decimalFullWidth2 = 19,
    decimalZero = 22,
    bullet = 23,
    decimalEnclosedFullstop = 26,
    decimalEnclosedParen = 27,
    decimalEnclosedCircleChinese = 28,
    ideographEnclosedCircle = 29,
    ideographTraditional = 30,
    ideographZodiac = 31,
    taiwaneseCounting = 33,
    ideographLegalTraditional = 34,
    taiwaneseCountingThousand = 35,
    taiwaneseDigital = 36,
    chineseCounting = 37,
    chineseLegalSimplified = 38,
    chineseCountingThousand = 39,
    none = 255,
};
} // namespace nfc

// A number in a number format; decimal for formats without a written form here and for numbers
// out of a format's range, nothing for bullets and "none".
QString listNumberText(qint64 value, int format);

// Counting in letters and Roman numerals, as lists and notes write them; decimal out of range
// (Roman 1-3999, letters 1-780).

// i, ii, iii, iv ... or I, II, III, IV ...
QString romanNumber(qint64 value, bool upper);
// a-z, then aa-zz and so on (the letter repeated), or the same in capitals.
QString letterNumber(qint64 value, bool upper);
// The footnote symbols * † ‡ §, then doubled and so on (1-40).
QString symbolNumber(qint64 value);

} // namespace zuva
