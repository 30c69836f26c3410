/*
 * Qt Test cases that drive the TForm8 attachment editor end to end against a temporary library
 * database. A Harness adds a section, inserts Affix rows through LibraryWriter and reads them back
 * with raw SQL to check what the editor stored. Each test that opens the window queues its actions
 * as the ScriptedDialogs reply for the "TForm8" window. Those actions therefore run while
 * showModal is blocking, and later replies answer the prompts the form raises, in order, while the
 * script records every title it was asked under. Free helpers inspect the resulting QTextDocument
 * for character formats, pictures and tables.
 */
#include "attach/AffixRuler.h"
#include "attach/EditorDialogs.h"
#include "attach/TForm8.h"
#include "common/PackedForm.h"
#include "store/LibraryWriter.h"
#include "support/DialogReplies.h"
#include "support/TestLibrary.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>
#include <QtTest>

using namespace zuva;

namespace {

using Kind = LibraryWriter::AttachmentKind;

// A library with one section and the editor over its connection, as the program sets it up.
struct Harness
{
    Harness()
    {
        // The returned section id is what every add, open and FindAffix call in these tests files
        // its attachments under.
        section = LibraryWriter(lib.db).addSection({QStringLiteral("小说"), 1},
                                                   {0, 1, QStringLiteral("第一章")});
    }
    // Inserts one attachment under the harness section and returns its row id; flag1 defaults to
    // "1", and a nullopt body still inserts an empty QByteArray first.
    qint64 add(Kind kind, const QString &name, const std::optional<QByteArray> &rtf,
               const QString &flag1 = QStringLiteral("1"))
    {
        LibraryWriter::Attachment a;
        a.kind = kind;
        a.name = name;
        a.content = rtf.value_or(QByteArray());
        a.flag1 = flag1;
        const qint64 id = LibraryWriter(lib.db).addAttachment(section, a);
        // Attachment carries a plain QByteArray, so a row without a body can only be made by
        // clearing Content after the insert; the editor then sees SQL NULL rather than empty
        // bytes.
        if (!rtf)
            lib.db.execute(QStringLiteral("UPDATE Affix SET Content=NULL WHERE ID=?"), {id});
        return id;
    }
    // Index, flag, flag1 and the content as stored.
    QStringList row(qint64 id)
    {
        // hex() turns the blob into text, so two snapshots taken before and after an edit compare
        // equal only if the stored bytes are identical; "Index" is quoted because INDEX is an SQL
        // keyword.
        Query q(lib.db);
        q.open(QStringLiteral("SELECT \"Index\", flag, flag1, hex(Content) FROM Affix WHERE ID=?"),
               {id});
        // A deleted row yields the single entry "<gone>", and a NULL body yields "NULL" rather
        // than an empty string, so clearing a body shows up as a difference.
        if (q.eof())
            return {QStringLiteral("<gone>")};
        return {q.field(0).asString(), q.field(1).asString(), q.field(2).asString(),
                q.field(3).isNull() ? QStringLiteral("NULL") : q.field(3).asString()};
    }
    QByteArray body(qint64 id)
    {
        // Callers pass an id whose row exists; the stored bytes go through unpackBytes, so tests
        // see the RTF the editor wrote rather than its packed form.
        Query q(lib.db);
        q.open(QStringLiteral("SELECT Content FROM Affix WHERE ID=?"), {id});
        return unpackBytes(q.field(0).asBytes());
    }
    // The opening sequence of every caller; `user` acts while the window is shown, and `then`
    // answers what it asks (replies without a title would otherwise answer the window itself).
    void open(ScriptedDialogs &script, const QString &kind, const QString &name, int mode,
              const std::function<void()> &user, const QList<ScriptedDialogs::Reply> &then = {})
    {
        // Loading happens here, before showModal, so the body is already in the editor when the
        // scripted window reply runs.
        form.setAffix(section, kind, name, mode);
        form.OpenAffix();
        bool ran = false;
        // The reply returns the dialog's own result, so showModal ends with whatever closing the
        // form left behind.
        script.add(runWindow(QStringLiteral("TForm8"), [&](QDialog &d) {
            ran = true;
            user();
            return d.result();
        }));
        // Follow-up replies are queued after the window reply, in the order the form is expected
        // to ask for them.
        for (const auto &reply : then)
            script.add(reply);
        form.showModal();
        // Fails the test when the script never reached the editor window, for example because an
        // earlier reply was consumed by another dialog.
        QVERIFY2(ran, "the editor was not shown");
    }
    // Typing, Chinese included, as key events with text.
    void type(const QString &text)
    {
        // One KeyPress per QChar, carrying the character as its text and sent straight to the
        // editor, so no focus or release event is needed; a character outside the BMP would arrive
        // as two surrogate events.
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(form.editor(), &press);
        }
    }
    // Actions are looked up by objectName; the result is used without a null check, so the name
    // must exist.
    void trigger(const char *name) { form.action(QString::fromLatin1(name))->trigger(); }

