#pragma once

#include <QString>

namespace quorvel::bench {

inline const QString kBenchSubgroup = QStringLiteral("12345678901");

// Creates WORKDIR/quorvel.db at the current schema with one subgroup (long
// send variant when LONGA) and ROWS movement lives that pass every check:
// inclusions and alterations with a few exclusions, distinct valid CPFs,
// matrículas and PIS. Returns the database path.
QString makeMovementDatabase(const QString& workDir, int rows, bool longa);

// A SQL file with "select * from MOVIMENTO;" beside the database: the floor.
QString selectAllSqlFile(const QString& workDir);

}  // namespace quorvel::bench
