#include "common/Shell.h"
#include "support/ScopedEnv.h"
#include "support/TestFiles.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace zuva;

namespace {

// A real opener: a script that records the one argument it was started with.
struct RecordingOpener
{
    RecordingOpener()
        : log(dir.filePath("opened.log"))
        , env("ZUVA_OPENER", QFile::encodeName(dir.filePath("opener.sh")))
    {
        const QString script = dir.filePath("opener.sh");
        EXPECT_TRUE(
            writeFile(script, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"" + log.toUtf8() + "\"\n"));
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The lines recorded so far, once `count` have arrived (the opener runs detached).
    QStringList opened(int count) const
    {
        QElapsedTimer clock;
        clock.start();
        QStringList lines;
        do {
            lines = QString::fromUtf8(readFile(log)).split(u'\n', Qt::SkipEmptyParts);
            if (lines.size() >= count)
                break;
            QThread::msleep(20);
        } while (clock.elapsed() < 10000);
        return lines;
    }
    QTemporaryDir dir;
    QString log;
    ScopedEnv env;
};

} // namespace

TEST(ShellLinks, WebAndMailOpenDirectlyEverythingElseAsksAndProgramsNever)
{
    RecordingOpener opener;
    const QString program = opener.dir.filePath("tool");
    ASSERT_TRUE(writeFile(program, "#!/bin/sh\n"));
    QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner);
    const QString desktop = opener.dir.filePath("evil.desktop");
    ASSERT_TRUE(writeFile(desktop, "[Desktop Entry]\nExec=xterm\n"));
    const QString linkToDesktop = opener.dir.filePath("innocent.txt");
    ASSERT_TRUE(QFile::link(desktop, linkToDesktop));
    const QString text = opener.dir.filePath("notes.txt");
    ASSERT_TRUE(writeFile(text, "notes"));

    const struct
    {
        QString target;
        bool asks;
        LinkOutcome outcome; // when the answer is yes
        QString handedOver; // what the opener gets; empty: nothing
    } cases[] = {
        {"http://example.com/a?b=c", false, LinkOutcome::Opened, "http://example.com/a?b=c"},
        {"HTTPS://example.com/", false, LinkOutcome::Opened, "https://example.com/"},
        {"mailto:someone@example.com", false, LinkOutcome::Opened, "mailto:someone@example.com"},
        {"file://" + text, true, LinkOutcome::Opened, text},
        {text, true, LinkOutcome::Opened, text},
        {"ftp://example.com/file", true, LinkOutcome::Opened, "ftp://example.com/file"},
        {"file://" + program, false, LinkOutcome::Refused, {}},
        {"/bin/sh", false, LinkOutcome::Refused, {}},
        {desktop, false, LinkOutcome::Refused, {}},
        {"file://" + linkToDesktop, false, LinkOutcome::Refused, {}},
        {"relative/notes.txt", false, LinkOutcome::Refused, {}},
        {"--help", false, LinkOutcome::Refused, {}},
    };
    QStringList expected;
    for (const auto &c : cases) {
        QStringList asked;
        const LinkOutcome outcome = openLink(c.target, [&](const QString &full) {
            asked.append(full);
            return true;
        });
        EXPECT_EQ(outcome, c.outcome) << qPrintable(c.target);
        EXPECT_EQ(asked, c.asks ? QStringList {c.target} : QStringList {})
            << qPrintable(c.target) << ": the question shows the full target";
        if (!c.handedOver.isEmpty())
            expected.append(c.handedOver);
    }
    // A "no" opens nothing.
    EXPECT_EQ(openLink(text, [](const QString &) { return false; }), LinkOutcome::Declined);
    // Detached openers may finish in any order.
    QStringList opened = opener.opened(int(expected.size()));
    opened.sort();
    expected.sort();
    EXPECT_EQ(opened, expected);
}
