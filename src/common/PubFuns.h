#pragma once

#include <QString>

namespace zuva {

// The user's private temporary folder (PrivateFolder.h), created and checked at every call,
// ending in exactly one '/'. Throws zuva::Error when the folder is not safe to write into.
QString GetTempDir();

// The working copy of this process: the private temporary folder and the process ID. The folder
// is checked when the copy is written.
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

// A name as an SQL string literal: trimmed, in single quotes with the quotes inside doubled, and
// one blank after it. For showing or logging a statement's values; the program's own statements
// bind every value as a parameter and never rely on this for safety.
QString QuoteSqlName(const QString &name);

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
