#pragma once

#include <QString>

// A subgroup's history made quickly for the benchmarks that need years of
// it: earlier invoices copied in SQL from the one it received.
namespace quorvel {
class Database;
}

namespace quorvel::bench {

// Adds MONTHS invoices before the subgroup's invoice LATEST (re-invoice 0):
// each a copy of its FATURA, BOLETO and VIDAS rows under the number
// LATEST - k, its dates k months earlier, and of the subgroup's CONTROLES
// rows; all in one transaction. Raises quorvel::Error on failure.
void addEarlierInvoices(Database& db, const QString& code, qint64 latest, int months);

// The database's size in bytes and what VIDAS takes: its table's and its
// indexes' bytes per row (from SQLite's page statistics).
struct VidasSize {
    qint64 fileBytes = 0;
    qint64 rows = 0;
    double tableBytesPerRow = 0;
    double indexBytesPerRow = 0;
};
VidasSize vidasSize(Database& db);

}  // namespace quorvel::bench
