#pragma once

#include <QString>
#include <QStringView>

namespace zuva {

// Fonts whose characters are pictures rather than letters: text in them says "l" or 0xB7 and
// means a bullet. Both body formats meet them, mostly in list labels.
enum class SymbolFont : quint8 { None, Symbol, Wingdings, Wingdings2, Wingdings3, Webdings };

// The symbol font a family name stands for; None for every other font.
SymbolFont symbolFontNamed(QStringView family);

// Word and RTF also write a symbol font's codes 0x20-0xFF as U+F020-U+F0FF.
inline bool isSymbolPrivateUse(char32_t code)
{
    return code >= 0xF020 && code <= 0xF0FF;
}

// The Unicode character of a code (0x20-0xFF or its U+F0xx form) in a symbol font; 0 when the
// font has no such character or Unicode has no equivalent.
char32_t symbolToUnicode(SymbolFont font, char32_t code);

// Appends what a code of a symbol font shows: its Unicode equivalent, or its private-use form
// when there is none, never the Latin letter that carries it.
void appendSymbol(SymbolFont font, char32_t code, QString &out);

} // namespace zuva
