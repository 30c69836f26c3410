/*
 * Records the default audio input into a WAV file in the temporary folder, then stores that file
 * as an attachment of the current section. Start opens m_writer and starts a QAudioSource. Each
 * readyRead goes to drainInput, which passes the chunk through the SampleConverter and appends the
 * result to the writer. A one-second timer drains the input and shows the length written so far.
 * Stop drains, stops the device and finishes the file. Save hands the file to SaveRecording,
 * deletes it and emits recordingStored. Every state change goes through setState, which sets the
 * buttons from buttonsFor.
 */
#include "TRecForm.h"

#include "EditorIcons.h"
#include "common/Dialogs.h"
#include "common/Error.h"
#include "common/PubFuns.h"
#include "session/Session.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QCloseEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMediaDevices>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

namespace zuva {

namespace {

// Builds a read-only, unfocusable line edit that serves as a display: bold red text at the given
// pixel size.
QLineEdit *display(int pixelSize, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setReadOnly(true);
    edit->setFrame(false);
    edit->setFocusPolicy(Qt::NoFocus);
    QFont font(QStringLiteral("华文宋体"));
    font.setPixelSize(pixelSize);
    font.setBold(true);
    edit->setFont(font);
    // Red text on whatever the window's background is.
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Text, Qt::red);
    palette.setColor(QPalette::Base, Qt::transparent);
    edit->setPalette(palette);
    return edit;
}

// Maps Qt's sample format to the converter's layout; any other format gives nullopt, which
// startDevice treats as a failure.
std::optional<SampleLayout> layoutOf(QAudioFormat::SampleFormat format)
{
    switch (format) {
    case QAudioFormat::UInt8:
        return SampleLayout::UInt8;
    case QAudioFormat::Int16:
        return SampleLayout::Int16;
    case QAudioFormat::Int32:
        return SampleLayout::Int32;
    case QAudioFormat::Float:
        return SampleLayout::Float;
    default:
        return std::nullopt;
    }
}

const char *const errorTitle = "错误";

} // namespace

// The tool flags keep the window above the others. The constructor ends in FormShow, so m_state
// starts as Idle with the buttons set to match.
TRecForm::TRecForm(Session &session, QWidget *parent)
    : QWidget(parent,
              Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_session(session)
{
    setObjectName(QStringLiteral("RecForm"));
    setWindowTitle(tr("语音记录工具"));

    m_edit1 = display(24, this);
    m_edit1->setObjectName(QStringLiteral("Edit1"));
    // The width is fixed to the time text in this font so the edit never resizes as digits change;
    // the status edit fits "pau " plus 4 pixels.
    m_edit1->setFixedWidth(m_edit1->fontMetrics().horizontalAdvance(QStringLiteral(" 00:00:00 ")));
    m_edit2 = display(11, this);
    m_edit2->setObjectName(QStringLiteral("Edit2"));
    m_edit2->setFixedWidth(m_edit2->fontMetrics().horizontalAdvance(QStringLiteral("pau ")) + 4);

    const auto button = [this](const char *name, const QString &hint, EditorIcon picture) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        b->setIcon(drawnEditorIcon(picture));
        b->setIconSize(QSize(20, 20));
        b->setAutoRaise(true);
        return b;
    };
    m_speedButton1 = button("SpeedButton1", tr("开始录音"), EditorIcon::Record);
    m_speedButton2 = button("SpeedButton2", tr("暂停"), EditorIcon::Pause);
    m_speedButton2->setCheckable(true);
    m_speedButton3 = button("SpeedButton3", tr("终止"), EditorIcon::Stop);
    m_speedButton4 = button("SpeedButton4", tr("保存"), EditorIcon::Save);
    m_speedButton5 = button("SpeedButton5", tr("退出"), EditorIcon::Quit);
    connect(m_speedButton1, &QToolButton::clicked, this, &TRecForm::SpeedButton1Click);
    connect(m_speedButton2, &QToolButton::clicked, this, &TRecForm::SpeedButton2Click);
    connect(m_speedButton3, &QToolButton::clicked, this, &TRecForm::SpeedButton3Click);
    connect(m_speedButton4, &QToolButton::clicked, this, &TRecForm::SpeedButton4Click);
    connect(m_speedButton5, &QToolButton::clicked, this, &TRecForm::SpeedButton5Click);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(2);
    layout->addWidget(m_edit1);
    layout->addWidget(m_edit2);
    for (QToolButton *b :
         {m_speedButton1, m_speedButton2, m_speedButton3, m_speedButton4, m_speedButton5})
        layout->addWidget(b);
    setFocusPolicy(Qt::StrongFocus);

    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(1000);
    connect(m_timer1, &QTimer::timeout, this, &TRecForm::Timer1Timer);

    FormShow();
}

