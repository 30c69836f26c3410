#pragma once

#include <QString>
#include <mutex>
#include <vector>

namespace zuva::rtf {

// A Windows code page as a pair of lookup tables, built once from iconv. Tables rather than an
// iconv call per run: rich-edit output is mostly two-byte \'hh pairs, and the reader decodes
// them one paragraph at a time.
class CodePage
{
public:
    // Code page numbers as RTF writes them; anything iconv does not know decodes as 1252.
    static const CodePage &get(int number);
    // The Windows code page a font's \fcharset stands for; 0 for "use the document's".
    static int forCharset(int charset);

    int number() const { return m_number; }
    bool isDoubleByte() const { return !m_double.empty(); }

    // Appends the text of `size` bytes. A lead byte with no trail byte after it, and a pair the
    // code page does not define, become U+FFFD.
    void decode(const char *data, qsizetype size, QString &out) const;

    // The bytes this code page gives one UTF-16 unit (one or two bytes), or an empty result.
    QByteArray encode(char16_t unit) const;
    // The same without an allocation: a single byte as it is, a pair as lead * 256 + trail,
    // 0 for none.
    quint16 encodePacked(char16_t unit) const;

    // The number the symbol fonts' \fcharset2 is given here.
    static constexpr int Symbol = 42;

private:
    explicit CodePage(int number);
    void build();
    void buildSymbol();

    int m_number;
    bool m_utf8 = false;
    char16_t m_single[256]; // kLead marks a lead byte
    std::vector<char16_t> m_double; // (lead - 0x80) * 256 + trail
    mutable std::vector<quint16> m_reverse; // UTF-16 unit -> bytes, built on first encode
    mutable std::once_flag m_reverseOnce;

    friend struct CodePageCache;
};

} // namespace zuva::rtf
