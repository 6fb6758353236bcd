/*
 * Builds a subgroup with two invoices, their lives, two sent copies and a reception log, using
 * insertInvoice, insertLife, insertRow, kCodigo and kFatura from StatementFixture.h. linhaEnviada
 * composes one fixed-width 154-column detail line. escreverCopia wraps such lines in a header and
 * a trailer, scrambles each line with Embaralha_Linha and writes it with CRLF. inserirVidas turns
 * Vida values into lives of one invoice. montar calls all of these in turn and lets its caller
 * override columns of December's invoice.
 */
#pragma once

#include <QDir>
#include <QFile>
#include <QString>

#include "common/Scrambler.h"
#include "documents/StatementFixture.h"

// Two invoices of a subgroup whose lives are valued by capital, and the
// movement sent between them, built by hand from the send layout's columns:
// one life for each thing the insurer can do with a sent life.
namespace quorvel::test::conferencia {

// The number of the earlier invoice, used both as its FAT_FATURA and as the VIDA_FATURA of its
// five lives.
constexpr int kAnterior = 4710;
// kCopia receives December's six detail lines and kCopiaAnterior a single line.
inline const QString kCopia = QStringLiteral("12345678901_20261120100000.txt");
inline const QString kCopiaAnterior = QStringLiteral("12345678901_20261101090000.txt");
// Appended to "1004 1 " in December's log entry; 1004 is life D's ident.
inline const QString kMotivo = QStringLiteral("NOME DIFERENTE > ENVIADO=VIDA D RECEBIDO=VIDA DE");

// One short-variant detail line, column by column.
inline QByteArray linhaEnviada(char tipmov, qint64 ident, const QString& nome, qint64 valorCent) {
    QString l;
    l += QChar::fromLatin1(tipmov);                                      // 1
    // Zero-padded to 14 columns; an ident longer than 14 digits would widen the line and trip the
    // size assertion.
    l += QString::number(ident).rightJustified(14, u'0');                // 2-15
    l += u'1';                                                           // 16
    // leftJustified pads but does not truncate, so a name longer than 30 characters breaks the
    // 154-column length.
    l += nome.leftJustified(30, u' ');                                   // 17-46
    l += QStringLiteral("15031980");                                     // 47-54
    l += QStringLiteral("11");                                           // 55-56
    l += QString::number(ident).rightJustified(12, u'0');                // 57-68
    l += QStringLiteral("0000000");                                      // 69-75
    l += QString(14, u'0');                                              // 76-89
    l += QString(14, u' ');                                              // 90-103
    l += QString(6, u' ') + QString(2, u' ');                            // 104-111
    l += QStringLiteral("00000000");                                     // 112-119
    // Only tipmov '7' carries a date here; every other movement gets eight zeros.
    l += tipmov == '7' ? QStringLiteral("01122026") : QString(8, u'0');  // 120-127
    // The value is in cents: 5000000 becomes "0000005000000", matching a capital of 50000 in the
    // database.
    l += QString::number(valorCent).rightJustified(13, u'0');            // 128-140
    l += QString(14, u'0');                                              // 141-154
    // The assertion runs only in debug builds; release builds write lines of any length.
    Q_ASSERT(l.size() == 154);
    // toLatin1 turns characters outside Latin-1 into '?', so names should stay within Latin-1.
    return l.toLatin1();
}

inline void escreverCopia(const QString& path, const QList<QByteArray>& detalhes) {
    QFile f(path);
    // A copy that cannot be written ends the run.
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    // The header is padded to the same 154 columns as the details.
    const QByteArray cabecalho =
        (QStringLiteral("012345678901131100001/12/202631/12/20261").leftJustified(154, u' '))
            .toLatin1();
    // Each line is scrambled before its CRLF is added, so the line ends stay plain.
    f.write(Embaralha_Linha(cabecalho) + "\r\n");
    for (const QByteArray& d : detalhes)
        f.write(Embaralha_Linha(d) + "\r\n");
    // The trailer is "9" followed by the detail count in 24 digits; six details give "9" plus 23
    // zeros and "6".
    const QByteArray rodape =
        (QStringLiteral("9") + QString::number(detalhes.size()).rightJustified(24, u'0'))
            .leftJustified(154, u' ')
            .toLatin1();
    f.write(Embaralha_Linha(rodape) + "\r\n");
}

// One life of an invoice; every life is born in 1980 unless it states another date.
struct Vida {
    int seq;
    qint64 ident;
    int tpmov;
    QString nome;
    qint64 capital;
    double ap;
    double vg;
    QString nascimento = QStringLiteral("1980-03-15");
};

// VIDA_CPF repeats the ident, and the total premium is ap + vg, so life A in December has 5.0 +
// 15.0 = 20.0.
inline void inserirVidas(Database& db, int fatura, const QList<Vida>& vidas) {
    for (const Vida& v : vidas) {
        insertLife(db, v.seq, v.tpmov, v.nome,
                   {{QStringLiteral("VIDA_FATURA"), fatura},
                    {QStringLiteral("VIDA_IDENT"), v.ident},
                    {QStringLiteral("VIDA_CPF"), v.ident},
                    {QStringLiteral("VIDA_TIPO"), 1},
                    {QStringLiteral("VIDA_DTNASC"), v.nascimento},
                    {QStringLiteral("VIDA_CAP_COBERT_1"), v.capital},
                    {QStringLiteral("VIDA_PREMIO_AP"), v.ap},
                    {QStringLiteral("VIDA_PREMIO_VG"), v.vg},
                    {QStringLiteral("VIDA_PREMIO_TOTAL"), v.ap + v.vg}});
    }
}

// The subgroup, its invoice of November (five lives) and of December, the
// two sent copies in BKP/ and the reception's log. INVOICE overrides
// columns of December's invoice.
inline void montar(Installation& inst, const QVariantMap& invoice = {}) {
    Database& db = inst.db;
    // The December totals match its lives without C, the only one with movement 7. AP: 5.0 + 1.5 +
    // 1.5 + 1.5 + 2.0 + 1.5 = 13.0. VG: 15 + 10 + 10 + 11.5 + 12 + 10 = 68.5. Capital: 390000 −
    // 50000 = 340000. Lives: 7 − 1 = 6.
    insertInvoice(db,
                  {{QStringLiteral("SBG_TPVALOR"), 3},
                   {QStringLiteral("SBG_TPIDENT"), 1},
                   {QStringLiteral("SBG_MIGR_NTV"), QStringLiteral("N")},
                   {QStringLiteral("SBG_COBERT_1"), QStringLiteral("MN")},
                   {QStringLiteral("SBG_COBERT_2"), QString()},
                   {QStringLiteral("SBG_IDADE_MAX_1"), 40},
                   {QStringLiteral("SBG_IDADE_MAX_2"), 60}},
                  [&] {
                      QVariantMap m{{QStringLiteral("FAT_VIDAS_TOT"), 6},
                                    {QStringLiteral("FAT_VIDAS_INCL"), 2},
                                    {QStringLiteral("FAT_VIDAS_ALTER"), 2},
                                    {QStringLiteral("FAT_VIDAS_EXCL"), 1},
                                    {QStringLiteral("FAT_PREMIO_AP"), 13.00},
                                    {QStringLiteral("FAT_PREMIO_VG"), 68.50},
                                    {QStringLiteral("FAT_PREMIO_TOT"), 81.50},
                                    {QStringLiteral("FAT_VL_TOTAL"), 81.50},
                                    {QStringLiteral("FAT_VALOR"), 81.50},
                                    {QStringLiteral("FAT_CAP_COBERT_1"), 340000}};
                      // Each key in INVOICE replaces its default or adds a new column.
                      for (auto it = invoice.begin(); it != invoice.end(); ++it)
                          m[it.key()] = it.value();
                      return m;
                  }());
    // November's totals are five lives at 1.5 and 10.0 each: 7.50, 50.00 and 57.50, with a capital
    // of 5 × 50000 = 250000.
    insertRow(db, QStringLiteral("FATURA"),
              {{QStringLiteral("FAT_CODSBG"), kCodigo},
               {QStringLiteral("FAT_FATURA"), kAnterior},
               {QStringLiteral("FAT_REFATURA"), 0},
               {QStringLiteral("FAT_DTEMISS"), QStringLiteral("2026-11-05")},
               {QStringLiteral("FAT_DTINICVIG"), QStringLiteral("2026-11-01")},
               {QStringLiteral("FAT_VIDAS_TOT"), 5},
               {QStringLiteral("FAT_VIDAS_INCL"), 5},
               {QStringLiteral("FAT_PREMIO_AP"), 7.50},
               {QStringLiteral("FAT_PREMIO_VG"), 50.00},
               {QStringLiteral("FAT_PREMIO_TOT"), 57.50},
               {QStringLiteral("FAT_VL_TOTAL"), 57.50},
               {QStringLiteral("FAT_CAP_COBERT_1"), 250000}});
    // E turns 41 between the two invoices: from the first age tier (up to
    // 40) into the second.
    const QString e = QStringLiteral("1985-11-15");
    inserirVidas(db, kAnterior,
                 {{1, 1001, 1, QStringLiteral("VIDA A"), 50000, 1.5, 10.0},
                  {2, 1002, 1, QStringLiteral("VIDA B"), 50000, 1.5, 10.0},
                  {3, 1003, 1, QStringLiteral("VIDA C"), 50000, 1.5, 10.0},
                  {4, 1004, 1, QStringLiteral("VIDA D"), 50000, 1.5, 10.0},
                  {5, 1005, 1, QStringLiteral("VIDA E"), 50000, 1.5, 10.0, e}});
    // Compared with kCopia: A is sent at 70000.00 while it is valued at 80000 here; G is sent but
    // has no life; H has a life but is not sent; D is sent as 7 while it has movement 0 here; and
    // E is not sent.
    inserirVidas(db, kFatura,
                 {{1, 1001, 2, QStringLiteral("VIDA A"), 80000, 5.0, 15.0},
                  {2, 1002, 2, QStringLiteral("VIDA B"), 50000, 1.5, 10.0},
                  {3, 1003, 7, QStringLiteral("VIDA C"), 50000, 0.0, 0.0},
                  {4, 1004, 0, QStringLiteral("VIDA D"), 50000, 1.5, 10.0},
                  {5, 1005, 0, QStringLiteral("VIDA E"), 50000, 1.5, 11.5, e},
                  {6, 2001, 1, QStringLiteral("VIDA F"), 60000, 2.0, 12.0},
                  {7, 2003, 1, QStringLiteral("VIDA H"), 50000, 1.5, 10.0}});
    const QString bkp = inst.paths().bkpDir();
    // The BKP directory must exist before escreverCopia opens its files.
    QDir().mkpath(bkp);
    escreverCopia(QDir(bkp).filePath(kCopiaAnterior),
                  {linhaEnviada('1', 1001, QStringLiteral("VIDA A"), 5000000)});
    escreverCopia(QDir(bkp).filePath(kCopia),
                  {linhaEnviada('1', 2001, QStringLiteral("VIDA F"), 6000000),
                   linhaEnviada('2', 1001, QStringLiteral("VIDA A"), 7000000),
                   linhaEnviada('2', 1002, QStringLiteral("VIDA B"), 5000000),
                   linhaEnviada('1', 2002, QStringLiteral("VIDA G"), 5500000),
                   linhaEnviada('7', 1003, QStringLiteral("VIDA C"), 5000000),
                   linhaEnviada('7', 1004, QStringLiteral("VIDA D"), 5000000)});
    // Every log entry shares sequence 2, type 1 and status 3; only the date, time and note differ.
    auto log = [&](const QString& data, const QString& hora, const QString& obs) {
        insertRow(db, QStringLiteral("CONTROLES"),
                  {{QStringLiteral("LOG_CODSBG"), kCodigo},
                   {QStringLiteral("LOG_DATA"), data},
                   {QStringLiteral("LOG_HORA"), hora},
                   {QStringLiteral("LOG_SEQUENCIA"), 2},
                   {QStringLiteral("LOG_TIPO"), 1},
                   {QStringLiteral("LOG_STATUS"), 3},
                   {QStringLiteral("LOG_OBS"), obs}});
    };
    // The November reception's entry is not December's reason.
    log(QStringLiteral("06/11/2026"), QStringLiteral("09:00:00"),
        QStringLiteral("1004 1 SEXO DIFERENTE > ENVIADO=1 RECEBIDO=2"));
    log(QStringLiteral("06/12/2026"), QStringLiteral("10:00:00"),
        QStringLiteral("1004 1 ") + kMotivo);
}

}  // namespace quorvel::test::conferencia
