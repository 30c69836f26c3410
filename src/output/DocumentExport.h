#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

class QTextCursor;

namespace zuva {

class Connection;

// One attachment as an export lists it: its name and its kind code ("1" to "4").
struct ExportAttachment
{
    QString name;
    QString kind;
};

// One section of a document in tree order, as read for an export.
struct ExportSection
{
    qint64 id = 0;
    int depth = 0; // the root section is at depth 0
    QString title;
    std::optional<QByteArray> body; // unpacked; none when nothing is stored
    QString text; // the body's plain text (bodyPlainText), for the text format
    QList<ExportAttachment> attachments;
};

enum class ExportFormat { Html, Markdown, Text };

// The format an output path asks for by its extension (.html/.htm, .md, .txt), any case.
std::optional<ExportFormat> exportFormatFor(const QString &path);

// "笔记卡片", "相关资料", "写作指南", "录音记录"; an unknown code is shown as it is.
QString attachmentKindName(const QString &kind);

// The names and kinds of a section's attachments, by kind, then name.
QList<ExportAttachment> readAttachmentList(Connection &db, qint64 sectionId);

// Inserts a stored body at the cursor with its formatting: a Word body through the Word reader,
// anything else through the RTF reader. A Word body that cannot be read leaves a bracketed
// note of why.
void insertBody(QTextCursor &cursor, const QByteArray &body);

// The whole document as one file's text: HTML with formatting, tables and pictures embedded as
// data: URIs; Markdown with one heading per section, its level from the section's depth; or
// plain text. Each section's attachments are listed under it.
QString exportDocument(const QString &name, const QList<ExportSection> &sections,
                       ExportFormat format);

} // namespace zuva
