#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace quorvel {

// Files that came from outside (the update folder, a download) are opened
// only when they are what they claim to be: a regular file, reached without
// following a link, never a FIFO that would block nor a device that never
// ends, and no larger than the caller's cap.

enum class RegularFile { Ok, Missing, NotRegular, TooLarge, Unreadable };

// Opens PATH for reading in F when PATH itself is a regular file of at most
// MAXBYTES. F is left closed otherwise. A reader must still stop at
// MAXBYTES: the file may grow after it was opened.
RegularFile openRegularFile(const QString& path, qint64 maxBytes, QFile& f);

// Opens for reading in F a file the user chose (an HR file): a link the
// user points at is followed, but what is opened must be a regular file,
// and a FIFO or device is refused without waiting on it.
RegularFile openChosenFile(const QString& path, QFile& f);

// The whole of PATH into *BYTES, under the same rules.
RegularFile readRegularFile(const QString& path, qint64 maxBytes, QByteArray* bytes);

// The size of PATH itself when it is a regular file (links not followed);
// -1 otherwise.
qint64 regularFileSize(const QString& path);

// Creates PATH for writing, owner only (0600), in F: whatever had its name
// (a file or a link planted there) is removed first, the link itself and
// never what it points to, and the new file is created exclusively. False
// when that cannot be done (a folder in the way, no permission).
bool createExclusively(const QString& path, QFile& f);

// True when PATH itself (not what a link there points to) is a folder.
bool isRealFolder(const QString& path);

// Makes PATH a real folder of its owner (0700): a link or any other entry in
// its place is removed first (the link itself, never its target). False when
// that cannot be done.
bool makeRealOwnerOnlyFolder(const QString& path);

// True when A and B are both readable and hold the same bytes.
bool sameBytes(const QString& a, const QString& b);

// Removes PATH: a link or a file is unlinked, a real folder is removed with
// everything in it, links inside it removed and never followed. True when
// nothing is left at PATH.
bool removeWithoutFollowing(const QString& path);

}  // namespace quorvel
