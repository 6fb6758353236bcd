#pragma once

#include <QString>

struct sqlite3;

namespace quorvel {

// SQLite's handle under Qt's connection CONNECTION; nullptr when the
// driver gives none. For the database layer's own use.
sqlite3* sqliteHandle(const QString& connection);

}  // namespace quorvel
