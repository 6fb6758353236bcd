/*
 * Exercises the invoice check end to end. Each test builds an installation with montar, sometimes
 * overriding invoice fields. It then runs the check through the conferir helper and compares the
 * resulting tables cell by cell, finding total rows by their first cell with linha. The cases
 * cover totals that match, a one-cent mismatch, the lives from the sent copy sorted into groups,
 * and the premium change against the previous invoice split into causes. They also cover a first
 * invoice, a missing backup copy, matching copies to invoices by their timestamps, and the printed
 * and saved PDF.
 */
#include <QtTest>

#include "CheckFixture.h"
#include "LayoutCheck.h"
#include "documents/CheckPdf.h"
#include "documents/InvoiceCheck.h"
#include "documents/Page.h"
#include "documents/RecordingDevice.h"

using namespace quorvel;
using namespace quorvel::test::conferencia;
using documents::Conferencia;
using documents::ConferenciaFatura;
using documents::GrupoConferencia;

// The invoice check over two hand-built invoices and the movement sent
// between them.
class TestInvoiceCheck : public QObject {
    Q_OBJECT
private slots:
    void totalsAddUp();
    void aTotalOffByOneCent();
    void eachSentLifeInItsGroup();
    void thePremiumsChangeSplitIntoCauses();
    void aFirstInvoiceHasNothingToCompare();
    void aSentCopyGoneFromBkp();
    void copiesAnswerInvoicesInOrder();
    void thePdfHoldsEveryTableWithinThePage();
    void thePdfIsWrittenUnderPdf();
};

namespace {

// Selects the subgroup on the session and only then builds the check from that session. The third
// constructor argument is always 0 here, so every test checks that variant of the invoice.
Conferencia conferir(test::Installation& inst, int fatura = test::kFatura) {
    inst.session.SelecionarSubgrupo(test::kCodigo);
    return ConferenciaFatura(inst.session, fatura, 0).conferir();
}

// The row of TABLE whose first cell is ITEM.
QStringList linha(const Quadro& q, const QString& item) {
    // Returns the first matching row. An absent item gives an empty list, so a QCOMPARE against it
    // fails with a readable empty row instead of an out-of-range access.
    const Tabela t = q.tabela();
    for (const QStringList& l : t.linhas) {
        // value(0) yields an empty string for a row with no cells, so such rows never match a
        // non-empty item.
        if (l.value(0) == item)
            return l;
    }
    return {};
}

}  // namespace

void TestInvoiceCheck::totalsAddUp() {
    test::Installation inst;
    montar(inst);
    const Conferencia c = conferir(inst);
    QVERIFY(c.totaisConferem);
    // Cells run as: item, invoice figure, recomputed figure, difference, verdict. The one-cent
    // test below shows which figure comes from the invoice.
    QCOMPARE(linha(c.quantidades, QStringLiteral("Vidas em vigor")),
             (QStringList{QStringLiteral("Vidas em vigor"), QStringLiteral("6"),
                          QStringLiteral("6"), QStringLiteral("0"), QStringLiteral("confere")}));
    // mid(1, 2) keeps only the two figures and drops the difference and the verdict.
    QCOMPARE(linha(c.quantidades, QStringLiteral("Capital MN")).mid(1, 2),
             (QStringList{QStringLiteral("340.000"), QStringLiteral("340.000")}));
    QCOMPARE(
        linha(c.valores, QStringLiteral("Prêmio Total")),
        (QStringList{QStringLiteral("Prêmio Total"), QStringLiteral("81,50"),
                     QStringLiteral("81,50"), QStringLiteral("0,00"), QStringLiteral("confere")}));
    // Index 4 is the verdict cell.
    QCOMPARE(linha(c.valores, QStringLiteral("Valor do Boleto")).value(4),
             QStringLiteral("confere"));
    // Every line of both tables was checked, and each confirms.
    for (const Quadro* q : {&c.quantidades, &c.valores}) {
        // The minimum of four rows keeps the verdict loop from passing on an empty table.
        QVERIFY(q->linhas.size() >= 4);
        for (const QStringList& l : q->tabela().linhas)
            QCOMPARE(l.value(4), QStringLiteral("confere"));
    }
}

