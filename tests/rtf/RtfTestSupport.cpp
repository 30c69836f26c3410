#include "RtfTestSupport.h"

#include <QFile>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

namespace zuva::test {

namespace {

QString describeChar(const QTextDocument &doc, const QTextCharFormat &f)
{
    QStringList parts;
    parts << f.fontFamilies().toStringList().value(0) << QString::number(f.fontPointSize());
    if (f.fontWeight() >= QFont::DemiBold)
        parts << QStringLiteral("b");
    if (f.fontItalic())
        parts << QStringLiteral("i");
    if (f.fontUnderline())
        parts << QStringLiteral("u");
    if (f.fontStrikeOut())
        parts << QStringLiteral("s");
    if (f.hasProperty(QTextFormat::ForegroundBrush))
        parts << QStringLiteral("fg=") + f.foreground().color().name();
    if (f.hasProperty(QTextFormat::BackgroundBrush))
        parts << QStringLiteral("bg=") + f.background().color().name();
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        parts << QStringLiteral("sup");
    if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
        parts << QStringLiteral("sub");
    if (f.isAnchor())
        parts << QStringLiteral("href=") + f.anchorHref();
    if (f.isImageFormat()) {
        const QTextImageFormat image = f.toImageFormat();
        const QImage pixels = doc.resource(QTextDocument::ImageResource, QUrl(image.name()))
                                  .value<QImage>()
                                  .convertToFormat(QImage::Format_RGB32);
        parts << QStringLiteral("image %1x%2 shown %3x%4 px0=%5")
                     .arg(pixels.width())
                     .arg(pixels.height())
                     .arg(image.width())
                     .arg(image.height())
                     .arg(pixels.isNull() ? 0 : pixels.pixel(0, 0), 0, 16);
    }
    return parts.join(u' ');
}

QString describeBlock(const QTextDocument &doc, const QTextBlock &block, const QString &indent)
{
    const QTextBlockFormat f = block.blockFormat();
    const int align = int(f.alignment() & Qt::AlignHorizontal_Mask);
    QString out = indent
        + QStringLiteral("P align=%1 l=%2 r=%3 fi=%4 t=%5 b=%6\n")
              .arg(align == 0 ? int(Qt::AlignLeft) : align)
              .arg(f.leftMargin())
              .arg(f.rightMargin())
              .arg(f.textIndent())
              .arg(f.topMargin())
              .arg(f.bottomMargin());
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        out += indent + QStringLiteral("  [") + fragment.text() + QStringLiteral("] ")
            + describeChar(doc, fragment.charFormat()) + u'\n';
    }
    return out;
}

QString describeFrame(const QTextDocument &doc, QTextFrame::iterator it, const QString &indent)
{
    QString out;
    for (; !it.atEnd(); ++it) {
        if (auto *table = qobject_cast<QTextTable *>(it.currentFrame())) {
            QStringList widths;
            for (const QTextLength &l : table->format().columnWidthConstraints())
                widths << QString::number(l.rawValue());
            out += indent
                + QStringLiteral("TABLE %1x%2 widths=%3\n")
                      .arg(table->rows())
                      .arg(table->columns())
                      .arg(widths.join(u','));
            for (int r = 0; r < table->rows(); ++r) {
                for (int c = 0; c < table->columns(); ++c) {
                    out += indent + QStringLiteral(" CELL %1,%2\n").arg(r).arg(c);
                    out += describeFrame(doc, table->cellAt(r, c).begin(), indent + u"  ");
                }
            }
        } else if (!it.currentFrame()) {
            out += describeBlock(doc, it.currentBlock(), indent);
        }
    }
    return out;
}

} // namespace

QByteArray readRtfFixture(const char *name)
{
    QFile file(QStringLiteral(ZUVA_TEST_DATA "/rtf/data/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QString describeDocument(const QTextDocument &doc)
{
    return describeFrame(doc, doc.rootFrame()->begin(), QString());
}

} // namespace zuva::test
