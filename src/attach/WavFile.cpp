/*
 * Writes 8-bit PCM WAV files and converts device audio into that form. wavHeader builds the
 * 44-byte header. WavWriter writes that header with zero sizes at open and appends samples as they
 * come. At finish it patches only the two size fields, at offsets 4 and 40, from a newly built
 * header. SampleConverter mixes, rescales and resamples, carrying partial frames and running sums
 * from one chunk to the next.
 */
#include "WavFile.h"

#include "common/ByteOrder.h"
#include "common/Error.h"
#include "common/PrivateFolder.h"

#include <cmath>
#include <limits>

namespace zuva {

namespace {

constexpr int headerBytes = 44;
constexpr int riffSizeOffset = 4;
constexpr int dataSizeOffset = 40;

} // namespace

QByteArray wavHeader(int channels, int bitsPerSample, int sampleRate, quint32 dataBytes)
{
    // For example, one channel at 8 bits gives 1 byte per frame, and two channels at 16 bits give
    // 4.
    const int frameBytes = channels * (bitsPerSample / 8);
    QByteArray h;
    h.reserve(headerBytes);
    h.append("RIFF");
    // An odd data chunk is followed by a pad byte, which the RIFF size counts.
    appendLittleEndian32(h, 36 + dataBytes + (dataBytes & 1u));
    h.append("WAVE");
    h.append("fmt ");
    appendLittleEndian32(h, 16);
    appendLittleEndian16(h, 1); // PCM
    appendLittleEndian16(h, quint16(channels));
    appendLittleEndian32(h, quint32(sampleRate));
    appendLittleEndian32(h, quint32(sampleRate) * quint32(frameBytes));
    appendLittleEndian16(h, quint16(frameBytes));
    appendLittleEndian16(h, quint16(bitsPerSample));
    h.append("data");
    appendLittleEndian32(h, dataBytes);
    return h;
}

// Opening and finishing at once leaves a file whose data chunk is empty.
void Createwav(int channels, int bitsPerSample, int sampleRate, const QString &path)
{
    WavWriter writer(channels, bitsPerSample, sampleRate);
    writer.open(path);
    writer.finish();
}

WavWriter::WavWriter(int channels, int bitsPerSample, int sampleRate)
    : m_channels(channels)
    , m_bits(bitsPerSample)
    , m_rate(sampleRate)
{ }

WavWriter::~WavWriter() = default;

void WavWriter::open(const QString &path)
{
    // Resetting the count and the failure flag lets one writer serve successive recordings; the
    // header's sizes are zero until finish.
    m_file = createPrivateFile(path);
    m_dataBytes = 0;
    m_failed = false;
    const QByteArray header = wavHeader(m_channels, m_bits, m_rate);
    if (m_file->write(header) != header.size()) {
        const QString reason = m_file->errorString();
        // Dropping the file on failure makes isOpen false and turns a later finish into a no-op.
        m_file.reset();
        throw Error(QStringLiteral("无法写入文件“%1”：%2").arg(path, reason));
    }
}

bool WavWriter::isOpen() const
{
    return m_file != nullptr;
}

void WavWriter::write(const QByteArray &samples)
{
    if (!m_file || m_failed || samples.isEmpty())
        return;
    // Room for the sizes: 36 + data + pad must fit in 32 bits.
    constexpr quint64 maxData = std::numeric_limits<quint32>::max() - 37;
    // maxData is 2³² − 38, so 36 + data + a pad byte still fits in 32 bits. The room is computed
    // in 64 bits; once it is 0, further samples are dropped.
    const quint64 room = maxData - m_dataBytes;
    const qint64 n = qint64(qMin<quint64>(room, quint64(samples.size())));
    if (n <= 0)
        return;
    const qint64 written = m_file->write(samples.constData(), n);
    // A short write still counts the bytes that landed; m_failed then stops further writes.
    if (written > 0)
        m_dataBytes += quint32(written);
    if (written != n)
        m_failed = true; // reported by finish(); the sizes still describe what was written
}

void WavWriter::finish()
{
    if (!m_file)
        return;
    // Moving the file out first leaves m_file null even when this throws, so a second finish, as
    // from the destructor, does nothing.
    const auto file = std::move(m_file);
    bool ok = !m_failed;
    if (m_dataBytes & 1u)
        ok = file->write("\0", 1) == 1 && ok;
    const QByteArray header = wavHeader(m_channels, m_bits, m_rate, m_dataBytes);
    // Each step is attempted even after an earlier failure; ok only gathers the result.
    ok = file->seek(riffSizeOffset) && file->write(header.constData() + riffSizeOffset, 4) == 4
        && ok;
    ok = file->seek(dataSizeOffset) && file->write(header.constData() + dataSizeOffset, 4) == 4
        && ok;
    ok = file->flush() && ok;
    const QString reason = file->errorString();
    const QString path = file->fileName();
    file->close();
    if (!ok)
        throw Error(QStringLiteral("无法写入文件“%1”：%2").arg(path, reason));
}

SampleConverter::SampleConverter(SampleLayout layout, int channels, int sampleRate)
    : m_layout(layout)
    , m_channels(qMax(1, channels))
    , m_rate(qMax(1, sampleRate))
{
    int sampleBytes = 1;
    switch (layout) {
    case SampleLayout::UInt8:
        sampleBytes = 1;
        break;
    case SampleLayout::Int16:
        sampleBytes = 2;
        break;
    case SampleLayout::Int32:
    case SampleLayout::Float:
        sampleBytes = 4;
        break;
    }
    // For example, Int16 stereo frames are 2 × 2 = 4 bytes.
    m_frameBytes = sampleBytes * m_channels;
}

bool SampleConverter::isPassThrough() const
{
    // Pass-through happens only when the device already delivers the recording format; no state is
    // then kept between chunks.
    return m_layout == SampleLayout::UInt8 && m_channels == 1
        && m_rate == RecordingFormat::sampleRate;
}

double SampleConverter::frameValue(const char *frame) const
{
    double sum = 0;
    for (int c = 0; c < m_channels; ++c) {
        switch (m_layout) {
        case SampleLayout::UInt8:
            // Every layout is scaled to 8-bit steps centred on zero: Int16 ÷ 256, Int32 ÷ 2²⁴,
            // Float × 128. Non-finite floats count as silence.
            sum += double(quint8(frame[c])) - 128.0;
            break;
        case SampleLayout::Int16:
            sum += double(qFromUnaligned<qint16>(frame + 2 * c)) / 256.0;
            break;
        case SampleLayout::Int32:
            sum += double(qFromUnaligned<qint32>(frame + 4 * c)) / 16777216.0;
            break;
        case SampleLayout::Float: {
            const float f = qFromUnaligned<float>(frame + 4 * c);
            sum += std::isfinite(f) ? double(f) * 128.0 : 0.0;
            break;
        }
        }
    }
    return sum / m_channels;
}

QByteArray SampleConverter::convert(const QByteArray &chunk)
{
    if (isPassThrough())
        return chunk;
    // Bytes past the last whole frame are kept for the next call; with 4-byte frames and 10 bytes,
    // 2 frames convert and 2 bytes wait.
    QByteArray input = m_partial + chunk;
    const qint64 frames = input.size() / m_frameBytes;
    m_partial = input.mid(frames * m_frameBytes);
    QByteArray out;
    out.reserve(int(frames * RecordingFormat::sampleRate / m_rate + 2));
    const auto toByte = [](double v) {
        return char(quint8(qBound(0.0, std::round(v) + 128.0, 255.0)));
    };
    // Output sample k covers input time [k*in/out, (k+1)*in/out); it is written once every
    // frame that reaches into that span has come.
    const auto boundary = [this](qint64 k) {
        // Computes ceil(k × in / out). At 8000 Hz, boundary(3) = 3 and boundary(4) = 3, so the
        // third input frame releases two outputs.
        return (k * m_rate + RecordingFormat::sampleRate - 1) / RecordingFormat::sampleRate;
    };
    for (qint64 f = 0; f < frames; ++f) {
        m_last = frameValue(input.constData() + f * m_frameBytes);
        m_sum += m_last;
        ++m_count;
        ++m_inFrames;
        while (boundary(m_outFrames + 1) <= m_inFrames) {
            // When one frame releases several outputs, the first takes the mean and the rest
            // repeat m_last, since m_count is then 0.
            out.append(toByte(m_count ? m_sum / m_count : m_last));
            m_sum = 0;
            m_count = 0;
            ++m_outFrames;
        }
    }
    return out;
}

} // namespace zuva
