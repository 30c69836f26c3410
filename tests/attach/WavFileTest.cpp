/*
 * Tests the WAV code used for recordings: the 44-byte header, Createwav, which starts a file
 * holding only that header, WavWriter, which streams samples and patches the sizes on finish, and
 * SampleConverter, which turns device samples into 8-bit unsigned mono at 11025 Hz. Header values
 * are read back at their fixed little-endian offsets, written files are checked with WavCheck, and
 * conversions are compared byte for byte with hand-worked results. Other tests check that
 * Createwav replaces a symbolic link at the path, sets permission 0600, and reports where no file
 * can be made.
 */
#include "attach/WavFile.h"

#include "support/ErrorOf.h"
#include "support/TestFiles.h"
#include "support/WavCheck.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <cmath>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace zuva;

namespace {

// Each value is cut to its low byte, so values 0 to 255 are entered as the unsigned byte they
// name.
QByteArray bytesOf(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(quint8(v)));
    return out;
}

// Writes each value in little-endian order, the order the header and samples of a WAV file use.
template<typename T> QByteArray samplesOf(std::initializer_list<T> values)
{
    QByteArray out;
    for (T v : values) {
        char b[sizeof(T)];
        qToUnaligned(v, b);
        out.append(b, sizeof(T));
    }
    return out;
}

mode_t modeOf(const QString &path)
{
    struct stat st
    {
    };
    // lstat reports the path itself and not a link's target; the mask keeps only the permission
    // bits, and 0 means the path could not be read.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

} // namespace

TEST(WavFile, HeaderOfTheRecordingFormatIsTheFixed44Bytes)
{
    const QByteArray expected = QByteArray("RIFF") + bytesOf({36, 0, 0, 0}) + "WAVEfmt "
        + bytesOf({16, 0, 0, 0, 1, 0, 1, 0}) + bytesOf({0x11, 0x2B, 0, 0}) // 11025
        + bytesOf({0x11, 0x2B, 0, 0, 1, 0, 8, 0}) + "data" + bytesOf({0, 0, 0, 0});
    EXPECT_EQ(wavHeader(1, 8, 11025), expected);
}

TEST(WavFile, HeaderDerivesRatesAndCountsThePadByteOfAnOddDataChunk)
{
    struct Case
    {
        int channels, bits, rate;
        quint32 data;
        quint32 byteRate, riff;
        quint16 block;
    };
    // Byte rate is rate × channels × bits / 8 and block is channels × bits / 8, so 44100 Hz stereo
    // 16-bit gives 176400 and 4. The RIFF size is 36 plus the data plus a pad byte when the data
    // is odd: 36 + 1000 = 1036, but 36 + 1001 + 1 = 1038.
    const Case cases[] = {
        {2, 16, 44100, 1000, 176400, 1036, 4},
        {1, 8, 11025, 1001, 11025, 1038, 1}, // odd: a pad byte follows the data
        {1, 8, 8000, 0, 8000, 36, 1},
    };
    for (const Case &c : cases) {
        const QByteArray h = wavHeader(c.channels, c.bits, c.rate, c.data);
        ASSERT_EQ(h.size(), 44);
        EXPECT_EQ(qFromLittleEndian<quint32>(h.constData() + 4), c.riff);
        EXPECT_EQ(qFromLittleEndian<quint16>(h.constData() + 22), c.channels);
        EXPECT_EQ(qFromLittleEndian<quint32>(h.constData() + 24), quint32(c.rate));
        EXPECT_EQ(qFromLittleEndian<quint32>(h.constData() + 28), c.byteRate);
        EXPECT_EQ(qFromLittleEndian<quint16>(h.constData() + 32), c.block);
        EXPECT_EQ(qFromLittleEndian<quint16>(h.constData() + 34), c.bits);
        EXPECT_EQ(qFromLittleEndian<quint32>(h.constData() + 40), c.data);
    }
}

TEST(WavFile, CreatewavWritesThePrivateHeaderOnlyFileAndReplacesAnEarlierOne)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("S20070305090407.wav");
    // The file starts 5000 bytes long, so a result of exactly 44 bytes shows Createwav truncated
    // it rather than writing over its start.
    ASSERT_TRUE(writeFile(path, QByteArray(5000, 'x')));
    Createwav(1, 8, 11025, path);
    EXPECT_EQ(readFile(path), wavHeader(1, 8, 11025));
    EXPECT_EQ(modeOf(path), mode_t(0600));
    EXPECT_TRUE(WavCheck(readFile(path)).valid);
}

TEST(WavFile, WriterPatchesBothSizesAtTheEnd)
{
    QTemporaryDir dir;
    // The lengths cover no data, one byte, an even and an odd small count, and exactly one second
    // and one byte more at 11025 Hz.
    for (const int length : {0, 1, 2, 11025, 11026}) {
        const QString path = dir.filePath(QStringLiteral("r%1.wav").arg(length));
        QByteArray samples(length, '\0');
        for (int i = 0; i < length; ++i)
            samples[i] = char(quint8(i * 7));
        WavWriter writer(1, 8, 11025);
        writer.open(path);
        // Chunks of odd sizes, as a device delivers them.
        for (int at = 0; at < length; at += 333)
            writer.write(samples.mid(at, 333));
        // dataBytes counts what was written before finish, which then writes that count into both
        // sizes of the header.
        EXPECT_EQ(writer.dataBytes(), quint32(length));
        writer.finish();
        const WavCheck wav(readFile(path));
        EXPECT_TRUE(wav.valid) << length;
        EXPECT_EQ(wav.dataSize, quint32(length));
        EXPECT_EQ(wav.data, samples);
        EXPECT_EQ(wav.sampleRate, 11025u);
        EXPECT_EQ(wav.bits, 8);
        EXPECT_EQ(wav.channels, 1);
    }
}

