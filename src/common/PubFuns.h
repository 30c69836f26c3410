#pragma once

#include <QString>

namespace zuva {

// The system's temporary folder, ending in exactly one '/'.
QString GetTempDir();

// The working copy of this process: the temporary folder and the process ID.
QString workingCopyPath();

// The hourglass over the whole application, shown at once. Harmless without a GUI.
bool BeginWait();
bool EndWait();

// The hourglass for one scope: ended on every way out, a throw included.
class WaitCursor
{
public:
    WaitCursor() { BeginWait(); }
    ~WaitCursor() { EndWait(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// Returns once more than `milliseconds` have passed, letting the event loop run meanwhile.
void Delay(int milliseconds);

enum class FileAttribute {
    Archive = 1,
    Hidden = 2,
    All = 3,
    VolumeLabel = 4,
    ReadOnly = 5,
    System = 6,
    Directory = 7,
};

// Sets (mode 1) or clears (any other mode) one attribute. On Linux only read-only has a
// meaning (the owner's write permission); archive, hidden, system, volume label and directory
// are no file properties here and leave the file as it is, reporting success when it exists.
bool SetFileAttribute(const QString &path, int kind, int mode);

} // namespace zuva
