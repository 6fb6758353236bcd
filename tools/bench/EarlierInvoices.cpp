/*
 * Makes a subgroup's history quickly by copying its latest invoice rows back into the same tables,
 * and measures what VIDAS takes. copyStatement builds an INSERT…SELECT over every column the
 * schema lists, with some columns swapped for expressions. addEarlierInvoices runs four such
 * statements for each month inside one transaction. vidasSize reads page sizes from SQLite's
 * dbstat table.
 */
#include "tools/bench/EarlierInvoices.h"

#include <QFileInfo>
#include <QStringList>

#include "database/Database.h"
#include "database/Schema.h"
#include "database/SchemaNames.h"

namespace quorvel::bench {

namespace {

// "INSERT INTO T (columns) SELECT columns FROM T WHERE KEYCOLUMN = ? AND
// WHERE": each column of REPLACED given by its expression (with one "?").
QString copyStatement(const char* table, const QStringList& replaced,
                      const QStringList& expressions, const QString& where) {
    QStringList columns;
    QStringList values;
    // Columns come from the schema definition. REPLACED and EXPRESSIONS are paired by index, and a
    // replaced name the table lacks is ignored.
    for (const db::ColumnDef& c : db::table(QLatin1String(table)).columns) {
        const QString name = QLatin1String(c.name);
        columns << name;
        const qsizetype i = replaced.indexOf(name);
        values << (i < 0 ? name : expressions.at(i));
    }
    // In the rows' own order, as the reception wrote them.
    return QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 WHERE %4 ORDER BY rowid")
        .arg(QLatin1String(table), columns.join(QStringLiteral(", ")),
             values.join(QStringLiteral(", ")), where);
}

}  // namespace

void addEarlierInvoices(Database& db, const QString& code, qint64 latest, int months) {
    using namespace db;
    // SQLite's date() with a modifier such as "-2 months" moves each date back.
    const QString shift = QStringLiteral("date(%1, ?)");
    const QString fatura = copyStatement(
        FATURA, {FAT_FATURA, FAT_DTVENCTO, FAT_DTEMISS, FAT_DTINICVIG, FAT_DTTERMVIG},
        {QStringLiteral("?"), shift.arg(QLatin1String(FAT_DTVENCTO)),
         shift.arg(QLatin1String(FAT_DTEMISS)), shift.arg(QLatin1String(FAT_DTINICVIG)),
         shift.arg(QLatin1String(FAT_DTTERMVIG))},
        QStringLiteral("FAT_CODSBG = ? AND FAT_FATURA = ? AND FAT_REFATURA = 0"));
    const QString boleto =
        copyStatement(BOLETO, {BOL_FATURA}, {QStringLiteral("?")},
                      QStringLiteral("BOL_CODSBG = ? AND BOL_FATURA = ? AND BOL_REFATURA = 0"));
    const QString vidas =
        copyStatement(VIDAS, {VIDA_FATURA}, {QStringLiteral("?")},
                      QStringLiteral("VIDA_CODSBG = ? AND VIDA_FATURA = ? AND VIDA_REFAT = 0"));
    // rowid <= the maximum taken before the loop, so each month copies only the original rows,
    // never earlier copies.
    const QString controles = copyStatement(CONTROLES, {}, {},
                                            QStringLiteral("LOG_CODSBG = ? AND "
                                                           "rowid <= ?"));
    const qint64 lastLog =
        db.count(QStringLiteral("SELECT max(rowid) FROM CONTROLES WHERE LOG_CODSBG = ?"), {code});
    Transaction tx(db);
    for (int k = 1; k <= months; ++k) {
        const qint64 number = latest - k;
        const QString back = QStringLiteral("-%1 months").arg(k);
        // Every month copies from LATEST. With latest 6161, k = 2 writes invoice 6159 with "-2
        // months" dates.
        db.exec(fatura, {number, back, back, back, back, code, latest});
        db.exec(boleto, {number, code, latest});
        db.exec(vidas, {number, code, latest});
        db.exec(controles, {code, lastLog});
    }
    tx.commit();
}

VidasSize vidasSize(Database& db) {
    VidasSize s;
    s.fileBytes = QFileInfo(db.path()).size();
    s.rows = db.count(QStringLiteral("SELECT count(*) FROM VIDAS"));
    // With no rows the per-row figures stay 0 instead of dividing by zero.
    if (s.rows == 0)
        return s;
    // coalesce turns a sum over no pages into 0.
    const auto bytes = [&](const QString& where) {
        return double(
            db.count(QStringLiteral("SELECT coalesce(sum(pgsize), 0) FROM dbstat WHERE ") + where));
    };
    s.tableBytesPerRow = bytes(QStringLiteral("name = 'VIDAS'")) / double(s.rows);
    s.indexBytesPerRow =
        bytes(QStringLiteral("name IN (SELECT name FROM sqlite_master WHERE type = 'index' AND "
                             "tbl_name = 'VIDAS')")) /
        double(s.rows);
    return s;
}

}  // namespace quorvel::bench
