#pragma once

#include <QDateTime>
#include <QString>

namespace zuva {

class Connection;

// "S" + yyyymmdd + hhmmss + ".wav" of the moment recording starts; the year right-aligned in
// four places.
QString recordingFileName(const QDateTime &start);

// hh:mm:ss of a duration; hours past 99 keep all their digits.
QString FormatRecordTime(qint64 milliseconds);

// The recorder's states and the buttons each one enables.
enum class RecorderState { Idle, Recording, Paused, Stopped, Saved };

struct RecorderButtons
{
    bool start = false;
    bool pause = false;
    bool pauseDown = false; // the pause button stays down while paused
    bool stop = false;
    bool save = false;
    bool quit = false;

    bool operator==(const RecorderButtons &) const = default;
};

RecorderButtons buttonsFor(RecorderState state);
// Recording and paused windows cannot be closed.
bool canClose(RecorderState state);

// The kind of a voice recording in Affix.Type1.
inline constexpr char voiceKind[] = "4";

enum class StoreResult { Added, Replaced };

// Stores the file at `path` as a file attachment named `name` of kind `kind` of the section
// `sectionId`: the section's row of that kind and name is replaced, else a row is added. The
// content is the file's bytes, unpacked. Errors throw zuva::Error and store nothing.
StoreResult SaveRecording(Connection &db, qint64 sectionId, const QString &name,
                          const QString &kind, const QString &path);

} // namespace zuva
