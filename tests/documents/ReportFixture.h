/*
 * Helpers for MOVIMENTO rows of the subgroup kSubgrupo. insertMovement writes a complete row from
 * defaults, with the caller's fields applied last. flagOf reads MOV_FLAG_PROPOSTA back by
 * subgroup, ident and type. insertDeclarationRows and flagsOfDeclarationRows write and read the
 * same four idents in the same order, so a test can compare flags before and after the code it
 * runs.
 */
#pragma once

#include <QString>
#include <QVariantMap>

#include "database/Database.h"
#include "support/TestSupport.h"

namespace quorvel::test {

inline const QString kSubgrupo = QStringLiteral("12345678901");

// One MOVIMENTO row of the subgroup; FIELDS override columns.
inline void insertMovement(Database& db, qint64 ident, int tipo, int tpmov, const QString& flag,
                           const QVariantMap& fields = {}) {
    // The name follows the ident: ident 3 gives "VIDA 3".
    QVariantMap row{{QStringLiteral("MOV_CODSBG"), kSubgrupo},
                    {QStringLiteral("MOV_IDENT"), ident},
                    {QStringLiteral("MOV_TIPO"), tipo},
                    {QStringLiteral("MOV_NOME"), QStringLiteral("VIDA %1").arg(ident)},
                    {QStringLiteral("MOV_DTNASC"), QStringLiteral("1980-05-10")},
                    {QStringLiteral("MOV_SEXO"), 1},
                    {QStringLiteral("MOV_ESTCIVIL"), 2},
                    {QStringLiteral("MOV_TPMOV"), tpmov},
                    {QStringLiteral("MOV_DTMOV"), QStringLiteral("2026-12-01")},
                    {QStringLiteral("MOV_VALOR"), 50000.0},
                    {QStringLiteral("MOV_CPF"), 12345678909LL},
                    {QStringLiteral("MOV_PIS"), 0},
                    {QStringLiteral("MOV_MATRICULA"), 77},
                    {QStringLiteral("MOV_DOCTO_NUM"), QStringLiteral("000001234567X")},
                    {QStringLiteral("MOV_DOCTO_ORGAO"), QStringLiteral("SSP")},
                    {QStringLiteral("MOV_DOCTO_UF"), QStringLiteral("SP")},
                    {QStringLiteral("MOV_DOCTO_EMISS"), QStringLiteral("01/02/2000")},
                    {QStringLiteral("MOV_CERTIFIC"), QStringLiteral("0")},
                    {QStringLiteral("MOV_FLAG_PROPOSTA"), flag},
                    {QStringLiteral("MOV_IDTITCONJ"), 0},
                    {QStringLiteral("MOV_CAPITAL_ANT"), 0},
                    {QStringLiteral("MOV_PREMIO_ANT"), 0},
                    {QStringLiteral("MOV_CERTIFIC_TIT"), 0}};
    // FIELDS may replace defaults and may also add columns that the defaults lack.
    for (auto it = fields.begin(); it != fields.end(); ++it)
        row[it.key()] = it.value();
    insertRow(db, QStringLiteral("MOVIMENTO"), row);
}

// The flag of the row (IDENT, TIPO).
inline QString flagOf(Database& db, qint64 ident, int tipo = 1) {
    return db
        .scalar(QStringLiteral("SELECT MOV_FLAG_PROPOSTA FROM MOVIMENTO WHERE MOV_CODSBG = ? AND "
                               "MOV_IDENT = ? AND MOV_TIPO = ?"),
                {kSubgrupo, ident, tipo})
        .toString();
}

// The four declaration rows: (movement, flag) (1,N), (0,N), (2,N), (7,N),
// identifications 1 to 4.
inline void insertDeclarationRows(Database& db) {
    // Ident i + 1 gets movement tpmov[i], so ident 2 has movement 0 and ident 4 has movement 7.
    const int tpmov[] = {1, 0, 2, 7};
    for (int i = 0; i < 4; ++i)
        insertMovement(db, i + 1, 1, tpmov[i], QStringLiteral("N"));
}

inline QStringList flagsOfDeclarationRows(Database& db) {
    // Flags are read in ident order 1 to 4, so entry i belongs to movement tpmov[i].
    QStringList f;
    for (int i = 1; i <= 4; ++i)
        f << flagOf(db, i);
    return f;
}

}  // namespace quorvel::test