void TestInvoiceCheck::aTotalOffByOneCent() {
    test::Installation inst;
    // Only FAT_PREMIO_VG is raised to 68.51. Traced: the invoice cell shows 68,51, the recomputed
    // one 68,50, and the difference 0,01 with "não confere". One failing row is enough to clear
    // totaisConferem, while "Prêmio Total" still confirms.
    montar(inst, {{QStringLiteral("FAT_PREMIO_VG"), 68.51}});
    const Conferencia c = conferir(inst);
    QVERIFY(!c.totaisConferem);
    QCOMPARE(
        linha(c.valores, QStringLiteral("Prêmio VG")),
        (QStringList{QStringLiteral("Prêmio VG"), QStringLiteral("68,51"), QStringLiteral("68,50"),
                     QStringLiteral("0,01"), QStringLiteral("não confere")}));
    QCOMPARE(linha(c.valores, QStringLiteral("Prêmio Total")).value(4), QStringLiteral("confere"));
}

void TestInvoiceCheck::eachSentLifeInItsGroup() {
    test::Installation inst;
    montar(inst);
    const Conferencia c = conferir(inst);
    QCOMPARE(c.copia, kCopia);
    // An empty string marks a blank cell in the expected rows.
    const QString e;
    // Column 6 is the sent capital and column 7 the billed one. "Enviada e não faturada" fills
    // only the sent capital. "Faturada sem envio" fills only the billed capital and has no
    // movement type. Only "Recusada" carries a reason, kMotivo, in the last column.
    const QList<QStringList> esperadas{
        {"Incluída como enviada", "Incl", "2001", "Tit", "VIDA F", "Incluídos", "60.000,00",
         "60.000,00", e},
        {"Alterada como enviada", "Alt", "1002", "Tit", "VIDA B", "Alterados", "50.000,00",
         "50.000,00", e},
        {"Com outro valor", "Alt", "1001", "Tit", "VIDA A", "Alterados", "70.000,00", "80.000,00",
         e},
        {"Excluída como enviada", "Excl", "1003", "Tit", "VIDA C", "Excluídos", e, "50.000,00", e},
        {"Recusada", "Excl", "1004", "Tit", "VIDA D", e, e, "50.000,00", kMotivo},
        {"Enviada e não faturada", "Incl", "2002", "Tit", "VIDA G", e, "55.000,00", e, e},
        {"Faturada sem envio", e, "2003", "Tit", "VIDA H", "Incluídos", e, "50.000,00", e},
    };
    QCOMPARE(c.vidas.tabela().linhas, esperadas);
    // Every group holds exactly one life, and the groups' table has one row per group.
    for (int g = 0; g < documents::kGruposConferencia; ++g)
        QCOMPARE(c.porGrupo[size_t(g)], 1);
    QCOMPARE(c.grupos.linhas.size(), documents::kGruposConferencia);
    QCOMPARE(c.vidas.colunas.value(6), QStringLiteral("Capital enviado"));
}

void TestInvoiceCheck::thePremiumsChangeSplitIntoCauses() {
    test::Installation inst;
    montar(inst);
    const Conferencia c = conferir(inst);
    QVERIFY(c.temAnterior);
    QCOMPARE(c.anterior.fatura, qint64(kAnterior));
    // Traced: 57,50 + 25,50 − 11,50 + 1,50 + 8,50 + 0,00 = 81,50. This equals the "Prêmio desta
    // fatura" row and the "Prêmio Total" confirmed in totalsAddUp, so nothing is left unexplained.
    const QList<QStringList> causas{
        {"Prêmio da fatura anterior 4710/0", "", "57,50"},
        {"Vidas novas", "2", "25,50"},
        {"Vidas excluídas", "1", "-11,50"},
        {"Mudança de faixa etária", "1", "1,50"},
        {"Mudança de capital ou salário", "1", "8,50"},
        {"Não explicada", "0", "0,00"},
        {"Prêmio desta fatura", "", "81,50"},
    };
    QCOMPARE(c.causas.tabela().linhas, causas);
    // The two entries add up to 14,00 + 11,50 = 25,50, the "Vidas novas" amount for count 2. The
    // single exit of 11,50 is the −11,50 of "Vidas excluídas".
    const QList<QStringList> movimento{
        {"Entrou", "2001", "Tit", "VIDA F", "14,00"},
        {"Entrou", "2003", "Tit", "VIDA H", "11,50"},
        {"Saiu", "1003", "Tit", "VIDA C", "11,50"},
    };
    QCOMPARE(c.movimento.tabela().linhas, movimento);
}

