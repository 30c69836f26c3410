#include "RtfParser.h"

#include "CodePage.h"
#include "RtfKeywords.h"
#include "common/NumberText.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace zuva::rtf {

namespace {

enum CharClass : quint8 { Plain, Open, Close, Escape, TabChar, Ignored };

constexpr std::array<quint8, 256> makeClasses()
{
    std::array<quint8, 256> classes {};
    for (int c = 0; c < 256; ++c)
        classes[c] = c < 0x20 ? Ignored : Plain;
    classes['{'] = Open;
    classes['}'] = Close;
    classes['\\'] = Escape;
    classes['\t'] = TabChar;
    return classes;
}

constexpr std::array<qint8, 256> makeHex()
{
    std::array<qint8, 256> hex {};
    for (int c = 0; c < 256; ++c)
        hex[c] = -1;
    for (int c = '0'; c <= '9'; ++c)
        hex[c] = qint8(c - '0');
    for (int c = 'a'; c <= 'f'; ++c)
        hex[c] = qint8(c - 'a' + 10);
    for (int c = 'A'; c <= 'F'; ++c)
        hex[c] = qint8(c - 'A' + 10);
    return hex;
}

constexpr std::array<quint8, 256> kClass = makeClasses();
constexpr std::array<qint8, 256> kHex = makeHex();

inline bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

inline bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Distances and sizes beyond this are damage, not layout.
constexpr int kMaxTwips = 1 << 20;

int clampTwips(int v)
{
    return std::clamp(v, -kMaxTwips, kMaxTwips);
}

bool readWhenStarred(Kw kw)
{
    return kw == Kw::FldInst || kw == Kw::ShpPict || kw == Kw::NestTableProps || kw == Kw::Ud
        || kw == Kw::ListTable || kw == Kw::ListOverrideTable || kw == Kw::Pn;
}

// The target of a HYPERLINK instruction: its first argument, plus "#name" for a \l switch.
QString hyperlinkTarget(const QString &instruction)
{
    const QString trimmed = instruction.trimmed();
    if (!trimmed.startsWith(QLatin1String("HYPERLINK"), Qt::CaseInsensitive))
        return {};
    QStringList args;
    const QString rest = trimmed.mid(9);
    qsizetype i = 0;
    while (i < rest.size()) {
        while (i < rest.size() && rest.at(i).isSpace())
            ++i;
        if (i >= rest.size())
            break;
        QString arg;
        if (rest.at(i) == u'"') {
            const qsizetype close = rest.indexOf(u'"', i + 1);
            const qsizetype stop = close < 0 ? rest.size() : close;
            arg = rest.mid(i + 1, stop - i - 1);
            i = stop + 1;
        } else {
            const qsizetype start = i;
            while (i < rest.size() && !rest.at(i).isSpace())
                ++i;
            arg = rest.mid(start, i - start);
        }
        args.append(arg);
    }
    QString url;
    QString anchor;
    for (qsizetype a = 0; a < args.size(); ++a) {
        const QString &arg = args.at(a);
        if (arg.size() == 2 && arg.at(0) == u'\\') {
            const QChar sw = arg.at(1).toLower();
            if (sw == u'l' && a + 1 < args.size())
                anchor = args.at(++a);
            else if ((sw == u'o' || sw == u't') && a + 1 < args.size())
                ++a;
            continue;
        }
        if (url.isEmpty())
            url = arg;
    }
    if (!anchor.isEmpty())
        url += u'#' + anchor;
    return url;
}

} // namespace

RtfParser::RtfParser(const QByteArray &rtf, RtfSink &sink)
    : m_pos(rtf.constData())
    , m_end(rtf.constData() + rtf.size())
    , m_sink(sink)
    , m_formats(sink.wantsFormats())
    , m_pictures(sink.wantsPictures())
    , m_docCodePage(&CodePage::get(1252))
{
    m_stack.reserve(32);
}

void RtfParser::run()
{
    m_sink.begin(m_tables);
    while (m_pos < m_end) {
        switch (kClass[uchar(*m_pos)]) {
        case Plain:
            textSpan();
            break;
        case Open:
            ++m_pos;
            openGroup();
            break;
        case Close:
            ++m_pos;
            closeGroup();
            break;
        case Escape:
            controlSequence();
            break;
        case TabChar:
            ++m_pos;
            m_star = false;
            if (!consumeFallback())
                addUnit(u'\t');
            break;
        default:
            ++m_pos; // line ends and other control bytes carry nothing in RTF
            break;
        }
    }
    // A file cut short still closes its groups, so a picture or field in progress is finished.
    while (!m_stack.empty() || m_overflow)
        closeGroup();
    flushBytes();
    flushRun();
    m_sink.finish(m_state.para, m_paraOpen);
}

void RtfParser::textSpan()
{
    const char *start = m_pos;
    while (m_pos < m_end && kClass[uchar(*m_pos)] == Plain)
        ++m_pos;
    m_star = false;
    const char *data = start;
    qsizetype size = m_pos - start;
    if (m_fallback > 0) {
        const qsizetype skip = std::min<qsizetype>(m_fallback, size);
        data += skip;
        size -= skip;
        m_fallback -= int(skip);
    }
    if (size > 0)
        addBytes(data, size);
}