    TestLibrary lib;
    qint64 section = 0;
    TForm8 form {lib.db};
};

QTextCharFormat formatOf(const QTextDocument &doc, const QString &text)
{
    // Only the first occurrence of text is used.
    const QTextCursor found = doc.find(text);
    // When the text is absent, a default format is returned, so checks such as isAnchor or bold
    // read false.
    if (found.isNull())
        return {};
    // QTextCursor needs a non-const document; the cursor only reads from it.
    QTextCursor c(const_cast<QTextDocument *>(&doc));
    // charFormat reports the character before the cursor, so the cursor is placed one past the
    // match start. For a match covering positions 4 to 7, position 5 reads the format of the first
    // matched character.
    c.setPosition(found.selectionStart() + 1);
    return c.charFormat();
}

QList<QTextImageFormat> imagesOf(const QTextDocument &doc)
{
    QList<QTextImageFormat> images;
    // Block iteration visits the blocks inside table cells too, so pictures placed in tables are
    // collected as well.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                images.append(it.fragment().charFormat().toImageFormat());
    return images;
}

// Pastes as the clipboard would, through the editor's own handling of the data.
void pasteInto(QTextEdit *edit, const QMimeData &data)
{
    // The clipboard takes ownership of the object it is given, so a heap copy is built instead of
    // handing over the caller's stack object.
    auto *copy = new QMimeData;
    for (const QString &format : data.formats())
        copy->setData(format, data.data(format));
    // The image is set through setImageData as well, so the editor receives it as an image and not
    // only as raw bytes.
    if (data.hasImage())
        copy->setImageData(data.imageData());
    QApplication::clipboard()->setMimeData(copy);
    // paste() reads the system clipboard, so the editor's own insertFromMimeData handling decides
    // how rtf and images go in.
    edit->paste();
}

QTextTable *firstTable(const QTextDocument &doc)
{
    // Only direct children of the root frame are searched, so a table nested in another frame is
    // not found.
    for (QTextFrame *frame : doc.rootFrame()->childFrames())
        if (auto *table = qobject_cast<QTextTable *>(frame))
            return table;
    return nullptr;
}

} // namespace

// Each private slot is one test run by QTEST_MAIN. Most build their own Harness and database, so
// state reaches a later test only through the process-wide clipboard.
class TestTForm8 : public QObject
{
    Q_OBJECT

private slots:
    // Both bars show every command as a picture (sharp at 200 %, with or without a desktop icon
    // theme) at the size the window opens with; nothing hides behind the bar's extension arrow.
    void everyCommandOfTheBarsIsInView()
    {
        TestLibrary lib;
        TForm8 form(lib.db);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Both bars are checked in the window's opening size, right after it is exposed.
        for (const char *name : {"Toolbar", "FormatBar"}) {
            auto *bar = form.findChild<QToolBar *>(name);
            QVERIFY(bar);
            for (QAction *action : bar->actions()) {
                // Separators and widget actions carry no icon of their own to measure.
                if (action->isSeparator() || qobject_cast<QWidgetAction *>(action))
                    continue;
                // QIcon does not scale a pixmap source up, so a width of at least twice the icon
                // size at device pixel ratio 2.0 means a source image that large exists.
                QVERIFY2(action->icon().pixmap(bar->iconSize(), 2.0).width()
                             >= 2 * bar->iconSize().width(),
                         qPrintable(action->objectName()));
            }
            // qt_toolbar_ext_button is Qt's overflow button; it becomes visible only when some
            // actions do not fit.
            auto *extension = bar->findChild<QToolButton *>("qt_toolbar_ext_button");
            QVERIFY2(!extension || !extension->isVisible(), name);
        }
    }

