#include "FuzzInputs.h"
#include "common/Error.h"
#include "word/CompoundFile.h"
#include "word/WordBody.h"
#include "word/WordReader.h"

#include <QTextDocument>

namespace fuzzInputs {

void word(const QByteArray &bytes)
{
    try {
        const zuva::CompoundFile storage(bytes);
        for (const QString &name : storage.rootEntries()) {
            if (storage.hasStream(name))
                storage.stream(name);
        }
    } catch (const zuva::Error &) { }
    try {
        zuva::wordPlainText(bytes);
    } catch (const zuva::Error &) { }
    try {
        QTextDocument document;
        zuva::readWordDocument(bytes, document);
    } catch (const zuva::Error &) { }
    try {
        zuva::unwrapWordBody(bytes);
    } catch (const zuva::Error &) { }
}

} // namespace fuzzInputs
