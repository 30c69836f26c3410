#include "BodyText.h"

#include "common/Error.h"
#include "rtf/RtfReader.h"
#include "word/WordBody.h"
#include "word/WordReader.h"

namespace zuva {

QString bodyPlainText(const QByteArray &body, bool *readable)
{
    if (readable)
        *readable = true;
    if (!body.startsWith("BDOC"))
        return RtfReader::toPlainText(body);
    try {
        return wordPlainText(unwrapWordBody(body));
    } catch (const Error &) {
        if (readable)
            *readable = false;
        return QString();
    }
}

} // namespace zuva
