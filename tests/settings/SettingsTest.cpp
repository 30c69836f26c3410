/*
 * Tests the Settings object behind the options dialog against a small test library. It covers
 * loading a document's own Config row or falling back to the default row and then to built-in
 * values, and the editor choice when Word cannot start. It also covers what SetConfig and the font
 * saves write, and how typed fields become numbers. SettingsFixture builds the library and points
 * the session at it. Requests records the signals Settings sends to the window and is connected
 * just before the call whose signals a test counts.
 */
#include "settings/Settings.h"

#include "common/ConnectionString.h"
#include "session/Session.h"
#include "store/LibraryWriter.h"
#include "support/TestLibrary.h"
#include "word/WordApplication.h"

#include <gtest/gtest.h>

using namespace zuva;

namespace {

// A working copy with one document of two sections, the default row and, when asked, the
// document's own row; the session points at it as the session start leaves it.
struct SettingsFixture
{
    // Writes one two-section document and a one-section document named differently into one
    // folder, plus a default Config row keyed -1. When asked, it also writes a row keyed by the
    // first document's root. The test connection is closed before the session's data source and
    // connection are pointed at the file and GetVersion runs.
    explicit SettingsFixture(std::optional<LibraryWriter::Config> ownRow = std::nullopt)
    {
        // Word is absent unless a test says otherwise.
        WordApplication::setFailStartForTesting(true);
        LibraryWriter writer(lib.db);
        folder = writer.addFolder(0, "根");
        const LibraryWriter::Document doc {"它's 文档", folder};
        root = writer.addSection(doc, {.caption = "它's 文档"});
        writer.addSection(doc, {.pid = root, .order = 1, .caption = "一"});
        writer.addSection({"别的", folder}, {.caption = "别的"});
        writer.setConfig(-1,
                         {.contentFont = "黑体",
                          .contentSize = 14,
                          .contentColor = 255,
                          .bgColor = 0xEEEEEE,
                          .paragraphFmt = 1,
                          .catalogLevel = 2});
        if (ownRow)
            writer.setConfig(root, *ownRow);
        lib.db.close();
        session.dataSource().setPath(lib.path);
        session.connection().setConnectionString(JetConnectionString(lib.path));
        settings.GetVersion();
    }
    ~SettingsFixture() { WordApplication::setFailStartForTesting(false); } // as other tests expect

    // Marks the first document as open with its root section but reloads nothing, so callers run
    // GetConfig themselves when they need the document's row.
    void openDocument()
    {
        session.beginDocument("它's 文档", folder);
        session.setRootId(root);
    }
    // Returns the first column of the first row, or an invalid QVariant when there is no row. It
    // then closes the test connection again, as the constructor does.
    QVariant value(const QString &sql)
    {
        Query q(lib.db);
        q.open(sql);
        const QVariant v = q.isEmpty() ? QVariant() : q.field(0).value();
        lib.db.close();
        return v;
    }
    // Dumps the whole Config table ordered by ArticleID, one comma-joined line per row with NULL
    // spelled out. The default row keyed -1 therefore comes first, and a test can compare the
    // whole table as one string.
    QString configRows()
    {
        Query q(lib.db);
        q.open("SELECT * FROM Config ORDER BY ArticleID");
        QStringList rows;
        for (q.first(); !q.eof(); q.next()) {
            QStringList cells;
            for (int i = 0; i < q.fieldNames().size(); ++i)
                cells.append(q.field(i).isNull() ? "NULL" : q.field(i).asString());
            rows.append(cells.join(u','));
        }
        lib.db.close();
        return rows.join(u'\n');
    }

    TestLibrary lib;
    Session session;
    Settings &settings = session.settings();
    int folder = 0;
    int root = 0;
};

// What the settings asked of the window.
struct Requests
{
    // Each signal is appended in arrival order. For titleFontsSaved only the size is kept.
    explicit Requests(Settings &settings)
    {
        QObject::connect(&settings, &Settings::editorApplied, [this](Editor e, bool row) {
            editors.append({e, row});
        });
        QObject::connect(&settings, &Settings::bodyPageRequested,
                         [this](BodyPage p) { pages.append(p); });
        QObject::connect(&settings, &Settings::textLimitChanged,
                         [this](int limit) { limits.append(limit); });
        QObject::connect(
            &settings, &Settings::titleFontsSaved,
            [this](const QString &, int size, const QColor &) { titleSizes.append(size); });
        QObject::connect(&settings, &Settings::wordMissing,
                         [this](const QString &m) { messages.append(m); });
    }
    QList<std::pair<Editor, bool>> editors;
    QList<BodyPage> pages;
    QList<int> limits;
    QList<int> titleSizes;
    QStringList messages;
};

} // namespace

