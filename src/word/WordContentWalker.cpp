#include "WordContentWalker.h"

#include <algorithm>

namespace zuva::word {
namespace {

constexpr int maxFieldDepth = 64;

} // namespace

QString hyperlinkTarget(const QString &fieldCode)
{
    const QString code = fieldCode.trimmed();
    if (!code.startsWith(QLatin1String("HYPERLINK"), Qt::CaseInsensitive))
        return {};
    // HYPERLINK "target" [\l "anchor"] [\o "tip"] ...; the target may also stand unquoted.
    QString target;
    QString anchor;
    const QString rest = code.mid(9);
    qsizetype i = 0;
    bool nextIsAnchor = false;
    bool skipNext = false;
    while (i < rest.size()) {
        while (i < rest.size() && rest.at(i).isSpace())
            ++i;
        if (i >= rest.size())
            break;
        QString token;
        if (rest.at(i) == u'"') {
            const qsizetype close = rest.indexOf(u'"', i + 1);
            token = rest.mid(i + 1, close < 0 ? -1 : close - i - 1);
            i = close < 0 ? rest.size() : close + 1;
        } else {
            qsizetype end = i;
            while (end < rest.size() && !rest.at(end).isSpace())
                ++end;
            token = rest.mid(i, end - i);
            i = end;
            if (token.startsWith(u'\\')) {
                nextIsAnchor = token.compare(QLatin1String("\\l"), Qt::CaseInsensitive) == 0;
                skipNext = !nextIsAnchor
                    && (token == QLatin1String("\\o") || token == QLatin1String("\\t"));
                continue;
            }
        }
        if (nextIsAnchor)
            anchor = token;
        else if (!skipNext && target.isEmpty())
            target = token;
        nextIsAnchor = false;
        skipNext = false;
    }
    if (!anchor.isEmpty())
        target += u'#' + anchor;
    return target;
}

ContentWalker::ContentWalker(const Word97File &file, bool withRuns)
    : m_file(file)
    , m_withRuns(withRuns && !file.runs().isEmpty())
    , m_lists(file.lists(), [&file](int font) { return file.symbolFont(font); })
{ }

bool ContentWalker::symbolAt(qsizetype position, char16_t code, int style, QString &out)
{
    const QList<CharRun> &runs = m_file.runs();
    const auto it = std::upper_bound(runs.cbegin(), runs.cend(), position,
                                     [](qsizetype p, const CharRun &r) { return p < r.end; });
    if (it == runs.cend() || position < it->start)
        return false;
    const qsizetype run = it - runs.cbegin();
    if (run != m_symbolRun) {
        m_symbolProps = m_file.charProps(*it, style);
        m_symbolRun = run;
    }
    if (code == u'(') {
        if (m_symbolProps.symbolChar == 0)
            return false;
        const SymbolFont font = m_file.symbolFont(m_symbolProps.symbolFont);
        if (font != SymbolFont::None)
            appendSymbol(font, m_symbolProps.symbolChar, out);
        else if (!isSymbolPrivateUse(m_symbolProps.symbolChar))
            out += QChar(m_symbolProps.symbolChar); // a character of an ordinary font
        else
            return false;
        return true;
    }
    SymbolFont font = m_file.symbolFont(m_symbolProps.fontAscii);
    if (font == SymbolFont::None && m_symbolProps.symbolChar != 0)
        font = m_file.symbolFont(m_symbolProps.symbolFont);
    if (font == SymbolFont::None)
        return false;
    appendSymbol(font, code, out);
    return true;
}

qsizetype ContentWalker::runAt(qsizetype position) const
{
    if (!m_withRuns)
        return -1;
    const QList<CharRun> &runs = m_file.runs();
    const auto it = std::upper_bound(runs.cbegin(), runs.cend(), position,
                                     [](qsizetype p, const CharRun &r) { return p < r.end; });
    return it == runs.cend() ? -1 : it - runs.cbegin();
}

QString ContentWalker::visibleHref() const
{
    for (qsizetype i = m_fields.size() - 1; i >= 0; --i) {
        if (!m_fields.at(i).href.isEmpty())
            return m_fields.at(i).href;
    }
    return {};
}

void ContentWalker::closeField()
{
    if (m_fields.isEmpty())
        return;
    if (!m_fields.last().showingResult)
        --m_hiddenDepth;
    m_fields.removeLast();
}

bool ContentWalker::next(WalkedParagraph &out)
{
    const QList<Paragraph> &paragraphs = m_file.paragraphs();
    if (m_paragraph >= paragraphs.size())
        return false;
    const Paragraph &paragraph = paragraphs.at(m_paragraph++);
    const QString &text = m_file.text();
    const QList<CharRun> &runs = m_file.runs();

    out.source = &paragraph;
    out.segments.clear();
    out.inTable = paragraph.props.inOuterTable();
    out.kind = WalkedParagraph::Body;
    const QChar last = text.at(paragraph.end - 1);
    qsizetype end = paragraph.end;
    if (last == u'\r' || last == u'\x0C') {
        --end;
    } else if (last == u'\x07') {
        --end;
        bool rowEnd = paragraph.props.rowEnd;
        if (m_file.lacksParagraphProps())
            rowEnd = m_lastWasCellEnd && end == paragraph.start;
        out.kind = rowEnd ? WalkedParagraph::RowEnd : WalkedParagraph::CellEnd;
        out.inTable = true;
    }
    m_lastWasCellEnd = out.kind == WalkedParagraph::CellEnd;

    if (out.kind != WalkedParagraph::RowEnd && paragraph.props.listInstance > 0) {
        // Word formats the label like the paragraph mark.
        const QString label = m_lists.next(paragraph.props.listInstance, paragraph.props.listLevel);
        if (!label.isEmpty())
            out.segments.append(TextSegment {label, runAt(paragraph.end - 1), QString()});
    }
    TextSegment *segment = nullptr;
    QString href = visibleHref();
    for (qsizetype i = paragraph.start; i < end; ++i) {
        QChar c = text.at(i);
        const char16_t u = c.unicode();
        if (u == 0x13) {
            if (m_fields.size() < maxFieldDepth) {
                m_fields.append(Field {});
                ++m_hiddenDepth;
            }
            continue;
        }
        if (u == 0x14) {
            if (!m_fields.isEmpty() && !m_fields.last().showingResult) {
                m_fields.last().showingResult = true;
                m_fields.last().href = hyperlinkTarget(m_fields.last().code);
                --m_hiddenDepth;
                href = visibleHref();
            }
            continue;
        }
        if (u == 0x15) {
            closeField();
            href = visibleHref();
            continue;
        }
        if (m_hiddenDepth > 0) {
            if (!m_fields.last().showingResult && m_fields.last().code.size() < 4096)
                m_fields.last().code.append(c);
            continue;
        }
        if (u < 0x20) {
            if (u == 0x09)
                c = u'\t';
            else if (u == 0x0B)
                c = QChar(QChar::LineSeparator);
            else if (u == 0x1E)
                c = u'-';
            else if (u != 0x02 || m_file.noteMark(i).isEmpty())
                continue; // object anchors, marks of notes without a number, optional hyphens
        }
        if (m_withRuns) {
            while (m_run + 1 < runs.size() && runs.at(m_run).end <= i)
                ++m_run;
        }
        const qsizetype run = m_withRuns ? m_run : -1;
        if (!segment || segment->run != run || segment->href != href) {
            out.segments.append(TextSegment {QString(), run, href});
            segment = &out.segments.last();
        }
        if ((u == u'(' || isSymbolPrivateUse(u))
            && symbolAt(i, u, paragraph.props.style, segment->text))
            continue;
        if (u == 0x02) {
            segment->text.append(m_file.noteMark(i));
            continue;
        }
        segment->text.append(c);
    }
    return true;
}

} // namespace zuva::word
