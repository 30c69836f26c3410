#include "common/Dialogs.h"
#include "output/DictionaryBridge.h"
#include "rtf/CodePage.h"
#include "support/DialogReplies.h"
#include "support/MainWindowHarness.h"
#include "support/TestFiles.h"
#include "view/RichEdit.h"
#include "view/SectionPane.h"
#include "word/WordApplication.h"

#include <QClipboard>
#include <QSignalSpy>
#include <QtTest>

using namespace zuva;

namespace {

QString sentLine(const QString &name, const QString &memo)
{
    QByteArray gbk;
    for (QChar c : memo)
        gbk += rtf::CodePage::get(936).encode(c.unicode());
    return name + u'\t' + QString::fromLatin1(QByteArray(gbk + '\0').toHex());
}

} // namespace

// The dictionary commands of the main window, with the test dictionary installed as KOLM only.
class TestDictionary : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        WordApplication::setFailStartForTesting(true);
        m_dir = std::make_unique<QTemporaryDir>();
        // Only KOLM is present in the program folder, so any other dictionary counts as missing.
        QFile::link(QStringLiteral(DICTIONARY_STANDIN), m_dir->filePath("KOLM"));
        qputenv("ZUVA_DICTIONARY_LOG", m_dir->filePath("log").toLocal8Bit());
        qputenv("ZUVA_DICTIONARY_LIFETIME", "1500");
    }
    // Every test starts without a dictionary of this reader running.
    void cleanup()
    {
        const QString name = QStringLiteral("KOLM%1").arg(QCoreApplication::applicationPid());
        // The dictionary's window name is KOLM followed by this process's id; waits up to 4000 ms
        // until nothing answers under it, so no test sees a dictionary left by an earlier one.
        QTRY_VERIFY_WITH_TIMEOUT(!DictionaryBridge::answers(name), 4000);
    }

    void theSelectionGoesToTheIdiomDictionary()
    {
        ScriptedDialogs script;
        Harness h(m_dir->path());
        h.start(makeDocumentFile(m_dir->filePath("a.zvd"), "甲"));
        h.openDocument("甲");
        RichEdit *editor = h.form.sections().richEdit();
        editor->setPlainText(QStringLiteral("画蛇添足 的故事"));
        QTextCursor cursor(editor->document());
        // Moving one word with the anchor kept selects "画蛇添足 " together with its trailing space,
        // as the clipboard check below expects.
        cursor.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor);
        editor->setTextCursor(cursor);

        QSignalSpy sent(&h.form.dictionaries(), &DictionaryBridge::sent);
        // The action is enabled explicitly before it is triggered.
        h.action("actCYFC")->setEnabled(true);
        h.action("actCYFC")->trigger();
        QVERIFY(sent.wait(5000));
        // The second argument of the first sent signal must be true.
        QVERIFY(sent.at(0).at(1).toBool());
        const QString name = h.form.dictionaries().windowName(DictionaryBridge::Dictionary::Idioms);
        // The log is retried until it holds a tab, which only a received-text line contains.
        QTRY_VERIFY(readFile(m_dir->filePath("log")).contains('\t'));
        const QStringList lines
            = QString::fromUtf8(readFile(m_dir->filePath("log"))).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines, QStringList({"started " + name, sentLine(name, "画蛇添足 \n2")}));
        // The selection is also left on the clipboard.
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("画蛇添足 "));
        QCOMPARE(script.asked().size(), 0);
    }

    void nothingSelectedSendsWhatTheClipboardHeld()
    {
        ScriptedDialogs script;
        Harness h(m_dir->path());
        h.start(makeDocumentFile(m_dir->filePath("a.zvd"), "甲"));
        h.openDocument("甲");
        QGuiApplication::clipboard()->setText(QStringLiteral("守株待兔"));
        QSignalSpy sent(&h.form.dictionaries(), &DictionaryBridge::sent);
        // With nothing selected, the clipboard text is sent, followed by a newline and 1.
        h.form.actCYCXExecute();
        QVERIFY(sent.wait(5000));
        const QString name = h.form.dictionaries().windowName(DictionaryBridge::Dictionary::Idioms);
        QTRY_VERIFY(readFile(m_dir->filePath("log")).contains('\t'));
        QVERIFY(QString::fromUtf8(readFile(m_dir->filePath("log")))
                    .contains(sentLine(name, "守株待兔\n1")));
    }

    void aMissingDictionarySaysWhereToGetIt()
    {
        ScriptedDialogs script;
        Harness h(m_dir->path());
        h.form.actHANQExecute();
        QCOMPARE(script.askedTitles(), QStringList({"提示"}));
        QVERIFY(script.asked().at(0).text.startsWith("未安装<汉字字典>ZUVA_HANQ.exe程序，可到"));
        QVERIFY(!QFile::exists(m_dir->filePath("log")));
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

QTEST_MAIN(TestDictionary)
#include "tst_dictionary.moc"