TEST(Settings, LoadsTheDocumentRowElseTheDefaultRow)
{
    SettingsFixture f(
        LibraryWriter::Config {.contentFont = "楷体", .contentSize = 16, .editer = "1"});
    // The root has its own row, so its font and size win over the default row's.
    f.settings.GetConfig(f.root);
    EXPECT_EQ(f.settings.controls().fontName, "楷体");
    EXPECT_EQ(f.settings.controls().fontSize, "16");

    // No row has this key, so every control below comes from the default row keyed -1.
    f.settings.GetConfig(f.root + 100);
    const Settings::Controls &c = f.settings.controls();
    EXPECT_EQ(c.fontName, "黑体");
    EXPECT_EQ(c.fontSize, "14");
    EXPECT_EQ(c.fontColor, 255);
    EXPECT_EQ(c.backgroundColor, 0xEEEEEE);
    EXPECT_EQ(c.paragraphStyle, 1);
    EXPECT_EQ(f.settings.paragraphStyleValue(), 1);
    EXPECT_EQ(c.depth, "2");
    // CatalogLevel 2 in the default row turns the table of contents on, and the depth field with
    // it.
    EXPECT_TRUE(c.tableOfContents);
    EXPECT_TRUE(c.depthEnabled);
    EXPECT_EQ(f.settings.tocDepth(), 2);
    EXPECT_EQ(f.settings.editorChoice(), Editor::BuiltIn);
    EXPECT_EQ(f.settings.defaultBodyFont().pointSize(), 14);
    // The limit is 100000, and the field shows it in thousands, as 100.
    EXPECT_EQ(f.settings.textLimit(), 100000);
    EXPECT_EQ(c.textLimitField, "100");
}

TEST(Settings, DocumentRowWithoutBodyFontTakesTheDefaultOne)
{
    SettingsFixture f;
    // The root's row leaves the three body font columns empty, while its other columns, such as
    // CatalogLevel 0, are its own.
    f.lib.db.execute("INSERT INTO Config (ArticleID, BGColor, OutTool, Editer, ParagraphFmt, "
                     "CatalogLevel) VALUES (?, 0, '1', '1', 2, 0)",
                     {f.root});
    f.lib.db.close();
    f.settings.GetConfig(f.root);
    EXPECT_EQ(f.settings.controls().fontName, "黑体");
    EXPECT_EQ(f.settings.controls().fontSize, "14");
    EXPECT_EQ(f.settings.controls().paragraphStyle, 2) << "the rest is the document's own";
    // The own row's CatalogLevel of 0 switches the table of contents and its depth field off.
    EXPECT_FALSE(f.settings.controls().tableOfContents);
    EXPECT_FALSE(f.settings.controls().depthEnabled);
}

TEST(Settings, WithoutAnyRowTheBuiltInDefaultsApply)
{
    SettingsFixture f;
    // With no Config row at all, even the default key falls back to the values built into
    // Settings.
    f.lib.db.execute("DELETE FROM Config");
    f.lib.db.close();
    f.settings.GetConfig(Settings::defaultRow);
    EXPECT_EQ(f.settings.controls().fontName, "宋体");
    EXPECT_EQ(f.settings.controls().fontSize, "11");
    EXPECT_EQ(f.settings.editorChoice(), Editor::BuiltIn);
}

