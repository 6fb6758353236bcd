#pragma once

#include <QString>
#include <QVariantMap>

namespace quorvel {
class Database;
}

namespace quorvel::test {

// True when the upgrade step ('A'..'G') is still missing from a file at
// VERSION, after the table of the upgrade chain: step A up to "7.0", B up to
// "7.0.1", C "7.0.2", D "7.0.3", E "7.1", F "8.0", G "8.1".
bool stepMissing(char step, const QString& version);

// Creates, in an empty database, the schema of an older VERSION, built from
// the current schema by leaving out what the missing steps add: their
// columns, the BOLETO table, and for "7.0" the older key of VIDAS (without
// VIDA_TPMOV, beside the single-column indexes step A drops). FLAG holds
// VERSION.
void createOldSchema(Database& db, const QString& version);

// Inserts into TABLE only the columns of FIELDS that the table has.
void insertExisting(Database& db, const QString& table, const QVariantMap& fields);

}  // namespace quorvel::test