    void commandsHaveTheirCaptionsAndShortcuts()
    {
        TestLibrary lib;
        TForm8 form(lib.db);
        QCOMPARE(form.objectName(), QString("TForm8"));
        QCOMPARE(form.windowTitle(), QString("信息编辑"));
        QCOMPARE(form.height(), 476);
        QVERIFY(form.width() >= 650);
        struct Command
        {
            const char *name, *caption, *hint, *shortcut;
        };
        // An empty shortcut string builds an empty QKeySequence, so commands listed with "" must
        // have no shortcut at all.
        const Command commands[] = {
            {"actSave", "保存", "保存文档", "Ctrl+S"},
            {"actQuit", "退出", "退出", ""},
            {"actReplace", "查找/替换...", "查找/替换...", ""},
            {"actInsertImage", "插入图片...", "插入图片...", ""},
            {"actMenuColors", "字体颜色...", "字体颜色...", ""},
            {"actCopy", "复制", "复制", "Ctrl+C"},
            {"actCut", "剪切", "剪切", "Ctrl+X"},
            {"actPaste", "粘贴", "粘贴", "Ctrl+V"},
            {"actUndo", "撤消", "撤消", "Ctrl+Z"},
            {"actRedo", "恢复", "恢复", "Ctrl+Shift+Z"},
            {"actSelectAll", "全选", "全选", "Ctrl+A"},
            {"actTextAttributes", "字体...", "字体描述...", ""},
            {"actParagraph", "段落...", "章节段落属性选择", ""},
            {"actTextBold", "粗体", "粗体", ""},
            {"actTextItalic", "斜体", "斜体", ""},
            {"actTextUnderline", "下划线", "下划线", ""},
            {"actTextSubscript", "下标", "下标", ""},
            {"actTextSuperscript", "上标", "上标", ""},
            {"actParaAlign1", "左对齐", "左对齐", ""},
            {"actParaAlign2", "居中", "居中", ""},
            {"actParaAlign3", "右对齐", "右对齐", ""},
            {"actNumbering1", "点标分段", "点标分段", ""},
            {"actNumbering2", "数标分段", "数标分段", ""},
            {"actIndent", "增加缩进", "增加缩进", ""},
            {"actUnindent", "减少缩进", "减少缩进", ""},
            {"actInsertDateTime", "插入日期/时间...", "插入日期/时间...", ""},
            {"actInsertChar", "Insert char...", "Insert char...", ""},
            {"actInsertObject", "插入对象...", "插入对象...", ""},
            {"actFindText", "在正文中查找...", "在正文中查找...", "Ctrl+F"},
            {"actFindNext", "再查找", "再查找", "F3"},
        };
        for (const Command &c : commands) {
            QAction *a = form.action(QString::fromLatin1(c.name));
            QVERIFY2(a, c.name);
            QCOMPARE(a->text(), QString::fromUtf8(c.caption));
            QCOMPARE(a->toolTip(), QString::fromUtf8(c.hint));
            QCOMPARE(a->shortcut(), QKeySequence(QString::fromLatin1(c.shortcut)));
        }
        // Finding inside the text has no handler here; saving waits for a change.
        QVERIFY(!form.action("actFindText")->isEnabled());
        QVERIFY(!form.action("actFindNext")->isEnabled());
        QVERIFY(!form.action("actSave")->isEnabled());
        QCOMPARE(form.fontBox()->toolTip(), QString("字体"));
        QVERIFY(!form.fontBox()->isEnabled()); // until the first selection change
        QCOMPARE(form.fontSizeBox()->toolTip(), QString("字号"));

        // The context menu: an edit and a format submenu.
        QStringList menu;
        // Every top-level entry of the context menu is expected to be a submenu, because
        // sub->menu() is used unchecked. Items are listed by objectName with separators dropped,
        // so their order is part of the check.
        for (QAction *sub : form.contextMenu()->actions()) {
            QStringList items;
            for (QAction *a : sub->menu()->actions())
                if (!a->isSeparator())
                    items.append(a->objectName());
            menu.append(sub->text() + ": " + items.join(u' '));
        }
        QCOMPARE(menu,
                 QStringList({"编辑: actUndo actRedo actCut actCopy actPaste actSelectAll "
                              "actFindText actFindNext actInsertDateTime actInsertImage "
                              "actInsertObject",
                              "格式: actTextAttributes actParagraph actTextBold actTextItalic "
                              "actTextUnderline actTextSuperscript actTextSubscript "
                              "actParaAlign1 actParaAlign2 actParaAlign3 actNumbering1 "
                              "actNumbering2"}));
    }

    // A card with no body opens empty; typing marks it; closing asks, and Yes stores it.
    void typedTextIsStoredOnYesAtClose()
    {
        Harness h;
        // A nullopt body leaves Content NULL, the case that must open as an empty document.
        const qint64 id = h.add(Kind::NoteCard, "卡片", std::nullopt);
        // The only scripted answer is Yes for the save prompt titled 提示.
        ScriptedDialogs script({answer("提示", Answer::Yes)});
        h.open(script, "1", "卡片", TForm8::Editable, [&] {
            QCOMPARE(h.form.windowTitle(), QString("信息编辑 - 卡片"));
            QVERIFY(h.form.editor()->document()->isEmpty());
            QCOMPARE(h.form.modifiedMark(), QString());
            h.type("abc 中文");
            QCOMPARE(h.form.modifiedMark(), QString("Modified"));
            QVERIFY(h.form.action("actSave")->isEnabled());
            QVERIFY(h.form.fontBox()->isEnabled());
            // Typing at the start uses 11 points.
            QCOMPARE(formatOf(*h.form.editor()->document(), "abc").fontPointSize(), 11.0);
            h.trigger("actQuit");
        });
        // Exactly two titles means the prompt came once, after the window itself.
        QCOMPARE(script.askedTitles(), QStringList({"TForm8", "提示"}));
        QCOMPARE(script.asked().at(1).text, QString("文本已被修改，保存？"));
        const QStringList row = h.row(id);
        // Compares only Index, flag and flag1; the body is checked through its unpacked RTF below.
        QCOMPARE(row.mid(0, 3), QStringList({"1", "1", "1"}));
        const QByteArray rtf = h.body(id);
        QVERIFY(rtf.startsWith("{\\rtf1"));
        // Non-ASCII text as \uN with a GBK fallback, which a Windows rich edit reads.
        QVERIFY(rtf.contains("\\u20013"));
        QVERIFY(h.form.editor()->document()->isEmpty()); // closing empties the editor
    }