TEST(Settings, EditorChoiceDependsOnWord)
{
    struct Case
    {
        bool word;
        QString editer;
        QString outTool;
        int key; // 0: the document's root
        Editor choice;
        QStringList messages;
        bool builtInOutput;
    };
    // Without Word, Editer 2 with OutTool 2 gives both warnings (output first) and falls back to
    // built-in editing and output, while OutTool 1 gives only the editor warning. With Word
    // running, Editer 2 chooses Word and Editer 1 the built-in editor, and built-in output stays
    // unchecked in those rows.
    const Case cases[] = {
        {false,
         "2",
         "2",
         0,
         Editor::BuiltIn,
         {Settings::outputMessage(), Settings::editorMessage()},
         true},
        {false, "2", "1", 0, Editor::BuiltIn, {Settings::editorMessage()}, true},
        {true, "2", "1", 0, Editor::Word, {}, false},
        {true, "1", "2", 0, Editor::BuiltIn, {}, false},
        {true, "2", "2", Settings::defaultRow, Editor::Word, {}, false},
    };
    for (const Case &c : cases) {
        // The fixture writes the document's own row, and the UPDATE then sets both rows alike, so
        // the default-row case reads the same values.
        SettingsFixture f(LibraryWriter::Config {.outTool = c.outTool, .editer = c.editer});
        f.lib.db.execute("UPDATE Config SET OutTool=?, Editer=?", {c.outTool, c.editer});
        f.lib.db.close();
        // The fixture constructor sets a failing start, so this line is what puts this case's Word
        // availability in force for GetConfig.
        WordApplication::setFailStartForTesting(!c.word);
        Requests r(f.settings);
        const int key = c.key == 0 ? f.root : c.key;
        f.settings.GetConfig(key);
        const std::string what
            = QString(c.editer + "/" + c.outTool + (c.word ? " word" : " no word")
                      + (key == -1 ? " default" : ""))
                  .toStdString();
        EXPECT_EQ(f.settings.editorChoice(), c.choice) << what;
        EXPECT_EQ(r.messages, c.messages) << what;
        EXPECT_EQ(f.settings.controls().builtInOutput, c.builtInOutput) << what;
        ASSERT_EQ(r.editors.size(), 1) << what;
        EXPECT_EQ(r.editors.at(0).first, c.choice) << what;
        EXPECT_TRUE(r.editors.at(0).second) << what << ": a row decides every rule";
        // Loading the default row requests no body page, while loading a document's row requests
        // one.
        EXPECT_EQ(r.pages.size(), key == -1 ? 0 : 1) << what;

        // Locked while a document is open: only the editor it has can stay checked.
        const Settings::Controls &l = f.settings.controls();
        const bool word = c.choice == Editor::Word;
        EXPECT_EQ(l.builtInEditor, !word) << what;
        EXPECT_EQ(l.trackRevisionsEnabled, word) << what;
        EXPECT_EQ(l.backgroundEnabled, !word) << what;
        EXPECT_EQ(l.textLimitEnabled, !word) << what;
        // With the default row loaded, the test makes no claim on the two editor enables.
        if (key != -1) {
            EXPECT_EQ(l.wordEditorEnabled, word) << what;
            EXPECT_EQ(l.builtInEditorEnabled, !word) << what;
        }
        // unlockChoices re-enables both editors and built-in output, whatever was loaded.
        f.settings.unlockChoices();
        EXPECT_TRUE(f.settings.controls().wordEditorEnabled
                    && f.settings.controls().builtInEditorEnabled
                    && f.settings.controls().builtInOutputEnabled);
    }
}

