#pragma once

#include "common/NumberText.h"
#include "common/SymbolFonts.h"

#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <array>
#include <functional>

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
    int font = -1; // the label's font (an index of the font table), -1 when it names none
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
    // `symbolFont` tells which font index is a symbol font, so that a bullet shows the
    // character its font draws.
    explicit ListCounter(const WordLists &lists,
                         std::function<SymbolFont(int)> symbolFont = nullptr)
        : m_lists(lists)
        , m_symbolFont(std::move(symbolFont))
    { }
    // Counts a paragraph of list instance `instance` (1-based) at `level` and returns its label
    // with the character that follows it; empty when the paragraph shows none.
    QString next(int instance, int level);

private:
    void appendBullet(QString &label, QChar c, int font) const;

    const WordLists &m_lists;
    std::function<SymbolFont(int)> m_symbolFont;
    QHash<int, std::array<qint64, 9>> m_counters; // by list, or by instance with overrides
};

// List numbers are written by the one number writer of both body formats.
using zuva::listNumberText;

} // namespace zuva::word
