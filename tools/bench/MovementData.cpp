/*
 * Builds the on-disk database that the movement benchmarks read. makeMovementDatabase creates
 * WORKDIR/quorvel.db with the schema, one PARAMETRO row for kBenchSubgroup and ROWS generated
 * MOVIMENTO rows, all in one transaction, and returns its path. cpfFrom gives each row a CPF whose
 * two check digits are computed, not random. selectAllSqlFile writes the one-statement SQL file
 * that other benchmarks hand to the sqlite3 shell together with that path, so the shell reads the
 * same rows.
 */
#include "tools/bench/MovementData.h"

#include <QDir>
#include <QFile>

#include "database/Database.h"
#include "database/Schema.h"

namespace quorvel::bench {

namespace {

// Nine digits followed by their two CPF check digits.
qint64 cpfFrom(qint64 base) {
    // The base is left-padded to nine digits. Each pass weights digits 2, 3, … from the rightmost
    // one and appends 0 when sum % 11 < 2, else 11 minus it. Example: 100000000 gives sum 10, so
    // digit 1; then "1000000001" gives sum 2 + 11 = 13, r = 2, so digit 9, returning 10000000019.
    QString d = QString::number(base).rightJustified(9, QLatin1Char('0'));
    for (int len = 9; len <= 10; ++len) {
        int sum = 0;
        for (int i = 0; i < len; ++i)
            sum += d.at(len - 1 - i).digitValue() * (i + 2);
        const int r = sum % 11;
        d += QString::number(r < 2 ? 0 : 11 - r);
    }
    // A base below 100,000,000 keeps its leading zeros only in the string: the returned number
    // then has fewer than eleven digits.
    return d.toLongLong();
}

}  // namespace

// Failing to open the file aborts the process through qFatal instead of returning. The Transaction
// spans the PARAMETRO insert and every MOVIMENTO insert until the commit below.
QString makeMovementDatabase(const QString& workDir, int rows, bool longa) {
    const QString path = QDir(workDir).filePath(QStringLiteral("quorvel.db"));
    Database db(QStringLiteral("bench-data"));
    if (!db.open(path))
        qFatal("cannot create the benchmark database");
    db::createSchema(db);
    Transaction tx(db);
    db.exec(QStringLiteral(
                "INSERT INTO PARAMETRO (SBG_CODSBG, SBG_NOME, SBG_TPVALOR, SBG_TPIDENT, "
                "SBG_TPRESP, SBG_TPIMPORT, SBG_MULTSAL, SBG_CAPMIN, SBG_IDADE_MAX_1, "
                "SBG_CAPMAX_1, SBG_INICVIG, SBG_TERMVIG, SBG_TIPO_CONJ, SBG_BLOQ, SBG_CONTRIB, "
                "SBG_NOVO, SBG_IMPR_DPS, SBG_MIGR_NTV, SBG_COD_CIA, SBG_COD_UNID_EMIS, "
                "SBG_COD_RAMO, SBG_COD_PLANO) "
                "VALUES (?, ?, 3, 1, 1, 1, 0, 1000, 70, 500000, ?, ?, 2, 0, ?, ?, ?, ?, 5, 123, "
                "93, 1)"),
            {kBenchSubgroup, QStringLiteral("BENCH"), QStringLiteral("2026-11-01"),
             QStringLiteral("2026-11-30"), QStringLiteral("N"), QStringLiteral("N"),
             QStringLiteral("N"), longa ? QStringLiteral("S") : QStringLiteral("N")});
    // Of the 22 columns in the PARAMETRO insert above, LONGA sets only the last bound value,
    // SBG_MIGR_NTV, to 'S'.
    const QString insert = QStringLiteral(
        "INSERT INTO MOVIMENTO (MOV_CODSBG, MOV_IDENT, MOV_TIPO, MOV_NOME, MOV_DTNASC, "
        "MOV_SEXO, MOV_ESTCIVIL, MOV_TPMOV, MOV_DTMOV, MOV_VALOR, MOV_CPF, MOV_PIS, "
        "MOV_MATRICULA, MOV_DOCTO_NUM, MOV_DOCTO_ORGAO, MOV_DOCTO_UF, MOV_DOCTO_EMISS, "
        "MOV_CERTIFIC, MOV_FLAG_PROPOSTA, MOV_IDTITCONJ, MOV_CAPITAL_ANT, MOV_PREMIO_ANT, "
        "MOV_ADMISSAO, MOV_CERTIFIC_TIT) "
        "VALUES (?, ?, 1, ?, ?, ?, 2, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'S', 0, ?, 0, ?, 0)");
    for (int i = 0; i < rows; ++i) {
        // Bases step by 7 from 100000000, so every row gets its own CPF, written to both MOV_IDENT
        // and MOV_CPF.
        const qint64 cpf = cpfFrom(100000000 + qint64(i) * 7);
        // The i % 20 test comes first. In rows 0..59, rows 0, 20 and 40 get 7, the other 19
        // multiples of 3 get 2, and the remaining 38 get 1.
        const int tpmov = i % 20 == 0 ? 7 : (i % 3 == 0 ? 2 : 1);
        // Birth dates run over years 1950–1994, months 1–12 and days 1–28, so each is a real date.
        // PIS is 10000000000 + i and matrícula is 100000 + i, so both are unique per row.
        db.exec(insert,
                {kBenchSubgroup, cpf, QStringLiteral("Segurado %1 da Conceição").arg(i),
                 QStringLiteral("19%1-%2-%3")
                     .arg(50 + i % 45)
                     .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                     .arg(1 + i % 28, 2, 10, QLatin1Char('0')),
                 1 + i % 2, tpmov, QStringLiteral("2026-12-01"), 10000.0 + (i % 4000) * 10.25, cpf,
                 qint64(10000000000) + i, 100000 + i, QStringLiteral("%1     X").arg(7100000 + i),
                 QStringLiteral("SSP"), QStringLiteral("SP"), QStringLiteral("01/02/2005"),
                 QString::number(i % 1000000), 20000, QStringLiteral("2010-03-01")});
    }
    // Nothing reaches the file before this commit. With 50,000 rows, this gives one write instead
    // of one per row.
    tx.commit();
    db.close();
    return path;
}

// The file is written next to the database and closes when f goes out of scope, before the path is
// returned.
QString selectAllSqlFile(const QString& workDir) {
    const QString path = QDir(workDir).filePath(QStringLiteral("select-movimento.sql"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write the floor's SQL file");
    f.write("select * from MOVIMENTO;\n");
    return path;
}

}  // namespace quorvel::bench