TEST(Settings, OkWritesTheRowInForce)
{
    // No document: the default row keeps its key.
    {
        SettingsFixture f;
        // No document is open, so SetConfig writes to the default row.
        f.settings.GetConfig(Settings::defaultRow);
        f.settings.setBackgroundColor(0x123456);
        f.settings.chooseOutput(false);
        Requests r(f.settings);
        f.settings.SetConfig();
        // 1193046 is the 0x123456 background set above. chooseOutput(false) turns the cell after
        // it from 1 to 2, and every other cell keeps the fixture's default row.
        EXPECT_EQ(f.configRows(), "-1,黑体,14,255,1193046,2,1,2,1,NULL");
        EXPECT_EQ(r.pages, QList<BodyPage>({BodyPage::Browser}));
        // OK also stores the text limit in the version table.
        EXPECT_EQ(f.value("SELECT Edit_Buffer_Size FROM ZUVAVersion").toInt(), 100000);
    }
    // A document without a row of its own gets one, with empty body font columns.
    {
        SettingsFixture f;
        f.openDocument();
        f.settings.GetConfig(f.root);
        Requests r(f.settings);
        f.settings.SetConfig();
        // The new row copies the default's background, 15658734 (which is 0xEEEEEE), and the other
        // choices, but leaves the three body font cells NULL. No body page is requested for it.
        EXPECT_EQ(f.configRows(),
                  QStringLiteral("-1,黑体,14,255,15658734,1,1,2,1,NULL\n"
                                 "%1,NULL,NULL,NULL,15658734,1,1,2,1,NULL")
                      .arg(f.root));
        EXPECT_TRUE(r.pages.isEmpty());
    }
    // A document with its row: edited, and its body page shown.
    {
        SettingsFixture f(LibraryWriter::Config {.paragraphFmt = 0, .catalogLevel = 0});
        f.openDocument();
        f.settings.GetConfig(f.root);
        // Only the style changes in a row that already exists, so SetConfig updates it in place.
        // There are still two rows, and the rich-text body page is requested.
        f.settings.setParagraphStyle(2);
        Requests r(f.settings);
        f.settings.SetConfig();
        EXPECT_EQ(
            f.value(
                 QStringLiteral("SELECT ParagraphFmt FROM Config WHERE ArticleID=%1").arg(f.root))
                .toInt(),
            2);
        EXPECT_EQ(f.value("SELECT COUNT(*) FROM Config").toInt(), 2);
        EXPECT_EQ(r.pages, QList<BodyPage>({BodyPage::RichText}));
    }
}

TEST(Settings, TextLimitField)
{
    struct Case
    {
        QString field;
        QString shownAfter;
        int limit;
    };
    // The field is in thousands: " 250 " keeps its spaces on screen and gives 250000. An empty
    // field or 0 is reset to 100 and the limit to 100000, with the signal still sent. -5 stays on
    // screen, the limit stays 100000, and no signal is sent.
    const Case cases[] = {
        {"", "100", 100000},
        {"0", "100", 100000},
        {" 250 ", " 250 ", 250000},
        {"-5", "-5", 100000},
    };
    for (const Case &c : cases) {
        SettingsFixture f;
        f.settings.GetConfig(Settings::defaultRow);
        Requests r(f.settings);
        f.settings.setTextLimitField(c.field);
        f.settings.SetConfig();
        EXPECT_EQ(f.settings.controls().textLimitField, c.shownAfter) << c.field.toStdString();
        EXPECT_EQ(f.settings.textLimit(), c.limit) << c.field.toStdString();
        EXPECT_EQ(f.value("SELECT Edit_Buffer_Size FROM ZUVAVersion").toInt(), c.limit);
        // textLimitChanged is expected once when the limit moves away from 100000 or the field was
        // reset, and otherwise not at all.
        EXPECT_EQ(r.limits.size(), c.limit != 100000 || c.field.isEmpty() || c.field == "0" ? 1 : 0)
            << c.field.toStdString();
    }
}

TEST(Settings, NonNumbersWriteNothing)
{
    struct Case
    {
        const char *what;
        std::function<void(Settings &)> change;
        std::function<void(Settings &)> operation;
    };
    // Each case types text that is not a whole number, or 99999999 for the text limit, then runs
    // the operation that reads it. Each must throw ConversionError and leave Config, the section
    // fonts and the limit as they were.
    const Case cases[] = {
        {"text limit", [](Settings &s) { s.setTextLimitField("12k"); },
         [](Settings &s) {
             s.SetConfig();
         }},
        {"text limit too large", [](Settings &s) { s.setTextLimitField("99999999"); },
         [](Settings &s) {
             s.SetConfig();
         }},
        {"depth", [](Settings &s) { s.setDepth("drei"); },
         [](Settings &s) {
             s.SetConfig();
         }},
        {"size for the body font", [](Settings &s) { s.setFontSize("大"); },
         [](Settings &s) {
             s.SaveDocFont();
         }},
        {"size for the titles", [](Settings &s) { s.setFontSize("1 2"); },
         [](Settings &s) {
             s.SaveFontToArticle(-1);
         }},
    };
    for (const Case &c : cases) {
        SettingsFixture f;
        f.openDocument();
        f.settings.GetConfig(f.root);
        // The background change is made before the snapshot, so a SetConfig that wrote part of the
        // row before failing would show up in the comparison.
        f.settings.setBackgroundColor(0x00FF00);
        const QString before = f.configRows();
        c.change(f.settings);
        EXPECT_THROW(c.operation(f.settings), ConversionError) << c.what;
        EXPECT_EQ(f.configRows(), before) << c.what;
        // No section may carry a font other than the one the sections start with, so no title font
        // was written.
        EXPECT_EQ(f.value("SELECT COUNT(*) FROM Article WHERE Font IS NOT '宋体'").toInt(), 0)
            << c.what;
        // The in-memory limit is also untouched.
        EXPECT_EQ(f.settings.textLimit(), 100000) << c.what;
    }
}

