#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace quorvel {
class Database;
}

namespace quorvel::db {

inline const QString kSchemaVersion = QStringLiteral("8.1.0");

// Text and Date/DateTime are stored as text (dates ISO), Integer and Number
// as INTEGER (whole values), Money as REAL written from cents.
enum class ColumnType { Text, Integer, Number, Money, Date, DateTime };

struct ColumnDef {
    const char* name;
    ColumnType type;
    int width;     // characters of a text column; 0 when it follows its field
    bool notNull;  // key columns, and the columns that older files got NOT NULL
    char step;     // upgrade step that added the column ('B'..'G'), '-' for the first files
};

struct TableDef {
    const char* name;
    const std::vector<ColumnDef>& columns;
    std::vector<const char*> key;  // a unique index named "pk_" + table
    char step;                     // step that created the table, '-' for the first files
};

const std::vector<TableDef>& tables();
const TableDef& table(const QString& name);
const ColumnDef* column(const QString& table, const QString& column);

QString sqlType(ColumnType type);
QString keyIndexName(const TableDef& t);

// The pieces of the schema, shared by its creation and its upgrade.
QString columnDefinition(const TableDef& t, const ColumnDef& c);  // "NAME TYPE [NOT NULL ...]"
// With IFMISSING, "IF NOT EXISTS": nothing happens when it is there.
QString createTableStatement(const TableDef& t, bool ifMissing = false);
// Empty for a table without key.
QString createKeyIndexStatement(const TableDef& t, bool ifMissing = false);
// The indexes the screens and reports search by ("IF NOT EXISTS"), after
// dropping the ones they replaced.
QStringList searchIndexStatements();
// Run on every opening and after an upgrade: the tables of this program's
// own bookkeeping that an older file lacks (no version step adds them, so a
// file keeps its version) and the search indexes, each only when missing.
QStringList openingStatements();

// The statements that create the whole schema at the current version.
QStringList createStatements();

// Creates every table and index and the FLAG row at the current version, in
// one transaction.
void createSchema(Database& db, int flagResp = 1);

}  // namespace quorvel::db