void RtfParser::addBytes(const char *data, qsizetype size)
{
    switch (m_state.dest) {
    case Dest::Normal:
    case Dest::ListText:
    case Dest::FieldInst:
    case Dest::LevelText:
    case Dest::PnText:
        m_bytes.append(data, size_t(size));
        break;
    case Dest::FontTable:
        fontTableText(data, size);
        break;
    case Dest::ColorTable:
        colorTableText(data, size);
        break;
    case Dest::Pict:
        pictureText(data, size);
        break;
    default:
        break;
    }
}

void RtfParser::addByte(char byte)
{
    switch (m_state.dest) {
    case Dest::Normal:
    case Dest::ListText:
    case Dest::FieldInst:
    case Dest::LevelText:
    case Dest::PnText:
    case Dest::FontTable: // an escaped ';' belongs to the name
        m_bytes.push_back(byte);
        break;
    default:
        break;
    }
}

void RtfParser::addUnit(char16_t unit)
{
    flushBytes();
    if (QString *t = target())
        t->append(QChar(unit));
}

bool RtfParser::consumeFallback()
{
    if (m_fallback > 0) {
        --m_fallback;
        return true;
    }
    return false;
}

void RtfParser::flushBytes()
{
    if (m_bytes.empty())
        return;
    if (QString *t = target()) {
        // A label's bytes are codes (the level numbers among them), read in its font later.
        if (m_state.dest == Dest::LevelText || m_state.dest == Dest::PnText) {
            t->append(QLatin1StringView(m_bytes.data(), qsizetype(m_bytes.size())));
            m_bytes.clear();
            return;
        }
        const bool names = m_state.dest == Dest::FontTable;
        const CodePage &codePage = codePageFor(names ? m_fontNumber : m_state.chars.font);
        if (!names && m_cachedSymbol != SymbolFont::None) {
            for (const char byte : m_bytes)
                appendSymbol(m_cachedSymbol, uchar(byte), *t);
        } else {
            codePage.decode(m_bytes.data(), qsizetype(m_bytes.size()), *t);
        }
    }
    m_bytes.clear();
}

QString *RtfParser::target()
{
    switch (m_state.dest) {
    case Dest::Normal:
        if (m_state.chars.hidden)
            return nullptr;
        openRun();
        return &m_run;
    case Dest::ListText:
        if (m_state.chars.hidden)
            return nullptr;
        if (m_prefix.empty() || (m_formats && !(m_prefix.back().props == m_state.chars)))
            m_prefix.push_back({m_state.chars, {}});
        return &m_prefix.back().text;
    case Dest::FieldInst: {
        if (m_state.fields == 0 || m_state.fields > m_fields.size())
            return nullptr;
        QString &instruction = m_fields[m_state.fields - 1].instruction;
        return instruction.size() < kMaxInstruction ? &instruction : nullptr;
    }
    case Dest::FontTable:
        return m_fontName.size() < 256 ? &m_fontName : nullptr;
    case Dest::LevelText: {
        LevelDef *level = currentLevel();
        return level && level->text.size() < kMaxLabel ? &level->text : nullptr;
    }
    case Dest::PnText: {
        if (m_pns.empty())
            return nullptr;
        QString &text = m_pnAfter ? m_pns.back().after : m_pns.back().before;
        return text.size() < kMaxLabel ? &text : nullptr;
    }
    default:
        return nullptr;
    }
}

void RtfParser::openRun()
{
    if (!m_paraOpen)
        startParagraph(m_state.para.depth());
    if (m_formats && !(m_runProps == m_state.chars)) {
        flushRun();
        m_runProps = m_state.chars;
    }
}

void RtfParser::flushRun()
{
    if (m_run.isEmpty())
        return;
    m_sink.text(m_run, m_runProps);
    m_run.resize(0);
}

void RtfParser::startParagraph(int depth)
{
    m_paraOpen = true;
    m_paraDepth = depth;
    m_sink.beginParagraph(depth);
    // A label from the list's definition wins over the list text written for other readers.
    if (const std::optional<QString> label = definedLabel()) {
        CharProps props = m_prefix.empty() ? m_state.chars : m_prefix.front().props;
        props.link = 0;
        if (!label->isEmpty() && !props.hidden)
            m_sink.text(*label, props);
    } else {
        for (const Piece &piece : m_prefix) {
            if (!piece.text.isEmpty())
                m_sink.text(piece.text, piece.props);
        }
    }
    m_prefix.clear();
}

std::optional<QString> RtfParser::definedLabel()
{
    const ParaProps &para = m_state.para;
    if (para.pn > 0 && size_t(para.pn) <= m_pns.size() && para.ls <= 0)
        return pnLabel(m_pns[size_t(para.pn - 1)]);
    m_pnRunning = false;
    if (para.ls <= 0)
        return std::nullopt;
    const auto override = m_overrides.constFind(para.ls);
    if (override == m_overrides.constEnd())
        return std::nullopt;
    const auto list = std::find_if(m_lists.cbegin(), m_lists.cend(),
                                   [&](const ListDef &l) { return l.id == override->list; });
    if (list == m_lists.cend() || list->levels.empty())
        return std::nullopt;
    return listLabel(*list, *override, para.ls, std::min(para.ilvl, int(list->levels.size()) - 1));
}

