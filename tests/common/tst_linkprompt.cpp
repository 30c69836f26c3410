// The question before a link from a body is opened, answered through the dialog layer.

#include "common/Dialogs.h"
#include "common/LinkPrompt.h"
#include "support/DialogReplies.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

using namespace zuva;

class TestLinkPrompt : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_log;

    QStringList logged() const
    {
        return QString::fromUtf8(readFile(m_log)).split(u'\n', Qt::SkipEmptyParts);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_log = m_dir.filePath("opened.log");
        const QString script = m_dir.filePath("opener.sh");
        QVERIFY(
            writeFile(script, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"" + m_log.toUtf8() + "\"\n"));
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("ZUVA_OPENER", QFile::encodeName(script));
    }

    void asksWithTheFullTargetAndOpensOnlyOnYes()
    {
        QWidget parent;
        const QString target = "file://" + m_dir.filePath("notes with spaces.txt");
        QVERIFY(writeFile(m_dir.filePath("notes with spaces.txt"), "notes"));
        {
            ScriptedDialogs script({answer("打开链接", Answer::No)});
            openBodyLink(&parent, target);
            QCOMPARE(script.asked().size(), 1);
            QVERIFY(script.asked().at(0).text.contains(target));
        }
        QVERIFY(!QFile::exists(m_log));
        {
            ScriptedDialogs script({answer("打开链接", Answer::Yes)});
            openBodyLink(&parent, target);
            QCOMPARE(script.asked().size(), 1);
        }
        // The opener is started detached; wait for what it records, not for a fixed time.
        QTRY_COMPARE_WITH_TIMEOUT(logged(), QStringList {m_dir.filePath("notes with spaces.txt")},
                                  10000);
    }

    void saysWhyAProgramIsNotOpened()
    {
        QWidget parent;
        ScriptedDialogs script({answer("打开链接", Answer::Ok)});
        openBodyLink(&parent, "file:///bin/sh");
        QCOMPARE(script.asked().size(), 1);
        QVERIFY(script.asked().at(0).text.contains("不会打开"));
        QVERIFY(script.asked().at(0).text.contains("file:///bin/sh"));
    }
};

QTEST_MAIN(TestLinkPrompt)
#include "tst_linkprompt.moc"