TEST(Settings, MissingTablesFailOkWithTheDatabaseError)
{
    SettingsFixture f;
    f.settings.GetConfig(Settings::defaultRow);
    // Config is dropped after loading, so OK must fail with a DatabaseError whose message names
    // the table.
    f.lib.db.execute("DROP TABLE Config");
    f.lib.db.close();
    try {
        f.settings.SetConfig();
        ADD_FAILURE() << "no error";
    } catch (const DatabaseError &e) {
        EXPECT_TRUE(e.message().contains("Config")) << e.message().toStdString();
    }
    // The failed OK leaves the stored limit as it was.
    EXPECT_EQ(f.value("SELECT Edit_Buffer_Size FROM ZUVAVersion").toInt(), 100000);
}

TEST(Settings, TitleFontsOfEveryDocumentSection)
{
    SettingsFixture f;
    f.openDocument();
    f.settings.GetConfig(f.root);
    f.settings.setFontName("仿宋");
    // A leading space in the size is accepted, and 20 is stored.
    f.settings.setFontSize(" 20");
    f.settings.setFontColor(0x0000FF);
    Requests r(f.settings);
    f.settings.SaveFontToArticle(-1);
    // Both sections of the open document get the title font, with colour 0x0000FF stored as 255.
    // The other document keeps its font.
    EXPECT_EQ(f.value("SELECT COUNT(*) FROM Article WHERE Font='仿宋' AND FontSize=20 AND "
                      "FontColor=255")
                  .toInt(),
              2);
    EXPECT_EQ(f.value("SELECT Font FROM Article WHERE Name1='别的'").toString(), "宋体");
    EXPECT_EQ(r.titleSizes, QList<int>({20}));

    // With a document name that has no sections, the save changes nothing, and then no
    // titleFontsSaved signal follows.
    f.session.beginDocument("没有这个文档", f.folder);
    f.session.setRootId(f.root);
    f.settings.SaveFontToArticle(-1);
    EXPECT_EQ(r.titleSizes.size(), 1) << "nothing changed, nothing to show";
}

TEST(Settings, DefaultBodyFontGoesIntoTheRowInForce)
{
    SettingsFixture f;
    f.settings.GetConfig(Settings::defaultRow);
    f.settings.setFontName("隶书");
    f.settings.SaveDocFont();
    EXPECT_EQ(f.value("SELECT ContentFont FROM Config WHERE ArticleID=-1").toString(), "隶书");

    // openDocument does not reload the controls, so they still hold the default row with the font
    // just changed. SaveDocFont then creates the document's own row, holding only font name, size
    // and colour, with the rest NULL.
    f.openDocument();
    f.settings.setFontSize("9");
    f.settings.SaveDocFont();
    EXPECT_EQ(f.configRows(),
              QStringLiteral("-1,隶书,14,255,15658734,1,1,2,1,NULL\n"
                             "%1,隶书,9,255,NULL,NULL,NULL,NULL,NULL,NULL")
                  .arg(f.root));
}