    void noChangeAsksNothingAndNoWritesNothing()
    {
        Harness h;
        const qint64 id = h.add(Kind::NoteCard, "卡片", "{\\rtf1 \\u21407?\\u25991?}");
        const QStringList before = h.row(id);
        {
            ScriptedDialogs script;
            h.open(script, "1", "卡片", TForm8::Editable, [&] {
                QCOMPARE(h.form.editor()->toPlainText(), QString("原文"));
                QCOMPARE(h.form.modifiedMark(), QString());
                h.form.editor()->selectAll(); // moving around is no change
                h.trigger("actQuit");
            });
            QCOMPARE(script.askedTitles(), QStringList({"TForm8"}));
        }
        {
            ScriptedDialogs script({answer("提示", Answer::No)});
            h.open(script, "1", "卡片", TForm8::Editable, [&] {
                h.type("丢弃");
                h.form.reject(); // Esc
            });
            QCOMPARE(script.askedTitles(), QStringList({"TForm8", "提示"}));
        }
        {
            ScriptedDialogs script({answer("提示", Answer::No)});
            h.open(script, "1", "卡片", TForm8::Editable, [&] {
                h.form.show();
                h.type("丢弃");
                // close() returns true because answering No lets the window close without saving.
                QVERIFY(h.form.close()); // the close box
                QVERIFY(!h.form.isVisible());
            });
            QCOMPARE(script.askedTitles(), QStringList({"TForm8", "提示"}));
        }
        // Equal hex snapshots show that none of the three sessions rewrote the row.
        QCOMPARE(h.row(id), before);
    }

    void saveCommandStoresAndClearsTheMark()
    {
        Harness h;
        // The apostrophe in the name and the neighbour named "it" check that the save quotes the
        // name and matches it exactly.
        const qint64 id = h.add(Kind::Guide, "it's", "{\\rtf1 old}", "2");
        const qint64 neighbour = h.add(Kind::Guide, "it", "{\\rtf1 keep}");
        const QStringList neighbourBefore = h.row(neighbour);
        QList<QStringList> saved;
        // affixSaved reports the section, kind and name of each successful save.
        connect(&h.form, &TForm8::affixSaved, this,
                [&](qint64 article, const QString &kind, const QString &name) {
                    saved.append({QString::number(article), kind, name});
                });
        ScriptedDialogs script;
        h.open(script, "3", "it's", TForm8::Editable, [&] {
            QCOMPARE(h.form.editor()->toPlainText(), QString("old"));
            h.form.editor()->moveCursor(QTextCursor::End);
            h.type(" new");
            h.trigger("actSave");
            QCOMPARE(h.form.modifiedMark(), QString());
            h.trigger("actQuit"); // nothing left to ask
        });
        QCOMPARE(script.askedTitles(), QStringList({"TForm8"}));
        QCOMPARE(saved, QList<QStringList>({{QString::number(h.section), "3", "it's"}}));
        // Saving turns flag1 from "2" into "1", while Index keeps the kind "3".
        QCOMPARE(h.row(id).mid(0, 3), QStringList({"3", "1", "1"})); // now the user's guide
        QVERIFY(h.body(id).contains("old new"));
        // An unchanged neighbour shows that the write touched only the row with the exact name.
        QCOMPARE(h.row(neighbour), neighbourBefore);
    }

