/*
 * Sets up the two slip layouts for the slip tests. insertSlipInvoice puts every slip field on the
 * invoice row through insertInvoice and gives the subgroup a SBG_CEP. insertLifeCompanySlip marks
 * the subgroup migrated, gives the invoice a FAT_LANC_FINANC and a blank bank code, and stores the
 * slip as a separate BOLETO row keyed by kCodigo, kFatura and kRefatura. Both use the same bar
 * code and typed line, and both apply FIELDS after their defaults.
 */
#pragma once

#include <QString>
#include <QVariantMap>

#include "StatementFixture.h"

namespace quorvel::test {

// A published slip (Banco do Brasil's example): a bar code and its typed
// line whose check digits all hold.
inline const QString kCodigoBarras = QStringLiteral("00193373700000001000500940144816060680935031");
inline const QString kLinha =
    QStringLiteral("00190.50095 40144.816069 06809.350314 3 37370000000100");

// The invoice with its own slip (the invoice slip); FIELDS override columns.
inline void insertSlipInvoice(Database& db, const QVariantMap& fields = {}) {
    // FAT_BARRAS holds the typed line and FAT_COD_BARRAS the bar code digits.
    QVariantMap fat{
        {QStringLiteral("FAT_SUBGRUPO"), QStringLiteral("4711")},
        {QStringLiteral("FAT_PARCELA"), QStringLiteral("001/001")},
        {QStringLiteral("FAT_NUMDOCTO"), QStringLiteral("88001")},
        {QStringLiteral("FAT_COD_BANCO"), QStringLiteral("001-9")},
        {QStringLiteral("FAT_NOME_BANCO"), QStringLiteral("BANCO ALFA")},
        {QStringLiteral("FAT_AGENCIA"), QStringLiteral("0001/12345-6")},
        {QStringLiteral("FAT_CEDENTE"), QStringLiteral("12345-6")},
        {QStringLiteral("FAT_BARRAS"), kLinha},
        {QStringLiteral("FAT_COD_BARRAS"), kCodigoBarras},
        {QStringLiteral("FAT_CARTEIRA"), QStringLiteral("175")},
        {QStringLiteral("FAT_ACEITE"), QStringLiteral("N")},
        {QStringLiteral("FAT_MOEDA"), QStringLiteral("R$")},
        {QStringLiteral("FAT_QTDE"), 0},
        {QStringLiteral("FAT_LOCPGTO_1"), QStringLiteral("PAGÁVEL EM QUALQUER BANCO")},
        {QStringLiteral("FAT_LOCPGTO_2"), QStringLiteral("APÓS O VENCIMENTO SÓ NO BANCO ALFA")},
        {QStringLiteral("FAT_DESCR_1"), QStringLiteral("INSTRUÇÃO 1")},
        {QStringLiteral("FAT_DESCR_4"), QStringLiteral("INSTRUÇÃO 4")},
        {QStringLiteral("FAT_VALOR"), 1234.56},
    };
    // Caller fields replace defaults key by key.
    for (auto it = fields.begin(); it != fields.end(); ++it)
        fat[it.key()] = it.value();
    insertInvoice(db, {{QStringLiteral("SBG_CEP"), QStringLiteral("1310100")}}, fat);
}

// A migrated subgroup's invoice in the financial layout with its
// life-company slip; FIELDS override BOLETO columns.
inline void insertLifeCompanySlip(Database& db, const QVariantMap& fields = {}) {
    // The bank code is a single space here, while the bank data lives in the BOLETO row.
    insertInvoice(db, {{QStringLiteral("SBG_MIGR_NTV"), QStringLiteral("S")}},
                  {{QStringLiteral("FAT_LANC_FINANC"), QStringLiteral("77001")},
                   {QStringLiteral("FAT_COD_BANCO"), QStringLiteral(" ")}});
    // Here amounts are stored as text with a comma decimal, "1234,56", while the invoice slip
    // stores FAT_VALOR as the number 1234.56.
    QVariantMap bol{
        {QStringLiteral("BOL_CODSBG"), kCodigo},
        {QStringLiteral("BOL_FATURA"), kFatura},
        {QStringLiteral("BOL_REFATURA"), kRefatura},
        {QStringLiteral("BOL_PRODUTO"), QStringLiteral("993")},
        {QStringLiteral("BOL_COD_BANCO"), QStringLiteral("409-0")},
        {QStringLiteral("BOL_PARCELA"), QStringLiteral("01")},
        {QStringLiteral("BOL_PARCELA_TOT"), QStringLiteral("12")},
        {QStringLiteral("BOL_ACEITE"), QStringLiteral("NÃO")},
        {QStringLiteral("BOL_CARTEIRA"), QStringLiteral("175")},
        {QStringLiteral("BOL_ESPECIE"), QStringLiteral("DM")},
        {QStringLiteral("BOL_MOEDA"), QStringLiteral("R$")},
        {QStringLiteral("BOL_CEDENTE"), QStringLiteral("12345-6")},
        {QStringLiteral("BOL_NUMDOCTO"), QStringLiteral("4711")},
        {QStringLiteral("BOL_NUMREFCLI"), kCodigo},
        {QStringLiteral("BOL_ENDOSSO"), QStringLiteral("000000007")},
        {QStringLiteral("BOL_DTVENCTO"), QStringLiteral("20/12/2026")},
        {QStringLiteral("BOL_DTEMISS"), QStringLiteral("05/12/2026")},
        {QStringLiteral("BOL_DTPROC"), QStringLiteral("05/12/2026")},
        {QStringLiteral("BOL_VAL_DOCTO"), QStringLiteral("1234,56")},
        {QStringLiteral("BOL_VAL_TOTAL"), QStringLiteral("1234,56")},
        {QStringLiteral("BOL_BARRAS"), kLinha},
        {QStringLiteral("BOL_COD_BARRAS"), kCodigoBarras},
        {QStringLiteral("BOL_LOCPGTO_1"), QStringLiteral("PAGÁVEL EM QUALQUER BANCO")},
        {QStringLiteral("BOL_DESCR_1"), QStringLiteral("INSTRUÇÃO 1")},
        {QStringLiteral("BOL_DESCR_9"), QStringLiteral("INSTRUÇÃO 9")},
    };
    // FIELDS override only BOLETO columns; the invoice columns above stay fixed.
    for (auto it = fields.begin(); it != fields.end(); ++it)
        bol[it.key()] = it.value();
    insertRow(db, QStringLiteral("BOLETO"), bol);
}

}  // namespace quorvel::test
