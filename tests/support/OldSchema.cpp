/*
 * Rebuilds, for tests, the database layout of an earlier release by filtering the current schema.
 * Each table and column carries a step letter, and stepMissing decides from the ordered release
 * list whether that step had not yet run at a given version. createOldSchema creates, in one
 * transaction, the surviving tables with their reduced unique keys, the step-A single-column
 * indexes on VIDAS and the search indexes whose columns exist, then records the version in FLAG.
 * insertExisting lets one field map be inserted into any such older layout by dropping the columns
 * the table lacks.
 */
#include "support/OldSchema.h"

#include <QRegularExpression>
#include <QStringList>
#include <cstring>

#include "database/Database.h"
#include "database/Schema.h"
#include "support/TestSupport.h"

namespace quorvel::test {

namespace {
// Releases in ascending order; stepMissing compares positions in this list, so a release must be
// placed by order, not by string value. "8.1.0" comes after "8.1", so at "8.1.0" every step counts
// as present.
const QStringList kOrder = {"7.0", "7.0.1", "7.0.2", "7.0.3", "7.1", "8.0", "8.1", "8.1.0"};

// Maps an upgrade step to the last release that still lacked it.
QString lastVersionOf(char step) {
    switch (step) {
        case 'A':
            return QStringLiteral("7.0");
        case 'B':
            return QStringLiteral("7.0.1");
        case 'C':
            return QStringLiteral("7.0.2");
        case 'D':
            return QStringLiteral("7.0.3");
        case 'E':
            return QStringLiteral("7.1");
        case 'F':
            return QStringLiteral("8.0");
        case 'G':
            return QStringLiteral("8.1");
    }
    // An unknown letter gives an empty string, which kOrder does not hold, so stepMissing compares
    // against -1 and reports the step as present.
    return {};
}
}  // namespace

// '-' marks tables and columns present in every version. Example: step 'C' lasts to "7.0.2" (index
// 2); at "7.0.1" (index 1) 1 <= 2, so it is missing; at "7.1" (index 4) it is present.
bool stepMissing(char step, const QString& version) {
    if (step == '-')
        return false;
    const qsizetype v = kOrder.indexOf(version);
    // The version must be one of kOrder; otherwise v is -1, which is below every index, so every
    // lettered step would count as missing.
    Q_ASSERT(v >= 0);
    return v <= kOrder.indexOf(lastVersionOf(step));
}

void createOldSchema(Database& db, const QString& version) {
    // The commit comes only after the FLAG row, so the whole older schema is written as one unit.
    Transaction tx(db);
    for (const db::TableDef& t : db::tables()) {
        if (stepMissing(t.step, version))
            continue;
        // cols collects column definitions for CREATE TABLE; present keeps the bare names so the
        // unique key can be cut down to columns that exist.
        QStringList cols;
        QStringList present;
        for (const db::ColumnDef& c : t.columns) {
            if (stepMissing(c.step, version))
                continue;
            cols << db::columnDefinition(t, c);
            present << QLatin1String(c.name);
        }
        db.exec(QStringLiteral("CREATE TABLE %1 (%2)")
                    .arg(QLatin1String(t.name), cols.join(QStringLiteral(", "))));
        QStringList key;
        for (const char* k : t.key) {
            // At "7.0" (step A missing) VIDAS gets its older unique key without VIDA_TPMOV, even
            // when that column itself is present.
            const bool olderVidasKey = std::strcmp(t.name, "VIDAS") == 0 &&
                                       std::strcmp(k, "VIDA_TPMOV") == 0 &&
                                       stepMissing('A', version);
            // Key columns that the version lacks are dropped from the key instead of making CREATE
            // UNIQUE INDEX fail.
            if (present.contains(QLatin1String(k)) && !olderVidasKey)
                key << QLatin1String(k);
        }
        // A table none of whose key columns exist gets no unique index at all.
        if (!key.isEmpty()) {
            db.exec(QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3)")
                        .arg(db::keyIndexName(t), QLatin1String(t.name),
                             key.join(QStringLiteral(", "))));
        }
    }
    // Before step A, VIDAS has one plain index per column, each named after its column.
    if (stepMissing('A', version)) {
        for (const char* c : {"VIDA_CODSBG", "VIDA_FATURA", "VIDA_REFAT", "VIDA_CERTIFIC"})
            db.exec(QStringLiteral("CREATE INDEX %1 ON VIDAS (%1)").arg(QLatin1String(c)));
    }
    // Only the search indexes whose columns the version had.
    const QRegularExpression createIndex(QStringLiteral("^CREATE INDEX .* ON (\\w+) \\((.*)\\)$"));
    for (const QString& sql : db::searchIndexStatements()) {
        const QRegularExpressionMatch m = createIndex.match(sql);
        bool columnsPresent = true;
        for (const QString& c : m.captured(2).split(QStringLiteral(", "), Qt::SkipEmptyParts)) {
            columnsPresent =
                columnsPresent &&
                db.exists(QStringLiteral("SELECT 1 FROM pragma_table_info(?) WHERE name = ?"),
                          {m.captured(1), c});
        }
        if (columnsPresent)
            db.exec(sql);
    }
    // The FLAG row with key 1 records which version this schema stands for.
    db.exec(QStringLiteral("INSERT INTO FLAG (CHAVE, FLAG_RESP, FLAG_VERSAO) VALUES (1, 1, ?)"),
            {version});
    tx.commit();
}

void insertExisting(Database& db, const QString& table, const QVariantMap& fields) {
    QVariantMap present;
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        if (db.exists(QStringLiteral("SELECT 1 FROM pragma_table_info(?) WHERE name = ?"),
                      {table, it.key()}))
            present.insert(it.key(), it.value());
    }
    insertRow(db, table, present);
}

}  // namespace quorvel::test
