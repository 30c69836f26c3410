#pragma once

#include "RtfSink.h"

namespace zuva::rtf {

// Collects the text alone: paragraphs as lines (inside a table cell too), the cells of a row
// separated by tabs and the row ended by a line end (a nested table stays inside its row),
// pictures as nothing.
class PlainTextSink final : public RtfSink
{
public:
    QString takeText() { return std::move(m_text); }

    bool wantsFormats() const override { return false; }
    bool wantsPictures() const override { return false; }

    void begin(const RtfTables &) override { }
    void beginParagraph(int) override
    {
        if (m_pending) {
            m_text.append(QChar(m_pending));
            m_pending = 0;
        }
    }
    void text(QStringView text, const CharProps &) override { m_text.append(text); }
    void lineBreak(const CharProps &) override { m_text.append(u'\n'); }
    void picture(const RtfPicture &, const CharProps &) override { }
    void endParagraph(const ParaProps &) override { m_pending = u'\n'; }
    void endCell(const ParaProps &, int) override { m_pending = u'\t'; }
    void endRow(int depth) override { m_pending = depth > 1 ? u'\t' : u'\n'; }
    // A closing paragraph mark adds no empty line at the end.
    void finish(const ParaProps &, bool) override { }

private:
    QString m_text;
    char16_t m_pending = 0; // the separator owed before the next paragraph
};

} // namespace zuva::rtf