QString RtfParser::listLabel(const ListDef &list, const Override &override, int ls, int level)
{
    // Levels of one list count together: a level counts on, the deeper ones start again.
    const std::vector<LevelDef> &levels = list.levels;
    const auto start = [&](size_t k) {
        return override.start[k] >= 0 ? override.start[k] : levels[k].start;
    };
    const qint64 key = override.ownCount ? (qint64(1) << 32) + ls : list.id;
    auto counts = m_listCounts.find(key);
    if (counts == m_listCounts.end()) {
        counts = m_listCounts.insert(key, {});
        for (size_t k = 0; k < levels.size(); ++k)
            (*counts)[k] = start(k) - 1;
    }
    ++(*counts)[size_t(level)];
    for (size_t deeper = size_t(level) + 1; deeper < levels.size(); ++deeper)
        (*counts)[deeper] = start(deeper) - 1;

    const LevelDef &own = levels[size_t(level)];
    const qsizetype length = own.text.isEmpty()
        ? 0
        : std::min<qsizetype>(own.text.at(0).unicode(), own.text.size() - 1);
    QString label;
    QString literal;
    for (qsizetype i = 1; i <= length; ++i) {
        const char16_t c = own.text.at(i).unicode();
        if (c >= 9) {
            literal += QChar(c);
            continue;
        }
        label += symbolText(literal, own.font);
        literal.clear();
        if (size_t(c) < levels.size()) {
            const int format = levels[c].format;
            label += listNumberText(
                (*counts)[c], own.legal && format != nfc::decimalZero ? int(nfc::decimal) : format);
        }
    }
    label += symbolText(literal, own.font);
    if (own.follow == 0)
        label += u'\t';
    else if (own.follow == 1)
        label += u' ';
    return label;
}

QString RtfParser::pnLabel(const PnDef &pn)
{
    if (pn.kind == 'c')
        return {}; // a paragraph that goes on with the item before it
    if (pn.kind == 'b') {
        m_pnRunning = false;
        const QString bullet = symbolText(pn.before, pn.font);
        return (bullet.isEmpty() ? QStringLiteral("\u2022") : bullet) + u'\t';
    }
    // Numbered paragraphs count on while they follow one another.
    m_pnCount = m_pnRunning ? m_pnCount + 1 : pn.start;
    m_pnRunning = true;
    return symbolText(pn.before, pn.font) + listNumberText(m_pnCount, pn.format)
        + symbolText(pn.after, pn.font) + u'\t';
}

QString RtfParser::symbolText(const QString &text, int font) const
{
    const auto entry = m_tables.fonts.constFind(font);
    const SymbolFont symbol = entry == m_tables.fonts.constEnd() ? SymbolFont::None : entry->symbol;
    if (symbol == SymbolFont::None)
        return text;
    QString out;
    for (const QChar c : text) {
        if (c.unicode() <= 0xFF || isSymbolPrivateUse(c.unicode()))
            appendSymbol(symbol, c.unicode(), out);
        else
            out += c;
    }
    return out;
}

RtfParser::LevelDef *RtfParser::currentLevel()
{
    const Dest dest = m_state.dest;
    if ((dest != Dest::ListTable && dest != Dest::LevelText) || m_lists.empty()
        || m_lists.back().levels.empty())
        return nullptr;
    return &m_lists.back().levels.back();
}

void RtfParser::endParagraph()
{
    flushRun();
    if (!m_paraOpen)
        startParagraph(m_state.para.depth());
    m_sink.endParagraph(m_state.para);
    m_paraOpen = false;
}

void RtfParser::endCell(int minDepth)
{
    flushRun();
    if (!m_paraOpen)
        startParagraph(std::max(m_state.para.depth(), minDepth));
    m_sink.endCell(m_state.para, m_paraDepth);
    m_paraOpen = false;
}

void RtfParser::endRow(int depth)
{
    flushRun();
    if (m_paraOpen) {
        // Text between the last cell and the row mark: keep it as one more cell.
        m_sink.endCell(m_state.para, m_paraDepth);
        m_paraOpen = false;
    }
    m_sink.endRow(depth);
}

void RtfParser::lineBreak()
{
    if (m_state.chars.hidden)
        return;
    openRun();
    flushRun();
    m_sink.lineBreak(m_state.chars);
}

RowDef &RtfParser::rowDef()
{
    const int depth = std::clamp(m_state.para.depth(), 1, kMaxTableDepth);
    if (m_tables.rows.size() < depth)
        m_tables.rows.resize(depth);
    return m_tables.rows[depth - 1];
}

void RtfParser::openGroup()
{
    flushBytes();
    m_star = false;
    m_fallback = 0;
    if (!canNest()) {
        ++m_overflow;
        return;
    }
    m_stack.push_back(m_state);
}

