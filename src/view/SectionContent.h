#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace zuva {

class Connection;

// What the body area shows of one section: its body title and its unpacked body.
struct SectionContent
{
    qint64 id = 0;
    QString tital;
    std::optional<QByteArray> body; // none when the stored body is NULL
    bool damaged = false; // the stored body could not be unpacked
    QString damage; // why, when damaged
};

// Reads a section row afresh by its ID. Database errors are thrown; a body that cannot be
// unpacked is reported as damaged and shown empty.
SectionContent readSectionContent(Connection &db, qint64 sectionId);

// Stores a section's title and, when given, its unpacked body (packed here) into its row.
// A body left out keeps what is stored: the reader writes no Word body.
void storeSectionContent(Connection &db, qint64 sectionId, const QString &tital,
                         const std::optional<QByteArray> &body);

// How many attachments a section has, of every kind.
int countAttachments(Connection &db, qint64 sectionId);

// One character per 6.5 bytes of stored rich text, whole characters.
int textLimitEstimate(qint64 unpackedBytes);

// The limit the body editor needs for a body: the estimate plus 1000 when it exceeds the held
// limit, else the held limit; never less than the characters actually loaded, so a body is
// never cut.
int bodyTextLimit(qint64 unpackedBytes, int heldLimit, int loadedCharacters);

} // namespace zuva
