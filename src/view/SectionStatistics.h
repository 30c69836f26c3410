#pragma once

#include <QStringView>

class QTextDocument;

namespace zuva {

// The typographic statistics of a section, as its six boxes show them.
struct SectionStatistics
{
    int total = 0; // Chinese characters and characters
    int chinese = 0; // double-byte characters of title and body
    int characters = 0; // visible single-byte characters of title and body
    int title = 0; // every counted character of the title
    int body = 0; // every counted character of the body
    int lines = 0; // lines of the body as laid out

    bool operator==(const SectionStatistics &) const = default;
};

// The rich-text editor's figures: title and body counted as GBK text would be, in one pass each.
SectionStatistics richTextStatistics(QStringView title, QStringView body, int lines);

// The Word editor's figures: the title counted as above, the body as the word count gave it.
SectionStatistics wordStatistics(QStringView title, int characters, int dbcs, int lines);

// The display lines of a document as laid out so far: a wrapped paragraph counts as several
// lines, a paragraph the layout has not reached yet as one; an empty last line is not counted.
// Forcing the whole layout of a large body would hold up showing it.
int displayLines(const QTextDocument &document);

} // namespace zuva
