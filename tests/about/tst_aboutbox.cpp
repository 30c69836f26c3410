/*
 * Tests for the about box. The first checks its minimum size, that no label is cut off, that the
 * frame is hidden, and which text each named label carries. The second checks that clicking the
 * link labels hands four URLs to the desktop opener, with the opener replaced by a script named in
 * ZUVA_OPENER, and that OK closes the box shown modally through the dialog layer.
 */
#include "about/AboutTexts.h"
#include "about/TAboutBox.h"
#include "common/Dialogs.h"
#include "support/TestFiles.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace zuva;

class TestAboutBox : public QObject
{
    Q_OBJECT

private slots:
    void labelsAreFilledFromTheirHiddenTexts()
    {
        TAboutBox box;
        // The box must be at least 328 by 225 pixels.
        QVERIFY(box.width() >= 328 && box.height() >= 225);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        for (QLabel *label : box.findChildren<QLabel *>()) { // whole, the title on one line
            // A word-wrapped label is whole when its height covers the height its text needs at
            // its current width; any other label needs its size hint in both directions.
            const bool whole = label->wordWrap()
                ? label->height() >= label->heightForWidth(label->width())
                : label->width() >= label->sizeHint().width()
                    && label->height() >= label->sizeHint().height();
            QVERIFY2(whole, qPrintable(label->objectName()));
        }
        const QLabel *title = box.findChild<QLabel *>("Label7");
        // The title is not wrapped, so its contents must be at least as wide as its text's
        // advance.
        QVERIFY(title->contentsRect().width()
                >= title->fontMetrics().horizontalAdvance(title->text()));
        QVERIFY(box.windowFlags() & Qt::FramelessWindowHint);
        const QStringList expected
            = {"ZUVA 文档阅读器",  "版本 0.1",
               "ZUVA 项目组",      "阅读《ZUVA计算机辅助写作系统》的文档资料",
               "zuva@example.org", "www.example.org",
               "www.zuva.example"};
        QStringList shown;
        // The label names are listed in the same order as the expected texts, so the comparison
        // pairs each label with its text.
        for (const char *name :
             {"Label7", "Label2", "Label6", "Label4", "Label1", "Label10", "Label3"})
            shown.append(box.findChild<QLabel *>(name)->text());
        QCOMPARE(shown, expected);
        QCOMPARE(box.findChild<QLabel *>("Label5")->text(), QString("联系方法："));
    }

    void linksOpenThroughTheDesktop()
    {
        QTemporaryDir dir;
        const QString log = dir.filePath("opened.txt");
        const QString opener = dir.filePath("opener.sh");
        QVERIFY(writeFile(opener, QString("#!/bin/sh\necho \"$1\" >> '%1'\n").arg(log).toUtf8()));
        QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("ZUVA_OPENER", opener.toUtf8());

        ScriptedDialogs script;
        TAboutBox box;
        for (const char *name : {"Label1", "Label10", "Label3", "Label8"})
            QTest::mouseClick(box.findChild<QLabel *>(name), Qt::LeftButton);
        // Each opener runs on its own: they may write in any order.
        auto opened = [&log] {
            QStringList lines = QString::fromUtf8(readFile(log)).split(u'\n', Qt::SkipEmptyParts);
            lines.sort();
            return lines;
        };
        // The openers run asynchronously, so the comparison is retried until all four sorted lines
        // are present.
        QTRY_COMPARE(
            opened(),
            QStringList({"https://www.example.org/", "https://www.zuva.example/",
                         "https://www.zuva.example/download.asp", "mailto:zuva@example.org"}));
        // Cleared so later code does not reach the script in the temporary folder.
        qunsetenv("ZUVA_OPENER");

        // OK closes the box, which the dialog layer shows modally.
        script.add({.title = "TAboutBox", .run = [](QDialog &dialog) {
                        // The click closes the dialog, so the result returned is the one the OK
                        // button set.
                        dialog.findChild<QPushButton *>("Button1")->click();
                        return dialog.result();
                    }});
        QCOMPARE(box.showModal(), int(QDialog::Accepted));
    }
};

QTEST_MAIN(TestAboutBox)
#include "tst_aboutbox.moc"
