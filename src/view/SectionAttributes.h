#pragma once

#include <QString>

namespace zuva {

class Connection;

// The attributes of a section that the authoring product uses when it composes an article.
struct SectionAttributes
{
    bool deleteable = true;
    QString font;
    int fontSize = 12;
    int fontColor = 0;
    bool outflag = true;
    bool wrap = true;
    bool titalFlag = true;

    bool operator==(const SectionAttributes &) const = default;

    static SectionAttributes read(Connection &db, qint64 sectionId);
    // Writes nothing when the row holds these attributes already: storing is no change then.
    void store(Connection &db, qint64 sectionId) const;

    // The size box holds text such as "10.5": stored as the nearest whole number of points.
    // Text that is no number throws.
    static int fontSizeFromText(const QString &text);
};

} // namespace zuva
