#include "WordLists.h"

#include <QtEndian>

namespace zuva::word {
namespace {

constexpr qsizetype listSize = 28; // LSTF
constexpr qsizetype levelHeadSize = 28; // LVLF
constexpr qsizetype instanceSize = 16; // LFO
constexpr qsizetype overrideSize = 8; // LFOLVL without its LVL
constexpr int maxLevels = 9;
// Labels are a few characters; the cap keeps a damaged number text from multiplying the size
// of every list paragraph.
constexpr qsizetype maxLabel = 128;

enum Format {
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

QByteArrayView slice(QByteArrayView data, qsizetype at, qsizetype length)
{
    if (at < 0 || length <= 0 || at > data.size() || length > data.size() - at)
        return {};
    return data.sliced(at, length);
}

// Reads the level at `at` and moves `at` behind it; false when it runs past the data.
bool readLevel(QByteArrayView data, qsizetype &at, ListLevel &level)
{
    if (at < 0 || at > data.size() || levelHeadSize > data.size() - at)
        return false;
    const char *head = data.data() + at;
    level.start = qFromLittleEndian<qint32>(head);
    level.format = quint8(head[4]);
    level.legal = head[5] & 0x04;
    level.noRestart = head[5] & 0x08;
    level.follow = quint8(head[15]);
    level.restartLimit = quint8(head[26]);
    // The paragraph and character properties of the label come before its text.
    const qsizetype text = at + levelHeadSize + quint8(head[24]) + quint8(head[25]);
    if (text + 2 > data.size())
        return false;
    const qsizetype chars = qFromLittleEndian<quint16>(data.data() + text);
    if (2 * chars > data.size() - text - 2)
        return false;
    level.text.resize(chars);
    for (qsizetype i = 0; i < chars; ++i)
        level.text[i] = QChar(qFromLittleEndian<quint16>(data.data() + text + 2 + 2 * i));
    at = text + 2 + 2 * chars;
    return true;
}

// Bullets are mostly Symbol or Wingdings characters, stored in the private use area.
QChar bulletCharacter(QChar c)
{
    switch (c.unicode()) {
    case 0xF0B7:
        return QChar(0x2022); // •
    case 0xF0A7:
        return QChar(0x25AA); // ▪
    case 0xF0D8:
        return QChar(0x27A2); // ➢
    case 0xF076:
        return QChar(0x2756); // ❖
    case 0xF0FC:
        return QChar(0x2713); // ✓
    default:
        return c.unicode() >= 0xF000 && c.unicode() <= 0xF0FF ? QChar(0x2022) : c;
    }
}

QString roman(qint64 value, bool upper)
{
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
    static const char16_t zodiac[] = u"子丑寅卯辰巳午未申酉戌亥";
    static const char16_t stems[] = u"甲乙丙丁戊己庚辛壬癸";
    const auto inRange = [value](qint64 last) {
        return value >= 1 && value <= last;
    };
    switch (format) {
    case upperRoman:
    case lowerRoman:
        if (inRange(3999))
            return roman(value, format == upperRoman);
        break;
    case upperLetter:
    case lowerLetter:
        // Word writes A-Z, then AA-ZZ and so on, up to 30 letters.
        if (inRange(780))
            return QString(
                int((value - 1) / 26 + 1),
                QChar(char16_t((format == upperLetter ? u'A' : u'a') + (value - 1) % 26)));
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

WordLists::WordLists(QByteArrayView table, qsizetype listsAt, qsizetype listsLength,
                     qsizetype instancesAt, qsizetype instancesLength)
{
    const QByteArrayView head = slice(table, listsAt, listsLength);
    if (head.size() < 2)
        return;
    const qsizetype count = qFromLittleEndian<qint16>(head.data());
    if (count <= 0 || 2 + listSize * count > head.size())
        return;
    // The levels of all lists follow the list table, 1 or 9 for each list in its order.
    QHash<quint32, int> byId;
    qsizetype at = listsAt + listsLength;
    for (qsizetype i = 0; i < count; ++i) {
        const char *list = head.data() + 2 + listSize * i;
        QList<ListLevel> levels(list[26] & 0x01 ? 1 : maxLevels);
        for (ListLevel &level : levels) {
            if (!readLevel(table, at, level)) {
                m_lists.clear();
                return;
            }
        }
        byId.insert(qFromLittleEndian<quint32>(list), int(m_lists.size()));
        m_lists.append(levels);
    }

    const QByteArrayView instances = slice(table, instancesAt, instancesLength);
    if (instances.size() < 4)
        return;
    const qsizetype instanceCount = qFromLittleEndian<quint32>(instances.data());
    if (instanceCount > (instances.size() - 4) / instanceSize)
        return;
    m_instances.resize(instanceCount);
    for (qsizetype i = 0; i < instanceCount; ++i) {
        const char *record = instances.data() + 4 + instanceSize * i;
        m_instances[i].list = byId.value(qFromLittleEndian<quint32>(record), -1);
    }
    // After the instances, one record each: a position, then the overrides of its levels.
    // Overrides that run past the table are left out, and all that follow them.
    at = 4 + instanceSize * instanceCount;
    for (qsizetype i = 0; i < instanceCount; ++i) {
        const int overrides = quint8(instances.at(4 + instanceSize * i + 12));
        if (!readOverrides(instances, at, overrides, m_instances[i]))
            return;
    }
}

bool WordLists::readOverrides(QByteArrayView data, qsizetype &at, int count, Instance &instance)
{
    if (4 > data.size() - at)
        return false;
    at += 4;
    for (int k = 0; k < count; ++k) {
        if (overrideSize > data.size() - at)
            return false;
        const qint32 start = qFromLittleEndian<qint32>(data.data() + at);
        const quint8 flags = quint8(data.at(at + 4));
        at += overrideSize;
        ListLevel replacement;
        if ((flags & 0x20) && !readLevel(data, at, replacement))
            return false;
        const int level = flags & 0x0F;
        if (!(flags & 0x30) || instance.list < 0 || level >= m_lists.at(instance.list).size())
            continue;
        if (instance.levels.isEmpty())
            instance.levels = m_lists.at(instance.list);
        // With a whole level, the start is the one in that level.
        if (flags & 0x20)
            instance.levels[level] = replacement;
        else
            instance.levels[level].start = start;
    }
    return true;
}

const QList<ListLevel> *WordLists::levels(int instance) const
{
    if (instance < 0 || instance >= m_instances.size())
        return nullptr;
    const Instance &in = m_instances.at(instance);
    if (!in.levels.isEmpty())
        return &in.levels;
    return in.list >= 0 ? &m_lists.at(in.list) : nullptr;
}

QString ListCounter::next(int instance, int level)
{
    const QList<ListLevel> *levels = m_lists.levels(instance - 1);
    if (!levels)
        return {};
    level = qBound(0, level, int(levels->size()) - 1);
    // An instance with overrides counts on its own; the others share the count of their list.
    const WordLists::Instance &in = m_lists.m_instances.at(instance - 1);
    const int key = in.levels.isEmpty() ? in.list : int(m_lists.m_lists.size()) + instance;
    // A level stands one before its start until a paragraph counts it, so a list whose first
    // paragraph is deep shows "0.1", as Word does.
    auto counters = m_counters.find(key);
    if (counters == m_counters.end()) {
        counters = m_counters.insert(key, {});
        for (qsizetype k = 0; k < levels->size(); ++k)
            counters->at(k) = levels->at(k).start - 1;
    }
    const ListLevel &own = levels->at(level);
    ++counters->at(level);
    for (int deeper = level + 1; deeper < levels->size(); ++deeper) {
        const ListLevel &next = levels->at(deeper);
        if (!next.noRestart || level < next.restartLimit)
            counters->at(deeper) = next.start - 1;
    }

    QString label;
    for (QChar c : own.text) {
        if (label.size() >= maxLabel)
            break;
        const char16_t placeholder = c.unicode();
        if (placeholder >= maxLevels) {
            label += bulletCharacter(c);
            continue;
        }
        if (placeholder >= levels->size())
            continue;
        const int format = levels->at(placeholder).format;
        const bool legal = own.legal && format != decimalZero;
        label += listNumberText(counters->at(placeholder), legal ? int(decimal) : format);
    }
    if (label.isEmpty())
        return label;
    label.truncate(maxLabel);
    if (own.follow == 0)
        label += u'\t';
    else if (own.follow == 1)
        label += u' ';
    return label;
}

} // namespace zuva::word
