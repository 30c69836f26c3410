#pragma once

#include <QStringList>
#include <QTextStream>

// The text of rich text, Word documents and whole documents, as UTF-8: paragraphs as lines, the
// cells of a table row separated by tabs.
int zvdRtf2Txt(const QStringList &args, QTextStream &out);
int zvdDoc2Txt(const QStringList &args, QTextStream &out);
// Every section of a document in tree order: its title line, then its body.
int zvdText(const QStringList &args, QTextStream &out);
