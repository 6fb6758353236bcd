#pragma once

#include <QFileDevice>
#include <QString>

class QSaveFile;

namespace quorvel {

// Write beside, then rename, so that a power cut leaves the old file or the
// new one and never an empty one: the new file's bytes reach the disk before
// the rename, and the folder's entry right after it. Every file the programs
// replace goes through these.

// Flushes F and waits until its bytes are on the disk.
bool syncFile(QFileDevice& f);
// Waits until the entries of the folder that holds PATH are on the disk.
bool syncFolderOf(const QString& path);
// Syncs F, commits it and syncs its folder; false (nothing replaced) on any
// failure.
bool commitDurably(QSaveFile& f);
// Syncs FROM, renames it over TO and syncs the folders of both.
bool renameDurably(const QString& from, const QString& to);
// Copies FROM to TO through a file beside TO (mode PERMISSIONS), renamed
// over it when complete. On failure TO is untouched and nothing is left.
bool copyDurably(const QString& from, const QString& to, QFileDevice::Permissions permissions);

}  // namespace quorvel
