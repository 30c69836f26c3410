#include "WordLists.h"

#include "WordSprm.h"
#include "common/NumberText.h"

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
    const qsizetype chpx = at + levelHeadSize + quint8(head[24]);
    const qsizetype text = chpx + quint8(head[25]);
    if (text <= data.size()) {
        SprmReader reader(data.sliced(chpx, text - chpx));
        Sprm sprm;
        while (reader.next(sprm)) {
            // Labels are mostly above ASCII, where Word may take the font for other text.
            if (sprm.code == sprmCRgFtc0 || (sprm.code == sprmCRgFtc2 && level.font < 0))
                level.font = sprm.wordOperand();
        }
    }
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

// Bullets are mostly Symbol or Wingdings characters, stored in the private use area. Without
// the label's font, the usual ones are known by their codes.
QChar commonBullet(QChar c)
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

} // namespace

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

void ListCounter::appendBullet(QString &label, QChar c, int font) const
{
    const SymbolFont symbol = m_symbolFont && font >= 0 ? m_symbolFont(font) : SymbolFont::None;
    if (symbol != SymbolFont::None && (isSymbolPrivateUse(c.unicode()) || c.unicode() <= 0xFF)
        && symbolToUnicode(symbol, c.unicode()) != 0) {
        appendSymbol(symbol, c.unicode(), label);
        return;
    }
    label += commonBullet(c);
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
            appendBullet(label, c, own.font);
            continue;
        }
        if (placeholder >= levels->size())
            continue;
        const int format = levels->at(placeholder).format;
        const bool legal = own.legal && format != nfc::decimalZero;
        label += listNumberText(counters->at(placeholder), legal ? int(nfc::decimal) : format);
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
