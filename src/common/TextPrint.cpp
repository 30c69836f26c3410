#include "TextPrint.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <memory>

namespace zuva {
namespace {

const QString printFallback = QStringLiteral("WenQuanYi Micro Hei");

// The fonts that share their ideographs with the radicals give way to the fallback.
bool sharesRadicals(const QString &family)
{
    return family.contains(QLatin1StringView("CJK"), Qt::CaseInsensitive)
        || family.startsWith(QLatin1StringView("Source Han"), Qt::CaseInsensitive);
}

QStringList withFallback(QStringList families)
{
    families.removeIf(sharesRadicals);
    if (!families.contains(printFallback))
        families.append(printFallback);
    return families;
}

} // namespace

void printTextDocument(const QTextDocument &document, QPagedPaintDevice &device)
{
    const std::unique_ptr<QTextDocument> copy(document.clone());
    QFont base = copy->defaultFont();
    base.setFamilies(
        withFallback(base.families().isEmpty() ? QStringList {base.family()} : base.families()));
    copy->setDefaultFont(base);
    // Every run that names its own font gets the fallback after it; runs are collected first,
    // since changing a format merges and splits them.
    struct Run
    {
        int position, length;
        QStringList families;
    };
    QList<Run> runs;
    for (QTextBlock block = copy->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QStringList families = fragment.charFormat().fontFamilies().toStringList();
            if (!families.isEmpty() && withFallback(families) != families)
                runs.append({fragment.position(), fragment.length(), families});
        }
    }
    QTextCursor cursor(copy.get());
    for (const Run &run : std::as_const(runs)) {
        QTextCharFormat patch;
        patch.setFontFamilies(withFallback(run.families));
        cursor.setPosition(run.position);
        cursor.setPosition(run.position + run.length, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(patch);
    }
    copy->print(&device);
}

} // namespace zuva
