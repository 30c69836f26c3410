#include "RtfCommand.h"

#include "rtf/RtfReader.h"

#include <QFile>
#include <cstdio>

int zvdRtf2Txt(const QStringList &args)
{
    if (args.size() != 1) {
        std::fputs("usage: zvd rtf2txt FILE.rtf\n", stderr);
        return 1;
    }
    QFile file(args.first());
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "zvd rtf2txt: %s: %s\n", qPrintable(args.first()),
                     qPrintable(file.errorString()));
        return 1;
    }
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        std::fprintf(stderr, "zvd rtf2txt: %s: %s\n", qPrintable(args.first()),
                     qPrintable(file.errorString()));
        return 1;
    }
    QByteArray text = zuva::RtfReader::toPlainText(data).toUtf8();
    if (!text.isEmpty() && !text.endsWith('\n'))
        text += '\n';
    if (std::fwrite(text.constData(), 1, size_t(text.size()), stdout) != size_t(text.size())
        || std::fflush(stdout) != 0) {
        std::fputs("zvd rtf2txt: cannot write the text\n", stderr);
        return 1;
    }
    return 0;
}
