#include "FuzzInputs.h"
#include "rtf/RtfReader.h"
#include "rtf/RtfWriter.h"

#include <QTextDocument>

namespace fuzzInputs {

void rtf(const QByteArray &data)
{
    if (data.isEmpty())
        return;
    // The first byte chooses whether the input gets a header, so that mutations spend their
    // time in the parser rather than rediscovering "{\rtf", and whether the document read is
    // written back (the slowest step, so only for half the inputs).
    const auto choice = uchar(data.at(0));
    QByteArray input = data.mid(1);
    if (choice & 1)
        input.prepend("{\\rtf1\\ansi\\ansicpg936 ");
    (void)zuva::RtfReader::toPlainText(input);
    QTextDocument doc;
    zuva::RtfReader::toDocument(input, doc);
    if (choice & 2)
        (void)zuva::RtfReader::toPlainText(zuva::RtfWriter::write(doc));
}

} // namespace fuzzInputs
