/*
 * Tests the subgroup's evolution table, built from invoice rows written straight into FATURA. Rows
 * are inserted out of date order and mixed with another subgroup's invoice; the result must list
 * only this subgroup's invoices, oldest emission first. Each row after the first shows the change
 * in lives and in total premium from the row before; premium per life is the total divided by
 * lives, rounded to cents. With no invoices the table keeps its eight column titles and has no
 * rows.
 */
#include <QtTest>

#include "documents/StatementFixture.h"
#include "documents/SubgroupEvolution.h"

using namespace quorvel;

// The subgroup's evolution over three hand-built invoices, given out of
// order, and an invoice of another subgroup that must not show.
class TestSubgroupEvolution : public QObject {
    Q_OBJECT
private slots:
    void threeInvoicesOldestFirst();
    void noInvoices();
};

namespace {

// Writes the smallest FATURA row the evolution reads: code, number, re-invoice 0, emission date as
// ISO text, lives, premium and IOF.
void fatura(Database& db, const QString& code, int numero, const QString& emissao, int vidas,
            double premio, double iof) {
    test::insertRow(db, QStringLiteral("FATURA"),
                    {{QStringLiteral("FAT_CODSBG"), code},
                     {QStringLiteral("FAT_FATURA"), numero},
                     {QStringLiteral("FAT_REFATURA"), 0},
                     {QStringLiteral("FAT_DTEMISS"), emissao},
                     {QStringLiteral("FAT_VIDAS_TOT"), vidas},
                     {QStringLiteral("FAT_PREMIO_TOT"), premio},
                     {QStringLiteral("FAT_IOF"), iof}});
}

}  // namespace

void TestSubgroupEvolution::threeInvoicesOldestFirst() {
    test::Installation inst;
    test::insertSubgroup(inst.db, test::kCodigo, QStringLiteral("EMPRESA"));
    fatura(inst.db, test::kCodigo, 300, QStringLiteral("2026-12-05"), 30, 1000.00, 3.80);
    fatura(inst.db, test::kCodigo, 100, QStringLiteral("2026-10-05"), 3, 100.00, 0.38);
    fatura(inst.db, test::kCodigo, 200, QStringLiteral("2026-11-05"), 7, 100.01, 0.00);
    // A different subgroup code dated between the others; it must not appear among the three rows.
    fatura(inst.db, QStringLiteral("99999999999"), 150, QStringLiteral("2026-10-20"), 1, 5, 0);
    const documents::Evolucao e = documents::evolucaoDoSubgrupo(inst.db, test::kCodigo);
    QCOMPARE(e.tabela.colunas,
             (QStringList{"Fatura", "Emissão", "Vidas", "Variação de vidas", "Prêmio Total", "IOF",
                          "Prêmio por vida", "Variação do prêmio"}));
    // Per life: 100,00 / 3 = 33,33; 100,01 / 7 = 14,287 -> 14,29.
    const QList<QStringList> esperadas{
        {"100/0", "05/10/2026", "3", "", "100,00", "0,38", "33,33", ""},
        {"200/0", "05/11/2026", "7", "4", "100,01", "0,00", "14,29", "0,01"},
        {"300/0", "05/12/2026", "30", "23", "1.000,00", "3,80", "33,33", "899,99"},
    };
    QCOMPARE(e.tabela.tabela().linhas, esperadas);
    QCOMPARE(e.faturas.size(), 3);
    // The invoice list follows the same order as the rows, so index 1 is invoice 200.
    QCOMPARE(e.faturas.at(1).fatura, qint64(200));
    QCOMPARE(e.tabela.tipos.at(documents::Evolucao::kColunaPremio), TipoColuna::Dinheiro);
    // Money cells are held as whole cents, so the 899,99 shown is stored as 89999.
    QCOMPARE(e.tabela.linhas.at(2).at(documents::Evolucao::kColunaVariacao).toLongLong(),
             qint64(89999));
}

void TestSubgroupEvolution::noInvoices() {
    test::Installation inst;
    test::insertSubgroup(inst.db, test::kCodigo, QStringLiteral("EMPRESA"));
    const documents::Evolucao e = documents::evolucaoDoSubgrupo(inst.db, test::kCodigo);
    QVERIFY(e.tabela.linhas.isEmpty());
    QCOMPARE(e.tabela.colunas.size(), 8);
}

QTEST_GUILESS_MAIN(TestSubgroupEvolution)
#include "tst_subgroupevolution.moc"
