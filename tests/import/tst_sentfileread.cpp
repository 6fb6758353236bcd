/*
 * Round-trips one MOVIMENTO row through the exchange export and back through the import parser.
 * The test sets up a subgroup with fixed parameters and a fixed clock, inserts a fully populated
 * row, and has ENVIO write its text file. It then unscrambles the detail line and parses it with
 * lerLinhaAtual, expecting every field back in the import record's own form. If the export's
 * columns and the current import layout's columns drift apart, these comparisons fail.
 */
#include <QtTest>

#include "common/Scrambler.h"
#include "database/Database.h"
#include "exchange/Envio.h"
#include "import/StandardLayout.h"
#include "support/TestSupport.h"

using namespace quorvel;
using namespace quorvel::importacao;

// A copy of a sent file is read back with the current layout's parser: each
// detail line gives the MOVIMENTO row it came from.
class TestSentFileRead : public QObject {
    Q_OBJECT
private slots:
    void detailLineGivesItsRow();
};

namespace {

const QString kCode = QStringLiteral("12345678901");

}  // namespace

void TestSentFileRead::detailLineGivesItsRow() {
    test::Installation inst;
    // SBG_TPVALOR 1 keeps hundredths on reading, which is why 4321.09 comes back as 432109 cents
    // rather than rounded units.
    test::insertSubgroup(inst.db, kCode, QStringLiteral("ACME"),
                         {{QStringLiteral("SBG_MIGR_NTV"), QStringLiteral("N")},
                          {QStringLiteral("SBG_TPIDENT"), 1},
                          {QStringLiteral("SBG_TPVALOR"), 1},
                          {QStringLiteral("SBG_TPIMPORT"), 1},
                          {QStringLiteral("SBG_TIPO_CONJ"), 2}});
    inst.clock.set(QDateTime(QDate(2026, 12, 12), QTime(8, 5, 9)));
    inst.session.CodSubgrupo = kCode;
    // Loaded after insertSubgroup so that both ENVIO and lerLinhaAtual see these parameter values.
    inst.session.parametros = *Parametros::load(inst.db, kCode);
    test::insertRow(inst.db, QStringLiteral("MOVIMENTO"),
                    {
                        {QStringLiteral("MOV_CODSBG"), kCode},
                        {QStringLiteral("MOV_IDENT"), qint64(52998224725)},
                        {QStringLiteral("MOV_TIPO"), 2},
                        {QStringLiteral("MOV_NOME"), QStringLiteral("José da Conceição")},
                        {QStringLiteral("MOV_DTNASC"), QStringLiteral("1980-05-10")},
                        {QStringLiteral("MOV_SEXO"), 1},
                        {QStringLiteral("MOV_ESTCIVIL"), 2},
                        {QStringLiteral("MOV_TPMOV"), 2},
                        {QStringLiteral("MOV_DTMOV"), QStringLiteral("2026-12-01")},
                        {QStringLiteral("MOV_VALOR"), 4321.09},
                        {QStringLiteral("MOV_CPF"), qint64(52998224725)},
                        {QStringLiteral("MOV_PIS"), qint64(12345678901)},
                        {QStringLiteral("MOV_MATRICULA"), 4242},
                        {QStringLiteral("MOV_DOCTO_NUM"), QStringLiteral("4820193     X")},
                        {QStringLiteral("MOV_DOCTO_ORGAO"), QStringLiteral("SSP")},
                        {QStringLiteral("MOV_DOCTO_UF"), QStringLiteral("SP")},
                        {QStringLiteral("MOV_DOCTO_EMISS"), QStringLiteral("01/02/2000")},
                        {QStringLiteral("MOV_CERTIFIC"), QStringLiteral("0")},
                        {QStringLiteral("MOV_CERTIFIC_TIT"), 0},
                        {QStringLiteral("MOV_FLAG_PROPOSTA"), QStringLiteral("S")},
                        {QStringLiteral("MOV_IDTITCONJ"), qint64(12345678909)},
                        {QStringLiteral("MOV_ADMISSAO"), QStringLiteral("2010-03-01")},
                    });

    exchange::ENVIO envio(inst.session);
    QVERIFY(envio.GerarTxt());
    QFile f(envio.CaminhoArquivo());
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Splitting on LF alone leaves each line's CR in place; three CR LF-ended lines give four
    // pieces, the last one empty.
    const QList<QByteArray> lines = f.readAll().split('\n');
    QCOMPARE(lines.size(), 4);  // header, detail, trailer, nothing after the last CR LF
    // chopped(1) drops that trailing CR before the line is unscrambled, so the parser gets only
    // the detail's own bytes.
    const QByteArray detail = Desembaralha_Linha(lines.at(1).chopped(1));

    // The row's ISO dates come back as DD/MM/YYYY, and the document number keeps its inner blanks.
    const RegistroImportacao r = lerLinhaAtual(detail, inst.session.parametros, inst.clock);
    QCOMPARE(r.tipoMovimento, QStringLiteral("2"));
    QCOMPARE(r.MOV_IDENT.toLongLong(), qint64(52998224725));
    QCOMPARE(r.MOV_TIPO, QStringLiteral("2"));
    QCOMPARE(r.MOV_NOME, QStringLiteral("José da Conceição"));
    QCOMPARE(r.MOV_DTNASC, QStringLiteral("10/05/1980"));
    QCOMPARE(r.MOV_SEXO, QStringLiteral("1"));
    QCOMPARE(r.MOV_ESTCIVIL, QStringLiteral("2"));
    QCOMPARE(r.MOV_CPF.toLongLong(), qint64(52998224725));
    QCOMPARE(r.MOV_MATRICULA.toLongLong(), 4242);
    QCOMPARE(r.MOV_PIS.toLongLong(), qint64(12345678901));
    QCOMPARE(r.MOV_DOCTO_NUM, QStringLiteral("4820193     X"));
    // The document fields survive only if they pass the document checks; a failing document would
    // come back cleared instead.
    QVERIFY(!r.documentoMalFormado);
    QCOMPARE(r.MOV_DOCTO_ORGAO, QStringLiteral("SSP"));
    QCOMPARE(r.MOV_DOCTO_UF, QStringLiteral("SP"));
    QCOMPARE(r.MOV_DOCTO_EMISS, QStringLiteral("01/02/2000"));
    QCOMPARE(r.MOV_VALOR, Money::fromCents(432109));
    QCOMPARE(r.MOV_IDTITCONJ.toLongLong(), qint64(12345678909));
    QVERIFY(!r.linhaInvalida);
}

QTEST_GUILESS_MAIN(TestSentFileRead)
#include "tst_sentfileread.moc"
