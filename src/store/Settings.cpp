#include "Settings.h"

#include "DataSource.h"
#include "Database.h"
#include "Schema.h"
#include "app/Session.h"
#include "common/ConnectionString.h"
#include "word/WordApplication.h"

#include <QCoreApplication>
#include <climits>

namespace zuva {
namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("Settings", text);
}

// Tells the dialog to redraw on every way out, a failed load included: the controls may
// already hold part of it.
struct NotifyOnExit
{
    Settings &settings;
    ~NotifyOnExit() { emit settings.changed(); }
};

struct CloseOnExit
{
    Connection &connection;
    ~CloseOnExit() { connection.close(); }
};

// The settings row of the open document, or the default row while none is open.
int rowKey(const Session &session)
{
    return session.rootId != 0 ? session.rootId : Settings::defaultRow;
}

// Puts an editable Config query on the row for `key`, appending it when missing; true when the
// row already existed. The row keeps its key: the default row stays -1.
bool editRow(Query &config, int key)
{
    config.openTable(QStringLiteral("Config"));
    config.filter(QStringLiteral("ArticleID"), key);
    const bool existed = !config.isEmpty();
    if (existed)
        config.edit();
    else
        config.append();
    config.setField(QStringLiteral("ArticleID"), key);
    return existed;
}

} // namespace

int wholeNumber(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    if (!ok)
        throw ConversionError(tr("'%1' 不是有效的整数值").arg(text));
    return value;
}

int lenientWholeNumber(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? value : 0;
}

QColor colorFromValue(int value)
{
    return QColor(value & 0xff, (value >> 8) & 0xff, (value >> 16) & 0xff);
}

int valueFromColor(const QColor &color)
{
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

bool WordInstalled()
{
    return WordApplication::canStart();
}

Settings::Settings(Session &session)
    : m_session(session)
{ }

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
    return m_session.dataSource().textLimit();
}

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

bool Settings::wordInstalled(const QString &message)
{
    if (WordInstalled())
        return true;
    emit wordMissing(message);
    return false;
}

void Settings::GetVersion()
{
    NotifyOnExit notify {*this};
    m_messagesCleared = false;
    m_testsLocked = false;
    DataSource &source = m_session.dataSource();
    source.GetVersion();
    // An upgrade leaves the limit where it was; only a current database yields one.
    if (source.versionLine() == QLatin1StringView(Schema::currentVersion))
        m_controls.textLimitField = source.textLimitField();
}

void Settings::GetConfig(int key)
{
    NotifyOnExit notify {*this};
    Query config(m_session.connection());
    config.open(QStringLiteral("SELECT * FROM config"));

    // A document row that has never had a body font written takes the default row's.
    QVariantList fallback(3);
    config.filter(QStringLiteral("ArticleID"), defaultRow);
    const bool hasDefault = !config.isEmpty();
    if (hasDefault) {
        fallback = {config.field(QStringLiteral("ContentFont")).value(),
                    config.field(QStringLiteral("ContentSize")).value(),
                    config.field(QStringLiteral("ContentColor")).value()};
    }
    config.filter(QStringLiteral("ArticleID"), key);
    if (config.isEmpty())
        config.filter(QStringLiteral("ArticleID"), defaultRow);

    QString outTool = QStringLiteral("1");
    QString editor = QStringLiteral("1");
    if (config.isEmpty()) {
        // A database without even a default row opens with the built-in defaults.
        m_controls.fontName = defaultFont;
        m_controls.fontSize = QStringLiteral("11");
        m_controls.fontColor = 0;
        m_controls.backgroundColor = white;
        m_controls.paragraphStyle = 0;
        m_controls.depth = QStringLiteral("0");
    } else {
        auto value = [&](const char *column, int fallbackIndex) {
            const Field f = config.field(QString::fromLatin1(column));
            return f.isNull() && fallbackIndex >= 0 ? Field(fallback.at(fallbackIndex)) : f;
        };
        m_controls.fontName = value("ContentFont", 0).asString();
        m_controls.fontSize = QString::number(value("ContentSize", 1).asInteger());
        m_controls.fontColor = value("ContentColor", 2).asInteger();
        m_controls.backgroundColor = value("BGColor", -1).asInteger();
        const int style = value("ParagraphFmt", -1).asInteger();
        m_controls.paragraphStyle = style >= 0 && style <= 2 ? style : -1;
        m_controls.depth = QString::number(value("CatalogLevel", -1).asInteger());
        outTool = value("OutTool", -1).asString();
        editor = value("Editer", -1).asString();
    }
    config.close();
    applyRow(outTool, editor, key);
}

