// The backup's copy. A plain copy of the file under the connection's own
// lock, checked against the file byte for byte, costs little more than cp;
// rebuilding the database (VACUUM INTO) and checking every index of the copy
// cost ten times as much.
#include "database/DatabaseFileCopy.h"

#include <sqlite3.h>

#include <QFile>
#include <algorithm>
#include <cstring>

#include "common/DurableFile.h"
#include "database/Database.h"
#include "database/SqliteHandle.h"

namespace quorvel {

namespace {

constexpr qint64 kBlock = qint64(1) << 20;
// Offset 18 of the header, the file format for writing: 2 in WAL mode,
// where the file alone is not the database.
constexpr qint64 kWriteVersionOffset = 18;
constexpr char kWalFormat = 2;

// The file is read through the connection's own handle: a second
// descriptor on it, once closed, would drop every lock this process holds
// on the file, the connection's too.
class MainFile {
public:
    explicit MainFile(sqlite3* h) {
        if (h)
            sqlite3_file_control(h, "main", SQLITE_FCNTL_FILE_POINTER, &m_file);
        if (m_file &&
            (!m_file->pMethods || m_file->pMethods->xFileSize(m_file, &m_size) != SQLITE_OK))
            m_file = nullptr;
    }
    bool isValid() const { return m_file != nullptr; }
    qint64 size() const { return m_size; }
    bool read(char* into, qint64 length, qint64 offset) const {
        return m_file->pMethods->xRead(m_file, into, int(length), offset) == SQLITE_OK;
    }

private:
    sqlite3_file* m_file = nullptr;
    sqlite3_int64 m_size = 0;
};

bool copy(const MainFile& from, QFile& to) {
    QByteArray block(kBlock, Qt::Uninitialized);
    for (qint64 at = 0; at < from.size(); at += kBlock) {
        const qint64 n = std::min(kBlock, from.size() - at);
        if (!from.read(block.data(), n, at))
            return false;
        if (at == 0 && n > kWriteVersionOffset && block.at(kWriteVersionOffset) == kWalFormat)
            return false;
        if (to.write(block.constData(), n) != n)
            return false;
    }
    return syncFile(to);
}

bool sameBytes(const MainFile& original, const QString& copyPath) {
    QFile copy(copyPath);
    if (!copy.open(QIODevice::ReadOnly | QIODevice::Unbuffered) || copy.size() != original.size())
        return false;
    QByteArray a(kBlock, Qt::Uninitialized);
    QByteArray b(kBlock, Qt::Uninitialized);
    for (qint64 at = 0; at < original.size(); at += kBlock) {
        const qint64 n = std::min(kBlock, original.size() - at);
        if (!original.read(a.data(), n, at) || copy.read(b.data(), n) != n ||
            std::memcmp(a.constData(), b.constData(), size_t(n)) != 0)
            return false;
    }
    return true;
}

}  // namespace

bool copyDatabaseFile(Database& db, const QString& target,
                      const std::function<void()>& beforeCompare) {
    if (!db.isOpen())
        return false;
    // A write reservation for the whole run: the file holds still, and a
    // hot journal is rolled back before anything is read.
    Transaction hold(db);
    const MainFile original(sqliteHandle(db.connectionName()));
    if (!original.isValid())
        return false;
    {
        QFile out(target);
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered,
                      QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
            !copy(original, out))
            return false;
    }
    if (beforeCompare)
        beforeCompare();
    return sameBytes(original, target);
}

}  // namespace quorvel
