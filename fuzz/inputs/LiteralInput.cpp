#include "FuzzInputs.h"
#include "common/StrEncrypt.h"

#include <QString>

namespace fuzzInputs {

void literal(const QByteArray &input)
{
    const QByteArray bytes = zuva::LiteralToBytes(QString::fromUtf8(input));
    const QByteArray key = input.left(9);
    if (zuva::XorWithKey(zuva::XorWithKey(bytes, key), key) != bytes)
        qFatal("XorWithKey twice is not the identity");
    (void)zuva::LiteralToBytes(QString::fromLatin1(input));
}

} // namespace fuzzInputs
