// One libFuzzer target; ZUVA_FUZZ_INPUT names what it does with an input (inputs/FuzzInputs.h).

#include "inputs/FuzzInputs.h"

#include <QGuiApplication>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // QTextDocument needs fonts, and fonts need a GUI application.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Decoders and the database complain on stderr about every damaged input; that is expected.
    qputenv("QT_LOGGING_RULES", "*.warning=false");
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
        if (type == QtFatalMsg) {
            fprintf(stderr, "%s\n", qPrintable(text));
            abort();
        }
    });
    for (const auto &limit : fuzzInputs::fuzzLimits)
        qputenv(limit[0], limit[1]);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzInputs::ZUVA_FUZZ_INPUT(
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