TEST(WavFile, NeverWritesThroughALinkPlantedAtThePath)
{
    QTemporaryDir dir;
    const QString victim = dir.filePath("victim");
    ASSERT_TRUE(writeFile(victim, "keep me"));
    const QString path = dir.filePath("S20200101000000.wav");
    // The link points at a file that must keep its content; Createwav must put a new regular file
    // of 44 bytes at the path instead.
    ASSERT_TRUE(QFile::link(victim, path));
    Createwav(1, 8, 11025, path);
    EXPECT_EQ(readFile(victim), QByteArray("keep me"));
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    EXPECT_EQ(readFile(path).size(), 44);

    // A dangling link to a file that does not exist yet is not followed either.
    const QString planted = dir.filePath("planted");
    const QString path2 = dir.filePath("S20200101000001.wav");
    // This link's target does not exist, so following it would create the file named planted.
    ASSERT_TRUE(QFile::link(planted, path2));
    Createwav(1, 8, 11025, path2);
    EXPECT_FALSE(QFile::exists(planted));
}

TEST(WavFile, FailsWithAClearMessageWhereNoFileCanBeMade)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath("no/such/folder/S.wav");
    // A path under folders that do not exist cannot be created, and the error names the whole
    // path.
    EXPECT_TRUE(errorOf([&] { Createwav(1, 8, 11025, missing); }).contains(missing));
    // A folder in the way is not removed.
    ASSERT_TRUE(QDir(dir.path()).mkdir("taken.wav"));
    // A folder at the path gives an error, and the folder must still be there afterwards.
    EXPECT_FALSE(errorOf([&] { Createwav(1, 8, 11025, dir.filePath("taken.wav")); }).isEmpty());
    EXPECT_TRUE(QFileInfo(dir.filePath("taken.wav")).isDir());
}

TEST(SampleConverter, RecordingFormatPassesThroughUnchanged)
{
    // UInt8 mono at 11025 Hz is already the recording format, so any split of the bytes comes out
    // unchanged.
    SampleConverter c(SampleLayout::UInt8, 1, 11025);
    EXPECT_TRUE(c.isPassThrough());
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    QByteArray out = c.convert(all.left(100));
    out += c.convert(all.mid(100));
    EXPECT_EQ(out, all);
}

TEST(SampleConverter, ConvertsLayoutsAndMixesChannels)
{
    struct Case
    {
        const char *what;
        SampleLayout layout;
        int channels;
        QByteArray input;
        QByteArray expected;
    };
    // Signed values map to bytes by adding 128 to their top byte: 256 >> 8 = 1 gives 129, and
    // -32768 gives 0. Channels are averaged first: (512 + 1024) / 2 = 768 gives 131. Floats map as
    // 128 + v × 128 and are clamped, so 0.5 gives 192, 1.0 and 4.0 give 255, and NaN gives 128.
    const Case cases[] = {
        {"int16 mono", SampleLayout::Int16, 1, samplesOf<qint16>({0, 256, -32768, 32767}),
         bytesOf({128, 129, 0, 255})},
        {"int16 stereo mixed", SampleLayout::Int16, 2, samplesOf<qint16>({512, 1024, -512, 512}),
         bytesOf({131, 128})},
        {"int32", SampleLayout::Int32, 1, samplesOf<qint32>({0, 16777216, -2147483647 - 1}),
         bytesOf({128, 129, 0})},
        {"float, clamped", SampleLayout::Float, 1,
         samplesOf<float>({0.0f, 0.5f, -1.0f, 1.0f, 4.0f, -4.0f, std::nanf("")}),
         bytesOf({128, 192, 0, 255, 255, 0, 128})},
        {"uint8 stereo", SampleLayout::UInt8, 2, bytesOf({100, 200, 1, 255}), bytesOf({150, 128})},
    };
    for (const Case &c : cases) {
        SampleConverter converter(c.layout, c.channels, 11025);
        EXPECT_EQ(converter.convert(c.input), c.expected) << c.what;
    }
}

TEST(SampleConverter, ChangesTheRateWhateverTheChunks)
{
    // Twice the rate: each output sample is the mean of two frames.
    SampleConverter twice(SampleLayout::UInt8, 1, 22050);
    // The first chunk gives (10+20)/2 = 15 and (30+50)/2 = 40, and keeps 7 back until the 9 of the
    // next chunk completes the pair: (7+9)/2 = 8.
    QByteArray halved = twice.convert(bytesOf({10, 20, 30, 50, 7}));
    halved += twice.convert(bytesOf({9}));
    EXPECT_EQ(halved, bytesOf({15, 40, 8}));

    // A second of any rate becomes a second of the recording format, however it is cut up,
    // frames split across chunks included.
    for (const int rate : {8000, 16000, 44100, 48000}) {
        // Two converters get the same second of sine samples, one whole and one in 777-byte
        // pieces, which split frames of 4 bytes; both must yield the same 11025 bytes.
        SampleConverter whole(SampleLayout::Int16, 2, rate);
        SampleConverter cut(SampleLayout::Int16, 2, rate);
        QByteArray second;
        for (int i = 0; i < rate; ++i) {
            const qint16 v = qint16(10000 * std::sin(i * 0.01));
            second += samplesOf<qint16>({v, v});
        }
        const QByteArray out = whole.convert(second);
        EXPECT_EQ(out.size(), 11025) << rate;
        QByteArray pieces;
        for (int at = 0; at < second.size(); at += 777)
            pieces += cut.convert(second.mid(at, 777));
        EXPECT_EQ(pieces, out) << rate;
    }
}
