// Feeds arbitrary bytes to both readers and writes back what the document reader built.
#include "rtf/RtfReader.h"
#include "rtf/RtfWriter.h"

#include <QGuiApplication>
#include <QTextDocument>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Image decoders complain on stderr about every damaged picture; that is expected here.
    qputenv("QT_LOGGING_RULES", "*.warning=false");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte chooses whether the input gets a header, so that mutations spend their
    // time in the parser rather than rediscovering "{\rtf", and whether the document read is
    // written back (the slowest step, so only for half the inputs).
    QByteArray input(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    if (data[0] & 1)
        input.prepend("{\\rtf1\\ansi\\ansicpg936 ");

    const QString text = zuva::RtfReader::toPlainText(input);
    QTextDocument doc;
    zuva::RtfReader::toDocument(input, doc);
    if (data[0] & 2) {
        const QByteArray again = zuva::RtfWriter::write(doc);
        (void)zuva::RtfReader::toPlainText(again);
    }
    (void)text;
    return 0;
}
