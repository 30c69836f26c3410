#include "DocumentExport.h"

#include "common/Error.h"
#include "common/ListCells.h"
#include "rtf/RtfReader.h"
#include "store/Attachments.h"
#include "store/Database.h"
#include "word/WordBody.h"
#include "word/WordReader.h"

#include <QBuffer>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextList>
#include <QUrl>
#include <algorithm>

namespace zuva {
namespace {

constexpr int deepestHeading = 6;

int headingLevel(int depth)
{
    return std::clamp(depth + 1, 1, deepestHeading);
}

QString attachmentLine(const ExportAttachment &attachment)
{
    return QStringLiteral("%1（%2）").arg(attachment.name, attachmentKindName(attachment.kind));
}

// The first heading takes the document's empty first block, so the file starts with it.
void insertHeading(QTextCursor &cursor, const QString &title, int level, bool first)
{
    QTextBlockFormat block;
    block.setHeadingLevel(level);
    block.setTopMargin(12);
    block.setBottomMargin(6);
    QTextCharFormat chars;
    chars.setFontWeight(QFont::Bold);
    chars.setFontPointSize(std::max(11, 22 - 2 * level));
    if (first) {
        cursor.setBlockFormat(block);
        cursor.setBlockCharFormat(chars);
        cursor.setCharFormat(chars);
    } else {
        cursor.insertBlock(block, chars);
    }
    cursor.insertText(title);
    cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
}

void insertAttachments(QTextCursor &cursor, const QList<ExportAttachment> &attachments)
{
    if (attachments.isEmpty())
        return;
    cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.insertText(QStringLiteral("附件："), bold);
    QTextListFormat list;
    list.setStyle(QTextListFormat::ListDisc);
    bool firstItem = true;
    for (const ExportAttachment &attachment : attachments) {
        if (firstItem) {
            cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
            cursor.createList(list);
            firstItem = false;
        } else {
            cursor.insertBlock();
        }
        cursor.insertText(attachmentLine(attachment), QTextCharFormat());
    }
    cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
}

QString dataUri(const QVariant &resource)
{
    QImage image = resource.value<QImage>();
    if (image.isNull())
        image = resource.value<QPixmap>().toImage();
    if (image.isNull())
        return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

// Pictures are named resources of the document; a file of its own needs them in the file.
void embedPictures(QTextDocument &document)
{
    struct Picture
    {
        int position;
        int length;
        QTextImageFormat format;
    };
    QList<Picture> pictures;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().isImageFormat())
                pictures.append({fragment.position(), fragment.length(),
                                 fragment.charFormat().toImageFormat()});
        }
    }
    QHash<QString, QString> uris;
    QTextCursor cursor(&document);
    for (Picture &picture : pictures) {
        const QString name = picture.format.name();
        auto known = uris.find(name);
        if (known == uris.end())
            known = uris.insert(
                name, dataUri(document.resource(QTextDocument::ImageResource, QUrl(name))));
        if (known->isEmpty())
            continue;
        picture.format.setName(*known);
        cursor.setPosition(picture.position);
        cursor.setPosition(picture.position + picture.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(picture.format);
    }
}

// An exported file is opened in a browser, where a script: or file: link would run or reach
// what the document's author chose; only web and mail links and the page's own anchors stay.
bool safeLink(const QString &href)
{
    if (href.startsWith(u'#'))
        return true;
    const QString scheme = QUrl(href).scheme().toLower();
    return scheme == QLatin1StringView("http") || scheme == QLatin1StringView("https")
        || scheme == QLatin1StringView("mailto");
}

void dropUnsafeLinks(QTextDocument &document)
{
    QList<std::pair<int, int>> unsafe;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isAnchor() && !format.anchorHref().isEmpty()
                && !safeLink(format.anchorHref()))
                unsafe.append({it.fragment().position(), it.fragment().length()});
        }
    }
    QTextCursor cursor(&document);
    QTextCharFormat plain;
    plain.setAnchor(false);
    plain.setAnchorHref(QString());
    for (const auto &[position, length] : unsafe) {
        cursor.setPosition(position);
        cursor.setPosition(position + length, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(plain);
    }
}

QString richExport(const QString &name, const QList<ExportSection> &sections, ExportFormat format)
{
    QTextDocument composed;
    // The HTML writer puts the title into <title> as it stands.
    composed.setMetaInformation(QTextDocument::DocumentTitle, name.toHtmlEscaped());
    composed.setDefaultFont(QFont(QStringLiteral("宋体"), 11));
    QTextCursor cursor(&composed);
    bool first = true;
    for (const ExportSection &section : sections) {
        insertHeading(cursor, section.title, headingLevel(section.depth), first);
        first = false;
        if (section.body)
            insertBody(cursor, *section.body);
        insertAttachments(cursor, section.attachments);
    }
    embedPictures(composed);
    dropUnsafeLinks(composed);
    if (format == ExportFormat::Markdown)
        return composed.toMarkdown();
    return composed.toHtml();
}

QString textExport(const QString &name, const QList<ExportSection> &sections)
{
    QString out = name + u'\n' + QString(name.size() * 2, u'=') + QStringLiteral("\n\n");
    for (const ExportSection &section : sections) {
        out += QString(section.depth * 2, u' ') + section.title + u'\n';
        if (!section.text.isEmpty()) {
            out += section.text;
            if (!section.text.endsWith(u'\n'))
                out += u'\n';
        }
        if (!section.attachments.isEmpty()) {
            out += QStringLiteral("附件：\n");
            for (const ExportAttachment &attachment : section.attachments)
                out += QStringLiteral("  - ") + attachmentLine(attachment) + u'\n';
        }
        out += u'\n';
    }
    return out;
}

} // namespace

std::optional<ExportFormat> exportFormatFor(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1StringView("html") || suffix == QLatin1StringView("htm"))
        return ExportFormat::Html;
    if (suffix == QLatin1StringView("md"))
        return ExportFormat::Markdown;
    if (suffix == QLatin1StringView("txt"))
        return ExportFormat::Text;
    return std::nullopt;
}

QString attachmentKindName(const QString &kind)
{
    const QString label = attachmentKindLabel(kind);
    return label.isEmpty() ? kind : label;
}

QList<ExportAttachment> readAttachmentList(Connection &db, qint64 sectionId)
{
    QList<ExportAttachment> list;
    for (const char *kind : {"1", "2", "3", "4"}) {
        QList<AttachmentRow> rows = sectionAttachments(db, sectionId, QString::fromLatin1(kind));
        std::stable_sort(rows.begin(), rows.end(), [](const auto &a, const auto &b) {
            return compareCaptions(a.name, b.name) < 0;
        });
        for (const AttachmentRow &row : rows)
            list.append({row.name, row.kind});
    }
    return list;
}

void insertBody(QTextCursor &cursor, const QByteArray &body)
{
    if (!body.startsWith("BDOC")) {
        RtfReader::insert(body, cursor);
        return;
    }
    try {
        QTextDocument word;
        readWordDocument(unwrapWordBody(body), word);
        cursor.insertFragment(QTextDocumentFragment(&word));
    } catch (const Error &e) {
        cursor.insertText(QStringLiteral("[%1]").arg(e.message()));
    }
}

QString exportDocument(const QString &name, const QList<ExportSection> &sections,
                       ExportFormat format)
{
    if (format == ExportFormat::Text)
        return textExport(name, sections);
    return richExport(name, sections, format);
}

} // namespace zuva
