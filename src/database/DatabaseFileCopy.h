#pragma once

#include <QString>
#include <functional>

namespace quorvel {

class Database;

// Copies the file of the open database DB, as it stands, into TARGET (a
// new file of mode 0600) and flushes it to the disk; then compares the copy
// with the database byte for byte, BEFORECOMPARE running in between. No
// writer changes the file meanwhile. False when a file cannot be written or
// read, or the copy differs (TARGET is then left for the caller to remove);
// raises quorvel::Error when the database is busy.
bool copyDatabaseFile(Database& db, const QString& target,
                      const std::function<void()>& beforeCompare = {});

}  // namespace quorvel
