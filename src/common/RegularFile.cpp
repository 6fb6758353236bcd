/*
 * Opens, reads, creates and removes files without following links planted in their place, mostly
 * through POSIX calls around QFile. Files from outside are checked by lstat, opened with
 * O_NOFOLLOW and checked again by fstat against the same device and inode, so a swap between the
 * two calls is caught. Once opened, the descriptor is handed to a QFile that closes it; on every
 * failure path it is closed here. Sizes are capped both before opening and while reading.
 */
#include "common/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace quorvel {

RegularFile openRegularFile(const QString& path, qint64 maxBytes, QFile& f) {
    const QByteArray name = QFile::encodeName(path);
    struct stat before {};
    if (::lstat(name.constData(), &before) != 0)
        return errno == ENOENT ? RegularFile::Missing : RegularFile::Unreadable;
    if (!S_ISREG(before.st_mode))
        return RegularFile::NotRegular;
    if (before.st_size > maxBytes)
        return RegularFile::TooLarge;
    // O_NOFOLLOW and O_NONBLOCK: whatever replaced the file since lstat is
    // neither followed nor waited for; fstat then says what was opened.
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ELOOP ? RegularFile::NotRegular : RegularFile::Unreadable;
    struct stat opened {};
    // The same device and inode prove the opened file is the one lstat saw; anything else counts
    // as NotRegular.
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_dev != before.st_dev ||
        opened.st_ino != before.st_ino) {
        ::close(fd);
        return RegularFile::NotRegular;
    }
    // Checked again on the opened file, since it may have grown since lstat.
    if (opened.st_size > maxBytes) {
        ::close(fd);
        return RegularFile::TooLarge;
    }
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return RegularFile::Unreadable;
    }
    return RegularFile::Ok;
}

RegularFile openChosenFile(const QString& path, QFile& f) {
    // No O_NOFOLLOW: a link the user chose is followed. O_NONBLOCK keeps a FIFO from blocking the
    // open, and fstat then refuses it.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? RegularFile::Missing : RegularFile::Unreadable;
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        return RegularFile::NotRegular;
    }
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return RegularFile::Unreadable;
    }
    return RegularFile::Ok;
}

RegularFile readRegularFile(const QString& path, qint64 maxBytes, QByteArray* bytes) {
    QFile f;
    const RegularFile r = openRegularFile(path, maxBytes, f);
    if (r != RegularFile::Ok)
        return r;
    // Asking for one byte past the cap detects growth after opening: with MAXBYTES 10, a file
    // grown to 11 reads 11 bytes and is TooLarge.
    QByteArray all = f.read(maxBytes + 1);
    if (all.size() > maxBytes)
        return RegularFile::TooLarge;
    if (f.error() != QFileDevice::NoError)
        return RegularFile::Unreadable;
    *bytes = std::move(all);
    return RegularFile::Ok;
}

qint64 regularFileSize(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    return qint64(st.st_size);
}

bool createExclusively(const QString& path, QFile& f) {
    const QByteArray name = QFile::encodeName(path);
    // Unlink removes a link itself and not its target; a name already absent is fine.
    if (::unlink(name.constData()) != 0 && errno != ENOENT)
        return false;
    // O_EXCL with O_NOFOLLOW fails if anything reappears at the name after the unlink, so the file
    // written is always the one created here.
    const int fd =
        ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    if (!f.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        ::unlink(name.constData());
        return false;
    }
    return true;
}

bool isRealFolder(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool makeRealOwnerOnlyFolder(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    // A link or file in the way is removed; a real folder stays, and a failed unlink stops here.
    if (::lstat(name.constData(), &st) == 0 && !S_ISDIR(st.st_mode) &&
        ::unlink(name.constData()) != 0)
        return false;
    // An existing entry is accepted here and judged by the lstat below.
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    // Checked again: whatever stands there now must be a folder.
    if (::lstat(name.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    // mkdir's mode is reduced by the umask and an existing folder keeps its own, so chmod sets
    // 0700 in both cases.
    return ::chmod(name.constData(), 0700) == 0;
}

bool sameBytes(const QString& a, const QString& b) {
    QFile fa(a);
    QFile fb(b);
    // Different sizes end the comparison before any byte is read.
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size())
        return false;
    while (!fa.atEnd()) {
        const QByteArray block = fa.read(1 << 16);
        // Reads 64 KiB blocks of A and the same length of B; an empty read before the end counts
        // as a difference.
        if (block.isEmpty() || fb.read(block.size()) != block)
            return false;
    }
    return true;
}

bool removeWithoutFollowing(const QString& path) {
    // remove_all removes a link as a link and does not descend through one.
    std::error_code error;
    // Errors are ignored here; the result is judged only by whether anything is left at PATH.
    std::filesystem::remove_all(std::filesystem::path(QFile::encodeName(path).toStdString()),
                                error);
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) != 0 && errno == ENOENT;
}

}  // namespace quorvel
