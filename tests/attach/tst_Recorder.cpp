/*
 * Tests the recorder window TRecForm against a PulseAudio server of the test's own, started in
 * initTestCase, and check the window's buttons, state, time display, WAV file and stored
 * attachment row. The server's default source is a pipe that the test fills with generated bytes.
 * QtTest runs the slots in declaration order, and the order matters: the first test needs a server
 * with no source, the middle ones load the pipe source once through addPipeSource, and the last
 * unloads it. The library, the session and m_section are set up once and shared by every test.
 */
#include "attach/TRecForm.h"
#include "common/Dialogs.h"
#include "session/Session.h"
#include "store/LibraryWriter.h"
#include "support/TestFiles.h"
#include "support/TestLibrary.h"
#include "support/WavCheck.h"

#include <QAudioDevice>
#include <QLineEdit>
#include <QMediaDevices>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QToolButton>
#include <QtTest>
#include <csignal>
#include <sys/prctl.h>
#include <sys/stat.h>

using namespace zuva;

// The recorder against real audio input: a PulseAudio server of the test's own, whose default
// source reads a pipe the test writes known bytes into.
class TestRecorder : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Everything the server and the program write (socket, home, temp files, pipe) lives under
        // this temporary folder, removed when the test object goes.
        QVERIFY(m_dir.isValid());
        const QString pulseaudio = QStandardPaths::findExecutable("pulseaudio");
        const QString pactl = QStandardPaths::findExecutable("pactl");
        // Missing tools skip the whole test case rather than fail it.
        if (pulseaudio.isEmpty() || pactl.isEmpty())
            QSKIP("PulseAudio cannot start here: pulseaudio or pactl is not installed "
                  "(scripts/setup.sh installs them)");
        QVERIFY(QDir(m_dir.path()).mkpath("runtime"));
        QVERIFY(QDir(m_dir.path()).mkpath("home"));
        QVERIFY(QDir(m_dir.path()).mkpath("temp"));
        ::chmod(QFile::encodeName(m_dir.filePath("runtime")).constData(), 0700);
        // Must match the socket= argument given to the protocol module below, since the test waits
        // for this file to appear.
        m_socket = m_dir.filePath("runtime/native");
        m_fifo = m_dir.filePath("source.fifo");

        // The server sees none of the session's own audio, bus or display.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Without these the server could reach the desktop's bus, display or an already running
        // sound server.
        for (const char *name : {"DBUS_SESSION_BUS_ADDRESS", "DISPLAY", "WAYLAND_DISPLAY",
                                 "PULSE_SERVER", "PULSE_RUNTIME_PATH"})
            env.remove(QString::fromLatin1(name));
        env.insert("HOME", m_dir.filePath("home"));
        env.insert("XDG_RUNTIME_DIR", m_dir.filePath("runtime"));
        env.insert("XDG_CONFIG_HOME", m_dir.filePath("home"));
        m_server.setProcessEnvironment(env);
        m_server.setProcessChannelMode(QProcess::MergedChannels);
        // The server ends with the test, however the test ends.
        m_server.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        // -n loads no default script, so the server starts with only the unix protocol module and
        // no source at all, which the first test relies on. Anonymous auth means clients need no
        // matching cookie, and an exit idle time of -1 keeps it alive between clients.
        m_server.start(pulseaudio,
                       {"-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                        "--disallow-exit", "--log-target=stderr",
                        "--load=module-native-protocol-unix auth-anonymous=1 socket=" + m_socket});
        if (!m_server.waitForStarted(10000))
            QSKIP(qPrintable("PulseAudio cannot start here: " + m_server.errorString()));
        (void)QTest::qWaitFor([this] { return QFile::exists(m_socket) || !running(); }, 15000);
        if (!QFile::exists(m_socket)) {
            // Merged channels mean this log holds both the server's stdout and its stderr.
            const QString log = QString::fromLocal8Bit(m_server.readAll());
            stopServer();
            QSKIP(qPrintable("PulseAudio cannot start here:\n" + log));
        }
        // The program under test (and pactl) talks to this server only, and keeps its client
        // files in the test's folder rather than the user's home.
        qputenv("PULSE_SERVER", ("unix:" + m_socket).toLocal8Bit());
        qputenv("PULSE_COOKIE", m_dir.filePath("home/cookie").toLocal8Bit());
        // Recordings go to the temp folder; the save test checks that the path starts there.
        qputenv("TMPDIR", m_dir.filePath("temp").toLocal8Bit());

        m_lib = std::make_unique<TestLibrary>();
        LibraryWriter writer(m_lib->db);
        // One folder under root 0 with one section inside; the section's id is where recordings
        // get stored.
        m_section = writer.addSection({"文档", writer.addFolder(0, "根")}, {.caption = "第一节"});
        // Closed before the session is pointed at the same database file by its path.
        m_lib->db.close();
        m_session.connection().setConnectionString("Data Source=" + m_lib->path);
    }

    void cleanupTestCase()
    {
        // The pipe writer is closed before the server that reads the pipe is stopped.
        if (m_fifoWriter.isOpen())
            m_fifoWriter.close();
        m_session.connection().close();
        stopServer();
        qunsetenv("PULSE_SERVER");
        qunsetenv("PULSE_COOKIE");
    }

    // First, while the server has no source at all.
    void withoutAnInputDeviceStartFails()
    {
        // No source is loaded yet, so the device list must be empty.
        QVERIFY(QMediaDevices::audioInputs().isEmpty());
        ScriptedDialogs script;
        TRecForm form(m_session);
        form.show();
        button(form, "SpeedButton1")->click();
        QCOMPARE(script.asked().size(), 1);
        QCOMPARE(script.asked().at(0).title, QString("错误"));
        QCOMPARE(script.asked().at(0).text, QString("媒体设备初始化失败！"));
        // A failed start leaves the window idle, with Start still usable and Stop not.
        QCOMPARE(form.state(), RecorderState::Idle);
        QVERIFY(button(form, "SpeedButton1")->isEnabled());
        QVERIFY(!button(form, "SpeedButton3")->isEnabled());
        // A failed start leaves no recording file behind.
        QVERIFY(!QFile::exists(form.recordingPath()));
    }

    void recordsPausesStopsAndStoresTheBytesOfTheSource()
    {
        addPipeSource();
        QVERIFY(!QTest::currentTestFailed());
        ScriptedDialogs script;
        TRecForm form(m_session);
        // The callable is asked for the section only when Save is clicked; the next test changes
        // its answer between two clicks.
        form.setCurrentSection([this] { return m_section; });
        QSignalSpy stored(&form, &TRecForm::recordingStored);
        form.show();
        QVERIFY(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(!form.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QCOMPARE(form.height(), 90);
        QCOMPARE(edit(form, "Edit1")->text(), QString(" 00:00:00"));
        // Order as in expectButtons: start, pause, stop, save, quit.
        expectButtons(form, {true, false, false, false, true});

        button(form, "SpeedButton1")->click();
        QCOMPARE(script.asked().size(), 0);
        QCOMPARE(form.state(), RecorderState::Recording);
        QCOMPARE(edit(form, "Edit2")->text(), QString("rec"));
        expectButtons(form, {false, true, true, false, false});
        // The file name is S, fourteen digits and .wav.
        QVERIFY(QRegularExpression("^S\\d{14}\\.wav$")
                    .match(form.recordingPath().section('/', -1))
                    .hasMatch());
        // close() returns false while recording, and the window stays visible.
        QVERIFY(!form.close());
        QVERIFY(form.isVisible());

        // Two seconds of sound; the display shows them once every byte is in the file.
        const QByteArray first = pattern(2 * 11025, 7);
        feed(first);
        // Polls for up to 15 s, since the bytes travel through the server before they reach the
        // file.
        QTRY_COMPARE_WITH_TIMEOUT(edit(form, "Edit1")->text(), QString(" 00:00:02"), 15000);

        button(form, "SpeedButton2")->click();
        QCOMPARE(form.state(), RecorderState::Paused);
        QCOMPARE(edit(form, "Edit2")->text(), QString("pau"));
        QCOMPARE(button(form, "SpeedButton2")->toolTip(), QString("继续"));
        QVERIFY(button(form, "SpeedButton2")->isChecked());
        expectButtons(form, {false, true, true, false, false});
        QVERIFY(!form.close());

        button(form, "SpeedButton2")->click();
        QCOMPARE(form.state(), RecorderState::Recording);
        QCOMPARE(edit(form, "Edit2")->text(), QString("rec"));
        QCOMPARE(button(form, "SpeedButton2")->toolTip(), QString("暂停"));
        QVERIFY(!button(form, "SpeedButton2")->isChecked());

        // 11025 more bytes make one more second, three in all.
        const QByteArray second = pattern(11025, 13);
        feed(second);
        QTRY_COMPARE_WITH_TIMEOUT(edit(form, "Edit1")->text(), QString(" 00:00:03"), 15000);

        button(form, "SpeedButton3")->click();
        QCOMPARE(script.asked().size(), 0);
        QCOMPARE(form.state(), RecorderState::Stopped);
        QCOMPARE(edit(form, "Edit2")->text(), QString());
        QCOMPARE(edit(form, "Edit1")->text(), QString(" 00:00:03"));
        expectButtons(form, {true, false, false, true, true});

        const QString path = form.recordingPath();
        QVERIFY(path.startsWith(m_dir.filePath("temp")));
        struct stat st
        {
        };
        // lstat checks the path itself, not what it might link to.
        QCOMPARE(::lstat(QFile::encodeName(path).constData(), &st), 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0600));
        const QByteArray file = readFile(path);
        const WavCheck wav(file);
        QVERIFY(wav.valid);
        QCOMPARE(wav.channels, quint16(1));
        QCOMPARE(wav.bits, quint16(8));
        QCOMPARE(wav.sampleRate, 11025u);
        // Nothing was fed while paused, so the data chunk must be exactly the two blocks in order.
        QCOMPARE(wav.data, QByteArray(first + second));

        button(form, "SpeedButton4")->click();
        QCOMPARE(script.asked().size(), 0);
        QCOMPARE(form.state(), RecorderState::Saved);
        expectButtons(form, {true, false, false, false, true});
        // A stored recording's temporary file is removed.
        QVERIFY(!QFile::exists(path));
        QCOMPARE(stored.size(), 1);
        // The signal carries the section id, then the bare file name.
        QCOMPARE(stored.at(0).at(0).toLongLong(), m_section);
        QCOMPARE(stored.at(0).at(1).toString(), path.section('/', -1));

        Query q(m_session.connection());
        q.open("SELECT * FROM Affix WHERE ArticleID=?", {m_section});
        QCOMPARE(q.recordCount(), 1);
        QCOMPARE(q.field("Type1").asString(), QString("4"));
        QCOMPARE(q.field("Index").asInteger(), 4);
        QCOMPARE(q.field("flag").asString(), QString("2"));
        QCOMPARE(q.field("flag1").asString(), QString("1"));
        QCOMPARE(q.field("Name1").asString(), path.section('/', -1));
        // The stored content is the WAV file byte for byte.
        QCOMPARE(q.field("Content").asBytes(), file);
        q.close();

        // Quit closes; showing again starts over.
        button(form, "SpeedButton5")->click();
        QVERIFY(!form.isVisible());
        form.show();
        QCOMPARE(form.state(), RecorderState::Idle);
        QCOMPARE(edit(form, "Edit1")->text(), QString(" 00:00:00"));
        expectButtons(form, {true, false, false, false, true});
    }

    void savingWithNoDocumentOpenKeepsTheFile()
    {
        addPipeSource();
        QVERIFY(!QTest::currentTestFailed());
        ScriptedDialogs script;
        TRecForm form(m_session);
        // Section 0 stands for no open document; the lambda reads the variable by reference at
        // each click.
        qint64 section = 0; // the main window's tree is empty
        form.setCurrentSection([&section] { return section; });
        QSignalSpy stored(&form, &TRecForm::recordingStored);
        form.show();
        button(form, "SpeedButton1")->click();
        const QByteArray sound = pattern(11025, 3);
        feed(sound);
        QTRY_COMPARE_WITH_TIMEOUT(edit(form, "Edit1")->text(), QString(" 00:00:01"), 15000);
        button(form, "SpeedButton3")->click();
        const QString path = form.recordingPath();

        button(form, "SpeedButton4")->click();
        // One message naming the kept file; no signal is sent and the window stays Stopped with
        // Save enabled.
        QCOMPARE(script.asked().size(), 1);
        QVERIFY(script.asked().at(0).text.contains(path));
        QCOMPARE(WavCheck(readFile(path)).data, sound);
        QCOMPARE(stored.size(), 0);
        QCOMPARE(form.state(), RecorderState::Stopped);
        QVERIFY(button(form, "SpeedButton4")->isEnabled());

        // Once a document is open the same recording can still be saved.
        section = m_section;
        button(form, "SpeedButton4")->click();
        QCOMPARE(stored.size(), 1);
        // The second save stores the row and removes the file, as a first save would.
        QVERIFY(!QFile::exists(path));
    }

    void endingTheProgramMidRecordingLeavesAValidFile()
    {
        addPipeSource();
        QVERIFY(!QTest::currentTestFailed());
        ScriptedDialogs script;
        QString path;
        const QByteArray sound = pattern(11025, 5);
        {
            TRecForm form(m_session);
            form.show();
            button(form, "SpeedButton1")->click();
            feed(sound);
            QTRY_COMPARE_WITH_TIMEOUT(edit(form, "Edit1")->text(), QString(" 00:00:01"), 15000);
            path = form.recordingPath();
        }
        // The file written up to destruction must still parse as a WAV with every fed byte.
        const WavCheck wav(readFile(path));
        QVERIFY(wav.valid);
        QCOMPARE(wav.data, sound);
        QCOMPARE(script.asked().size(), 0);
        // Never saved, so the test removes the file itself.
        QFile::remove(path);
    }

    // Last: the source goes away after a recording was stopped.
    void aStartThatFailsKeepsTheStoppedRecording()
    {
        // Returns at once when the source from earlier tests is still loaded.
        addPipeSource();
        QVERIFY(!QTest::currentTestFailed());
        ScriptedDialogs script;
        TRecForm form(m_session);
        form.setCurrentSection([this] { return m_section; });
        form.show();
        button(form, "SpeedButton1")->click();
        const QByteArray sound = pattern(11025, 11);
        feed(sound);
        QTRY_COMPARE_WITH_TIMEOUT(edit(form, "Edit1")->text(), QString(" 00:00:01"), 15000);
        button(form, "SpeedButton3")->click();
        const QString path = form.recordingPath();

        // The pipe writer is closed first, then the module holding the source is unloaded;
        // afterwards addPipeSource would load it again.
        m_fifoWriter.close();
        pactl({"unload-module", m_module});
        // Waits until Qt no longer reports a default input.
        QTRY_VERIFY_WITH_TIMEOUT(QMediaDevices::defaultAudioInput().isNull(), 10000);
        button(form, "SpeedButton1")->click();
        QCOMPARE(script.asked().size(), 1);
        QCOMPARE(script.asked().at(0).text, QString("媒体设备初始化失败！"));
        QCOMPARE(form.state(), RecorderState::Stopped);
        // The failed start keeps the stopped recording's path, so Save can still store it.
        QCOMPARE(form.recordingPath(), path);
        QVERIFY(button(form, "SpeedButton4")->isEnabled());

        QSignalSpy stored(&form, &TRecForm::recordingStored);
        button(form, "SpeedButton4")->click();
        QCOMPARE(stored.size(), 1);
        Query q(m_session.connection());
        q.open("SELECT Content FROM Affix WHERE Name1=?", {path.section('/', -1)});
        QCOMPARE(WavCheck(q.field("Content").asBytes()).data, sound);
    }

private:
    bool running() const { return m_server.state() != QProcess::NotRunning; }

    void stopServer()
    {
        // Safe to call twice; initTestCase may already have stopped it before skipping.
        if (!running())
            return;
        // SIGTERM first, then SIGKILL if the server is still running after 5 s.
        m_server.terminate();
        if (!m_server.waitForFinished(5000)) {
            m_server.kill();
            m_server.waitForFinished(5000);
        }
    }

    // The pipe source, made the default source; loaded once.
    void addPipeSource()
    {
        // An open writer marks the source as loaded.
        if (m_fifoWriter.isOpen())
            return;
        // Format, rate and channel count match what the WAV checks expect; pactl prints the new
        // module's index, kept for unload-module.
        m_module = pactl({"load-module", "module-pipe-source", "source_name=zuva_test",
                          "file=" + m_fifo, "format=u8", "rate=11025", "channels=1"});
        QVERIFY(!m_module.isEmpty());
        pactl({"set-default-source", "zuva_test"});
        // The test goes on only once Qt sees the new source as the default input.
        QTRY_VERIFY_WITH_TIMEOUT(!QMediaDevices::defaultAudioInput().isNull(), 10000);
        // Held open for the whole test, so the source never sees its writer go.
        m_fifoWriter.setFileName(m_fifo);
        // Unbuffered, so each write goes straight into the pipe.
        QVERIFY(m_fifoWriter.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    }

    // Runs pactl against the test's server; returns what it printed.
    static QString pactl(const QStringList &arguments)
    {
        QProcess process;
        process.start("pactl", arguments);
        const bool done = process.waitForFinished(10000);
        const QString out = QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
        // A failure only warns; the output is still returned, and callers that need it check it
        // for emptiness.
        if (!done || process.exitCode() != 0)
            qWarning("pactl %s failed: %s", qPrintable(arguments.join(' ')),
                     process.readAllStandardError().constData());
        return out;
    }

    void feed(const QByteArray &bytes)
    {
        // A short write fails the calling test.
        QCOMPARE(m_fifoWriter.write(bytes), qint64(bytes.size()));
    }

    static QByteArray pattern(int size, int step)
    {
        QByteArray out(size, '\0');
        for (int i = 0; i < size; ++i)
            out[i] = char(quint8((i * step + i / 256) & 0xFF));
        return out;
    }

    static QToolButton *button(TRecForm &form, const char *name)
    {
        auto *b = form.findChild<QToolButton *>(name);
        // Q_ASSERT is active only in debug builds; otherwise a missing child comes back as
        // nullptr.
        Q_ASSERT(b);
        return b;
    }

    static QLineEdit *edit(TRecForm &form, const char *name)
    {
        auto *e = form.findChild<QLineEdit *>(name);
        Q_ASSERT(e);
        return e;
    }

    // Start, pause, stop, save, quit.
    static void expectButtons(TRecForm &form, const QList<bool> &enabled)
    {
        const char *names[]
            = {"SpeedButton1", "SpeedButton2", "SpeedButton3", "SpeedButton4", "SpeedButton5"};
        for (int i = 0; i < 5; ++i)
            QVERIFY2(button(form, names[i])->isEnabled() == enabled.at(i), names[i]);
    }

    QTemporaryDir m_dir;
    QString m_socket;
    QString m_fifo;
    QProcess m_server;
    QFile m_fifoWriter;
    QString m_module; // the pipe source's module index
    std::unique_ptr<TestLibrary> m_lib;
    Session m_session;
    // Id of the section made in initTestCase; recordings are stored there.
    qint64 m_section = 0;
};

QTEST_MAIN(TestRecorder)
#include "tst_Recorder.moc"
