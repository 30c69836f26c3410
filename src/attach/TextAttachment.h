#pragma once

#include <QByteArray>
#include <QString>

namespace zuva {

class Connection;

// What FindAffix learns of one attachment row; only `found` means anything when no row matched.
struct TAffixProperty
{
    qint64 articleId = 0;
    QString type {};
    QString name {};
    QString flag {};
    QString flag1 {};
    bool found = false;
};

// The row of a section's attachment of one kind with exactly this name.
TAffixProperty FindAffix(Connection &db, qint64 sectionId, const QString &name,
                         const QString &kind);

// The body of a text attachment as the editor loads it.
struct TextAttachmentBody
{
    bool rowFound = false;
    QByteArray rtf {}; // unpacked; empty for a NULL or empty Content and for no row
    bool damaged = false; // Content is there but is no packed body
    QString damage {}; // why, when damaged
};

// Reads a text attachment's body; reading changes no row. A damaged body is reported, not
// thrown, so the caller can show it and keep the row from being overwritten.
TextAttachmentBody loadTextAttachment(Connection &db, qint64 sectionId, const QString &kind,
                                      const QString &name);

// Stores the rich text, packed, into the row named by section, kind and name, in one
// transaction; the row is added when it is gone (the user's text is not lost because the row
// was removed meanwhile). A save marks the row a text attachment made by the user: flag and
// flag1 "1", Index the kind number.
void saveTextAttachment(Connection &db, qint64 sectionId, const QString &kind, const QString &name,
                        const QByteArray &rtf);

} // namespace zuva
