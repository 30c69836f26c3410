#include "CodePage.h"

#include <cerrno>
#include <iconv.h>
#include <map>

namespace zuva::rtf {

namespace {

constexpr char16_t kLead = 0xFFFF;
constexpr char16_t kBad = 0xFFFD;

QByteArray iconvName(int number)
{
    switch (number) {
    case 10000:
        return "MACINTOSH";
    case 1361:
        return "JOHAB";
    case 20932:
        return "EUC-JP";
    case 51949:
        return "EUC-KR";
    case 28591:
        return "ISO-8859-1";
    case 20127:
        return "ASCII";
    default:
        return "CP" + QByteArray::number(number);
    }
}

// One conversion: 1 when `in` is a whole character (written to `out`), 0 when it is the start of
// one, -1 when it is no character at all.
int convertOne(iconv_t cd, const char *in, size_t inSize, char16_t &out)
{
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char buffer[8];
    char *src = const_cast<char *>(in);
    char *dst = buffer;
    size_t dstLeft = sizeof buffer;
    const size_t rc = iconv(cd, &src, &inSize, &dst, &dstLeft);
    if (rc == size_t(-1)) {
        if (errno == EINVAL)
            return 0;
        return -1;
    }
    // Only characters of the basic plane fit a table entry; none of these code pages go beyond.
    if (sizeof buffer - dstLeft != 2 || inSize != 0)
        return -1;
    out = char16_t(uchar(buffer[0]) | (uchar(buffer[1]) << 8));
    return 1;
}

} // namespace

struct CodePageCache
{
    std::mutex mutex;
    std::map<int, std::unique_ptr<CodePage>> pages;
};

const CodePage &CodePage::get(int number)
{
    static CodePageCache cache;
    std::lock_guard lock(cache.mutex);
    auto &page = cache.pages[number];
    if (!page) {
        page.reset(new CodePage(number));
        page->build();
    }
    return *page;
}

int CodePage::forCharset(int charset)
{
    switch (charset) {
    case 0:
        return 1252;
    case 2:
        return Symbol;
    case 77:
        return 10000;
    case 128:
        return 932;
    case 129:
        return 949;
    case 130:
        return 1361;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 254:
        return 437;
    case 255:
        return 850;
    default:
        return 0;
    }
}

CodePage::CodePage(int number)
    : m_number(number)
{
    for (int b = 0; b < 256; ++b)
        m_single[b] = char16_t(b);
}

void CodePage::build()
{
    if (m_number == 65001) {
        m_utf8 = true;
        return;
    }
    if (m_number == Symbol) {
        buildSymbol();
        return;
    }
    iconv_t cd = iconv_open("UTF-16LE", iconvName(m_number).constData());
    if (cd == iconv_t(-1))
        cd = iconv_open("UTF-16LE", "CP1252");
    if (cd == iconv_t(-1))
        return; // Latin-1 then, which is what the identity table already is
    bool hasLeads = false;
    for (int b = 0x80; b < 256; ++b) {
        const char in = char(b);
        char16_t c = kBad;
        const int rc = convertOne(cd, &in, 1, c);
        m_single[b] = rc > 0 ? c : rc == 0 ? kLead : kBad;
        hasLeads = hasLeads || rc == 0;
    }
    if (hasLeads) {
        m_double.assign(128 * 256, kBad);
        for (int lead = 0x80; lead < 256; ++lead) {
            if (m_single[lead] != kLead)
                continue;
            for (int trail = 0x21; trail < 256; ++trail) {
                const char in[2] = {char(lead), char(trail)};
                char16_t c = kBad;
                if (convertOne(cd, in, 2, c) > 0)
                    m_double[(lead - 0x80) * 256 + trail] = c;
            }
        }
    }
    iconv_close(cd);
}

void CodePage::buildSymbol()
{
    // Symbol fonts turn up in list bullets; these are the glyphs those bullets show.
    m_single[0xB7] = 0x2022;
    m_single[0xA7] = 0x25AA;
    m_single[0xA8] = 0x25C6;
    m_single[0xD8] = 0x27A2;
    m_single[0xFC] = 0x2713;
}

void CodePage::decode(const char *data, qsizetype size, QString &out) const
{
    if (size <= 0)
        return;
    if (m_utf8) {
        out.append(QString::fromUtf8(data, size));
        return;
    }
    const qsizetype start = out.size();
    out.resize(start + size);
    char16_t *dst = reinterpret_cast<char16_t *>(out.data()) + start;
    char16_t *const begin = dst;
    const uchar *p = reinterpret_cast<const uchar *>(data);
    const uchar *const end = p + size;
    while (p < end) {
        const uchar b = *p;
        if (b < 0x80) {
            *dst++ = b;
            ++p;
            continue;
        }
        const char16_t c = m_single[b];
        if (c != kLead) {
            *dst++ = c;
            ++p;
            continue;
        }
        if (p + 1 < end) {
            const char16_t pair = m_double[(b - 0x80) * 256 + p[1]];
            if (pair != kBad) {
                *dst++ = pair;
                p += 2;
                continue;
            }
        }
        // The trail byte is read again on its own: it may begin the next character.
        *dst++ = kBad;
        ++p;
    }
    out.resize(start + (dst - begin));
}

QByteArray CodePage::encode(char16_t unit) const
{
    if (m_utf8)
        return QString(QChar(unit)).toUtf8();
    const quint16 bytes = encodePacked(unit);
    if (bytes == 0)
        return unit == 0 ? QByteArray(1, '\0') : QByteArray();
    if (bytes < 0x100)
        return QByteArray(1, char(bytes));
    const char pair[2] = {char(bytes >> 8), char(bytes & 0xFF)};
    return QByteArray(pair, 2);
}

quint16 CodePage::encodePacked(char16_t unit) const
{
    if (unit < 0x80)
        return unit;
    if (m_utf8)
        return 0;
    std::call_once(m_reverseOnce, [this] {
        m_reverse.assign(65536, 0);
        for (int b = 0xFF; b >= 0x80; --b) {
            if (m_single[b] != kLead && m_single[b] != kBad)
                m_reverse[m_single[b]] = quint16(b);
        }
        if (m_double.empty())
            return;
        for (int lead = 0xFF; lead >= 0x80; --lead) {
            for (int trail = 0xFF; trail >= 0x21; --trail) {
                const char16_t c = m_double[(lead - 0x80) * 256 + trail];
                if (c != kBad)
                    m_reverse[c] = quint16(lead << 8 | trail);
            }
        }
    });
    return m_reverse[unit];
}

} // namespace zuva::rtf
