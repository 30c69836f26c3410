#pragma once

#include "ConfigStore.h"
#include "SettingValues.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

namespace zuva {

class Connection;
class DataSource;
struct OpenDocument;

// One line of a paragraph style's sample.
struct SampleLine
{
    QString text;
    int indent = 0; // levels
    bool centred = false;
};

// The session's display and output settings, and the state of the settings dialog's controls,
// which carry them from one showing to the next and between documents. Rows live in Config
// (-1 the default row, else a document's root-section ID) and the text limit in ZUVAVersion;
// ConfigStore reads and writes them. The session owns the model and hands it the main
// connection (the working copy), the data source and the open document.
class Settings : public QObject
{
    Q_OBJECT
public:
    static constexpr int defaultRow = ConfigStore::defaultRow;
    static inline const QString defaultFont = QStringLiteral("宋体");
    static constexpr int white = 16777215;

    // What the dialog's controls hold.
    struct Controls
    {
        bool builtInEditor = true; // else the MS Word editor
        bool builtInEditorEnabled = true;
        bool wordEditorEnabled = true;
        QString textLimitField; // thousands of characters
        bool textLimitEnabled = true;
        bool trackRevisions = false; // never stored
        bool trackRevisionsEnabled = false;
        int backgroundColor = white;
        bool backgroundEnabled = true;
        QString fontName = defaultFont;
        QString fontSize = QStringLiteral("11");
        int fontColor = 0;
        bool builtInOutput = true; // else MS Word
        bool builtInOutputEnabled = true;
        bool wordOutputEnabled = true;
        bool tableOfContents = false;
        QString depth = QStringLiteral("0");
        bool depthEnabled = false;
        int paragraphStyle = 0; // -1: none chosen
        bool applyEnabled = false;
        bool titleFontsEnabled = false;
    };

    Settings(Connection &connection, DataSource &dataSource, const OpenDocument &document);

    const Controls &controls() const { return m_controls; }

    // Session values, read by the rest of the program.
    Editor editorChoice() const { return m_editorChoice; }
    int textLimit() const; // characters
    int paragraphStyleValue() const { return m_paragraphStyle; }
    int tocDepth() const { return m_tocDepth; }
    // The default body font and colour, as the controls hold them now.
    QFont defaultBodyFont() const;
    QColor defaultBodyColor() const { return colorFromValue(m_controls.fontColor); }
    QColor backgroundColor() const { return colorFromValue(m_controls.backgroundColor); }

    static QStringList paragraphStyleNames();
    static QList<SampleLine> paragraphStyleSample(int index);
    static QStringList fontSizes();

    // The version check of a freshly opened working copy, with the text limit it yields.
    void GetVersion();
    // Loads the row of a document (or the default row) and applies it.
    void GetConfig(qint64 key);
    // Before the dialog shows: the data-source page, the sample, the document's own font.
    void prepareShow();
    // OK and Apply: takes the session values, applies them and saves them.
    void SetConfig();
    // "应用于全部栏目标题": the title font of every section of the open document (-1), or of one.
    void SaveFontToArticle(qint64 sectionId);
    // "应用于缺省正文": the body font into the settings row in force.
    void SaveDocFont();
    void restoreDefaults();
    // Closing a document frees the editor and output choices again.
    void unlockChoices();
    // The main window's settings command clears the data-source page's messages first.
    void clearDataSourceMessages();

    // The data-source page, through the settings.
    const DataSource &dataSource() const { return m_dataSource; }
    void chooseDataSource(const QString &path); // a file was chosen; empty: cancelled
    void editDataSourcePath(const QString &path); // typed into the path field
    void testDataSource();
    void upgradeDataSource();
    bool dataSourceTestEnabled() const;
    QString dataSourceMessage1() const;
    QString dataSourceMessage2() const;

    // Control events of the dialog.
    void setFontName(const QString &name);
    void setFontSize(const QString &size);
    void setFontColor(int value);
    void setBackgroundColor(int value);
    void setTextLimitField(const QString &text);
    void setTrackRevisions(bool on);
    void chooseEditor(bool builtIn);
    void chooseOutput(bool builtIn);
    void setTableOfContents(bool on);
    void setDepth(const QString &text);
    void setParagraphStyle(int index);
    void disableApply();

    static QString outputMessage();
    static QString editorMessage();

signals:
    void changed(); // any control state
    void wordMissing(const QString &message);
    // An editor was applied; `rowLoaded` when a settings row decided it (all visibility rules).
    void editorApplied(zuva::Editor editor, bool rowLoaded);
    void bodyPageRequested(zuva::BodyPage page);
    void defaultBodyFontChanged();
    void bodyBackgroundChanged(const QColor &color);
    void textLimitChanged(int characters);
    void titleFontsSaved(const QString &name, int size, const QColor &color);

private:
    bool wordInstalled(const QString &message);
    qint64 rowKey() const;
    void applyRow(const QString &outTool, const QString &editor, qint64 key);
    void lockChoices(qint64 key);
    void checkEditor(bool builtIn);
    void setToc(bool on);
    void SaveToConfig(Editor editor);

    Connection &m_connection;
    DataSource &m_dataSource;
    const OpenDocument &m_document;
    Controls m_controls;
    Editor m_editorChoice = Editor::BuiltIn;
    int m_paragraphStyle = 0;
    int m_tocDepth = 0;
    bool m_messagesCleared = false;
    bool m_testsLocked = false;
};

} // namespace zuva
