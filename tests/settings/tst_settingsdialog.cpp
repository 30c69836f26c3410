/*
 * Drives the TForm10 settings dialog through its widgets, found by object name, with
 * ScriptedDialogs answering each modal window in turn. A reply queued by Harness::show runs while
 * the dialog is modal, clicking and typing as a user would. Harness builds a library with one
 * two-section document and a default row, points the session at it and loads that row. The checks
 * then read Config, Article, the version table and the Settings object to see what OK, Cancel and
 * the font buttons changed.
 */
#include "common/ConnectionString.h"
#include "common/Dialogs.h"
#include "session/Session.h"
#include "settings/ColorBox.h"
#include "settings/TForm10.h"
#include "store/LibraryWriter.h"
#include "support/DialogReplies.h"
#include "support/TestLibrary.h"
#include "word/WordApplication.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QtTest>
#include <memory>

using namespace zuva;

namespace {

// A working copy with one document and the default row, opened as the session start leaves it.
struct Harness
{
    // The form member already exists when this body runs, so what GetConfig loads here reaches the
    // form's widgets later, as the lock checks after openDocument show.
    explicit Harness(Schema::Generation generation = Schema::Generation::Current)
        : lib(generation)
    {
        LibraryWriter writer(lib.db);
        const int folder = writer.addFolder(0, "根");
        root = writer.addSection({"甲", folder}, {.caption = "甲"});
        writer.addSection({"甲", folder}, {.pid = root, .order = 1, .caption = "一"});
        // The default row gets CatalogLevel 0, so the table of contents starts off and the depth
        // at 0.
        writer.setConfig(-1, {.catalogLevel = 0});
        lib.db.close();
        session.dataSource().setPath(lib.path);
        session.connection().setConnectionString(JetConnectionString(lib.path));
        session.settings().GetVersion();
        session.settings().GetConfig(Settings::defaultRow);
    }
    void openDocument()
    {
        // Marks the document open in folder 1 with its root section, then loads its row. Without
        // an own row that is the default row, and any warning about Word is raised here.
        session.beginDocument("甲", 1);
        session.setRootId(root);
        session.settings().GetConfig(root);
    }
    template<typename T> T *w(const char *name)
    {
        // qFatal ends the run with the missing name, so a renamed widget is reported instead of
        // being dereferenced as null.
        T *widget = form.findChild<T *>(name);
        if (!widget)
            qFatal("no %s", name);
        return widget;
    }
    QString config(const QString &sql)
    {
        Query q(lib.db);
        q.open(sql);
        const QString v = q.isEmpty() ? "<none>"
            : q.field(0).isNull()     ? "NULL"
                                      : q.field(0).asString();
        lib.db.close();
        return v;
    }
    // Shows the dialog modally; `user` acts on it as the user would.
    int show(ScriptedDialogs &script, std::function<void(Harness &)> user)
    {
        // Queues a reply for the next window titled TForm10. The reply runs the user's actions
        // while the dialog is modal and answers with the dialog's result.
        script.add(runWindow("TForm10", [this, user](QDialog &d) {
            user(*this);
            return d.result();
        }));
        // Resetting the result to -1 keeps an Accepted or Rejected left from an earlier showing
        // from passing for this one.
        form.setResult(-1);
        return form.showModal();
    }

    TestLibrary lib;
    Session session;
    TForm10 form {session.settings()};
    int root = 0;
};

} // namespace

class TestSettingsDialog : public QObject
{
    Q_OBJECT

private slots:
    // Word is absent unless a test says otherwise.
    void initTestCase() { WordApplication::setFailStartForTesting(true); }
    // Sets the failing start again after every test, so a test that lets Word start cannot leak
    // into the next.
    void cleanup() { WordApplication::setFailStartForTesting(true); }

