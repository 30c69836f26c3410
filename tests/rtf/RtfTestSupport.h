#pragma once

#include <QByteArray>
#include <QString>
#include <ostream>

class QTextDocument;

namespace zuva::test {

QByteArray readRtfFixture(const char *name);

// A line-per-item description of a document's structure and formats, for comparing documents
// where operator== on formats would also compare properties nobody set.
QString describeDocument(const QTextDocument &doc);

} // namespace zuva::test

// Test failures show text, not UTF-16 code units.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
