#include "AttachmentFixture.h"
#include "attach/AttachmentPane.h"
#include "attach/TForm16.h"
#include "attach/TForm8.h"
#include "attach/TRecForm.h"
#include "common/Dialogs.h"
#include "common/ListCells.h"
#include "common/PrivateFolder.h"
#include "outline/SectionTree.h"
#include "support/DialogReplies.h"
#include "support/MainWindowHarness.h"
#include "view/SectionPane.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>
#include <sys/stat.h>

using namespace zuva;

namespace {

QStringList captions(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

QStringList tabTexts(const QTabWidget *tabs)
{
    return {tabs->tabText(0), tabs->tabText(1), tabs->tabText(2)};
}

void selectOnly(QListWidget *list, const QList<int> &rows)
{
    list->clearSelection();
    for (int row : rows)
        list->item(row)->setSelected(true);
}

int nodeImage(Harness &h)
{
    const QModelIndex current = h.form.sections().treeView()->currentIndex();
    return current.data(SectionTree::ImageRole).toInt();
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

class TestAttachmentPanel : public QObject
{
    Q_OBJECT

private slots:
    void refreshFollowsTheSection()
    {
        AttachmentFixture f;
        Harness h(f.dir.path());
        h.start(f.file);
        h.openDocument("书");
        AttachmentPane &pane = h.form.attachments();
        QTabWidget *tabs = h.form.attachmentPages();

        // The root: nothing, and its image stays the one without attachments.
        QCOMPARE(tabTexts(tabs), QStringList({"笔记卡片 0 ", "相关资料 0 ", "写作指南 0 "}));
        QCOMPARE(h.form.sections().attachmentTotal()->text(), QString("0"));

        h.form.sections().LocateTreeNode(f.chapter);
        QCOMPARE(tabTexts(tabs), QStringList({"笔记卡片 3 ", "相关资料 2 ", "写作指南 3 "}));
        QCOMPARE(h.form.sections().attachmentTotal()->text(), QString("8"));
        QCOMPARE(nodeImage(h), 9);
        // Cards in input order, the recording after them.
        QCOMPARE(captions(pane.noteList()), QStringList({"乙卡", "甲卡", "录音 1.wav"}));
        QCOMPARE(captions(pane.materialList()), QStringList({"../O'Brien.txt", "二.txt"}));
        QVERIFY(h.form.attachmentPanel()->isEnabled());

        // Sort by name (pinyin: 甲 jia before 乙 yi), then back to the input order.
        pane.sortByName()->trigger();
        QVERIFY(pane.sortByName()->isChecked() && !pane.sortByInput()->isChecked());
        QCOMPARE(captions(pane.noteList()), QStringList({"甲卡", "录音 1.wav", "乙卡"}));
        pane.sortByInput()->trigger();
        QCOMPARE(captions(pane.noteList()), QStringList({"乙卡", "甲卡", "录音 1.wav"}));

        // Rows removed behind the panel's back: the next refresh mends the image pair.
        h.session.connection().execute("DELETE FROM Affix WHERE ArticleID=?", {f.chapter});
        pane.DisplayAffixNum();
        QCOMPARE(nodeImage(h), 3);
        QCOMPARE(h.form.sections().attachmentTotal()->text(), QString("0"));
        // The pair of a section kept out of the composed article: 11 becomes 10, other images
        // stay.
        auto *model = h.form.sections().tree().model();
        const QModelIndex node = h.form.sections().tree().nodeWithId(f.chapter);
        model->setData(node, 11, SectionTree::ImageRole);
        pane.DisplayAffixNum();
        QCOMPARE(nodeImage(h), 10);
        model->setData(node, 4, SectionTree::ImageRole);
        pane.DisplayAffixNum();
        QCOMPARE(nodeImage(h), 4);

        // Closing the document empties the lists and disables the panel.
        h.form.DisableBT();
        QCOMPARE(pane.noteList()->count(), 0);
        QVERIFY(!h.form.attachmentPanel()->isEnabled());
    }

    void opensTextAttachmentsByTheNameBox()
    {
        AttachmentFixture f;
        ScriptedDialogs script;
        Harness h(f.dir.path());
        h.start(f.file);
        h.openDocument("书");
        h.form.sections().LocateTreeNode(f.chapter);
        AttachmentPane &pane = h.form.attachments();
        QSignalSpy editor(&pane, &AttachmentPane::openTextAttachmentRequested);
        QSignalSpy recorder(&pane, &AttachmentPane::recorderRequested);
        // What the editor showed each time the main window opened it.
        QStringList shown;
        auto showsEditor = [&] {
            return runWindow("TForm8", [&](QDialog &dialog) {
                auto &form8 = static_cast<TForm8 &>(dialog);
                shown.append(form8.windowTitle() + u'|' + form8.editor()->toPlainText().trimmed()
                             + u'|' + QString::number(form8.editMode()));
                return int(QDialog::Rejected);
            });
        };
        auto messages = [&script] {
            QStringList texts;
            for (const ScriptedDialogs::Asked &asked : script.asked())
                if (asked.kind == "message")
                    texts.append(asked.text);
            return texts;
        };

        // Nothing selected: nothing happens, whatever the name box says.
        pane.noteName()->setText("甲卡");
        pane.SpeedButton19Click();
        QCOMPARE(editor.size(), 0);

        // The name box names the card, not the selected item; the editor shows it editable.
        script.add(showsEditor());
        selectOnly(pane.noteList(), {0});
        pane.SpeedButton19Click();
        QCOMPARE(editor.size(), 1);
        QCOMPARE(editor.at(0), QVariantList({f.chapter, QString("1"), QString("甲卡"), 1}));
        QCOMPARE(shown, QStringList({"信息编辑 - 甲卡|card|1"}));

        // A click copies the caption into the box.
        emit pane.noteList()->itemClicked(pane.noteList()->item(0));
        QCOMPARE(pane.noteName()->text(), QString("乙卡"));

        pane.noteName()->setText("没有");
        pane.SpeedButton19Click();
        QCOMPARE(messages(), QStringList({"无 “没有 ”文件。"}));

        // Guides: the user's own opens editable, the system's read-only.
        struct Case
        {
            QString name;
            int mode;
        };
        for (const Case &c : {Case {"用户指南", 1}, Case {"系统指南", 2}}) {
            script.add(showsEditor());
            pane.guideName()->setText(c.name);
            pane.SpeedButton22Click();
            QCOMPARE(editor.last(), QVariantList({f.chapter, QString("3"), c.name, c.mode}));
            QCOMPARE(shown.last(), QString("信息编辑 - %1|card|%2").arg(c.name).arg(c.mode));
        }
        pane.guideName()->setText("不存在");
        pane.SpeedButton22Click();
        QCOMPARE(messages().last(), QString("无 “不存在 ”文件。"));
        QCOMPARE(editor.size(), 3);

        // The recorder is shown beside the main window, not waited for.
        pane.SpeedButton26Click();
        QCOMPARE(recorder.size(), 1);
        QVERIFY(h.form.recorder().isVisible());
        h.form.recorder().hide();
    }

    void opensFilesThroughTheOpenerFromThePrivateFolder()
    {
        AttachmentFixture f;
        ScriptedDialogs script;
        Harness h(f.dir.path());
        h.start(f.file);
        h.openDocument("书");
        h.form.sections().LocateTreeNode(f.chapter);
        AttachmentPane &pane = h.form.attachments();
        const QString folder = privateFolderPath();
        QVERIFY(folder.startsWith(f.dir.filePath("tmp")));

        // Two materials selected: the first in list order opens.
        selectOnly(pane.materialList(), {1, 0});
        pane.SpeedButton16Click();
        QTRY_COMPARE(f.opened().size(), 1);
        const QString material = f.opened().at(0);
        QCOMPARE(QFileInfo(material).absolutePath() + '/', folder);
        QVERIFY(QFileInfo(material).fileName().endsWith(".txt"));
        QCOMPARE(readAll(material), QByteArray("material one"));
        struct stat st
        {
        };
        QCOMPARE(stat(QFile::encodeName(material).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, 0600u);

        // The selected recording opens as a file, whatever the name box says.
        selectOnly(pane.noteList(), {2});
        pane.noteName()->setText("甲卡");
        pane.SpeedButton19Click();
        QTRY_COMPARE(f.opened().size(), 2);
        QCOMPARE(readAll(f.opened().at(1)), QByteArray("RIFF-voice"));

        // A file guide opens the named row with its program.
        pane.guideName()->setText("文件指南.pdf");
        pane.SpeedButton22Click();
        QTRY_COMPARE(f.opened().size(), 3);
        QCOMPARE(readAll(f.opened().at(2)), QByteArray("%PDF-guide"));
        QCOMPARE(script.asked().size(), 0);

        // No program to open the file: a clear message, the lists stay as they were.
        {
            ScopedEnv none("ZUVA_OPENER", f.dir.filePath("no-such-opener").toLocal8Bit());
            pane.SpeedButton16Click();
            QCOMPARE(script.asked().size(), 1);
            QVERIFY(script.asked().at(0).text.contains("没有能打开"));
        }
        // An unsafe private folder: a clear error and nothing written.
        QVERIFY(QFile::setPermissions(folder,
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                          | QFile::ReadOther | QFile::ExeOther));
        pane.SpeedButton16Click();
        QCOMPARE(script.asked().size(), 2);
        QVERIFY(script.asked().at(1).text.contains("不安全"));
        QCOMPARE(f.opened().size(), 3);
        QCOMPARE(pane.materialList()->count(), 2);
    }

    void listWindowListsOpensAndLocates()
    {
        AttachmentFixture f;
        ScriptedDialogs script;
        Harness h(f.dir.path());
        h.start(f.file);
        h.openDocument("书");
        TForm16 &form = h.form.affixList();
        QSignalSpy editor(&form, &TForm16::openTextAttachmentRequested);

        h.action("actAffixList")->trigger();
        QVERIFY(form.isVisible());
        QCOMPARE(form.windowTitle(), QString("附件列表 -- 书"));
        QCOMPARE(form.statusText(), QString("  共找到 8 个对象"));
        QTreeWidget *list = form.list();
        QCOMPARE(list->topLevelItemCount(), 8);
        // In caption order as the rows came in.
        for (int i = 1; i < list->topLevelItemCount(); ++i)
            QVERIFY(
                compareCaptions(list->topLevelItem(i - 1)->text(0), list->topLevelItem(i)->text(0))
                <= 0);
        auto *open = form.findChild<QToolButton *>("SpeedButton1");
        auto *locate = form.findChild<QToolButton *>("SpeedButton2");
        QVERIFY(!open->isEnabled() && !locate->isEnabled());

        auto rowNamed = [list](const QString &name) {
            return list->findItems(name, Qt::MatchExactly, 0).value(0);
        };
        QTreeWidgetItem *voice = rowNamed("录音 1.wav");
        QVERIFY(voice);
        QCOMPARE(voice->text(1), QString("第一章"));
        QCOMPARE(voice->text(2), QString("录音记录"));
        list->setCurrentItem(voice);
        QVERIFY(open->isEnabled() && locate->isEnabled());

        // Finding the recording's section shows it with the note cards tab in front.
        h.form.attachmentPages()->setCurrentIndex(2);
        form.SpeedButton2Click();
        QCOMPARE(h.form.sections().currentSectionId(), f.chapter);
        QCOMPARE(h.form.attachmentPages()->currentIndex(), 0);

        // A file waits for its program; a text attachment opens read-only, a user's card too.
        form.SpeedButton1Click();
        QCOMPARE(f.opened().size(), 1);
        QCOMPARE(readAll(f.opened().at(0)), QByteArray("RIFF-voice"));
        bool readOnly = false;
        script.add(runWindow("TForm8", [&readOnly](QDialog &dialog) {
            auto &form8 = static_cast<TForm8 &>(dialog);
            readOnly = form8.editMode() == 2 && form8.editor()->isReadOnly();
            form8.action("actReplace")->trigger(); // the editor's own find dialog
            return int(QDialog::Rejected);
        }));
        list->setCurrentItem(rowNamed("甲卡"));
        form.SpeedButton1Click();
        QVERIFY(readOnly);
        QCOMPARE(editor.size(), 1);
        QCOMPARE(editor.at(0), QVariantList({f.chapter, QString("1"), QString("甲卡"), 2}));

        // A header click sorts by that column, the next one reverses it.
        SortDirections::clear();
        // (by pinyin: 笔记 bi, 录音 lu, 相关 xiang, 写作 xie)
        list->header()->sectionClicked(2);
        QCOMPARE(list->topLevelItem(0)->text(2), QString("笔记卡片"));
        list->header()->sectionClicked(2);
        QCOMPARE(list->topLevelItem(0)->text(2), QString("写作指南"));

        // Showing again disables the buttons until the next selection.
        form.SpeedButton17Click();
        QVERIFY(!form.isVisible());
        h.action("actAffixList")->trigger();
        QVERIFY(!open->isEnabled());
        QCOMPARE(script.askedTitles(), QStringList({"TForm8", "TFondForm2"}));

        // A file hit of the search opens the same way, by its row.
        h.form.openFileAttachmentAndWait(f.material);
        QCOMPARE(readAll(f.opened().last()), QByteArray("material one"));
        QVERIFY(isInPrivateFolder(f.opened().last()));
    }
};

QTEST_MAIN(TestAttachmentPanel)
#include "tst_attachmentpanel.moc"