    void readOnlyModeRefusesChanges()
    {
        Harness h;
        const qint64 id = h.add(Kind::Guide, "指南", "{\\rtf1 system}", "2");
        const QStringList before = h.row(id);
        ScriptedDialogs script;
        h.open(script, "3", "指南", TForm8::ReadOnly, [&] {
            QTextEdit *edit = h.form.editor();
            QVERIFY(edit->isReadOnly());
            // This fixed grey base colour is how read-only mode looks; the editable run below
            // expects the window's own base colour instead.
            QCOMPARE(edit->palette().color(QPalette::Base), QColor(208, 214, 217));
            h.type("x");
            // Ctrl+V is tried as well as typing, because paste goes through another path than key
            // text.
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(edit->toPlainText(), QString("system"));
            QCOMPARE(h.form.modifiedMark(), QString());
            for (const char *name : {"actSave", "actCut", "actPaste", "actInsertImage",
                                     "actTextBold", "actNumbering1", "actMenuColors"})
                QVERIFY2(!h.form.action(name)->isEnabled(), name);
            // Copy needs a selection, and in read-only mode copy is the only edit command that
            // becomes enabled.
            edit->selectAll();
            QVERIFY(h.form.action("actCopy")->isEnabled());
            QVERIFY(!h.form.fontBox()->isEnabled());
            h.trigger("actQuit");
        });
        QCOMPARE(script.askedTitles(), QStringList({"TForm8"}));
        QCOMPARE(h.row(id), before);

        // The same window opened editable again takes input.
        ScriptedDialogs again;
        // The same form object is reused, so switching to Editable must undo both the read-only
        // flag and the grey base.
        h.open(again, "3", "指南", TForm8::Editable, [&] {
            QVERIFY(!h.form.editor()->isReadOnly());
            QCOMPARE(h.form.editor()->palette().color(QPalette::Base),
                     h.form.palette().color(QPalette::Base));
            h.trigger("actQuit");
        });
    }

    // Text, character formats, a table and a picture come back as they were saved.
    void bodyRoundTripsThroughTheDatabase()
    {
        Harness h;
        const qint64 id = h.add(Kind::NoteCard, "卡片", std::nullopt);
        QTemporaryDir dir;
        // A solid-colour 40 by 30 picture saved as JPEG; the compression is lossy, which is why
        // its colour is checked with a tolerance below.
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(QColor(10, 120, 200));
        const QString jpeg = dir.filePath("photo.jpg");
        QVERIFY(picture.save(jpeg, "JPEG"));

        ScriptedDialogs script;
        h.open(script, "1", "卡片", TForm8::Editable,
               [&] {
                   QTextEdit *edit = h.form.editor();
                   h.type("普通 ");
                   // Bold is toggled on before the word and off after it, so only 粗体 carries the
                   // bold weight.
                   h.trigger("actTextBold");
                   h.type("粗体");
                   h.trigger("actTextBold");
                   h.trigger("actTextItalic");
                   h.type(" 斜体");
                   h.trigger("actTextItalic");
                   QTest::keyClick(edit, Qt::Key_Return);
                   h.trigger("actParaAlign2");
                   h.type("居中段落");
                   QTest::keyClick(edit, Qt::Key_Return);
                   h.trigger("actParaAlign1");
                   QTextCursor cursor = edit->textCursor();
                   // The table goes in through QTextCursor directly rather than through a form
                   // command, to test only how it is saved.
                   QTextTable *table = cursor.insertTable(2, 2);
                   table->cellAt(0, 0).firstCursorPosition().insertText("甲");
                   table->cellAt(1, 1).firstCursorPosition().insertText("丁");
                   edit->moveCursor(QTextCursor::End);
                   // The file dialog this opens is answered by choose(jpeg), the first follow-up
                   // reply.
                   h.trigger("actInsertImage");
                   QCOMPARE(imagesOf(*edit->document()).size(), 1);
                   h.type("图后");
                   h.trigger("actQuit");
               },
               {choose(jpeg), answer("提示", Answer::Yes)});
        QCOMPARE(script.askedTitles(), QStringList({"TForm8", "插入图片", "提示"}));
        const QByteArray stored = h.body(id);
        // \pict is RTF's picture group, so the picture was embedded in the body rather than
        // linked.
        QVERIFY(stored.contains("\\pict"));

        ScriptedDialogs reread;
        // Reopened read-only, so quitting asks nothing, and the reload must not mark the text as
        // modified.
        h.open(reread, "1", "卡片", TForm8::ReadOnly, [&] {
            const QTextDocument &doc = *h.form.editor()->document();
            QVERIFY(doc.toPlainText().startsWith("普通 粗体 斜体\n居中段落\n"));
            QVERIFY(doc.toPlainText().endsWith("图后"));
            QVERIFY(formatOf(doc, "粗体").fontWeight() >= QFont::Bold);
            QVERIFY(!formatOf(doc, "普通").font().bold());
            QVERIFY(formatOf(doc, "斜体").fontItalic());
            // Only the horizontal bits are compared, since an alignment may also carry vertical
            // flags.
            QCOMPARE(doc.find("居中段落").blockFormat().alignment() & Qt::AlignHorizontal_Mask,
                     Qt::AlignHCenter);
            QTextTable *table = firstTable(doc);
            QVERIFY(table);
            QCOMPARE(table->rows(), 2);
            QCOMPARE(table->columns(), 2);
            QCOMPARE(table->cellAt(0, 0).firstCursorPosition().block().text(), QString("甲"));
            QCOMPARE(table->cellAt(1, 1).firstCursorPosition().block().text(), QString("丁"));
            const QList<QTextImageFormat> images = imagesOf(doc);
            QCOMPARE(images.size(), 1);
            // The picture is fetched from the document by the resource name held in its image
            // format.
            const QImage shown
                = doc.resource(QTextDocument::ImageResource, images.at(0).name()).value<QImage>();
            QCOMPARE(shown.size(), QSize(40, 30));
            const QColor middle = shown.pixelColor(20, 15);
            // The pixel at (20, 15) is the centre; a tolerance of 20 absorbs the JPEG colour shift
            // from (10, 120, 200).
            QVERIFY2(qAbs(middle.blue() - 200) < 20 && qAbs(middle.red() - 10) < 20,
                     qPrintable(middle.name()));
            QCOMPARE(h.form.modifiedMark(), QString());
            h.trigger("actQuit");
        });
        QCOMPARE(reread.askedTitles(), QStringList({"TForm8"}));
    }

