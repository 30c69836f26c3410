#include "SectionStatistics.h"

#include "rtf/CountChars.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace zuva {

SectionStatistics richTextStatistics(QStringView title, QStringView body, int lines)
{
    const CharCounts t = countCharacters(title, 0, 0);
    const CharCounts b = countCharacters(body, 0, 0);
    SectionStatistics s;
    s.title = t.total();
    s.body = b.total();
    s.chinese = t.doubleByte + b.doubleByte;
    s.characters = t.singleByte + b.singleByte;
    s.total = s.chinese + s.characters;
    s.lines = lines;
    return s;
}

SectionStatistics wordStatistics(QStringView title, int characters, int dbcs, int lines)
{
    const CharCounts t = countCharacters(title, 0, 0);
    SectionStatistics s;
    s.title = t.total();
    s.body = characters;
    s.chinese = dbcs + t.doubleByte;
    s.characters = characters + t.singleByte - dbcs;
    s.total = s.chinese + s.characters;
    s.lines = lines;
    return s;
}

int displayLines(const QTextDocument &document)
{
    int lines = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const bool emptyLast = !block.next().isValid() && block.length() <= 1;
        if (emptyLast)
            break;
        const QTextLayout *layout = block.layout();
        lines += layout && layout->lineCount() > 0 ? layout->lineCount() : 1;
    }
    return lines;
}

} // namespace zuva