void Settings::applyRow(const QString &outTool, const QString &editor, int key)
{
    if (outTool == u"1")
        m_controls.builtInOutput = true;
    else
        m_controls.builtInOutput = !wordInstalled(outputMessage());

    QString chosen = editor;
    if (chosen == u"2") {
        if (wordInstalled(editorMessage())) {
            emit editorApplied(QStringLiteral("2"), true);
            if (key != defaultRow)
                emit bodyPageRequested(BodyPage::Word);
            checkEditor(false);
            m_editorChoice = QStringLiteral("2");
        } else {
            chosen = QStringLiteral("1");
        }
    }
    if (chosen == u"1") {
        checkEditor(true);
        m_editorChoice = QStringLiteral("1");
        if (key != defaultRow)
            emit bodyPageRequested(BodyPage::RichText);
        emit editorApplied(QStringLiteral("1"), true);
        emit defaultBodyFontChanged();
        emit bodyBackgroundChanged(backgroundColor());
    }

    m_paragraphStyle = m_controls.paragraphStyle;
    m_controls.applyEnabled = true;

    m_tocDepth = wholeNumber(m_controls.depth);
    setToc(m_tocDepth != 0);
    lockChoices(key);
}

void Settings::lockChoices(int key)
{
    Controls &c = m_controls;
    if (c.builtInEditor) {
        c.builtInOutputEnabled = true;
        c.backgroundEnabled = true;
        c.trackRevisionsEnabled = false;
        if (key != defaultRow)
            c.wordEditorEnabled = false;
    } else {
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

void Settings::prepareShow()
{
    NotifyOnExit notify {*this};
    DataSource &source = m_session.dataSource();
    if (source.path() != m_session.workingCopyPath)
        source.setPath(m_session.workingCopyPath);
    m_testsLocked = true;
    m_controls.applyEnabled = false;
    m_controls.titleFontsEnabled = m_session.isDocumentOpen();
    if (!m_session.isDocumentOpen())
        return;
    Query config(m_session.connection());
    config.open(QStringLiteral("SELECT * FROM config"));
    config.filter(QStringLiteral("ArticleID"), m_session.rootId);
    if (config.isEmpty())
        return;
    const Field font = config.field(QStringLiteral("ContentFont"));
    const Field size = config.field(QStringLiteral("ContentSize"));
    const Field color = config.field(QStringLiteral("ContentColor"));
    if (!font.isNull())
        m_controls.fontName = font.asString();
    if (!size.isNull())
        m_controls.fontSize = QString::number(size.asInteger());
    if (!color.isNull())
        m_controls.fontColor = color.asInteger();
}

void Settings::SetConfig()
{
    NotifyOnExit notify {*this};
    Controls &c = m_controls;
    // Every number is read before anything is taken, so a bad field changes nothing.
    const int depth = wholeNumber(c.depth);
    const QString limitText = c.textLimitField.trimmed();
    if (limitText.isEmpty() || limitText == u"0")
        c.textLimitField = QString::number(textLimit() / 1000);
    const int thousands = wholeNumber(c.textLimitField);
    if (thousands > INT_MAX / 1000)
        throw ConversionError(tr("'%1' 超出有效范围").arg(c.textLimitField));

    const QString editor = c.builtInEditor || !wordInstalled(editorMessage()) ? QStringLiteral("1")
                                                                              : QStringLiteral("2");
    m_paragraphStyle = c.paragraphStyle;
    m_tocDepth = depth;
    m_editorChoice = editor;
    if (thousands > 0) {
        m_session.dataSource().setTextLimit(thousands * 1000);
        emit textLimitChanged(thousands * 1000);
    }
    if (editor == u"1")
        emit bodyBackgroundChanged(backgroundColor());
    emit editorApplied(editor, false);
    SaveToConfig(editor);
}

void Settings::SaveToConfig(const QString &editor)
{
    DataSource &source = m_session.dataSource();
    Connection &db = source.connection();
    if (db.path() != source.path())
        db.setConnectionString(JetConnectionString(source.path()));
    CloseOnExit closer {db};

    BodyPage page = BodyPage::Browser;
    db.execute(QStringLiteral("BEGIN"));
    try {
        Query version(db);
        version.openTable(QStringLiteral("ZUVAVersion"));
        if (version.isEmpty())
            version.append();
        else
            version.edit();
        version.setField(QStringLiteral("Edit_Buffer_Size"), textLimit());
        version.post();

        Query config(db);
        const bool existed = editRow(config, rowKey(m_session));
        if (m_session.rootId != 0)
            page = editor == u"2" ? BodyPage::Word : BodyPage::RichText;
        if (m_controls.fontName.isEmpty())
            m_controls.fontName = defaultFont;
        config.setField(QStringLiteral("BGColor"), m_controls.backgroundColor);
        config.setField(QStringLiteral("OutTool"),
                        m_controls.builtInOutput ? QStringLiteral("1") : QStringLiteral("2"));
        config.setField(QStringLiteral("Editer"), editor);
        config.setField(QStringLiteral("ParagraphFmt"), m_paragraphStyle);
        config.setField(QStringLiteral("CatalogLevel"), m_tocDepth);
        config.post();
        db.execute(QStringLiteral("COMMIT"));
        // A document that has just got its own row keeps showing what it showed.
        if (m_session.rootId != 0 && !existed)
            return;
    } catch (...) {
        db.execute(QStringLiteral("ROLLBACK"));
        throw;
    }
    emit bodyPageRequested(page);
}

void Settings::SaveFontToArticle(int sectionId)
{
    const int size = wholeNumber(m_controls.fontSize);
    const QVariantList values {m_controls.fontName, size, m_controls.fontColor};
    const int changed = sectionId == -1
        ? m_session.connection().execute(
            QStringLiteral("UPDATE Article SET Font=?,FontSize=?,FontColor=? "
                           "WHERE Name1=? AND vFolder=?"),
            values + QVariantList {m_session.articleName, m_session.folderId})
        : m_session.connection().execute(
            QStringLiteral("UPDATE Article SET Font=?,FontSize=?,FontColor=? WHERE ID=?"),
            values + QVariantList {sectionId});
    if (changed > 0)
        emit titleFontsSaved(m_controls.fontName, size, defaultBodyColor());
}

void Settings::SaveDocFont()
{
    const int size = wholeNumber(m_controls.fontSize);
    Query config(m_session.connection());
    editRow(config, rowKey(m_session));
    config.setField(QStringLiteral("ContentFont"), m_controls.fontName);
    config.setField(QStringLiteral("ContentSize"), size);
    config.setField(QStringLiteral("ContentColor"), m_controls.fontColor);
    config.post();
}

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
    if (path.isEmpty())
        return;
    m_session.dataSource().setPath(path);
    m_messagesCleared = false;
    m_testsLocked = false;
    emit changed();
}

void Settings::testDataSource()
{
    m_session.dataSource().testConnection();
    m_messagesCleared = false;
    emit changed();
}

void Settings::upgradeDataSource()
{
    m_session.dataSource().upgrade();
    m_messagesCleared = false;
    m_testsLocked = false;
    emit changed();
}

bool Settings::dataSourceTestEnabled() const
{
    return !m_testsLocked && m_session.dataSource().testEnabled();
}

QString Settings::dataSourceMessage1() const
{
    return m_messagesCleared ? QString() : m_session.dataSource().message1();
}

QString Settings::dataSourceMessage2() const
{
    return m_messagesCleared ? QString() : m_session.dataSource().message2();
}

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

void Settings::disableApply()
{
    m_controls.applyEnabled = false;
    emit changed();
}

} // namespace zuva
