#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

namespace zuva::test {

// Bytes of a file under tests/word/data.
QByteArray wordFixture(const QString &name);

// Writes a compound file holding the given root streams, version 3 (512-byte sectors) or 4
// (4096-byte sectors). Streams are padded to the mini stream cutoff so that all of them live
// in regular sectors; readers rely on the stated sizes anyway.
QByteArray buildCompoundFile(const QList<std::pair<QString, QByteArray>> &streams, int version);

// A minimal Word 97 document whose main text is made of the given pieces, each stored as
// cp1252 bytes (compressed) or UTF-16, with no formatting.
struct TextPiece
{
    QString text;
    bool compressed;
    qint64 storedAt = -1; // byte offset to record instead of the real one, to break a file
    // Index of an earlier piece whose bytes this one points at, storing none of its own (the
    // pieces then overlap in the stream).
    qsizetype sharesWith = -1;
};
QByteArray buildWordFile(const QList<TextPiece> &pieces);

// A list level as stored: flags 0x04 legal numbering, 0x08 no restart; follow 0 tab, 1 space,
// 2 nothing; characters 0-8 of the text stand for the numbers of those levels.
struct TestLevel
{
    qint32 start = 1;
    quint8 format = 0;
    QString text;
    quint8 follow = 0;
    quint8 flags = 0;
    quint8 restartLimit = 0;
    int font = -1; // the label's font, an index of TestListDocument::fonts
};
// One level makes a simple list; more are padded to nine with levels that show no label.
struct TestList
{
    quint32 id = 0;
    QList<TestLevel> levels;
};
struct TestOverride
{
    int level = 0;
    std::optional<qint32> start;
    std::optional<TestLevel> replacement;
};
struct TestInstance
{
    quint32 list = 0;
    QList<TestOverride> overrides;
};
struct TestParagraph
{
    QString text;
    int instance = 0; // 1-based, 0 for none (or the style's)
    int level = 0;
    int style = 0;
    QByteArray chpx; // direct character properties of the text (not the mark); see sprm*()
};
// Character property modifiers for TestParagraph::chpx.
QByteArray fontSprm(int font);
QByteArray symbolSprm(int font, char16_t code);
QByteArray characterStyleSprm(int style);
// A Word 97 document of UTF-16 paragraphs in lists. Its style 1 puts paragraphs in list instance
// styleInstance; its style 2 is a character style, underlined and blue (as links are). The list
// table ends the table stream, so cutTableBy cuts it short.
struct TestListDocument
{
    QList<TestList> lists;
    QList<TestInstance> instances;
    QList<TestParagraph> paragraphs;
    int styleInstance = 0;
    qsizetype cutTableBy = 0;
    QStringList fonts; // the font table
};
QByteArray buildWordFile(const TestListDocument &document);

} // namespace zuva::test
