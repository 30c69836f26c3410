/*
 * Keeps the session's display and output settings and the dialog's control state, and moves them
 * between the database, the controls and the rest of the program. GetConfig reads a row through
 * ConfigStore into m_controls, and applyRow then emits signals that switch the editor, the body
 * page, the font and the background. SetConfig checks every number field, copies the controls into
 * the session values, emits their effects and saves them through the data source's connection. The
 * setters record single control edits for the dialog. Nearly every public step ends in changed(),
 * and NotifyOnExit sends it even when a ConversionError leaves a method early.
 */
#include "Settings.h"

#include "common/ConnectionString.h"
#include "store/DataSource.h"
#include "store/Database.h"
#include "store/OpenDocument.h"
#include "store/Schema.h"
#include "word/WordApplication.h"

#include <QCoreApplication>
#include <climits>

namespace zuva {
namespace {

// Tells the dialog to redraw on every way out, a failed load included: the controls may
// already hold part of it.
struct NotifyOnExit
{
    Settings &settings;
    // The guard holds a reference, so it is only made on the stack inside member functions, where
    // the Settings outlives it.
    ~NotifyOnExit() { emit settings.changed(); }
};

} // namespace

Settings::Settings(Connection &connection, DataSource &dataSource, const OpenDocument &document)
    : m_connection(connection)
    , m_dataSource(dataSource)
    , m_document(document)
{ }

// The settings row of the open document, or the default row while none is open.
qint64 Settings::rowKey() const
{
    return m_document.rootId != 0 ? m_document.rootId : defaultRow;
}

QString Settings::outputMessage()
{
    return tr("本机未安装MS Word97或更高版本，只能使用系统自带输出工具。");
}

QString Settings::editorMessage()
{
    return tr("本机未安装MS Word97或更高版本，只能使用系统自带编辑器。");
}

int Settings::textLimit() const
{
    return m_dataSource.textLimit();
}

// A size that is not a whole number reads as 0 and keeps QFont's default size. "11" gives 11 pt,
// while "" or "abc" leave the size unset.
QFont Settings::defaultBodyFont() const
{
    QFont font(m_controls.fontName);
    const int size = lenientWholeNumber(m_controls.fontSize);
    if (size > 0)
        font.setPointSize(size);
    return font;
}

QStringList Settings::paragraphStyleNames()
{
    return {tr("1. 国际通行、国家标准层次款式"), tr("2. 中国特色的流行文献编排层次规范格式 "),
            tr("3. 国内企事业单位常用行文格式")};
}

// Index matches the order of paragraphStyleNames(). Indent counts levels, which the dialog draws
// at 24 px each. -1 or any other index gives an empty sample.
QList<SampleLine> Settings::paragraphStyleSample(int index)
{
    switch (index) {
    case 0: {
        QList<SampleLine> lines;
        for (const char *text : {"1.", "1.1", "1.2", "1.2.1", "1.2.2", "1.3", "2.", "2.1", "2.2",
                                 "2.2.1", "2.2.1.1", "2.2.1.2", "2.2.2", "3.", "......"})
            lines.append({QString::fromUtf8(text), 0, false});
        return lines;
    }
    case 1:
        return {{tr("第一章"), 0, true}, {tr("第一条"), 0, false}, {tr("一、"), 1, false},
                {tr("(一)"), 2, false},  {tr("1."), 3, false},     {tr("(1)"), 4, false},
                {tr("(2)"), 4, false},   {tr("2."), 3, false},     {tr("(二)"), 2, false},
                {tr("二、"), 1, false},  {tr("第二条"), 0, false}, {tr("..."), 0, false},
                {tr("第二章"), 0, true}, {tr("第三条"), 0, false}, {tr("第四条"), 0, false},
                {tr("第三章"), 0, true}, {tr("第五条"), 0, false}, {tr("......"), 0, false}};
    case 2:
        return {{tr("一、"), 0, false},  {tr("(一)"), 1, false}, {tr("1."), 2, false},
                {tr("(1)"), 3, false},   {tr("(2)"), 3, false},  {tr("2."), 2, false},
                {tr("(二)"), 1, false},  {tr("二、"), 0, false}, {tr("(一)"), 1, false},
                {tr("1."), 2, false},    {tr("(1)"), 3, false},  {tr("(2)"), 3, false},
                {tr("2."), 2, false},    {tr("(二)"), 1, false}, {tr("三、"), 0, false},
                {tr("......"), 0, false}};
    default:
        return {};
    }
}

QStringList Settings::fontSizes()
{
    QStringList sizes;
    for (int size : {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
        sizes.append(QString::number(size));
    return sizes;
}

// Every negative answer also emits wordMissing with the given text, which the dialog shows as an
// error box.
bool Settings::wordInstalled(const QString &message)
{
    if (WordInstalled())
        return true;
    emit wordMissing(message);
    return false;
}

// Each version check shows the data-source page afresh: earlier messages come back and the test
// button again follows the data source.
void Settings::GetVersion()
{
    NotifyOnExit notify {*this};
    m_messagesCleared = false;
    m_testsLocked = false;
    DataSource &source = m_dataSource;
    source.GetVersion();
    // An upgrade leaves the limit where it was; only a current database yields one.
    if (source.versionLine() == QLatin1StringView(Schema::currentVersion))
        m_controls.textLimitField = source.textLimitField();
}

void Settings::GetConfig(qint64 key)
{
    NotifyOnExit notify {*this};
    // These defaults decide the editor and the output only when the database has no row at all.
    QString outTool = QStringLiteral("1");
    QString editor = QStringLiteral("1");
    if (const std::optional<ConfigRow> row = ConfigStore(m_connection).rowInForce(key)) {
        m_controls.fontName = row->contentFont;
        m_controls.fontSize = QString::number(row->contentSize);
        m_controls.fontColor = row->contentColor;
        m_controls.backgroundColor = row->bgColor;
        // Example: a stored 5 becomes -1, which leaves the style combo with no selection and the
        // sample empty.
        m_controls.paragraphStyle
            = row->paragraphFmt >= 0 && row->paragraphFmt <= 2 ? row->paragraphFmt : -1;
        m_controls.depth = QString::number(row->catalogLevel);
        outTool = row->outTool;
        editor = row->editer;
    } else {
        // A database without even a default row opens with the built-in defaults.
        m_controls.fontName = defaultFont;
        m_controls.fontSize = QStringLiteral("11");
        m_controls.fontColor = 0;
        m_controls.backgroundColor = white;
        m_controls.paragraphStyle = 0;
        m_controls.depth = QStringLiteral("0");
    }
    applyRow(outTool, editor, key);
}

// outTool "1" means built-in output. Any other text asks for Word and falls back to built-in, with
// a message, when Word is missing. Editor "2" without Word is handled as "1". Editor text other
// than "1" or "2" matches neither branch and leaves the editor controls as they were.
void Settings::applyRow(const QString &outTool, const QString &editor, qint64 key)
{
    if (outTool == u"1")
        m_controls.builtInOutput = true;
    else
        m_controls.builtInOutput = !wordInstalled(outputMessage());

    QString chosen = editor;
    if (chosen == u"2") {
        if (wordInstalled(editorMessage())) {
            emit editorApplied(Editor::Word, true);
            // The default row never switches the body page, because no document body is shown for
            // it.
            if (key != defaultRow)
                emit bodyPageRequested(BodyPage::Word);
            checkEditor(false);
            m_editorChoice = Editor::Word;
        } else {
            chosen = QStringLiteral("1");
        }
    }
    if (chosen == u"1") {
        checkEditor(true);
        m_editorChoice = Editor::BuiltIn;
        if (key != defaultRow)
            emit bodyPageRequested(BodyPage::RichText);
        emit editorApplied(Editor::BuiltIn, true);
        // Only the built-in editor takes the default font and the background; the Word branch
        // leaves them alone.
        emit defaultBodyFontChanged();
        emit bodyBackgroundChanged(backgroundColor());
    }

    m_paragraphStyle = m_controls.paragraphStyle;
    m_controls.applyEnabled = true;

    // On a load the depth text comes from QString::number or is "0", so wholeNumber does not throw
    // here.
    m_tocDepth = wholeNumber(m_controls.depth);
    // Depth 0 turns the table of contents off and resets the field to "0". Depth 3 turns it on and
    // keeps "3".
    setToc(m_tocDepth != 0);
    lockChoices(key);
}

// For a document's row, the editor button not in use is disabled, so the editor cannot change
// while the document is open; unlockChoices frees it again. The default row leaves both buttons as
// they are.
void Settings::lockChoices(qint64 key)
{
    Controls &c = m_controls;
    if (c.builtInEditor) {
        c.builtInOutputEnabled = true;
        c.backgroundEnabled = true;
        c.trackRevisionsEnabled = false;
        if (key != defaultRow)
            c.wordEditorEnabled = false;
    } else {
        // The Word editor also forces Word output and locks the built-in output choice.
        c.builtInOutput = false;
        c.builtInOutputEnabled = false;
        c.backgroundEnabled = false;
        c.trackRevisionsEnabled = true;
        if (key != defaultRow) {
            c.builtInEditorEnabled = false;
            c.wordEditorEnabled = true;
        }
    }
}

void Settings::unlockChoices()
{
    m_controls.builtInEditorEnabled = true;
    m_controls.wordEditorEnabled = true;
    m_controls.builtInOutputEnabled = true;
    m_controls.wordOutputEnabled = true;
    emit changed();
}

// Checking an editor button, by hand or by a load, brings the controls that depend on it along.
void Settings::checkEditor(bool builtIn)
{
    Controls &c = m_controls;
    c.builtInEditor = builtIn;
    c.builtInOutputEnabled = builtIn;
    c.backgroundEnabled = builtIn;
    c.trackRevisionsEnabled = !builtIn;
    c.textLimitEnabled = builtIn;
    if (builtIn)
        c.trackRevisions = false;
    else
        c.builtInOutput = false;
    c.applyEnabled = true;
}

void Settings::setToc(bool on)
{
    m_controls.tableOfContents = on;
    m_controls.depthEnabled = on;
    if (!on)
        m_controls.depth = QStringLiteral("0");
    m_controls.applyEnabled = true;
}

// Points the data-source page at the working copy and locks its test button. Apply stays off until
// a control changes, and title fonts are allowed only while a document is open.
void Settings::prepareShow()
{
    NotifyOnExit notify {*this};
    // The data-source page shows the working copy: the file the main connection reads.
    const QString workingCopy = m_connection.path();
    if (m_dataSource.path() != workingCopy)
        m_dataSource.setPath(workingCopy);
    m_testsLocked = true;
    m_controls.applyEnabled = false;
    m_controls.titleFontsEnabled = m_document.isOpen();
    if (!m_document.isOpen())
        return;
    const std::optional<StoredBodyFont> font
        = ConfigStore(m_connection).ownBodyFont(m_document.rootId);
    if (!font)
        return;
    // Only the parts the document's own row holds replace what GetConfig loaded. A missing part
    // keeps the value from the default row.
    if (font->name)
        m_controls.fontName = *font->name;
    if (font->size)
        m_controls.fontSize = QString::number(*font->size);
    if (font->color)
        m_controls.fontColor = *font->color;
}

void Settings::SetConfig()
{
    NotifyOnExit notify {*this};
    Controls &c = m_controls;
    // Every number is read before anything is taken, so a bad field changes nothing.
    const int depth = wholeNumber(c.depth);
    const QString limitText = c.textLimitField.trimmed();
    // An empty or "0" field takes the current limit in thousands. Example: a limit of 64000
    // characters writes "64".
    if (limitText.isEmpty() || limitText == u"0")
        c.textLimitField = QString::number(textLimit() / 1000);
    const int thousands = wholeNumber(c.textLimitField);
    // Above 2147483 thousands, multiplying by 1000 would no longer fit in an int, so the value is
    // rejected before anything is changed.
    if (thousands > INT_MAX / 1000)
        throw ConversionError(tr("'%1' 超出有效范围").arg(c.textLimitField));

    // The check short-circuits: a checked built-in button never asks about Word. A checked Word
    // button without Word gives the built-in editor, after a message.
    const Editor editor
        = c.builtInEditor || !wordInstalled(editorMessage()) ? Editor::BuiltIn : Editor::Word;
    m_paragraphStyle = c.paragraphStyle;
    m_tocDepth = depth;
    m_editorChoice = editor;
    // Zero or a negative value keeps the data source's limit. SaveToConfig still writes
    // textLimit(), which is the limit it already had.
    if (thousands > 0) {
        m_dataSource.setTextLimit(thousands * 1000);
        emit textLimitChanged(thousands * 1000);
    }
    if (editor == Editor::BuiltIn)
        emit bodyBackgroundChanged(backgroundColor());
    emit editorApplied(editor, false);
    SaveToConfig(editor);
}

void Settings::SaveToConfig(Editor editor)
{
    // The settings are saved through the data source's own connection, to the file it names.
    Connection &db = m_dataSource.connection();
    if (db.path() != m_dataSource.path())
        db.setConnectionString(JetConnectionString(m_dataSource.path()));
    ClosingScope closer(db);

    if (m_controls.fontName.isEmpty())
        m_controls.fontName = defaultFont;
    const ConfigChoices choices {
        .bgColor = m_controls.backgroundColor,
        .outTool = m_controls.builtInOutput ? QStringLiteral("1") : QStringLiteral("2"),
        .editer = storedChoice(editor),
        .paragraphFmt = m_paragraphStyle,
        .catalogLevel = m_tocDepth,
    };
    // The row is the open document's own row, or the default row; the text limit is written in the
    // same transaction.
    const bool existed = ConfigStore(db).saveChoices(rowKey(), choices, textLimit());
    // A document that has just got its own row keeps showing what it showed.
    if (m_document.rootId != 0 && !existed)
        return;
    // With no document open, the body area goes to the browser page. With one, it goes to the page
    // of the chosen editor.
    BodyPage page = BodyPage::Browser;
    if (m_document.rootId != 0)
        page = editor == Editor::Word ? BodyPage::Word : BodyPage::RichText;
    emit bodyPageRequested(page);
}

void Settings::SaveFontToArticle(qint64 sectionId)
{
    // A size that is no whole number throws before anything is written. -1 as sectionId means
    // every section of the open document.
    const int size = wholeNumber(m_controls.fontSize);
    const int changed = ConfigStore(m_connection)
                            .saveTitleFonts(m_document, sectionId, m_controls.fontName, size,
                                            m_controls.fontColor);
    // The main window hears about it only when at least one section changed.
    if (changed > 0)
        emit titleFontsSaved(m_controls.fontName, size, defaultBodyColor());
}

void Settings::SaveDocFont()
{
    const int size = wholeNumber(m_controls.fontSize);
    // Goes through the main connection, into the open document's row or into the default row when
    // no document is open.
    ConfigStore(m_connection)
        .saveBodyFont(rowKey(), m_controls.fontName, size, m_controls.fontColor);
}

// Only changes the controls; nothing is saved until OK or Apply. checkEditor also clears track
// revisions and enables Apply.
void Settings::restoreDefaults()
{
    m_controls.fontName = defaultFont;
    m_controls.fontSize = QStringLiteral("11");
    m_controls.fontColor = 0;
    m_controls.backgroundColor = white;
    m_controls.builtInOutput = true;
    checkEditor(true);
    setToc(false);
    m_controls.paragraphStyle = 0;
    emit changed();
}

void Settings::clearDataSourceMessages()
{
    m_messagesCleared = true;
    emit changed();
}

void Settings::chooseDataSource(const QString &path)
{
    // An empty path means the file dialog was cancelled: nothing changes and no redraw is sent.
    if (path.isEmpty())
        return;
    m_dataSource.setPath(path);
    m_messagesCleared = false;
    m_testsLocked = false;
    emit changed();
}

void Settings::editDataSourcePath(const QString &path)
{
    m_dataSource.setPath(path);
    emit changed();
}

void Settings::testDataSource()
{
    m_dataSource.testConnection();
    m_messagesCleared = false;
    emit changed();
}

void Settings::upgradeDataSource()
{
    m_dataSource.upgrade();
    m_messagesCleared = false;
    m_testsLocked = false;
    emit changed();
}

// prepareShow locks the button for each showing; choosing a file, upgrading or GetVersion unlock
// it.
bool Settings::dataSourceTestEnabled() const
{
    return !m_testsLocked && m_dataSource.testEnabled();
}

// Clearing only hides the messages; the data source keeps them, and a test or a new choice shows
// them again.
QString Settings::dataSourceMessage1() const
{
    return m_messagesCleared ? QString() : m_dataSource.message1();
}

QString Settings::dataSourceMessage2() const
{
    return m_messagesCleared ? QString() : m_dataSource.message2();
}

// Font name, size, colour and the text limit only update the controls and do not enable Apply. The
// background, revisions, output, depth and style setters do.
void Settings::setFontName(const QString &name)
{
    m_controls.fontName = name;
    emit changed();
}

void Settings::setFontSize(const QString &size)
{
    m_controls.fontSize = size;
    emit changed();
}

void Settings::setFontColor(int value)
{
    m_controls.fontColor = value;
    emit changed();
}

void Settings::setBackgroundColor(int value)
{
    m_controls.backgroundColor = value;
    m_controls.applyEnabled = true;
    emit changed();
}

void Settings::setTextLimitField(const QString &text)
{
    m_controls.textLimitField = text;
    emit changed();
}

void Settings::setTrackRevisions(bool on)
{
    m_controls.trackRevisions = on;
    m_controls.applyEnabled = true;
    emit changed();
}

void Settings::chooseEditor(bool builtIn)
{
    // checkEditor already enables Apply and, for Word, turns output to Word as well.
    checkEditor(builtIn);
    if (!builtIn)
        m_controls.builtInOutput = false;
    emit changed();
}

void Settings::chooseOutput(bool builtIn)
{
    m_controls.builtInOutput = builtIn;
    m_controls.applyEnabled = true;
    emit changed();
}

void Settings::setTableOfContents(bool on)
{
    setToc(on);
    emit changed();
}

void Settings::setDepth(const QString &text)
{
    m_controls.depth = text;
    m_controls.applyEnabled = true;
    emit changed();
}

void Settings::setParagraphStyle(int index)
{
    m_controls.paragraphStyle = index;
    m_controls.applyEnabled = true;
    emit changed();
}

// Called after a successful Apply, so the button stays grey until the next change.
void Settings::disableApply()
{
    m_controls.applyEnabled = false;
    emit changed();
}

} // namespace zuva
