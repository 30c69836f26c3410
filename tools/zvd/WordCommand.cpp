#include "WordCommand.h"

#include "common/Error.h"
#include "word/WordReader.h"

#include <QFile>
#include <cstdio>

int zvdDoc2Txt(const QStringList &args)
{
    if (args.size() != 1) {
        std::fputs("usage: zvd doc2txt FILE.doc\n", stderr);
        return 1;
    }
    QFile file(args.first());
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "zvd doc2txt: %s: %s\n", qUtf8Printable(args.first()),
                     qUtf8Printable(file.errorString()));
        return 1;
    }
    try {
        const QByteArray text = zuva::wordPlainText(file.readAll()).toUtf8();
        std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
        std::fflush(stdout);
    } catch (const zuva::Error &e) {
        std::fprintf(stderr, "zvd doc2txt: %s: %s\n", qUtf8Printable(args.first()),
                     qUtf8Printable(e.message().simplified()));
        return 1;
    }
    return 0;
}