TRecForm::~TRecForm()
{
    // The program ends mid-recording: what was recorded stays a valid file.
    stopDevice();
    // A destructor has no one to report to, so a failure to write the sizes is dropped here.
    try {
        m_writer.finish();
    } catch (const Error &) { }
}

void TRecForm::setCurrentSection(std::function<qint64()> currentSection)
{
    m_currentSection = std::move(currentSection);
}

QString TRecForm::recordingPath() const
{
    // m_recordName is set only after startDevice succeeds, so the path stays empty until the first
    // successful start.
    return m_recordName.isEmpty() ? QString() : m_recordDir + m_recordName;
}

void TRecForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A re-shown window is reset only when canClose allows the current state, so a running
    // recording keeps its time and buttons.
    if (canClose(m_state))
        FormShow();
}

void TRecForm::closeEvent(QCloseEvent *event)
{
    // Ignoring the event keeps the window open; it uses the same canClose test as showEvent.
    if (!canClose(m_state)) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void TRecForm::FormShow()
{
    // The height is fixed at 90 and the window is centred on its screen's available area; with no
    // screen it stays where it is.
    resize(sizeHint().width(), 90);
    if (const QScreen *desktop = screen())
        move(desktop->availableGeometry().center() - rect().center());
    m_edit1->setText(QStringLiteral(" 00:00:00"));
    m_edit2->clear();
    // The reset leaves m_writer and m_recordName alone, so a stopped but unsaved recording is
    // still what recordingPath names.
    m_timer1->stop();
    m_speedButton2->setToolTip(tr("暂停"));
    setState(RecorderState::Idle);
    setFocus();
}

void TRecForm::setState(RecorderState state)
{
    m_state = state;
    const RecorderButtons b = buttonsFor(state);
    m_speedButton1->setEnabled(b.start);
    m_speedButton2->setEnabled(b.pause);
    m_speedButton2->setChecked(b.pauseDown);
    m_speedButton3->setEnabled(b.stop);
    m_speedButton4->setEnabled(b.save);
    m_speedButton5->setEnabled(b.quit);
}

bool TRecForm::startDevice()
{
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull())
        return false;
    // The recording format is asked for first so the converter can pass chunks through untouched;
    // otherwise the device's preferred format is converted.
    QAudioFormat format;
    format.setSampleRate(RecordingFormat::sampleRate);
    format.setChannelCount(RecordingFormat::channels);
    format.setSampleFormat(QAudioFormat::UInt8);
    if (!device.isFormatSupported(format))
        format = device.preferredFormat();
    const std::optional<SampleLayout> layout = layoutOf(format.sampleFormat());
    // Formats the converter cannot read, and zero channels or rate, are refused before anything is
    // created.
    if (!layout || format.channelCount() < 1 || format.sampleRate() < 1)
        return false;
    m_converter
        = std::make_unique<SampleConverter>(*layout, format.channelCount(), format.sampleRate());
    m_source = std::make_unique<QAudioSource>(device, format);
    // start() returns a device owned by m_source; a null device or an error tears everything down
    // again through stopDevice.
    m_input = m_source->start();
    if (!m_input || m_source->error() != QAudio::NoError) {
        stopDevice();
        return false;
    }
    // The signal is connected only after the checks pass; stopDevice disconnects it.
    connect(m_input, &QIODevice::readyRead, this, &TRecForm::drainInput);
    return true;
}

void TRecForm::drainInput()
{
    // After stopDevice, m_input is null, so calls from the timer or the stop path do nothing.
    if (!m_input || !m_converter)
        return;
    // Takes everything buffered; the converter keeps the bytes of any incomplete frame for the
    // next chunk.
    const QByteArray chunk = m_input->readAll();
    if (!chunk.isEmpty())
        m_writer.write(m_converter->convert(chunk));
}

void TRecForm::stopDevice()
{
    if (m_source) {
        // Disconnecting first keeps drainInput from being called while the source is being
        // stopped.
        if (m_input)
            disconnect(m_input, nullptr, this, nullptr);
        m_source->stop();
    }
    // m_input belongs to m_source, so the pointer is cleared along with the source to leave
    // nothing dangling.
    m_input = nullptr;
    m_source.reset();
}

