#pragma once

#include <QByteArray>
#include <QStringView>

namespace zuva {

// Characters of a text as a rich-edit control on a Chinese system counts them.
struct CharCounts
{
    int doubleByte = 0;
    int singleByte = 0;
    int total() const { return doubleByte + singleByte; }
    bool operator==(const CharCounts &) const = default;
};

// Counts GBK bytes. A byte 0x81..0xFE followed by 0x40..0xFE is one double-byte character,
// counted with kind 0 always, with kind 1 unless its lead byte is 0xA9, with kind 2 unless it is
// 0xA1..0xA9. Any other byte is one single-byte character, counted with mode 0 when it is
// 0x21..0x7E (visible), with mode 1 when it is 0x20..0x7E (the blank too), else never.
CharCounts CountChars(const QByteArray &gbk, int kind, int mode);

// The same for text, as if it were written in GBK, without writing it: a character GBK cannot
// write counts as one double-byte character (not as the '?' it would become).
CharCounts countCharacters(QStringView text, int kind, int mode);

} // namespace zuva
