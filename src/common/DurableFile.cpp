/*
 * Replaces files so that a crash leaves either the old content or the new. Bytes are forced to
 * disk with fsync before a commit or rename moves them into place, and the holding folder is
 * synced afterwards so the new entry lasts. copyDurably ends in commitDurably, and every path
 * rests on the same two sync helpers.
 */
#include "common/DurableFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstdio>

namespace quorvel {

namespace {

// Retried only while a signal interrupts fsync (EINTR); any other error returns false.
bool syncDescriptor(int fd) {
    int rc;
    do {
        rc = ::fsync(fd);
    } while (rc != 0 && errno == EINTR);
    return rc == 0;
}

bool syncFolder(const QString& folder) {
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = syncDescriptor(fd);
    ::close(fd);
    return ok;
}

}  // namespace

bool syncFile(QFileDevice& f) {
    // Qt's own buffer must be flushed first, because fsync only reaches bytes the kernel already
    // holds.
    return f.isOpen() && f.flush() && syncDescriptor(f.handle());
}

bool syncFolderOf(const QString& path) {
    return syncFolder(QFileInfo(path).absolutePath());
}

bool commitDurably(QSaveFile& f) {
    // Synced here as well: the file's bytes must not depend on how Qt
    // commits.
    const QString name = f.fileName();
    // cancelWriting followed by commit discards the temporary file and leaves the target
    // unchanged.
    if (!syncFile(f)) {
        f.cancelWriting();
        f.commit();
        return false;
    }
    return f.commit() && syncFolderOf(name);
}

bool renameDurably(const QString& from, const QString& to) {
    {
        QFile f(from);
        if (!f.open(QIODevice::ReadOnly) || !syncDescriptor(f.handle()))
            return false;
    }
    // rename(2) replaces TO in one step; QFile::rename would refuse it.
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return false;
    const QString fromFolder = QFileInfo(from).absolutePath();
    const QString toFolder = QFileInfo(to).absolutePath();
    // The source folder is synced as well only when the rename moved the file between folders.
    return syncFolder(toFolder) && (fromFolder == toFolder || syncFolder(fromFolder));
}

bool copyDurably(const QString& from, const QString& to, QFileDevice::Permissions permissions) {
    QFile source(from);
    QSaveFile target(to);
    // Without the fallback, a folder that refuses a temporary file makes open fail instead of
    // writing into TO directly.
    target.setDirectWriteFallback(false);
    if (!source.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly) ||
        !target.setPermissions(permissions))
        return false;
    QByteArray block(1 << 16, Qt::Uninitialized);
    for (;;) {
        const qint64 n = source.read(block.data(), block.size());
        if (n < 0) {
            target.cancelWriting();
            return false;
        }
        if (n == 0)
            break;
        if (target.write(block.constData(), n) != n) {
            target.cancelWriting();
            return false;
        }
    }
    return commitDurably(target);
}

}  // namespace quorvel
