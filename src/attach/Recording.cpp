/*
 * Holds the recorder rules that need no window: the file name from the start time, the
 * elapsed-time text, the buttons each state enables, and whether the window may close.
 * SaveRecording reads a finished file fully into memory, checking its size and any read error
 * first. It then writes the bytes into the section's Affix row of that kind and name, editing a
 * matching row or appending a new one.
 */
#include "Recording.h"

#include "common/Error.h"
#include "common/Limits.h"
#include "store/Database.h"

#include <QFile>

namespace zuva {

QString recordingFileName(const QDateTime &start)
{
    const QDate d = start.date();
    const QTime t = start.time();
    // %.2d gives at least two digits, so month 3 becomes 03. %4d pads the year with spaces, so a
    // three-digit year leaves a space after the S.
    return QStringLiteral("S") + QString::asprintf("%4d%.2d%.2d", d.year(), d.month(), d.day())
        + QString::asprintf("%.2d%.2d%.2d", t.hour(), t.minute(), t.second())
        + QStringLiteral(".wav");
}

QString FormatRecordTime(qint64 milliseconds)
{
    // Negative input clamps to 00:00:00. For example, 3723000 ms gives 1 h, 2 min and 3 s, shown
    // as 01:02:03. A width of 2 is only a minimum, so 100 hours print as 100.
    const qint64 ms = qMax<qint64>(0, milliseconds);
    const auto two = [](qint64 v) {
        return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
    };
    return two(ms / 3600000) + u':' + two((ms / 60000) % 60) + u':' + two((ms / 1000) % 60);
}

RecorderButtons buttonsFor(RecorderState state)
{
    switch (state) {
    case RecorderState::Idle:
        return {.start = true, .quit = true};
    case RecorderState::Recording:
        return {.pause = true, .stop = true};
    case RecorderState::Paused:
        return {.pause = true, .pauseDown = true, .stop = true};
    case RecorderState::Stopped:
        return {.start = true, .save = true, .quit = true};
    case RecorderState::Saved:
        return {.start = true, .quit = true};
    }
    // This is reached only for a value outside the enum, and it leaves every button disabled.
    return {};
}

bool canClose(RecorderState state)
{
    return state != RecorderState::Recording && state != RecorderState::Paused;
}

StoreResult SaveRecording(Connection &db, qint64 sectionId, const QString &name,
                          const QString &kind, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("无法读取录音文件“%1”：%2").arg(path, file.errorString()));
    // The database layer holds no value past this bound; say so before reading the file in.
    if (file.size() > Limits::maxBodyBytes())
        throw Error(
            QStringLiteral("录音文件“%1”有 %2 字节，超过了文档中一个附件的上限 %3 字节，未保存。")
                .arg(path)
                .arg(file.size())
                .arg(Limits::maxBodyBytes()));
    // The size check runs before readAll, so an oversized file is never loaded. The error check
    // after reading catches a read that fails part way. Every throw comes before the query opens,
    // so nothing is written.
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Error(QStringLiteral("无法读取录音文件“%1”：%2").arg(path, file.errorString()));
    file.close();

    Query query(db);
    query.openTable(QStringLiteral("Affix"), QStringLiteral("ArticleID=? AND Type1=? AND Name1=?"),
                    {sectionId, kind, name});
    const bool found = query.editOrAppend();
    query.setField(QStringLiteral("ArticleID"), sectionId);
    // Index holds the kind as a number: "4" becomes 4, and a kind that is not a number becomes 0.
    query.setField(QStringLiteral("Index"), kind.toInt());
    query.setField(QStringLiteral("Type1"), kind);
    query.setField(QStringLiteral("Name1"), name);
    query.setField(QStringLiteral("flag"), QStringLiteral("2"));
    query.setField(QStringLiteral("Content"), content);
    query.setField(QStringLiteral("flag1"), QStringLiteral("1"));
    query.post();
    query.close();
    return found ? StoreResult::Replaced : StoreResult::Added;
}

} // namespace zuva
