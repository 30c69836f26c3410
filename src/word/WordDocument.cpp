#include "WordDocument.h"

#include "WordBody.h"
#include "WordHost.h"
#include "WordReader.h"
#include "common/Error.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>

namespace zuva {
namespace {

// Marks of an inserted revision, with the look the text had before it was marked.
enum RevisionProperty {
    RevisionInserted = QTextFormat::UserProperty + 0x5701,
    RevisionOldUnderline,
    RevisionOldForeground,
};

const QColor revisionColour(0xC0, 0x00, 0x00);

QString tr(const char *text)
{
    return QCoreApplication::translate("WordDocument", text);
}

QClipboard &clipboard()
{
    if (!qGuiApp)
        throw Error(tr("剪贴板不可用"));
    return *QGuiApplication::clipboard();
}

struct Span
{
    int start;
    int end;
    QTextCharFormat format;
};

// Stretches of text between two positions, each with its one character format.
QList<Span> spans(QTextDocument &document, int from, int to)
{
    QList<Span> found;
    for (QTextBlock block = document.findBlock(from); block.isValid() && block.position() < to;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int start = qMax(fragment.position(), from);
            const int end = qMin(fragment.position() + fragment.length(), to);
            if (start < end)
                found.append(Span {start, end, fragment.charFormat()});
        }
    }
    return found;
}

void setFormat(QTextDocument &document, const Span &span, const QTextCharFormat &format)
{
    QTextCursor cursor(&document);
    cursor.setPosition(span.start);
    cursor.setPosition(span.end, QTextCursor::KeepAnchor);
    cursor.setCharFormat(format);
}

bool isBlank(char32_t c)
{
    return QChar::isSpace(c) || QChar::category(c) == QChar::Other_Control
        || QChar::category(c) == QChar::Other_Format;
}

} // namespace

qreal wordFontSize(const QString &sizeText)
{
    static const QList<std::pair<QString, qreal>> chineseSizes = {
        {QStringLiteral("初号"), 42},   {QStringLiteral("小初"), 36},
        {QStringLiteral("一号"), 26},   {QStringLiteral("小一"), 24},
        {QStringLiteral("二号"), 22},   {QStringLiteral("小二"), 18},
        {QStringLiteral("三号"), 16},   {QStringLiteral("小三"), 15},
        {QStringLiteral("四号"), 14},   {QStringLiteral("小四"), 12},
        {QStringLiteral("五号"), 10.5}, {QStringLiteral("小五"), 9},
        {QStringLiteral("六号"), 7.5},  {QStringLiteral("小六"), 6.5},
        {QStringLiteral("七号"), 5.5},  {QStringLiteral("八号"), 5},
    };
    const QString text = sizeText.trimmed();
    bool ok = false;
    const qreal points = text.toDouble(&ok);
    // Word takes sizes from 1 to 1638 points in half points.
    if (ok)
        return points >= 1 && points <= 1638 ? qRound(points * 2) / 2.0 : 0;
    for (const auto &[name, size] : chineseSizes) {
        if (name == text)
            return size;
    }
    return 0;
}

WordDocument::WordDocument(const QString &name, QObject *parent)
    : QObject(parent)
    , m_name(name)
    , m_document(std::make_unique<QTextDocument>())
    , m_selection(m_document.get())
{
    // The layout must exist for contentsChange to be sent, and revisions hang on that signal,
    // whoever edits the text (this class or a text view).
    m_document->documentLayout();
    connect(m_document.get(), &QTextDocument::contentsChange, this, &WordDocument::markInsertion);
}

WordDocument::~WordDocument() = default;

QString WordDocument::plainText() const
{
    return m_document->toPlainText();
}

void WordDocument::loadWordFile(const QByteArray &docFile)
{
    m_document->setUndoRedoEnabled(false);
    const bool tracking = std::exchange(m_trackRevisions, false);
    try {
        readWordDocument(docFile, *m_document);
    } catch (...) {
        m_trackRevisions = tracking;
        m_document->setUndoRedoEnabled(true);
        throw;
    }
    m_trackRevisions = tracking;
    m_document->setUndoRedoEnabled(true);
    m_selection = QTextCursor(m_document.get());
    m_document->setModified(false);
}