void RtfParser::closeGroup()
{
    flushBytes();
    m_star = false;
    m_fallback = 0;
    if (m_overflow) {
        --m_overflow;
        return;
    }
    if (m_stack.empty())
        return; // a stray closing brace
    const Dest closing = m_state.dest;
    if (closing == Dest::FontTable)
        finishFontEntry();
    if (closing == Dest::Pict && m_stack.back().dest != Dest::Pict)
        finishPicture();
    if (m_stack.size() == 1) {
        // The document group: text after a surplus closing brace keeps the document's
        // fonts and code page rather than falling back to nothing.
        m_state.dest = Dest::Normal;
        m_state.fields = 0;
    } else {
        m_state = m_stack.back();
    }
    // A paragraph's \pn group ends: the paragraph is numbered by it.
    if (closing == Dest::Pn && m_state.dest != Dest::Pn && !m_pns.empty())
        m_state.para.pn = int(m_pns.size());
    m_stack.pop_back();
    if (m_fields.size() > m_state.fields)
        m_fields.resize(m_state.fields);
}

void RtfParser::setDestination(Dest dest)
{
    m_state.dest = dest;
    if (dest == Dest::Skip)
        skipGroup();
}

void RtfParser::skipGroup()
{
    m_state.dest = Dest::Skip;
    int depth = 0;
    const char *p = m_pos;
    while (p < m_end) {
        const char c = *p;
        if (c == '{') {
            ++depth;
            ++p;
        } else if (c == '}') {
            if (depth == 0)
                break;
            --depth;
            ++p;
        } else if (c == '\\') {
            ++p;
            if (p >= m_end)
                break;
            if (!isLetter(*p)) {
                ++p;
                continue;
            }
            const char *name = p;
            while (p < m_end && isLetter(*p))
                ++p;
            if (p - name != 3 || std::memcmp(name, "bin", 3) != 0)
                continue;
            // Binary data may hold braces: it is stepped over by its length.
            qint64 length = 0;
            while (p < m_end && isDigit(*p)) {
                length = std::min<qint64>(length * 10 + (*p - '0'), m_end - p);
                ++p;
            }
            if (p < m_end && *p == ' ')
                ++p;
            p += std::min<qint64>(length, m_end - p);
        } else {
            ++p;
        }
    }
    m_pos = p;
}

void RtfParser::controlSequence()
{
    const char *p = m_pos + 1;
    if (p >= m_end) {
        m_pos = m_end;
        return;
    }
    const char c = *p;
    if (isLetter(c)) {
        const char *name = p;
        while (p < m_end && isLetter(*p))
            ++p;
        const qsizetype nameSize = std::min<qsizetype>(p - name, 32);
        bool negative = false;
        if (p + 1 < m_end && *p == '-' && isDigit(p[1])) {
            negative = true;
            ++p;
        }
        bool hasParam = false;
        qint64 value = 0;
        while (p < m_end && isDigit(*p)) {
            hasParam = true;
            if (value < (qint64(1) << 40))
                value = value * 10 + (*p - '0');
            ++p;
        }
        if (p < m_end && *p == ' ')
            ++p;
        m_pos = p;
        value = std::clamp<qint64>(negative ? -value : value, -(qint64(1) << 30), qint64(1) << 30);
        controlWord(std::string_view(name, size_t(nameSize)), hasParam, int(value));
        return;
    }
    if (c == '\'') {
        m_pos = p;
        hexEscape();
        return;
    }
    m_pos = p + 1;
    if (c == '*') {
        m_star = true;
        return;
    }
    m_star = false;
    if (consumeFallback())
        return;
    switch (c) {
    case '\\':
    case '{':
    case '}':
        addByte(c);
        break;
    case '~':
        addUnit(0x00A0);
        break;
    case '_':
        addUnit(0x2011);
        break;
    case '-':
        addUnit(0x00AD); // shown only where a line breaks
        break;
    case '\t':
        addUnit(u'\t');
        break;
    case '\r':
    case '\n':
        flushBytes();
        if (m_state.dest == Dest::Normal)
            endParagraph();
        break;
    default:
        break; // \:, \| and unknown symbols show nothing
    }
}

void RtfParser::hexEscape()
{
    m_star = false;
    const char *p = m_pos + 1; // past the quote
    const int hi = p < m_end ? kHex[uchar(*p)] : -1;
    if (hi < 0) {
        m_pos = p;
        return;
    }
    const int lo = p + 1 < m_end ? kHex[uchar(p[1])] : -1;
    if (lo < 0) {
        m_pos = p + 1;
        return;
    }
    m_pos = p + 2;
    if (consumeFallback())
        return;
    addByte(char(hi << 4 | lo));
}

void RtfParser::binary(int length)
{
    if (length <= 0)
        return;
    const qsizetype size = std::min<qsizetype>(length, m_end - m_pos);
    const char *data = m_pos;
    m_pos += size;
    if (consumeFallback())
        return;
    if (m_state.dest == Dest::Pict)
        m_picture.data.append(data, size);
}