    // A body that is no packed body is said, shown read-only and never overwritten.
    void damagedBodyIsNeverOverwritten()
    {
        Harness h;
        const qint64 id = h.add(Kind::NoteCard, "坏", "{\\rtf1 x}");
        // Content is overwritten with raw bytes that packing did not produce, so unpacking the
        // body fails.
        h.lib.db.execute("UPDATE Affix SET Content=X'0900000000000000DEADBEEF' WHERE ID=?", {id});
        const QStringList before = h.row(id);
        ScriptedDialogs script;
        // Opened without showModal: the error prompt comes from OpenAffix itself, and the script
        // holds no reply for the window.
        h.form.setAffix(h.section, "1", "坏", TForm8::Editable);
        h.form.OpenAffix();
        QCOMPARE(script.askedTitles(), QStringList({"错误"}));
        QVERIFY(script.asked().at(0).text.contains("坏"));
        QVERIFY(h.form.editor()->isReadOnly());
        // SaveAffix refuses and returns false, leaving the stored bytes as they were.
        QVERIFY(!h.form.SaveAffix());
        QCOMPARE(h.row(id), before);
    }

    // When the body cannot be stored, Yes keeps the window open with the text in it.
    void failedSaveKeepsTheText()
    {
        Harness h;
        h.add(Kind::NoteCard, "卡片", "{\\rtf1 a}");
        bool finished = false;
        // finished would fire if the dialog closed; it must stay false after the failed save.
        connect(&h.form, &QDialog::finished, this, [&] { finished = true; });
        ScriptedDialogs script({answer("提示", Answer::Yes)});
        h.open(script, "1", "卡片", TForm8::Editable, [&] {
            h.type("新");
            // Dropping the table makes every later write fail while the editor still holds its
            // text.
            h.lib.db.execute("DROP TABLE Affix");
            // Quitting asks 提示, Yes tries to save, the save fails with the first 错误, and the
            // window stays open.
            h.trigger("actQuit");
            QVERIFY(!finished);
            QVERIFY(h.form.editor()->toPlainText().contains("新"));
            QCOMPARE(h.form.modifiedMark(), QString("Modified"));
            // An explicit save fails again with a second 错误 and leaves the Modified mark in place.
            h.trigger("actSave");
            QCOMPARE(h.form.modifiedMark(), QString("Modified"));
        });
        QCOMPARE(script.askedTitles(), QStringList({"TForm8", "提示", "错误", "错误"}));
    }

    // A new attachment has nothing to load and is added by its first save.
    void newAttachmentIsAddedOnSave()
    {
        Harness h;
        const qint64 card = h.add(Kind::NoteCard, "旧", "{\\rtf1 old}");
        const QStringList before = h.row(card);
        ScriptedDialogs script;
        // 新 has no row yet; it is opened with false as the fifth argument, and no window is shown,
        // so commands run directly.
        h.form.setAffix(h.section, "1", "新", TForm8::Editable, false);
        h.form.OpenAffix();
        QVERIFY(h.form.editor()->document()->isEmpty());
        h.type("hello");
        h.trigger("actSave");
        QCOMPARE(h.form.modifiedMark(), QString());
        // Finding the row by name and kind "1" proves that the first save inserted it.
        const TAffixProperty found = h.form.FindAffix(h.section, "新", "1");
        QVERIFY(found.found);
        QCOMPARE(found.flag, QString("1"));
        QCOMPARE(h.row(card), before);
        // No prompt at all: no window was shown, and the save succeeded.
        QCOMPARE(script.askedTitles(), QStringList());
    }