void TestInvoiceCheck::aFirstInvoiceHasNothingToCompare() {
    test::Installation inst;
    montar(inst);
    // Checking the previous invoice itself leaves no earlier one to compare with. Causes and
    // movement stay empty and a warning is added, yet the copy and the totals are still found.
    const Conferencia c = conferir(inst, kAnterior);
    QVERIFY(!c.temAnterior);
    QVERIFY(c.avisos.contains(documents::kSemFaturaAnterior));
    QVERIFY(c.causas.linhas.isEmpty());
    QVERIFY(c.movimento.linhas.isEmpty());
    QCOMPARE(c.copia, kCopiaAnterior);
    QVERIFY(c.totaisConferem);
}

void TestInvoiceCheck::aSentCopyGoneFromBkp() {
    test::Installation inst;
    // FAT_VIDAS_TOT is set to 7 against the 6 lives in force, so the totals must fail
    // independently of the copy.
    montar(inst, {{QStringLiteral("FAT_VIDAS_TOT"), 7}});
    // The removal must succeed, which proves montar placed the copy in the backup folder.
    QVERIFY(QFile::remove(QDir(inst.paths().bkpDir()).filePath(kCopia)));
    const Conferencia c = conferir(inst);
    QVERIFY(c.copia.isEmpty());
    QVERIFY(c.avisos.contains(documents::kSemCopia));
    QVERIFY(c.vidas.linhas.isEmpty());
    // The totals are still checked.
    QVERIFY(!c.totaisConferem);
    // Traced: 7 billed against 6 counted gives a difference of 1.
    QCOMPARE(linha(c.quantidades, QStringLiteral("Vidas em vigor")).value(3), QStringLiteral("1"));
    // All seven cause rows are still built, so the premium breakdown does not depend on the sent
    // copy.
    QCOMPARE(c.causas.linhas.size(), 7);
}

void TestInvoiceCheck::copiesAnswerInvoicesInOrder() {
    using documents::IdFatura;
    const QList<IdFatura> faturas{
        {1, 0, QDate(2026, 10, 5)}, {2, 0, QDate(2026, 11, 5)}, {3, 0, QDate(2026, 12, 5)}};
    // Two sends before the first invoice (the later one answers it); the
    // second invoice's send in the morning of its issue day and the third's
    // that evening; one send still waiting for its invoice.
    const QStringList copias{QStringLiteral("12345678901_20261001080000.txt"),
                             QStringLiteral("12345678901_20261003080000.txt"),
                             QStringLiteral("12345678901_20261105080000.txt"),
                             QStringLiteral("12345678901_20261105180000.txt"),
                             QStringLiteral("12345678901_20261206080000.txt")};
    // The result has one entry per invoice, in invoice order. A send later than the last invoice's
    // day appears nowhere.
    QCOMPARE(documents::copiasDasFaturas(faturas, copias),
             (QStringList{copias.at(1), copias.at(2), copias.at(3)}));
    // The second invoice's copy gone: the first's is not taken for it.
    const QStringList semSegunda{copias.at(1), QStringLiteral("12345678901_20261120080000.txt")};
    // Traced: the early send still answers the first invoice. Nothing falls between the first and
    // second issue days, so the second gets an empty string. The later send answers the third.
    QCOMPARE(documents::copiasDasFaturas(faturas, semSegunda),
             (QStringList{copias.at(1), QString(), semSegunda.at(1)}));
    // The fourteen digits after the underscore give the timestamp, here 08:00 on the second
    // invoice's issue day.
    QCOMPARE(documents::horaDaCopia(copias.at(2)), QDateTime(QDate(2026, 11, 5), QTime(8, 0)));
    // A name with too few digits yields an invalid QDateTime rather than a guessed time.
    QVERIFY(!documents::horaDaCopia(QStringLiteral("12345678901_2026.txt")).isValid());
}