void TRecForm::SpeedButton1Click()
{
    // Re-enables start and shows the fixed text, with the reason on a second line when there is
    // one.
    const auto failed = [this](const QString &reason) {
        m_speedButton1->setEnabled(true);
        const QString text = tr("媒体设备初始化失败！");
        dialogs().message(this, tr(errorTitle), reason.isEmpty() ? text : text + u'\n' + reason,
                          Buttons::Ok, Icon::Critical);
    };
    // A start that fails leaves the earlier recording the one that save stores.
    if (QMediaDevices::defaultAudioInput().isNull()) {
        failed({});
        return;
    }
    // Name and folder stay in locals until the device has started, so on any failure the members
    // still name the earlier recording.
    const QString name = recordingFileName(QDateTime::currentDateTime());
    QString dir;
    try {
        dir = GetTempDir();
        m_writer.open(dir + name);
    } catch (const Error &e) {
        failed(e.message());
        return;
    }
    // The file holds only a header. finish closes it before removal, and its errors are ignored
    // because the file is deleted anyway.
    if (!startDevice()) {
        // Nothing was recorded: the empty file is of no use to anyone.
        try {
            m_writer.finish();
        } catch (const Error &) { }
        QFile::remove(dir + name);
        failed({});
        return;
    }
    m_recordName = name;
    m_recordDir = dir;
    m_edit1->setText(QStringLiteral(" 00:00:00"));
    m_timer1->start();
    m_edit2->setText(QStringLiteral("rec"));
    m_speedButton2->setToolTip(tr("暂停"));
    setState(RecorderState::Recording);
}

void TRecForm::SpeedButton2Click()
{
    // Without a source nothing is recording, so there is nothing to pause or resume.
    if (!m_source)
        return;
    if (m_state == RecorderState::Paused) {
        m_source->resume();
        m_edit2->setText(QStringLiteral("rec"));
        m_timer1->start();
        m_speedButton2->setToolTip(tr("暂停"));
        setState(RecorderState::Recording);
    } else {
        // Anything not Paused is paused. Draining before suspending writes the buffered audio, so
        // the file and the shown time include it.
        drainInput();
        m_source->suspend();
        m_edit2->setText(QStringLiteral("pau"));
        m_timer1->stop();
        m_speedButton2->setToolTip(tr("继续"));
        setState(RecorderState::Paused);
    }
}

void TRecForm::SpeedButton3Click()
{
    // The order matters. Draining after stopDevice would find m_input null and lose the last
    // buffered audio, and finish must come last to write the final sizes.
    m_timer1->stop();
    drainInput();
    stopDevice();
    try {
        m_writer.finish();
    } catch (const Error &) {
        dialogs().message(this, tr(errorTitle), tr("声音文件出错!"), Buttons::Ok, Icon::Critical);
    }
    // finish leaves dataBytes unchanged, so this shows the final length; its drain does nothing
    // now that m_input is null.
    Timer1Timer(); // the display ends on the length of what was recorded
    m_edit2->clear();
    m_speedButton2->setToolTip(tr("暂停"));
    setState(RecorderState::Stopped);
}

void TRecForm::SpeedButton4Click()
{
    // Disabled during the save so a second click cannot store the file twice; every failure path
    // enables it again.
    m_speedButton4->setEnabled(false);
    const QString path = recordingPath();
    // Both a missing callback and a callback that returns 0 count as no open document.
    const qint64 section = m_currentSection ? m_currentSection() : 0;
    if (section == 0) {
        // The file is the only copy of what was said: it stays, and can still be saved once a
        // document is open.
        m_speedButton4->setEnabled(true);
        dialogs().message(this, tr("提示"),
                          tr("没有打开的文档，录音未保存。录音文件保留在：\n%1").arg(path),
                          Buttons::Ok, Icon::Information);
        return;
    }
    if (m_recordName.isEmpty())
        return;
    try {
        // The file is deleted and the state becomes Saved only when SaveRecording returns without
        // throwing.
        SaveRecording(m_session.connection(), section, m_recordName, QString::fromLatin1(voiceKind),
                      path);
    } catch (const Error &e) {
        m_speedButton4->setEnabled(true);
        dialogs().message(this, tr(errorTitle), e.message(), Buttons::Ok, Icon::Critical);
        return;
    }
    QFile::remove(path);
    setState(RecorderState::Saved);
    Q_EMIT recordingStored(section, m_recordName);
}

void TRecForm::SpeedButton5Click()
{
    close();
}

void TRecForm::Timer1Timer()
{
    drainInput();
    // Milliseconds are bytes × 1000 / bytes per second. The recording format gives 1 × 1 × 11025 =
    // 11025, so 22050 bytes show 2000 ms. The widening to 64 bits before multiplying keeps near-4
    // GiB counts from overflowing.
    const qint64 ms = qint64(m_writer.dataBytes()) * 1000 / m_writer.bytesPerSecond();
    m_edit1->setText(u' ' + FormatRecordTime(ms));
}

} // namespace zuva