    // URLs become links on loading and once typed; pasted RTF and pictures go in as rich text.
    void urlsAndPastedRichText()
    {
        Harness h;
        h.add(Kind::NoteCard, "卡片", "{\\rtf1 see www.a.example now}");
        ScriptedDialogs script;
        h.open(script, "1", "卡片", TForm8::Editable,
               [&] {
                   QTextEdit *edit = h.form.editor();
                   const QTextDocument &doc = *edit->document();
                   QCOMPARE(formatOf(doc, "www.a.example").anchorHref(),
                            QString("http://www.a.example"));
                   QCOMPARE(h.form.modifiedMark(), QString()); // marking is no change
                   edit->moveCursor(QTextCursor::End);
                   h.type(" http://b.example/x.html");
                   // While the address is still being typed, no link is made; the full-width stop
                   // typed next finishes it, and the stop itself stays plain text.
                   QVERIFY(!formatOf(doc, "http://b.example").isAnchor()); // not yet whole
                   h.type("\u3002"); // a full-width full stop ends it
                   QCOMPARE(formatOf(doc, "http://b.example").anchorHref(),
                            QString("http://b.example/x.html"));
                   QVERIFY(!formatOf(doc, "\u3002").isAnchor());

                   QMimeData rich;
                   // Pasted as text/rtf only, so the bold can survive only if the rtf is parsed.
                   rich.setData("text/rtf", "{\\rtf1 {\\b bold} plain}");
                   QImage square(8, 8, QImage::Format_RGB32);
                   square.fill(Qt::red);
                   QMimeData picture;
                   picture.setImageData(square);
                   pasteInto(edit, rich);
                   QVERIFY(formatOf(doc, "bold").fontWeight() >= QFont::Bold);
                   QVERIFY(doc.toPlainText().endsWith("bold plain"));
                   pasteInto(edit, picture);
                   QCOMPARE(imagesOf(doc).size(), 1);
                   h.trigger("actQuit");
               },
               {answer("提示", Answer::No)});
    }

    void findAffixReportsTheRow()
    {
        Harness h;
        h.add(Kind::Guide, "O'Neil", "{\\rtf1 x}", "2");
        // Kind "3" matches the Guide row, while kind "1" with the same name finds nothing; flag1
        // comes back as stored.
        const TAffixProperty found = h.form.FindAffix(h.section, "O'Neil", "3");
        QVERIFY(found.found);
        QCOMPARE(found.flag1, QString("2"));
        QVERIFY(!h.form.FindAffix(h.section, "O'Neil", "1").found);
    }

    void formatCommandsActOnTheSelection()
    {
        Harness h;
        // Two paragraphs, so list counts and per-block indents can be checked on the second one.
        h.add(Kind::NoteCard, "卡片", "{\\rtf1 one\\par two}");
        ScriptedDialogs script;
        QColor red(200, 0, 0);
        // A reply with only a colour answers the colour dialog, which is recorded with an empty
        // title.
        ScriptedDialogs::Reply colour;
        colour.color = red;
        h.open(script, "1", "卡片", TForm8::Editable,
               [&] {
                   QTextEdit *edit = h.form.editor();
                   edit->selectAll();
                   // With both paragraphs selected, numbering gives one decimal list with a ")"
                   // suffix; triggering the same command again removes the list.
                   h.trigger("actNumbering2");
                   QTextList *list = edit->textCursor().currentList();
                   QVERIFY(list);
                   QCOMPARE(list->format().style(), QTextListFormat::ListDecimal);
                   QCOMPARE(list->format().numberSuffix(), QString(")"));
                   QCOMPARE(list->count(), 2);
                   QVERIFY(h.form.action("actNumbering2")->isChecked());
                   h.trigger("actNumbering2");
                   QVERIFY(!edit->textCursor().currentList());
                   h.trigger("actNumbering1");
                   QCOMPARE(edit->textCursor().currentList()->format().style(),
                            QTextListFormat::ListDisc);
                   h.trigger("actNumbering1");
                   // The selection still spans both paragraphs, so block 1 goes to indent 1 and
                   // back to 0.
                   h.trigger("actIndent");
                   QCOMPARE(edit->document()->findBlockByNumber(1).blockFormat().indent(), 1);
                   h.trigger("actUnindent");
                   QCOMPARE(edit->document()->findBlockByNumber(1).blockFormat().indent(), 0);
                   h.trigger("actTextSuperscript");
                   QCOMPARE(formatOf(*edit->document(), "two").verticalAlignment(),
                            QTextCharFormat::AlignSuperScript);
                   h.trigger("actTextSuperscript");
                   h.trigger("actMenuColors");
                   QCOMPARE(formatOf(*edit->document(), "one").foreground().color(), red);
                   // The size applies once Return is pressed in the box's line edit, not when the
                   // text is set.
                   h.form.fontSizeBox()->setEditText("20");
                   QTest::keyClick(h.form.fontSizeBox()->lineEdit(), Qt::Key_Return);
                   QCOMPARE(formatOf(*edit->document(), "two").fontPointSize(), 20.0);
                   QTextCursor c = edit->textCursor();
                   // Position 1 lies inside "one", whose format now has size 20, so the box
                   // follows the cursor's character format.
                   c.setPosition(1);
                   edit->setTextCursor(c);
                   QCOMPARE(h.form.fontSizeBox()->currentText(), QString("20"));
                   h.trigger("actQuit");
               },
               {colour, answer("提示", Answer::No)});
        QCOMPARE(script.askedTitles(), QStringList({"TForm8", "", "提示"}));
    }

