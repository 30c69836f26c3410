#pragma once

#include <QByteArray>
#include <QtEndian>

// Reads a PCM WAV file laid out as the recorder writes it (the format chunk, then the data
// chunk) and says what it holds; `valid` only when every field agrees with the file's length.
struct WavCheck
{
    explicit WavCheck(const QByteArray &file)
    {
        if (file.size() < 44 || !file.startsWith("RIFF") || file.mid(8, 8) != "WAVEfmt "
            || file.mid(36, 4) != "data")
            return;
        const auto u32 = [&](int at) {
            return qFromLittleEndian<quint32>(file.constData() + at);
        };
        const auto u16 = [&](int at) {
            return qFromLittleEndian<quint16>(file.constData() + at);
        };
        riffSize = u32(4);
        formatSize = u32(16);
        pcm = u16(20);
        channels = u16(22);
        sampleRate = u32(24);
        byteRate = u32(28);
        blockAlign = u16(32);
        bits = u16(34);
        dataSize = u32(40);
        const qint64 padded = qint64(dataSize) + (dataSize & 1u);
        valid = formatSize == 16 && pcm == 1 && riffSize == 36 + padded
            && file.size() == 44 + padded && byteRate == sampleRate * blockAlign
            && blockAlign == channels * (bits / 8);
        data = file.mid(44, int(dataSize));
    }
    bool valid = false;
    quint32 riffSize = 0, formatSize = 0, sampleRate = 0, byteRate = 0, dataSize = 0;
    quint16 pcm = 0, channels = 0, blockAlign = 0, bits = 0;
    QByteArray data;
};
