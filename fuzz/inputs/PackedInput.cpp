#include "FuzzInputs.h"
#include "common/Error.h"
#include "common/PackedForm.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

namespace fuzzInputs {

void packedForm(const QByteArray &input)
{
    QByteArray bytes;
    try {
        bytes = zuva::unpackBytes(input);
    } catch (const zuva::Error &) { }
    try {
        QByteArray in = input;
        QBuffer source(&in);
        QBuffer target;
        source.open(QIODevice::ReadOnly);
        target.open(QIODevice::ReadWrite);
        zuva::UnpackStream(source, target);
        if (target.data() != bytes)
            qFatal("UnpackStream and unpackBytes disagree");
    } catch (const zuva::Error &) { }
    // A document file: the working copy is written, bounded and never left half done.
    QTemporaryDir dir;
    const QString packed = dir.filePath(QStringLiteral("in.zvd"));
    QFile file(packed);
    if (!file.open(QIODevice::WriteOnly) || file.write(input) != input.size())
        return;
    file.close();
    try {
        zuva::UnpackFile(packed, dir.filePath(QStringLiteral("copy")));
    } catch (const zuva::Error &) { }
}

} // namespace fuzzInputs