void RtfParser::controlWord(std::string_view name, bool hasParam, int param)
{
    const bool star = m_star;
    m_star = false;
    const Kw kw = lookupKeyword(name);
    if (kw == Kw::Bin) {
        binary(hasParam ? param : 0);
        return;
    }
    if (consumeFallback())
        return;
    flushBytes();
    if (star && !readWhenStarred(kw)) {
        skipGroup();
        return;
    }
    const bool on = !hasParam || param != 0;
    CharProps &chars = m_state.chars;
    ParaProps &para = m_state.para;
    const Dest dest = m_state.dest;

    switch (kw) {
    case Kw::Unknown:
    case Kw::Rtf:
    case Kw::Bin:
    case Kw::ShpPict:
    case Kw::NestTableProps:
        break;
    case Kw::SkipDest:
        skipGroup();
        break;

    case Kw::Ansi:
    case Kw::Mac:
    case Kw::Pc:
    case Kw::Pca:
        if (!m_codePageGiven) {
            const int cp = kw == Kw::Ansi ? 1252 : kw == Kw::Mac ? 10000 : kw == Kw::Pc ? 437 : 850;
            m_docCodePage = &CodePage::get(cp);
            m_cachedFont = -2;
        }
        break;
    case Kw::AnsiCpg:
        if (hasParam && param > 0 && param < 100000) {
            m_docCodePage = &CodePage::get(param);
            m_codePageGiven = true;
            m_cachedFont = -2;
        }
        break;
    case Kw::Deff:
        m_defaultFont = param;
        if (chars.font < 0)
            chars.font = param;
        break;
    case Kw::Uc:
        m_state.uc = quint8(std::clamp(param, 0, 255));
        break;
    case Kw::U: {
        const int code = param < 0 ? param + 65536 : param;
        const bool text = dest == Dest::Normal || dest == Dest::ListText;
        const SymbolFont symbolFont = text ? symbolFontOf(chars.font) : SymbolFont::None;
        if (symbolFont != SymbolFont::None && isSymbolPrivateUse(char32_t(code))) {
            // A symbol font's character in its private-use form: shown as what it stands for.
            QString symbol;
            appendSymbol(symbolFont, char32_t(code), symbol);
            for (const QChar unit : std::as_const(symbol))
                addUnit(unit.unicode());
        } else if (code >= 0 && code <= 0xFFFF) {
            addUnit(char16_t(code));
        } else if (code > 0xFFFF && code <= 0x10FFFF) {
            addUnit(QChar::highSurrogate(char32_t(code)));
            addUnit(QChar::lowSurrogate(char32_t(code)));
        }
        m_fallback = m_state.uc;
        break;
    }
    case Kw::Upr:
        m_state.beforeUpr = dest;
        m_state.dest = Dest::Discard;
        break;
    case Kw::Ud:
        if (dest == Dest::Discard)
            m_state.dest = m_state.beforeUpr;
        break;

    case Kw::FontTbl:
        m_state.dest = Dest::FontTable;
        m_fontNumber = -1;
        m_fontName.clear();
        break;
    case Kw::ColorTbl:
        m_state.dest = Dest::ColorTable;
        m_red = m_green = m_blue = 0;
        m_colorGiven = false;
        break;
    case Kw::F:
        if (dest == Dest::FontTable) {
            finishFontEntry();
            m_fontNumber = -1;
            if (m_tables.fonts.size() < 4096 || m_tables.fonts.contains(param)) {
                m_fontNumber = param;
                m_tables.fonts[param];
            }
            m_cachedFont = -2;
        } else if (dest == Dest::ListTable) {
            if (LevelDef *level = currentLevel())
                level->font = param;
        } else {
            chars.font = param;
        }
        break;
    case Kw::FCharset:
        if (dest == Dest::FontTable && m_fontNumber >= 0) {
            m_tables.fonts[m_fontNumber].codePage = CodePage::forCharset(param);
            m_cachedFont = -2;
        }
        break;
    case Kw::Cpg:
        if (dest == Dest::FontTable && m_fontNumber >= 0 && param > 0 && param < 100000) {
            m_tables.fonts[m_fontNumber].codePage = param;
            m_cachedFont = -2;
        }
        break;
    case Kw::Red:
    case Kw::Green:
    case Kw::Blue:
        if (dest == Dest::ColorTable) {
            const int v = std::clamp(param, 0, 255);
            (kw == Kw::Red ? m_red : kw == Kw::Green ? m_green : m_blue) = v;
            m_colorGiven = true;
        }
        break;

    case Kw::Plain: {
        const int link = chars.link;
        chars = CharProps {};
        chars.font = m_defaultFont;
        chars.link = link;
        break;
    }
    case Kw::B:
        chars.bold = on;
        break;
    case Kw::I:
        chars.italic = on;
        break;
    case Kw::Ul:
    case Kw::UlKind:
        chars.underline = on;
        break;
    case Kw::UlNone:
        chars.underline = false;
        break;
    case Kw::Strike:
    case Kw::StrikeD:
        chars.strike = on;
        break;
    case Kw::V:
        chars.hidden = on;
        break;
    case Kw::Fs:
        chars.halfPoints = hasParam && param > 0 ? std::min(param, 3276) : 24;
        break;
    case Kw::Cf:
        chars.fg = std::max(hasParam ? param : 0, -1);
        break;
    case Kw::Cb:
    case Kw::Highlight:
        chars.bg = hasParam && param > 0 ? param : -1;
        break;
    case Kw::Super:
        chars.valign = on ? 1 : 0;
        break;
    case Kw::Sub:
        chars.valign = on ? 2 : 0;
        break;
    case Kw::NoSuperSub:
        chars.valign = 0;
        break;

    case Kw::Pard:
        para = ParaProps {};
        break;
    case Kw::Ql:
        para.align = Align::Left;
        break;
    case Kw::Qc:
        para.align = Align::Center;
        break;
    case Kw::Qr:
        para.align = Align::Right;
        break;
    case Kw::Qj:
        para.align = Align::Justify;
        break;
    case Kw::Li:
        para.left = clampTwips(param);
        break;
    case Kw::Ri:
        para.right = clampTwips(param);
        break;
    case Kw::Fi:
        para.first = clampTwips(param);
        break;
    case Kw::Sb:
        para.before = clampTwips(param);
        break;
    case Kw::Sa:
        para.after = clampTwips(param);
        break;
    case Kw::Intbl:
        para.inTable = on;
        break;
    case Kw::Itap:
        para.itap = std::clamp(param, 0, kMaxTableDepth);
        break;
    case Kw::Tx:
        if (para.tabs.size() < kMaxTabs)
            para.tabs.append(clampTwips(param));
        break;

    case Kw::Par:
        if (dest == Dest::Normal)
            endParagraph();
        break;
    case Kw::Line:
        if (dest == Dest::Normal)
            lineBreak();
        break;
    case Kw::Tab:
        addUnit(dest == Dest::FieldInst ? u' ' : u'\t');
        break;
    case Kw::Cell:
    case Kw::NestCell:
        if (dest == Dest::Normal)
            endCell(kw == Kw::Cell ? 1 : 2);
        break;
    case Kw::Row:
        if (dest == Dest::Normal)
            endRow(1);
        break;
    case Kw::NestRow:
        if (dest == Dest::Normal)
            endRow(std::max(para.depth(), 2));
        break;
    case Kw::Trowd:
        rowDef() = RowDef {};
        break;
    case Kw::Cellx: {
        RowDef &row = rowDef();
        if (row.cellRight.size() < 256)
            row.cellRight.append(clampTwips(param));
        break;
    }
    case Kw::Emdash:
        addUnit(0x2014);
        break;
    case Kw::Endash:
        addUnit(0x2013);
        break;
    case Kw::Bullet:
        addUnit(0x2022);
        break;
    case Kw::Chftn:
        noteMark();
        break;
    case Kw::NoteNumbering: {
        // The name says the kind (a leading "a" for endnotes) and the format (its last letters).
        NoteNumbers &notes = name.front() == 'a' ? m_endnotes : m_footnotes;
        const std::string_view format = name.substr(name.size() - 3);
        notes.format = format == "nar" ? 'r'
            : format == "alc"          ? 'a'
            : format == "auc"          ? 'A'
            : format == "rlc"          ? 'i'
            : format == "ruc"          ? 'I'
                                       : '*';
        break;
    }
    case Kw::NoteStart:
        (name.front() == 'a' ? m_endnotes : m_footnotes).start = std::clamp(param, 0, 1 << 20);
        break;
    case Kw::Lquote:
        addUnit(0x2018);
        break;
    case Kw::Rquote:
        addUnit(0x2019);
        break;
    case Kw::Ldblquote:
        addUnit(0x201C);
        break;
    case Kw::Rdblquote:
        addUnit(0x201D);
        break;
    case Kw::Emspace:
        addUnit(0x2003);
        break;
    case Kw::Enspace:
        addUnit(0x2002);
        break;
    case Kw::Qmspace:
        addUnit(0x2005);
        break;
    case Kw::Zwj:
        addUnit(0x200D);
        break;
    case Kw::Zwnj:
        addUnit(0x200C);
        break;
    case Kw::Ltrmark:
        addUnit(0x200E);
        break;
    case Kw::Rtlmark:
        addUnit(0x200F);
        break;

    case Kw::Field:
        if (m_fields.size() < size_t(kMaxFields) && m_state.fields < kMaxFields) {
            m_fields.resize(m_state.fields);
            m_fields.push_back({});
            m_state.fields = quint8(m_fields.size());
        }
        break;
    case Kw::FldInst:
        if (m_state.fields > 0)
            m_state.dest = Dest::FieldInst;
        else
            skipGroup();
        break;
    case Kw::FldRslt:
        if (dest == Dest::FieldInst)
            m_state.dest = Dest::Normal;
        startFieldResult();
        break;

    case Kw::Pict:
        if (!m_pictures || (dest != Dest::Normal && dest != Dest::Pict)) {
            skipGroup();
            break;
        }
        m_picture = RtfPicture {};
        m_pictureNibble = -1;
        m_state.dest = Dest::Pict;
        break;
    case Kw::PngBlip:
    case Kw::JpegBlip:
    case Kw::DiBitmap:
    case Kw::WBitmap:
    case Kw::Metafile:
        if (dest == Dest::Pict) {
            m_picture.kind = kw == Kw::PngBlip ? PictKind::Png
                : kw == Kw::JpegBlip           ? PictKind::Jpeg
                : kw == Kw::DiBitmap           ? PictKind::Dib
                : kw == Kw::WBitmap            ? PictKind::Ddb
                                               : PictKind::Metafile;
        }
        break;
    case Kw::PicW:
        m_picture.picw = clampTwips(param);
        break;
    case Kw::PicH:
        m_picture.pich = clampTwips(param);
        break;
    case Kw::PicWGoal:
        m_picture.goalw = clampTwips(param);
        break;
    case Kw::PicHGoal:
        m_picture.goalh = clampTwips(param);
        break;
    case Kw::PicScaleX:
        m_picture.scalex = std::clamp(param, 1, 10000);
        break;
    case Kw::PicScaleY:
        m_picture.scaley = std::clamp(param, 1, 10000);
        break;
    case Kw::WbmBitsPixel:
        m_picture.bitsPixel = std::clamp(param, 1, 32);
        break;
    case Kw::WbmPlanes:
        m_picture.planes = std::clamp(param, 1, 32);
        break;
    case Kw::WbmWidthBytes:
        m_picture.widthBytes = std::clamp(param, 0, kMaxTwips);
        break;

    case Kw::ListText:
        if (dest == Dest::Normal)
            m_state.dest = Dest::ListText;
        break;

    case Kw::ListTable:
        m_state.dest = Dest::ListTable;
        break;
    case Kw::List:
        if (dest == Dest::ListTable && m_lists.size() < kMaxLists)
            m_lists.push_back({});
        break;
    case Kw::ListId:
        if (dest == Dest::ListTable && !m_lists.empty())
            m_lists.back().id = param;
        else if (dest == Dest::ListOverrideTable)
            m_override.list = param;
        break;
    case Kw::ListLevel:
        if (dest == Dest::ListTable && !m_lists.empty() && m_lists.back().levels.size() < 9)
            m_lists.back().levels.push_back({});
        break;
    case Kw::LevelNfc:
    case Kw::LevelStartAt:
    case Kw::LevelFollow:
    case Kw::LevelLegal:
        if (dest == Dest::ListOverrideTable) {
            // An override's level that starts anew: \lfolevel\listoverridestartat\levelstartatN.
            if (kw == Kw::LevelStartAt && m_overrideStart && m_overrideLevel >= 0
                && m_overrideLevel < 9) {
                m_override.start[size_t(m_overrideLevel)] = std::clamp(param, 0, 1 << 20);
                m_override.ownCount = true;
            }
        } else if (LevelDef *level = currentLevel()) {
            if (kw == Kw::LevelNfc)
                level->format = param;
            else if (kw == Kw::LevelStartAt)
                level->start = std::clamp(param, 0, 1 << 20);
            else if (kw == Kw::LevelFollow)
                level->follow = param;
            else
                level->legal = on;
        }
        break;
    case Kw::LevelText:
        if (LevelDef *level = currentLevel()) {
            level->text.clear();
            m_state.dest = Dest::LevelText;
        }
        break;
    case Kw::ListOverrideTable:
        m_state.dest = Dest::ListOverrideTable;
        break;
    case Kw::ListOverride:
        m_override = Override {};
        m_overrideLevel = -1;
        break;
    case Kw::LfoLevel:
        if (dest == Dest::ListOverrideTable) {
            ++m_overrideLevel;
            m_overrideStart = false;
        }
        break;
    case Kw::ListOverrideStartAt:
        m_overrideStart = dest == Dest::ListOverrideTable;
        break;
    case Kw::Ls:
        if (dest == Dest::ListOverrideTable) {
            if (size_t(m_overrides.size()) < kMaxLists || m_overrides.contains(param))
                m_overrides.insert(param, m_override);
        } else {
            para.ls = param;
        }
        break;
    case Kw::Ilvl:
        para.ilvl = std::clamp(param, 0, 8);
        break;
    case Kw::Pn:
        if (dest != Dest::Normal) {
            skipGroup();
            break;
        }
        if (m_pns.size() < kMaxLists)
            m_pns.push_back({});
        else
            m_pns.back() = PnDef {};
        m_state.dest = Dest::Pn;
        break;
    case Kw::PnLevelBullet:
    case Kw::PnLevelBody:
    case Kw::PnLevelCont:
        if (dest == Dest::Pn) {
            m_pns.back().kind = kw == Kw::PnLevelBullet ? 'b' : kw == Kw::PnLevelBody ? 'n' : 'c';
        }
        break;
    case Kw::PnFormat:
        if (dest == Dest::Pn) {
            m_pns.back().format = name == "pnucrm" ? nfc::upperRoman
                : name == "pnlcrm"                 ? nfc::lowerRoman
                : name == "pnucltr"                ? nfc::upperLetter
                : name == "pnlcltr"                ? nfc::lowerLetter
                                                   : nfc::decimal;
        }
        break;
    case Kw::PnStart:
        if (dest == Dest::Pn)
            m_pns.back().start = std::clamp(param, 0, 1 << 20);
        break;
    case Kw::PnFont:
        if (dest == Dest::Pn)
            m_pns.back().font = param;
        break;
    case Kw::PnTextBefore:
    case Kw::PnTextAfter:
        if (dest != Dest::Pn) {
            skipGroup();
            break;
        }
        m_pnAfter = kw == Kw::PnTextAfter;
        m_state.dest = Dest::PnText;
        break;
    }
}