void TestInvoiceCheck::thePdfHoldsEveryTableWithinThePage() {
    test::Installation inst;
    montar(inst);
    // Enough lives billed unsent, with long names, to run over pages.
    Transaction t(inst.db);
    // There are 150 extra lives, ids 100 to 249, with VIDA_IDENT and VIDA_CPF from 5000 upward.
    // All are written in one transaction that is committed before the check runs.
    for (int i = 0; i < 150; ++i) {
        test::insertLife(inst.db, 100 + i, 1,
                         QStringLiteral("SEGURADA DE NOME MUITO COMPRIDO NUMERO %1").arg(i),
                         {{QStringLiteral("VIDA_IDENT"), 5000 + i},
                          {QStringLiteral("VIDA_CPF"), 5000 + i},
                          {QStringLiteral("VIDA_TIPO"), 1}});
    }
    t.commit();
    const Conferencia c = conferir(inst);
    // The page draws onto a recording device, which keeps the page count and the placed text for
    // the searches below.
    documents::RecordingDevice dev;
    documents::Page page(dev);
    documents::imprimirConferencia(page, c, QDate(2026, 12, 12));
    // end() must report success before any page is inspected.
    QVERIFY(page.end());
    QVERIFY(dev.pages >= 3);
    // The empty braces pass no exceptions, so any layout fault fails the test and all faults are
    // listed in the message.
    const QStringList faults = test::layoutFaults(dev, {});
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    // Every table's title, the groups' rows and a reason; the lives' table
    // goes on under its title repeated.
    for (const Quadro* q : c.quadros())
        QVERIFY2(dev.find(q->titulo), qPrintable(q->titulo));
    QVERIFY(dev.find(QStringLiteral("Recusada")));
    QVERIFY(dev.find(QStringLiteral("Faturada sem envio")));
    QVERIFY(dev.find(QStringLiteral("Alterações da seguradora (continuação)")));
    // With the extra lives the footer must read "não confere", and the "confere" form must be
    // absent.
    QVERIFY(dev.find(QStringLiteral("Totais: confere    Emitido em 12/12/2026")) == nullptr);
    QVERIFY(dev.find(QStringLiteral("Totais: não confere    Emitido em 12/12/2026")));
    // "Grupo" must appear two times plus once per continuation title, so each continuation of the
    // lives' table repeats a header holding that word.
    QCOMPARE(dev.count(QStringLiteral("Grupo")),
             1 + dev.count(QStringLiteral("Alterações da seguradora (continuação)")) + 1);
}

void TestInvoiceCheck::thePdfIsWrittenUnderPdf() {
    test::Installation inst;
    montar(inst);
    const Conferencia c = conferir(inst);
    // The function returns the path it wrote, which is compared with the expected name inside
    // pdfDir.
    const QString path =
        documents::gravarPdfDaConferencia(inst.paths(), test::kCodigo, c, QDate(2026, 12, 12));
    QCOMPARE(path, QDir(inst.paths().pdfDir())
                       .filePath(QStringLiteral("Conferencia 12345678901 n.4711 0.PDF")));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Every PDF starts with the bytes "%PDF-".
    QVERIFY(f.read(5) == "%PDF-");
    // pdfDir must hold that single file and nothing else.
    QCOMPARE(QDir(inst.paths().pdfDir()).entryList(QDir::Files),
             QStringList{QFileInfo(path).fileName()});
}

// The class is declared in this .cpp with Q_OBJECT, so its moc output is included here.
QTEST_MAIN(TestInvoiceCheck)
#include "tst_invoicecheck.moc"
