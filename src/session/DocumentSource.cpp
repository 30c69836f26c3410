#include "DocumentSource.h"

namespace zuva {

DocumentSource chooseDocumentSource(const QStringList &arguments, const QString &clipboardText)
{
    if (!arguments.isEmpty() && !arguments.first().isEmpty())
        return {DocumentSource::Argument, arguments.first(), false};
    if (!clipboardText.startsWith(handOffPrefix))
        return {};
    // The path field is a single line: the text stops at the first line break.
    QStringView rest = QStringView(clipboardText).mid(handOffPrefix.size());
    const qsizetype lineEnd = rest.indexOf(u'\n');
    if (lineEnd >= 0)
        rest = rest.left(lineEnd);
    if (rest.endsWith(u'\r'))
        rest.chop(1);
    return {DocumentSource::Clipboard, rest.toString(), true};
}

} // namespace zuva
