/*
 * Test helpers that seed a database with one subgroup, its invoice and that invoice's billed
 * lives. All rows share the key made of kCodigo, kFatura and kRefatura, so the invoice and lives
 * rows carry the subgroup's code and the invoice's numbers. Each helper builds a map of default
 * column values, then lets the caller's map replace or add columns, then inserts the row through
 * insertSubgroup or insertRow. insertLives repeats insertLife inside one Transaction, which is
 * committed after the last insert.
 */
#pragma once

#include <QString>
#include <QVariantMap>

#include "database/Database.h"
#include "support/TestSupport.h"

namespace quorvel::test {

// Written into FAT_CODSBG and VIDA_CODSBG as well as the subgroup, so lives and invoice join to
// this subgroup. Tests also compare it with the LOG_CODSBG they read back.
inline const QString kCodigo = QStringLiteral("12345678901");
constexpr int kFatura = 4711;
// With kFatura this gives the "4711/0" that the slip tests expect to find printed.
constexpr int kRefatura = 0;

// A subgroup with every header field filled, and its invoice.
inline void insertInvoice(Database& db, const QVariantMap& subgroup = {},
                          const QVariantMap& invoice = {}) {
    // Defaults fill every header field, so a test only names the columns it changes.
    QVariantMap sbg{
        {QStringLiteral("SBG_ENDERECO"), QStringLiteral("RUA DAS FLORES, 12")},
        {QStringLiteral("SBG_BAIRRO"), QStringLiteral("CENTRO")},
        {QStringLiteral("SBG_CIDADE"), QStringLiteral("CAMPINAS")},
        {QStringLiteral("SBG_ESTADO"), QStringLiteral("SP")},
        {QStringLiteral("SBG_CEP"), QStringLiteral("13015904")},
        {QStringLiteral("SBG_CGC"), QStringLiteral("12345678000195")},
        {QStringLiteral("SBG_CORRETOR_NOME"), QStringLiteral("CORRETORA SOL")},
        {QStringLiteral("SBG_CORRETOR_COD"), 123456},
        {QStringLiteral("SBG_UP_NOME"), QStringLiteral("UNIDADE NORTE")},
        {QStringLiteral("SBG_UP_COD"), 12345},
        {QStringLiteral("SBG_COBERT_2"), QStringLiteral("IPA")},
        {QStringLiteral("SBG_ESTR_VENDA"), 11},
        {QStringLiteral("SBG_ESTR_APOIO"), 22},
        {QStringLiteral("SBG_ACAO_APOIO"), 33},
        {QStringLiteral("SBG_NOME_ESTIP"), QStringLiteral("ESTIPULANTE LTDA")},
        {QStringLiteral("SBG_COD_UNID_EMIS"), 501},
    };
    // A caller's key replaces the default of the same name, or adds a new column. formAndFlag
    // passes SBG_MIGR_NTV, which has no default here, and it is added.
    for (auto it = subgroup.begin(); it != subgroup.end(); ++it)
        sbg[it.key()] = it.value();
    // The subgroup's name is passed apart from the column map, so the map cannot override it.
    insertSubgroup(db, kCodigo, QStringLiteral("METALÚRGICA AURORA"), sbg);
    QVariantMap fat{
        {QStringLiteral("FAT_CODSBG"), kCodigo},
        {QStringLiteral("FAT_FATURA"), kFatura},
        {QStringLiteral("FAT_REFATURA"), kRefatura},
        {QStringLiteral("FAT_DTVENCTO"), QStringLiteral("2026-12-20")},
        {QStringLiteral("FAT_DTEMISS"), QStringLiteral("2026-12-05")},
        {QStringLiteral("FAT_DTINICVIG"), QStringLiteral("2026-12-01")},
        {QStringLiteral("FAT_DTTERMVIG"), QStringLiteral("2026-12-31")},
        {QStringLiteral("FAT_VL_TOTAL"), 1234.56},
        {QStringLiteral("FAT_PREMIO_VG"), 1000.00},
        {QStringLiteral("FAT_PREMIO_AP"), 234.56},
        {QStringLiteral("FAT_PREMIO_TOT"), 1234.56},
        {QStringLiteral("FAT_CAP_COBERT_1"), 5000000},
        {QStringLiteral("FAT_VIDAS_TOT"), 3},
        {QStringLiteral("FAT_VIDAS_INCL"), 1},
        {QStringLiteral("FAT_VIDAS_ALTER"), 0},
        {QStringLiteral("FAT_VIDAS_EXCL"), 1},
        {QStringLiteral("FAT_EMISSAO"), QStringLiteral("MENSAL")},
        {QStringLiteral("FAT_AGRUP"), QStringLiteral("UNICA")},
        {QStringLiteral("FAT_FLAG_IOF"), 0},
        {QStringLiteral("FAT_LANC_FINANC"), QStringLiteral(" ")},
    };
    // The same override rule as the subgroup: for example, tests set FAT_COD_BANCO, which has no
    // default, or replace FAT_LANC_FINANC's single space.
    for (auto it = invoice.begin(); it != invoice.end(); ++it)
        fat[it.key()] = it.value();
    insertRow(db, QStringLiteral("FATURA"), fat);
}

// One billed life of the invoice.
inline void insertLife(Database& db, int seq, int tpmov, const QString& name,
                       const QVariantMap& fields = {}) {
    // Per-life values come from seq. For seq 3: certificate "100003", VIDA_IDENT 1003 and
    // VIDA_SEQ_MOV 3. Distinct seqs therefore give distinct certificates and idents.
    QVariantMap v{
        {QStringLiteral("VIDA_CODSBG"), kCodigo},
        {QStringLiteral("VIDA_FATURA"), kFatura},
        {QStringLiteral("VIDA_REFAT"), kRefatura},
        {QStringLiteral("VIDA_CERTIFIC"), QString::number(100000 + seq)},
        {QStringLiteral("VIDA_IDENT"), 1000 + seq},
        {QStringLiteral("VIDA_NOME"), name},
        {QStringLiteral("VIDA_DTNASC"), QStringLiteral("1980-03-15")},
        {QStringLiteral("VIDA_MA_INCL"), QStringLiteral("01/2026")},
        {QStringLiteral("VIDA_MA_ALTER"), QStringLiteral("06/2026")},
        {QStringLiteral("VIDA_CAP_COBERT_1"), 50000},
        {QStringLiteral("VIDA_PREMIO_AP"), 1.5},
        {QStringLiteral("VIDA_PREMIO_VG"), 10.0},
        {QStringLiteral("VIDA_PREMIO_TOTAL"), 11.5},
        {QStringLiteral("VIDA_TPMOV"), tpmov},
        {QStringLiteral("VIDA_SEQ_MOV"), seq},
        {QStringLiteral("VIDA_QM"), 1},
    };
    // Caller fields override the defaults last, the same way as in insertInvoice.
    for (auto it = fields.begin(); it != fields.end(); ++it)
        v[it.key()] = it.value();
    insertRow(db, QStringLiteral("VIDAS"), v);
}

// N lives of type TPMOV named "VIDA 0001" ... in order, numbered from FIRST.
inline void insertLives(Database& db, int first, int n, int tpmov) {
    // commit is reached only after every insertLife has returned, so the n rows are committed
    // together.
    Transaction t(db);
    // Names are padded to a width of at least four. With first 1 and n 3 this gives seqs 1 to 3,
    // named "VIDA 0001" to "VIDA 0003". A seq of five digits or more is printed unpadded.
    for (int i = 0; i < n; ++i)
        insertLife(db, first + i, tpmov,
                   QStringLiteral("VIDA %1").arg(first + i, 4, 10, QLatin1Char('0')));
    t.commit();
}

}  // namespace quorvel::test