void RtfParser::fontTableText(const char *data, qsizetype size)
{
    while (size > 0) {
        const char *semicolon = static_cast<const char *>(std::memchr(data, ';', size_t(size)));
        const qsizetype part = semicolon ? semicolon - data : size;
        m_bytes.append(data, size_t(part));
        if (!semicolon)
            return;
        finishFontEntry();
        data += part + 1;
        size -= part + 1;
    }
}

void RtfParser::finishFontEntry()
{
    flushBytes();
    if (m_fontNumber >= 0) {
        const QString name = m_fontName.trimmed();
        FontEntry &entry = m_tables.fonts[m_fontNumber];
        if (!name.isEmpty() && entry.name.isEmpty())
            entry.name = name;
        entry.symbol = symbolFontNamed(entry.name);
        // \fcharset2 marks a symbol font whatever its name; Symbol's codes are the usual ones.
        if (entry.symbol == SymbolFont::None && entry.codePage == CodePage::Symbol)
            entry.symbol = SymbolFont::Symbol;
        m_cachedFont = -2;
    }
    m_fontName.clear();
}

void RtfParser::colorTableText(const char *data, qsizetype size)
{
    for (qsizetype i = 0; i < size; ++i) {
        if (data[i] != ';')
            continue;
        if (m_tables.colors.size() < 4096)
            m_tables.colors.append(m_colorGiven ? QColor(m_red, m_green, m_blue) : QColor());
        m_red = m_green = m_blue = 0;
        m_colorGiven = false;
    }
}

