#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <memory>

namespace zuva {

// The 44-byte header of a PCM WAV file whose data chunk holds `dataBytes` bytes.
QByteArray wavHeader(int channels, int bitsPerSample, int sampleRate, quint32 dataBytes = 0);

// Creates the file at `path` with a header for an empty data chunk, replacing a file of that
// name. The file is the user's own (mode 0600) and never reached through a link planted at the
// path. Throws zuva::Error when it cannot be made.
void Createwav(int channels, int bitsPerSample, int sampleRate, const QString &path);

// A recording being written: the header first, the samples as they come, and at the end both
// size fields, so the file always describes the data it holds.
class WavWriter
{
public:
    WavWriter(int channels, int bitsPerSample, int sampleRate);
    ~WavWriter();
    WavWriter(const WavWriter &) = delete;
    WavWriter &operator=(const WavWriter &) = delete;

    // Creates the file (as Createwav does) and keeps it open. Throws zuva::Error.
    void open(const QString &path);
    bool isOpen() const;
    // Appends samples; those past the 4 GiB a WAV file can describe are dropped.
    void write(const QByteArray &samples);
    // Writes both sizes (and the pad byte an odd data chunk needs) and closes the file.
    // Throws zuva::Error when the file cannot be written.
    void finish();

    quint32 dataBytes() const { return m_dataBytes; }
    int bytesPerSecond() const { return m_channels * (m_bits / 8) * m_rate; }

private:
    int m_channels;
    int m_bits;
    int m_rate;
    std::unique_ptr<QFile> m_file;
    quint32 m_dataBytes = 0;
    bool m_failed = false;
};

// What a recording is made of after conversion: 8-bit unsigned mono at 11,025 Hz.
struct RecordingFormat
{
    static constexpr int channels = 1;
    static constexpr int bits = 8;
    static constexpr int sampleRate = 11025;
};

// The sample layouts an input device may deliver (interleaved channels, native byte order).
enum class SampleLayout { UInt8, Int16, Int32, Float };

// Turns the samples a device delivers into the recording format: channels mixed to one, the
// rate brought to 11,025 Hz (each output sample the mean of the input frames it covers, or the
// latest frame when the input is slower), values to 8-bit unsigned. Input that already has the
// recording format passes through unchanged. Chunks may split frames anywhere.
class SampleConverter
{
public:
    SampleConverter(SampleLayout layout, int channels, int sampleRate);

    QByteArray convert(const QByteArray &chunk);
    bool isPassThrough() const;

private:
    double frameValue(const char *frame) const; // centred, in 8-bit steps

    SampleLayout m_layout;
    int m_channels;
    int m_rate;
    int m_frameBytes;
    QByteArray m_partial; // bytes of a frame split across chunks
    qint64 m_inFrames = 0;
    qint64 m_outFrames = 0;
    double m_sum = 0;
    int m_count = 0;
    double m_last = 0;
};

} // namespace zuva