void WordDocument::loadBody(const QByteArray &storedBody)
{
    loadWordFile(unwrapWordBody(storedBody));
}

bool WordDocument::loadBodyOrEditErr(const QByteArray &storedBody, const QString &programFolder)
{
    try {
        loadBody(storedBody);
        return true;
    } catch (const Error &) {
        QFile file(editErrPath(programFolder));
        if (!file.open(QIODevice::ReadOnly))
            throw Error(tr("无法打开 %1：%2").arg(file.fileName(), file.errorString()));
        loadWordFile(file.readAll());
        return false;
    }
}

void WordDocument::setSelection(const QTextCursor &cursor)
{
    if (cursor.document() != m_document.get())
        throw Error(tr("选定范围不属于文档 %1").arg(m_name));
    m_selection = cursor;
}

void WordDocument::selectAll()
{
    m_selection.select(QTextCursor::Document);
}

void WordDocument::deleteSelection()
{
    m_selection.removeSelectedText();
}

QMimeData *WordDocument::selectionMimeData() const
{
    auto *data = new QMimeData;
    const QTextDocumentFragment fragment(m_selection);
    data->setHtml(fragment.toHtml());
    data->setText(fragment.toPlainText());
    return data;
}

void WordDocument::copySelection() const
{
    clipboard().setMimeData(selectionMimeData());
}

void WordDocument::typeText(const QString &text)
{
    m_selection.removeSelectedText();
    m_selection.insertText(text);
}

void WordDocument::paste()
{
    const QMimeData *data = clipboard().mimeData();
    if (!data)
        return;
    m_selection.removeSelectedText();
    if (data->hasHtml())
        m_selection.insertFragment(QTextDocumentFragment::fromHtml(data->html()));
    else if (data->hasText())
        m_selection.insertText(data->text());
}

void WordDocument::insertFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(tr("无法打开 %1：%2").arg(path, file.errorString()));
    QTextDocument inserted;
    readWordDocument(file.readAll(), inserted);
    m_selection.removeSelectedText();
    m_selection.insertFragment(QTextDocumentFragment(&inserted));
}

bool WordDocument::find(const QString &text, const WordFindOptions &options)
{
    if (text.isEmpty())
        return false;
    QTextDocument::FindFlags flags;
    if (!options.forward)
        flags |= QTextDocument::FindBackward;
    if (options.matchCase)
        flags |= QTextDocument::FindCaseSensitively;
    if (options.matchWholeWord)
        flags |= QTextDocument::FindWholeWords;
    const QTextCursor hit = m_document->find(text, m_selection, flags);
    if (hit.isNull())
        return false;
    m_selection = hit;
    return true;
}

void WordDocument::deleteSelectionRange()
{
    m_selection.removeSelectedText();
}

void WordDocument::insertBeforeSelectionRange(const QString &text)
{
    const int start = m_selection.selectionStart();
    const int end = m_selection.selectionEnd();
    QTextCursor cursor(m_document.get());
    cursor.setPosition(start);
    cursor.insertText(text);
    m_selection.setPosition(start);
    m_selection.setPosition(end + int(text.size()), QTextCursor::KeepAnchor);
}

void WordDocument::setFont(const WordFont &font)
{
    const qreal size = wordFontSize(font.size);
    if (size <= 0)
        throw Error(tr("字号无效：%1").arg(font.size));
    QTextCharFormat format;
    if (!font.name.isEmpty())
        format.setFontFamilies({font.name});
    format.setFontPointSize(size);
    // Word's "automatic" colour is the one value with the high byte set.
    if (quint32(font.color) == 0xFF000000u) {
        format.setForeground(QBrush());
    } else {
        const quint32 c = quint32(font.color) & 0xFFFFFF;
        format.setForeground(QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int(c >> 16)));
    }
    QTextCursor all(m_document.get());
    all.select(QTextCursor::Document);
    all.mergeCharFormat(format);
    all.mergeBlockCharFormat(format);
}

