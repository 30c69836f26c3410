// libFuzzer target for the compound file reader and the Word 97 reader: any input must end in
// text or a zuva::Error, never a crash, a hang or a runaway allocation.

#include "common/Error.h"
#include "word/CompoundFile.h"
#include "word/WordBody.h"
#include "word/WordReader.h"

#include <QGuiApplication>
#include <QTextDocument>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // QTextDocument needs fonts, and fonts need a GUI application.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes
        = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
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
    return 0;
}
