#pragma once

#include <QString>

// The backup's figures, shared by the backup and years benchmarks.
namespace quorvel {
class Sessao;
}

namespace quorvel::bench {

struct BackupFigures {
    double seconds = -1;  // the best Backup_Banco
    double floor = -1;    // the best cp of the database file and fsync of the copy
};

// Seconds to copy FROM to TO with cp and flush the copy; TO is removed.
double copyAndFlushSeconds(const QString& from, const QString& to);

// RUNS backups of the session's database, each after a copy with cp and
// flush beside it; the best of each. Seconds -1 when a backup failed.
BackupFigures measureBackup(Sessao& s, int runs);

}  // namespace quorvel::bench
