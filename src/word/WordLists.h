#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <array>

namespace zuva::word {

// One level of a list: how its number is counted and written.
struct ListLevel
{
    qint64 start = 1;
    int format = 0; // number format code (nfc)
    bool legal = false; // the numbers of all levels in decimal
    bool noRestart = false;
    int restartLimit = 0; // with noRestart: only levels above this one restart it
    int follow = 0; // after the label: 0 tab, 1 space, 2 nothing
    QString text; // characters 0-8 stand for the numbers of those levels
};

// The list table of a document: the lists with their levels, and the list instances that
// paragraphs name (1-based), each one list with some levels overridden. A table that runs past
// its stream gives no lists, so its paragraphs show no labels.
class WordLists
{
public:
    WordLists() = default;
    // listsAt/listsLength: the lists (their levels follow them); instancesAt/-Length: the
    // instances with their overrides; all in the table stream.
    WordLists(QByteArrayView table, qsizetype listsAt, qsizetype listsLength, qsizetype instancesAt,
              qsizetype instancesLength);

private:
    friend class ListCounter;
    struct Instance
    {
        int list = -1;
        QList<ListLevel> levels; // empty unless some level is overridden
    };
    bool readOverrides(QByteArrayView data, qsizetype &at, int count, Instance &instance);
    const QList<ListLevel> *levels(int instance) const;

    QList<QList<ListLevel>> m_lists;
    QList<Instance> m_instances;
};

// Counts the list paragraphs of a document in reading order and writes their labels.
class ListCounter
{
public:
    explicit ListCounter(const WordLists &lists)
        : m_lists(lists)
    { }
    // Counts a paragraph of list instance `instance` (1-based) at `level` and returns its label
    // with the character that follows it; empty when the paragraph shows none.
    QString next(int instance, int level);

private:
    const WordLists &m_lists;
    QHash<int, std::array<qint64, 9>> m_counters; // by list, or by instance with overrides
};

// A list number in a number format (nfc); decimal for formats without a written form here.
QString listNumberText(qint64 value, int format);

} // namespace zuva::word