WordFont WordDocument::font() const
{
    QTextCursor cursor(m_document.get());
    QTextCharFormat format = cursor.blockCharFormat();
    if (cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor))
        format = cursor.charFormat();
    WordFont font;
    const QStringList families = format.fontFamilies().toStringList();
    font.name = families.isEmpty() ? m_document->defaultFont().family() : families.first();
    const qreal points = format.fontPointSize() > 0 ? format.fontPointSize()
                                                    : m_document->defaultFont().pointSizeF();
    font.size = QString::number(points);
    if (format.foreground().style() == Qt::NoBrush) {
        font.color = int(0xFF000000u);
    } else {
        const QColor c = format.foreground().color();
        font.color = c.red() | (c.green() << 8) | (c.blue() << 16);
    }
    return font;
}

void WordDocument::markInsertion(int position, int removed, int added)
{
    // A change of format alone reports equal counts; such a change is no insertion.
    if (!m_trackRevisions || m_marking || added <= 0 || added == removed)
        return;
    m_marking = true;
    const int end = qMin(position + added, m_document->characterCount() - 1);
    for (const Span &span : spans(*m_document, position, end)) {
        if (span.format.boolProperty(RevisionInserted))
            continue;
        QTextCharFormat format = span.format;
        format.setProperty(RevisionInserted, true);
        format.setProperty(RevisionOldUnderline, span.format.fontUnderline());
        format.setProperty(RevisionOldForeground, span.format.foreground());
        format.setFontUnderline(true);
        format.setForeground(revisionColour);
        setFormat(*m_document, span, format);
    }
    m_marking = false;
}

int WordDocument::revisionCount() const
{
    int count = 0;
    int lastEnd = -1;
    for (const Span &span : spans(*m_document, 0, m_document->characterCount())) {
        if (!span.format.boolProperty(RevisionInserted))
            continue;
        // Neighbouring stretches, even across a paragraph mark, are one revision.
        const bool joins = lastEnd >= 0
            && (span.start == lastEnd
                || (span.start == lastEnd + 1
                    && m_document->characterAt(lastEnd) == QChar::ParagraphSeparator));
        if (!joins)
            ++count;
        lastEnd = span.end;
    }
    return count;
}

void WordDocument::acceptAllRevisions()
{
    m_marking = true;
    for (const Span &span : spans(*m_document, 0, m_document->characterCount())) {
        if (!span.format.boolProperty(RevisionInserted))
            continue;
        QTextCharFormat format = span.format;
        format.setFontUnderline(span.format.boolProperty(RevisionOldUnderline));
        const QBrush old = qvariant_cast<QBrush>(span.format.property(RevisionOldForeground));
        if (old.style() == Qt::NoBrush)
            format.clearForeground();
        else
            format.setForeground(old);
        format.clearProperty(RevisionInserted);
        format.clearProperty(RevisionOldUnderline);
        format.clearProperty(RevisionOldForeground);
        setFormat(*m_document, span, format);
    }
    m_marking = false;
}

bool WordDocument::saved() const
{
    return !m_document->isModified();
}

void WordDocument::setSaved(bool saved)
{
    m_document->setModified(!saved);
}

void WordDocument::printOut()
{
    WordHost::current().printOut(*this);
}

WordCount WordDocument::countWords(qreal textWidth) const
{
    WordCount count;
    const QString text = m_document->toPlainText();
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        if (isBlank(c))
            continue;
        ++count.characters;
        if (c > 0x7F)
            ++count.dbcs;
    }

    // Lay a copy out on a 72 dpi device, so that the width in points is the width in device
    // units and the figure does not depend on the screen.
    std::unique_ptr<QTextDocument> copy(m_document->clone());
    QImage device(1, 1, QImage::Format_Mono);
    device.setDotsPerMeterX(qRound(72 / 0.0254));
    device.setDotsPerMeterY(qRound(72 / 0.0254));
    copy->documentLayout()->setPaintDevice(&device);
    copy->setDocumentMargin(0);
    copy->setTextWidth(textWidth);
    copy->documentLayout()->documentSize();
    int trailingEmpty = 0;
    for (QTextBlock block = copy->begin(); block.isValid(); block = block.next()) {
        const int lines = block.layout() ? block.layout()->lineCount() : 0;
        count.lines += lines;
        trailingEmpty = block.text().isEmpty() ? trailingEmpty + lines : 0;
    }
    // An empty last paragraph shows no line of text.
    count.lines -= trailingEmpty;
    return count;
}

} // namespace zuva