    void startingValues()
    {
        // A session with no library, so the form shows its built-in starting values.
        Session session;
        TForm10 form(session.settings());
        QCOMPARE(form.windowTitle(), QString("系统设置"));
        auto *pages = form.findChild<QTabWidget *>("PageControl1");
        QStringList tabs;
        for (int i = 0; i < pages->count(); ++i)
            tabs.append(pages->tabText(i) + (pages->isTabVisible(i) ? "" : " (hidden)"));
        // The data-source page exists but is hidden from the tab bar.
        QCOMPARE(tabs, QStringList({"编辑器设置", "输出选项", "段落层次款式", "数据源 (hidden)"}));
        QVERIFY(form.findChild<QRadioButton *>("RadioButton1")->isChecked());
        QVERIFY(form.findChild<QRadioButton *>("RadioButton3")->isChecked());
        QCOMPARE(form.findChild<QComboBox *>("FontComboBox1")->currentText(), QString("宋体"));
        auto *sizes = form.findChild<QComboBox *>("ComboBox2");
        QCOMPARE(sizes->currentText(), QString("11"));
        QCOMPARE(sizes->count(), 21);
        QCOMPARE(form.findChild<QLineEdit *>("Edit4")->text(), QString("0"));
        QVERIFY(!form.findChild<QLineEdit *>("Edit4")->isEnabled());
        // The item text is compared exactly, trailing space included.
        QCOMPARE(form.findChild<QComboBox *>("ComboBox1")->itemText(1),
                 QString("2. 中国特色的流行文献编排层次规范格式 "));
        QVERIFY(form.findChild<QPushButton *>("Button10")->isHidden());
        QVERIFY(!form.findChild<QCheckBox *>("CheckBox1")->isChecked());
    }

