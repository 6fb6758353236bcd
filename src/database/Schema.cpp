#include "database/Schema.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "database/Database.h"
#include "database/SchemaNames.h"

namespace quorvel::db {

namespace {

struct IndexDef {
    const char* name;
    const char* table;
    const char* columns;
};

// The searches of the screens and reports.
const IndexDef kIndexes[] = {
    {"ix_MOVIMENTO_CPF", MOVIMENTO, "MOV_CODSBG, MOV_CPF"},
    {"ix_MOVIMENTO_TPMOV", MOVIMENTO, "MOV_CODSBG, MOV_TPMOV"},
    // The lives of one invoice in the order the reconciliation reads them,
    // every column of its ORDER BY, so that nothing is sorted. Led by the
    // invoice, so that a new invoice's entries go to the end of the index
    // instead of among every earlier invoice's.
    {"ix_VIDAS_FATURA_VIDA", VIDAS,
     "VIDA_CODSBG, VIDA_FATURA, VIDA_REFAT, VIDA_IDENT, VIDA_TIPO, VIDA_TPMOV, VIDA_SEQ_MOV"},
    {"ix_CONTROLES_CODSBG", CONTROLES, "LOG_CODSBG, LOG_DATA"},
};

}  // namespace

const TableDef& table(const QString& name) {
    for (const TableDef& t : tables()) {
        if (name.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0)
            return t;
    }
    throw std::invalid_argument("unknown table");
}

const ColumnDef* column(const QString& tableName, const QString& columnName) {
    for (const ColumnDef& c : table(tableName).columns) {
        if (columnName.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            return &c;
    }
    return nullptr;
}

QString sqlType(ColumnType type) {
    switch (type) {
        case ColumnType::Integer:
        case ColumnType::Number:
            return QStringLiteral("INTEGER");
        case ColumnType::Money:
            return QStringLiteral("REAL");
        case ColumnType::Text:
        case ColumnType::Date:
        case ColumnType::DateTime:
            break;
    }
    return QStringLiteral("TEXT");
}

QString keyIndexName(const TableDef& t) {
    return QStringLiteral("pk_") + QLatin1String(t.name);
}

QString columnDefinition(const TableDef& t, const ColumnDef& c) {
    QString def = QLatin1String(c.name) + QLatin1Char(' ') + sqlType(c.type);
    if (c.notNull) {
        def += QStringLiteral(" NOT NULL");
        const bool isKey = std::any_of(t.key.begin(), t.key.end(),
                                       [&](const char* k) { return std::strcmp(k, c.name) == 0; });
        // SQLite adds a NOT NULL column to an existing table only with a
        // default; so does every column a later step added.
        const bool addedLater = c.step != t.step;
        if ((!isKey || addedLater) && c.type != ColumnType::Text)
            def += QStringLiteral(" DEFAULT 0");
    }
    return def;
}

QString createTableStatement(const TableDef& t, bool ifMissing) {
    QStringList cols;
    for (const ColumnDef& c : t.columns)
        cols << columnDefinition(t, c);
    return QStringLiteral("CREATE TABLE %1%2 (%3)")
        .arg(ifMissing ? QStringLiteral("IF NOT EXISTS ") : QString(), QLatin1String(t.name),
             cols.join(QStringLiteral(", ")));
}

QString createKeyIndexStatement(const TableDef& t, bool ifMissing) {
    if (t.key.empty())
        return {};
    QStringList key;
    for (const char* k : t.key)
        key << QLatin1String(k);
    return QStringLiteral("CREATE UNIQUE INDEX %1%2 ON %3 (%4)")
        .arg(ifMissing ? QStringLiteral("IF NOT EXISTS ") : QString(), keyIndexName(t),
             QLatin1String(t.name), key.join(QStringLiteral(", ")));
}

// Indexes replaced by one above, and two that no query used: names are
// searched folded and sorted in the Portuguese order, which no index in the
// bytes' order serves (the viewer and the statement find an invoice's lives
// by the key's first columns, the consultation a subgroup's by the movement
// type's index).
const char* const kRetiredIndexes[] = {"ix_VIDAS_IDENT", "ix_VIDAS_FATURA_IDENT", "ix_VIDAS_FATURA",
                                       "ix_MOVIMENTO_NOME"};

QStringList searchIndexStatements() {
    QStringList out;
    for (const char* name : kRetiredIndexes)
        out << QStringLiteral("DROP INDEX IF EXISTS %1").arg(QLatin1String(name));
    for (const IndexDef& ix : kIndexes) {
        out << QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                   .arg(QLatin1String(ix.name), QLatin1String(ix.table), QLatin1String(ix.columns));
    }
    return out;
}

QStringList openingStatements() {
    QStringList out;
    for (const char* name : {ENVIO_PENDENTE}) {
        const TableDef& t = table(QLatin1String(name));
        out << createTableStatement(t, true) << createKeyIndexStatement(t, true);
    }
    return out << searchIndexStatements();
}

QStringList createStatements() {
    QStringList out;
    for (const TableDef& t : tables()) {
        out << createTableStatement(t);
        if (!t.key.empty())
            out << createKeyIndexStatement(t);
    }
    out << searchIndexStatements();
    return out;
}

void createSchema(Database& db, int flagResp) {
    Transaction tx(db);
    for (const QString& sql : createStatements())
        db.exec(sql);
    db.exec(QStringLiteral("INSERT INTO FLAG (CHAVE, FLAG_RESP, FLAG_VERSAO) VALUES (1, ?, ?)"),
            {flagResp, kSchemaVersion});
    tx.commit();
}

}  // namespace quorvel::db