TEST(Settings, ShowingTakesTheDocumentsOwnFont)
{
    SettingsFixture f(LibraryWriter::Config {.contentFont = "楷体", .contentSize = 18});
    f.settings.GetConfig(Settings::defaultRow);
    f.settings.setFontName("changed");
    // With no document open, prepareShow keeps what was typed and turns off title fonts, Apply and
    // the data-source test.
    f.settings.prepareShow();
    EXPECT_EQ(f.settings.controls().fontName, "changed") << "no document open";
    EXPECT_FALSE(f.settings.controls().titleFontsEnabled);
    EXPECT_FALSE(f.settings.controls().applyEnabled);
    EXPECT_FALSE(f.settings.dataSourceTestEnabled());
    f.openDocument();
    // With a document open, it reloads the font fields from the document's own row.
    f.settings.prepareShow();
    EXPECT_EQ(f.settings.controls().fontName, "楷体");
    EXPECT_EQ(f.settings.controls().fontSize, "18");
    EXPECT_TRUE(f.settings.controls().titleFontsEnabled);
}

TEST(Settings, ControlEventsAndDefaults)
{
    SettingsFixture f;
    f.settings.GetConfig(Settings::defaultRow);
    // Apply starts greyed, so the checks below show which changes turn it on.
    f.settings.disableApply();
    f.settings.setFontName("x");
    f.settings.setFontColor(5);
    EXPECT_FALSE(f.settings.controls().applyEnabled) << "font changes only redraw the sample";

    // chooseEditor(false) selects Word. Apply turns on, built-in output is unchecked and greyed,
    // background and text limit grey out, and track revisions becomes available.
    f.settings.chooseEditor(false);
    Settings::Controls c = f.settings.controls();
    EXPECT_TRUE(c.applyEnabled);
    EXPECT_FALSE(c.builtInOutput);
    EXPECT_FALSE(c.builtInOutputEnabled);
    EXPECT_FALSE(c.backgroundEnabled);
    EXPECT_TRUE(c.trackRevisionsEnabled);
    EXPECT_FALSE(c.textLimitEnabled);
    f.settings.setTrackRevisions(true);
    // Going back to the built-in editor clears track revisions as well as greying it, though it
    // was set just before.
    f.settings.chooseEditor(true);
    c = f.settings.controls();
    EXPECT_TRUE(c.builtInOutputEnabled && c.backgroundEnabled && c.textLimitEnabled);
    EXPECT_FALSE(c.trackRevisions);
    EXPECT_FALSE(c.trackRevisionsEnabled);

    f.settings.setTableOfContents(true);
    f.settings.setDepth("4");
    // Turning the table of contents off resets the depth to 0 and greys it, whatever had been
    // typed.
    f.settings.setTableOfContents(false);
    EXPECT_EQ(f.settings.controls().depth, "0");
    EXPECT_FALSE(f.settings.controls().depthEnabled);

    f.settings.chooseEditor(false);
    // restoreDefaults resets every control, the editor choice included, to the built-in values,
    // but writes nothing until OK.
    f.settings.restoreDefaults();
    c = f.settings.controls();
    EXPECT_EQ(c.fontName, "宋体");
    EXPECT_EQ(c.fontSize, "11");
    EXPECT_EQ(c.fontColor, 0);
    EXPECT_EQ(c.backgroundColor, 16777215);
    EXPECT_TRUE(c.builtInOutput);
    EXPECT_TRUE(c.builtInEditor);
    EXPECT_FALSE(c.tableOfContents);
    EXPECT_EQ(c.paragraphStyle, 0);
    EXPECT_EQ(f.configRows(), "-1,黑体,14,255,15658734,1,1,2,1,NULL") << "nothing written yet";
}

TEST(Settings, NumberConversions)
{
    // wholeNumber trims spaces and accepts a sign but throws on empty or fractional text.
    // lenientWholeNumber returns 0 instead of throwing.
    EXPECT_EQ(wholeNumber(" 12 "), 12);
    EXPECT_EQ(wholeNumber("-3"), -3);
    EXPECT_THROW(wholeNumber(""), ConversionError);
    EXPECT_THROW(wholeNumber("1.5"), ConversionError);
    EXPECT_EQ(lenientWholeNumber("abc"), 0);
    EXPECT_EQ(valueFromColor(colorFromValue(0x123456)), 0x123456);
    // The low byte of a colour value is red, so 0x0000FF is red, and the round trip keeps 0x123456
    // exact.
    EXPECT_EQ(colorFromValue(0x0000FF), QColor(Qt::red));
}