    // A colour without a name (the sample library's background) shows its whole number beside
    // the swatch, though it came after the box was laid out.
    void aColourOfNoNameShowsItsWholeNumber()
    {
        Session session;
        TForm10 form(session.settings());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto *box = form.findChild<ColorBox *>("ColorBox2");
        box->setColorValue(15794175);
        QCOMPARE(box->currentText(), QString("15794175"));
        const auto textWidth = [box] {
            QStyleOptionComboBox option;
            option.initFrom(box);
            return box->style()
                ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box)
                .width();
        };
        // The room needed for the icon, 4 pixels and the text in the box's font.
        const int needed = box->iconSize().width() + 4
            + box->fontMetrics().horizontalAdvance(box->currentText());
        // QTRY_VERIFY2 keeps processing events and retrying until its timeout, since the widening
        // can come from a later layout pass. On failure it prints the width it found.
        QTRY_VERIFY2(textWidth() >= needed, qPrintable(QString::number(textWidth())));
    }

    void okCreatesTheDocumentsOwnRow()
    {
        Harness h;
        h.openDocument();
        ScriptedDialogs script;
        // Before OK, the root has no row of its own.
        QCOMPARE(h.config(QString("SELECT COUNT(*) FROM Config WHERE ArticleID=%1").arg(h.root)),
                 QString("0"));
        const int result = h.show(script, [](Harness &h) {
            QVERIFY(h.w<QPushButton>("Button8")->isEnabled());
            QVERIFY2(!h.w<QPushButton>("Button3")->isEnabled(), "Apply waits for a change");
            // Index 2 of ComboBox1 becomes ParagraphFmt 2 in the row that OK (Button1) creates.
            h.w<QComboBox>("ComboBox1")->setCurrentIndex(2);
            QVERIFY(h.w<QPushButton>("Button3")->isEnabled());
            h.w<QPushButton>("Button1")->click();
        });
        QCOMPARE(result, int(QDialog::Accepted));
        const QString own = QString(" FROM Config WHERE ArticleID=%1").arg(h.root);
        QCOMPARE(h.config("SELECT ParagraphFmt" + own), QString("2"));
        // The new row leaves the body font NULL, and the default row keeps its style of 0.
        QCOMPARE(h.config("SELECT ContentFont" + own), QString("NULL"));
        QCOMPARE(h.config("SELECT ParagraphFmt FROM Config WHERE ArticleID=-1"), QString("0"));
        QCOMPARE(h.session.settings().paragraphStyleValue(), 2);
    }

    void cancelKeepsTheChangedControls()
    {
        Harness h;
        ScriptedDialogs script;
        const int result = h.show(script, [](Harness &h) {
            // Changes the font, the size and the table-of-contents box CheckBox2, then closes with
            // Cancel (Button2).
            h.w<QComboBox>("FontComboBox1")->setEditText("楷体");
            h.w<QComboBox>("ComboBox2")->setEditText("20");
            h.w<QCheckBox>("CheckBox2")->click();
            h.w<QPushButton>("Button2")->click();
        });
        QCOMPARE(result, int(QDialog::Rejected));
        // Cancel keeps the edits in Settings, so the default body font already follows them, but
        // nothing reaches the database and the depth stays 0.
        QCOMPARE(h.session.settings().defaultBodyFont().family(), QString("楷体"));
        QCOMPARE(h.session.settings().defaultBodyFont().pointSize(), 20);
        QCOMPARE(h.config("SELECT ContentFont FROM Config WHERE ArticleID=-1"), QString("宋体"));
        QCOMPARE(h.session.settings().tocDepth(), 0); // "nothing applied"
        // The next showing finds them as they were left.
        h.show(script, [](Harness &h) {
            QCOMPARE(h.w<QComboBox>("FontComboBox1")->currentText(), QString("楷体"));
            QVERIFY(h.w<QCheckBox>("CheckBox2")->isChecked());
            QVERIFY(h.w<QLineEdit>("Edit4")->isEnabled());
            h.w<QPushButton>("Button2")->click();
        });
    }

    void textLimitField()
    {
        Harness h;
        ScriptedDialogs script;
        QCOMPARE(h.show(script,
                        [](Harness &h) {
                            // Edit3 holds the text limit in thousands. Emptied and confirmed, it
                            // comes back as 100.
                            QCOMPARE(h.w<QLineEdit>("Edit3")->text(), QString("100"));
                            h.w<QLineEdit>("Edit3")->setText("");
                            h.w<QPushButton>("Button1")->click();
                        }),
                 int(QDialog::Accepted));
        QCOMPARE(h.w<QLineEdit>("Edit3")->text(), QString("100"));
        QCOMPARE(h.session.settings().textLimit(), 100000);

        h.show(script, [](Harness &h) {
            // A text limit that is not a number makes OK raise an error box naming the text and
            // keeps the dialog open. The second click, with 300, then closes it.
            h.w<QLineEdit>("Edit3")->setText("12千");
            h.w<QLineEdit>("Edit4")->setText("3");
            h.w<QPushButton>("Button1")->click();
            QVERIFY2(h.form.result() != QDialog::Accepted, "a bad field keeps the dialog open");
            h.w<QLineEdit>("Edit3")->setText("300");
            h.w<QPushButton>("Button1")->click();
        });
        // Both showings are asked for first by title, and the error box raised during the second
        // showing comes third.
        QCOMPARE(script.askedTitles(), QStringList({"TForm10", "TForm10", "错误"}));
        QVERIFY(script.asked().at(2).text.contains("12千"));
        QCOMPARE(h.session.settings().textLimit(), 300000);
        QCOMPARE(h.config("SELECT Edit_Buffer_Size FROM ZUVAVersion"), QString("300000"));
    }

    void editorChoiceLockedWhileADocumentIsOpen()
    {
        Harness h;
        h.openDocument();
        QVERIFY(h.w<QRadioButton>("RadioButton1")->isChecked());
        // Opening the document with the built-in editor greys the Word radio and the
        // track-revisions box CheckBox1.
        QVERIFY(!h.w<QRadioButton>("RadioButton2")->isEnabled());
        QVERIFY(!h.w<QCheckBox>("CheckBox1")->isEnabled());
        h.session.settings().unlockChoices();
        QVERIFY(h.w<QRadioButton>("RadioButton2")->isEnabled());

        // Choosing Word by hand brings its dependants along.
        h.w<QRadioButton>("RadioButton2")->click();
        // Word output (RadioButton4) gets checked and built-in output (RadioButton3) greyed. The
        // colour box and the Edit3 text limit grey out, while track revisions opens up.
        QVERIFY(h.w<QRadioButton>("RadioButton4")->isChecked());
        QVERIFY(!h.w<QRadioButton>("RadioButton3")->isEnabled());
        QVERIFY(!h.w<QWidget>("ColorBox2")->isEnabled());
        QVERIFY(h.w<QCheckBox>("CheckBox1")->isEnabled());
        QVERIFY(!h.w<QLineEdit>("Edit3")->isEnabled());
    }

    void wordAbsentFallsBackToTheBuiltInEditor()
    {
        Harness h;
        // Both rows ask for Word editing and Word output, so with Word failing, opening the
        // document raises two error boxes, output first.
        h.lib.db.execute("UPDATE Config SET Editer='2', OutTool='2'");
        h.lib.db.close();
        ScriptedDialogs script;
        h.openDocument();
        QCOMPARE(script.askedTitles(), QStringList({"错误", "错误"}));
        QCOMPARE(script.asked().at(0).text,
                 QString("本机未安装MS Word97或更高版本，只能使用系统自带输出工具。"));
        QCOMPARE(script.asked().at(1).text,
                 QString("本机未安装MS Word97或更高版本，只能使用系统自带编辑器。"));
        QVERIFY(h.w<QRadioButton>("RadioButton1")->isChecked());
        QVERIFY(h.w<QRadioButton>("RadioButton3")->isChecked());
        // Both choices fall back to the built-in radios.
        QCOMPARE(h.session.settings().editorChoice(), Editor::BuiltIn);
    }

    void restoreDefaultsAndTitleFonts()
    {
        Harness h;
        // BGColor 0 has no colour name, so Edit1 shows the number 0. Button4 restores the defaults
        // on screen only, with white shown as 16777215, and Cancel leaves the row as written.
        h.lib.db.execute("UPDATE Config SET ContentFont='黑体', ContentSize=30, BGColor=0");
        h.lib.db.close();
        h.session.settings().GetConfig(Settings::defaultRow);
        ScriptedDialogs script;
        h.show(script, [](Harness &h) {
            QVERIFY2(!h.w<QPushButton>("Button8")->isEnabled(), "no document open");
            QCOMPARE(h.w<QLineEdit>("Edit1")->text(), QString("0"));
            h.w<QPushButton>("Button4")->click();
            QCOMPARE(h.w<QComboBox>("FontComboBox1")->currentText(), QString("宋体"));
            QCOMPARE(h.w<QComboBox>("ComboBox2")->currentText(), QString("11"));
            QCOMPARE(h.w<QLineEdit>("Edit1")->text(), QString("16777215"));
            QCOMPARE(h.w<QComboBox>("ComboBox1")->currentIndex(), 0);
            h.w<QPushButton>("Button2")->click();
        });
        QCOMPARE(h.config("SELECT ContentFont FROM Config WHERE ArticleID=-1"), QString("黑体"));

        h.openDocument();
        h.show(script, [](Harness &h) {
            h.w<QComboBox>("ComboBox2")->setEditText("26");
            // Button8 writes title size 26 to both sections, and Button7 saves the body font into
            // a new own row, each at once, so the later Cancel undoes neither.
            h.w<QPushButton>("Button8")->click();
            h.w<QPushButton>("Button7")->click();
            h.w<QPushButton>("Button2")->click();
        });
        QCOMPARE(h.config("SELECT COUNT(*) FROM Article WHERE FontSize=26"), QString("2"));
        QCOMPARE(h.config(QString("SELECT ContentSize FROM Config WHERE ArticleID=%1").arg(h.root)),
                 QString("26"));
    }

    void dataSourcePage()
    {
        Harness h;
        // The file chooser is scripted to answer once with the library path. The second
        // Button5Click returns false.
        ScriptedDialogs script({choose(h.lib.path)});
        QVERIFY(h.form.Button5Click());
        QCOMPARE(h.w<QLineEdit>("Edit5")->text(), h.lib.path);
        QVERIFY(h.w<QPushButton>("Button6")->isEnabled());
        // Button6 connects to the chosen file: Label12 shows the same success text as the data
        // source, Label11 shows the schema version, and the button greys.
        h.w<QPushButton>("Button6")->click();
        QCOMPARE(h.w<QLabel>("Label12")->text(), QString("测试成功"));
        QCOMPARE(h.w<QLabel>("Label11")->text(), QString("16.18.001"));
        QVERIFY(!h.w<QPushButton>("Button6")->isEnabled());
        QVERIFY2(!h.form.Button5Click(), "cancelled: nothing changes");
        QCOMPARE(h.w<QLineEdit>("Edit5")->text(), h.lib.path);
        QCOMPARE(h.w<QLabel>("Label12")->text(), QString("测试成功"));

        // An old database is upgraded on open; Cancel stays off for the rest of the run.
        Harness old(Schema::Generation::Old);
        QVERIFY(!old.w<QPushButton>("Button2")->isEnabled());
        QCOMPARE(old.w<QLabel>("Label12")->text(),
                 QString("升级完成，按\"连接并设为缺省\"键进行检验。"));
        QVERIFY(old.w<QPushButton>("Button6")->isEnabled());
        QCOMPARE(old.config("SELECT Version FROM ZUVAVersion"), QString("16.18.001"));
    }
};

QTEST_MAIN(TestSettingsDialog)
#include "tst_settingsdialog.moc"