const CodePage &RtfParser::codePageFor(int font)
{
    if (font == m_cachedFont && m_cachedCodePage)
        return *m_cachedCodePage;
    int number = 0;
    m_cachedSymbol = SymbolFont::None;
    const auto it = m_tables.fonts.constFind(font);
    if (it != m_tables.fonts.constEnd()) {
        number = it->codePage;
        m_cachedSymbol = it->symbol;
    }
    m_cachedCodePage = number > 0 ? &CodePage::get(number) : m_docCodePage;
    m_cachedFont = font;
    return *m_cachedCodePage;
}

SymbolFont RtfParser::symbolFontOf(int font)
{
    codePageFor(font);
    return m_cachedSymbol;
}

void RtfParser::pictureText(const char *data, qsizetype size)
{
    QByteArray &out = m_picture.data;
    const qsizetype start = out.size();
    out.resize(start + size / 2 + 1);
    char *dst = out.data() + start;
    char *const begin = dst;
    int nibble = m_pictureNibble;
    for (qsizetype i = 0; i < size; ++i) {
        const int h = kHex[uchar(data[i])];
        if (h < 0)
            continue;
        if (nibble < 0) {
            nibble = h;
        } else {
            *dst++ = char(nibble << 4 | h);
            nibble = -1;
        }
    }
    m_pictureNibble = nibble;
    out.resize(start + (dst - begin));
}