    void insertCommandsRunTheirDialogs()
    {
        Harness h;
        h.add(Kind::NoteCard, "卡片", "{\\rtf1 }");
        ScriptedDialogs script;
        // Replies are matched to windows by objectName and consumed in the order the commands run.
        script.add(runWindow("TDateTimeDialog", [](QDialog &d) {
            auto *list = d.findChild<QListWidget *>("ListBox1");
            list->setCurrentRow(2); // the Chinese date form
            return int(QDialog::Accepted);
        }));
        script.add(runWindow("TCharMapDialog", [](QDialog &d) {
            auto *grid = d.findChild<QTableWidget *>("Grid1");
            const auto found = grid->findItems("→", Qt::MatchExactly);
            // value(0) yields null when the arrow is missing, so setCurrentItem clears the current
            // item instead of failing.
            grid->setCurrentItem(found.value(0));
            return int(QDialog::Accepted);
        }));
        script.add(runWindow("TParagraphDialog", [](QDialog &d) {
            // The cast relies on the window named TParagraphDialog being that class.
            auto &paragraph = static_cast<TParagraphDialog &>(d);
            paragraph.alignment()->setCurrentIndex(2); // right
            paragraph.leftIndent()->setValue(10);
            paragraph.firstIndent()->setValue(5);
            return int(QDialog::Accepted);
        }));
        script.add(answer("提示", Answer::No));
        h.open(script, "1", "卡片", TForm8::Editable, [&] {
            h.trigger("actInsertDateTime");
            h.trigger("actInsertChar");
            h.trigger("actParagraph");
            const QString text = h.form.editor()->toPlainText();
            const QDate today = QDate::currentDate();
            // The document starts empty, so the date lands first and the character after it,
            // giving text that starts with the date and ends with →.
            QVERIFY2(
                text.startsWith(
                    QString("%1年%2月%3日").arg(today.year()).arg(today.month()).arg(today.day())),
                qPrintable(text));
            QVERIFY(text.endsWith("→"));
            QVERIFY(h.form.editor()->alignment() & Qt::AlignRight);
            // The ruler marks the paragraph's indents in millimetres.
            const auto *ruler = h.form.findChild<AffixRuler *>("Ruler1");
            QVERIFY(ruler);
            QCOMPARE(qRound(ruler->leftIndent()), 10);
            // The first-line mark is 15: the left indent of 10 plus the first-line indent of 5,
            // counted from the margin.
            QCOMPARE(qRound(ruler->firstIndent()), 15);
            h.trigger("actQuit");
        });
        QCOMPARE(script.askedTitles(),
                 QStringList(
                     {"TForm8", "TDateTimeDialog", "TCharMapDialog", "TParagraphDialog", "提示"}));
    }

    // Only web and mail links open at once; anything else is first asked about.
    void linksGoThroughTheLinkPrompt()
    {
        Harness h;
        // A HYPERLINK field whose target is a file URL, not a web or mail address.
        h.add(Kind::NoteCard, "卡片",
              "{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"file:///etc/passwd\"}{\\fldrslt here}}}");
        ScriptedDialogs script({answer("打开链接", Answer::No)});
        bool asked = false;
        // actReplace only emits findReplaceRequested with the editor; the test checks that this is
        // the editor that is passed.
        connect(&h.form, &TForm8::findReplaceRequested, this,
                [&](QTextEdit *editor) { asked = editor == h.form.editor(); });
        h.open(script, "1", "卡片", TForm8::Editable, [&] {
            QTextEdit *edit = h.form.editor();
            // The window gets its opening size and the editor is shown, so cursorRect returns real
            // coordinates to click at.
            h.form.resize(650, 476);
            edit->show();
            QTextCursor c(edit->document());
            // Position 2 lies inside the link text "here".
            c.setPosition(2);
            const QPoint at = edit->cursorRect(c).center();
            QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, at);
            h.trigger("actReplace");
            h.trigger("actQuit");
        });
        // The click raised the 打开链接 prompt once, and No left the link unopened.
        QCOMPARE(script.askedTitles(), QStringList({"TForm8", "打开链接"}));
        QVERIFY(script.asked().at(1).text.contains("file:///etc/passwd"));
        QVERIFY(asked);
    }
};

// QTEST_MAIN creates the QApplication that the widgets and the clipboard need.
QTEST_MAIN(TestTForm8)
#include "tst_tform8.moc"
