#pragma once

#include "attach/Recording.h"
#include "attach/WavFile.h"

#include <QWidget>
#include <functional>
#include <memory>

class QAudioSource;
class QIODevice;
class QLineEdit;
class QTimer;
class QToolButton;

namespace zuva {

class Session;

// The voice recorder: records the default input device into a WAV file in the private
// temporary folder and stores the finished file as a voice recording of the current section.
// A small tool window on top of the others, shown without waiting for it.
class TRecForm : public QWidget
{
    Q_OBJECT
public:
    explicit TRecForm(Session &session, QWidget *parent = nullptr);
    ~TRecForm() override;

    // The ID of the section that receives a recording when the user saves it, 0 when the main
    // window's tree is empty. Asked at the moment of saving.
    void setCurrentSection(std::function<qint64()> currentSection);

    RecorderState state() const { return m_state; }
    // The file of the current recording; empty before the first start.
    QString recordingPath() const;

    // The window's handlers, public for the program's own wiring and for tests.
    void FormShow();
    void SpeedButton1Click(); // start
    void SpeedButton2Click(); // pause, resume
    void SpeedButton3Click(); // stop
    void SpeedButton4Click(); // save
    void SpeedButton5Click(); // quit
    void Timer1Timer();

Q_SIGNALS:
    // A recording was stored as an attachment of the section; the panel refreshes.
    void recordingStored(qint64 sectionId, const QString &name);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void setState(RecorderState state);
    bool startDevice(); // false after telling the user
    void drainInput();
    void stopDevice();

    Session &m_session;
    std::function<qint64()> m_currentSection;
    RecorderState m_state = RecorderState::Idle;
    QString m_recordName; // FRecordName
    QString m_recordDir; // FRecordDir
    WavWriter m_writer {RecordingFormat::channels, RecordingFormat::bits,
                        RecordingFormat::sampleRate};
    std::unique_ptr<SampleConverter> m_converter;
    std::unique_ptr<QAudioSource> m_source;
    QIODevice *m_input = nullptr; // owned by m_source

    QLineEdit *m_edit1; // time
    QLineEdit *m_edit2; // "rec", "pau"
    QToolButton *m_speedButton1;
    QToolButton *m_speedButton2;
    QToolButton *m_speedButton3;
    QToolButton *m_speedButton4;
    QToolButton *m_speedButton5;
    QTimer *m_timer1;
};

} // namespace zuva