void RtfParser::finishPicture()
{
    if (!m_state.chars.hidden
        && (!m_picture.data.isEmpty() || m_picture.kind != PictKind::Unknown)) {
        openRun();
        flushRun();
        m_sink.picture(m_picture, m_state.chars);
    }
    m_picture = RtfPicture {};
}

bool RtfParser::endnoteFollows() const
{
    // The note's group comes right after its mark: {\footnote\ftnalt ...} for an endnote.
    const std::string_view ahead(m_pos, size_t(std::min<qsizetype>(m_end - m_pos, 256)));
    const size_t note = ahead.find("\\footnote");
    if (note == std::string_view::npos)
        return false;
    const std::string_view start = ahead.substr(note + 9, 48);
    const size_t alt = start.find("\\ftnalt");
    return alt != std::string_view::npos && start.substr(0, alt).find_first_of("{}") == start.npos;
}

void RtfParser::noteMark()
{
    // The reference mark of a footnote or endnote; the note itself is skipped with its group.
    NoteNumbers &notes = endnoteFollows() ? m_endnotes : m_footnotes;
    const qint64 number = qint64(notes.start) + notes.shown++;
    QString mark;
    switch (notes.format) {
    case 'a':
    case 'A':
        mark = letterNumber(number, notes.format == 'A');
        break;
    case 'i':
    case 'I':
        mark = romanNumber(number, notes.format == 'I');
        break;
    case '*':
        mark = symbolNumber(number);
        break;
    default:
        mark = QString::number(number);
        break;
    }
    for (const QChar unit : std::as_const(mark))
        addUnit(unit.unicode());
}

void RtfParser::startFieldResult()
{
    if (m_state.fields == 0 || m_state.fields > m_fields.size())
        return;
    Field &field = m_fields[m_state.fields - 1];
    if (field.link < 0) {
        field.link = 0;
        const QString target = hyperlinkTarget(field.instruction);
        if (!target.isEmpty()) {
            m_tables.links.append(target);
            field.link = int(m_tables.links.size());
        }
    }
    if (field.link > 0)
        m_state.chars.link = field.link;
}

} // namespace zuva::rtf
