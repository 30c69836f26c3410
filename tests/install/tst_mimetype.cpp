// The document type as a desktop's MIME database sees it, built from our package file by
// update-mime-database and read through Qt's own MIME reader.

#include "common/PackedForm.h"
#include "support/TestFiles.h"
#include "support/TestLibrary.h"

#include <QMimeDatabase>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestMimeType : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_share.isValid());
        QVERIFY(QDir(m_share.path()).mkpath("mime/packages"));
        QVERIFY(QFile::copy(QStringLiteral(ZUVA_MIME_XML),
                            m_share.filePath("mime/packages/zuva-document.xml")));
        QProcess update;
        update.start(QStringLiteral("update-mime-database"), {m_share.filePath("mime")});
        QVERIFY(update.waitForFinished());
        QCOMPARE(update.exitCode(), 0);
        // Before the first QMimeDatabase: only our type and the system's are seen.
        qputenv("XDG_DATA_HOME", m_share.path().toLocal8Bit());
        qputenv("XDG_DATA_DIRS", (m_share.path() + QStringLiteral(":/usr/share")).toLocal8Bit());
    }

    void knowsDocumentFilesByNameAndByContent()
    {
        TestLibrary lib;
        lib.db.close();
        const QByteArray document = zuva::packBytes(readFile(lib.path));
        struct Case
        {
            const char *name;
            QByteArray content;
            bool ours;
        };
        const Case cases[] = {
            {"library.zvd", document, true},
            {"library", document, true}, // no extension: told by its content
            {"empty.zvd", {}, true}, // the name alone
            {"body", zuva::packBytes("some text"), false}, // packed, but not a database
            {"random", QByteArray(64, '\0'), false},
            {"library.db", readFile(lib.path), false}, // the unpacked database is SQLite's
        };
        QMimeDatabase mime;
        for (const Case &c : cases) {
            const QString path = lib.dir.filePath(QString::fromLatin1(c.name));
            QVERIFY(writeFile(path, c.content));
            const QString type = mime.mimeTypeForFile(path).name();
            QVERIFY2((type == QStringLiteral("application/x-zuva-document")) == c.ours,
                     qPrintable(QString::fromLatin1(c.name) + QStringLiteral(": ") + type));
        }
    }

private:
    QTemporaryDir m_share;
};

QTEST_GUILESS_MAIN(TestMimeType)
#include "tst_mimetype.moc"
