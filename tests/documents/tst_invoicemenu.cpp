// The screen "Fatura" without its widgets: the invoice list, the choice,
// the refusals of "OK" and the slip-available flag.
#include <QtTest>

#include "documents/InvoiceMenu.h"
#include "documents/StatementFixture.h"
#include "support/TestSupport.h"

using namespace quorvel;
using documents::InvoiceMenu;
using documents::OpcaoFatura;

namespace {

// Builds a FATURA row for test::kCodigo with the given invoice, refatura and validity dates. It
// defaults to bank "409-0" and a single blank FAT_LANC_FINANC, and entries in fields replace or
// add columns.
void invoice(Database& db, qint64 fatura, qint64 refatura, const QString& inicio,
             const QString& termino, const QVariantMap& fields = {}) {
    QVariantMap row{{QStringLiteral("FAT_CODSBG"), test::kCodigo},
                    {QStringLiteral("FAT_FATURA"), fatura},
                    {QStringLiteral("FAT_REFATURA"), refatura},
                    {QStringLiteral("FAT_DTINICVIG"), inicio},
                    {QStringLiteral("FAT_DTTERMVIG"), termino},
                    {QStringLiteral("FAT_COD_BANCO"), QStringLiteral("409-0")},
                    {QStringLiteral("FAT_LANC_FINANC"), QStringLiteral(" ")}};
    // Overrides are applied after the defaults, so a key given in fields wins.
    for (auto it = fields.begin(); it != fields.end(); ++it)
        row[it.key()] = it.value();
    test::insertRow(db, QStringLiteral("FATURA"), row);
}

}  // namespace

class TestInvoiceMenu : public QObject {
    Q_OBJECT
private slots:
    void entriesNewestStartFirstThenHighestInvoice();
    void singleInvoiceIsChosenAtOnce();
    void displayAndSuffixComeFromTheRowNotTheText();
    void okRefusesInTheOrderOfItsChecks();
    void noInvoiceSaysSoInsteadOfAskingForOne();
    void choosingNothingAsksForAnInvoice();
    void missingInvoiceIsNotFound();
    void slipFlag_data();
    void slipFlag();
    void slipOptionWithoutSlipIsRefused();
    void otherSubgroupsInvoicesAreNotListed();
};

void TestInvoiceMenu::entriesNewestStartFirstThenHighestInvoice() {
    test::Installation t;
    test::insertSubgroup(t.db, test::kCodigo, QStringLiteral("EMPRESA"));
    // A start in December 2025 is older than one in January 2026, whatever
    // the day and month say as text.
    invoice(t.db, 1234, 0, QStringLiteral("2025-12-01"), QStringLiteral("2025-12-31"));
    // The two January starts come first, and the higher invoice, 1234567, leads between them.
    // Invoice numbers shorter than six digits are zero-padded to six (1234 becomes 001234, 99
    // becomes 000099). Longer ones are shown as is.
    invoice(t.db, 123456, 1, QStringLiteral("2026-01-01"), QStringLiteral("2026-01-31"));
    invoice(t.db, 1234567, 12, QStringLiteral("2026-01-01"), QStringLiteral("2026-01-31"));
    invoice(t.db, 99, 0, QStringLiteral("2024-02-01"), QStringLiteral("2024-02-29"));
    t.session.SelecionarSubgrupo(test::kCodigo);
    InvoiceMenu m(t.session);
    m.abrir();
    QCOMPARE(m.textos(), QStringList({
                             QStringLiteral("1234567.12 vigência 01/01/2026 à 31/01/2026"),
                             QStringLiteral("123456.1 vigência 01/01/2026 à 31/01/2026"),
                             QStringLiteral("001234.0 vigência 01/12/2025 à 31/12/2025"),
                             QStringLiteral("000099.0 vigência 01/02/2024 à 29/02/2024"),
                         }));
    // With more than one invoice, opening chooses none and shows no text.
    QCOMPARE(m.escolhida(), -1);
    QCOMPARE(m.textoExibido(), QString());
}

void TestInvoiceMenu::singleInvoiceIsChosenAtOnce() {
    test::Installation t;
    test::insertInvoice(t.db);
    t.session.SelecionarSubgrupo(test::kCodigo);
    InvoiceMenu m(t.session);
    m.abrir();
    QCOMPARE(m.escolhida(), 0);
    // "OK" works without touching the list.
    QCOMPARE(m.ok(OpcaoFatura::Demonstrativo), InvoiceMenu::Acao::Imprimir);
    QCOMPARE(m.entrada().fatura, qint64(test::kFatura));
    QVERIFY(t.ui.shown.empty());
}

void TestInvoiceMenu::displayAndSuffixComeFromTheRowNotTheText() {
    test::Installation t;
    test::insertSubgroup(t.db, test::kCodigo, QStringLiteral("EMPRESA"));
    invoice(t.db, 1234567, 12, QStringLiteral("2026-01-05"), QStringLiteral("2026-02-04"));
    invoice(t.db, 1234, 0, QStringLiteral("2025-12-01"), QStringLiteral("2025-12-31"));
    t.session.SelecionarSubgrupo(test::kCodigo);
    InvoiceMenu m(t.session);
    m.abrir();
    m.escolher(0);
    QCOMPARE(m.textoExibido(), QStringLiteral("1234567.12"));
    // The suffix is the start date written as eight digits with no separators, read from the row's
    // date rather than from the list text.
    QCOMPARE(m.sufixoVigencia(), QStringLiteral(" vigência 05012026"));
    QCOMPARE(m.entrada().fatura, qint64(1234567));
    QCOMPARE(m.entrada().refatura, qint64(12));
    m.escolher(1);
    // The second entry shows the zero-padded number, the same form as in the list.
    QCOMPARE(m.textoExibido(), QStringLiteral("001234.0"));
    QCOMPARE(m.entrada().fatura, qint64(1234));
    QCOMPARE(m.ok(OpcaoFatura::Visualizar), InvoiceMenu::Acao::Visualizar);
    // Going back clears the displayed text.
    m.voltar();
    QCOMPARE(m.textoExibido(), QString());
}

void TestInvoiceMenu::okRefusesInTheOrderOfItsChecks() {
    test::Installation t;
    test::insertSubgroup(t.db, test::kCodigo, QStringLiteral("EMPRESA"));
    invoice(t.db, 1, 0, QStringLiteral("2026-01-01"), QStringLiteral("2026-01-31"));
    invoice(t.db, 2, 0, QStringLiteral("2026-02-01"), QStringLiteral("2026-02-28"));
    t.session.SelecionarSubgrupo(test::kCodigo);
    InvoiceMenu m(t.session);
    m.abrir();
    // Neither an option nor an invoice: the option is asked for first.
    QCOMPARE(m.ok(OpcaoFatura::Nenhuma), InvoiceMenu::Acao::Nada);
    QCOMPARE(m.ok(OpcaoFatura::Boleto), InvoiceMenu::Acao::Nada);
    QCOMPARE(t.ui.texts(), QStringList({QStringLiteral("Selecione a opção desejada"),
                                        QStringLiteral("Selecione a Fatura desejada")}));
    // Both refusals use the warning icon and kTitle.
    for (const auto& s : t.ui.shown) {
        QCOMPARE(s.icon, Icon::Warning);
        QCOMPARE(s.title, kTitle);
    }
}

void TestInvoiceMenu::noInvoiceSaysSoInsteadOfAskingForOne() {
    test::Installation t;
    test::insertSubgroup(t.db, test::kCodigo, QStringLiteral("EMPRESA"));
    t.session.SelecionarSubgrupo(test::kCodigo);
    InvoiceMenu m(t.session);
    m.abrir();
    // With no invoice at all, "OK" reports that none was received instead of asking for a choice.
    QCOMPARE(m.ok(OpcaoFatura::Demonstrativo), InvoiceMenu::Acao::Nada);
    QCOMPARE(t.ui.texts(),
             QStringList{QStringLiteral("Não há fatura recebida para este subgrupo")});
    QCOMPARE(t.ui.shown.back().icon, Icon::Warning);
}

void TestInvoiceMenu::choosingNothingAsksForAnInvoice() {
    test::Installation t;
    test::insertInvoice(t.db);
    t.session.SelecionarSubgrupo(test::kCodigo);
    InvoiceMenu m(t.session);
    m.abrir();
    m.escolher(-1);
    // Choosing −1 asks for an invoice, spelled in lower case unlike the message from "OK".
    QCOMPARE(t.ui.texts(), QStringList({QStringLiteral("Selecione a fatura desejada")}));
    QCOMPARE(m.escolhida(), -1);
    m.escolher(7);  // past the list is nothing chosen too
    QCOMPARE(m.escolhida(), -1);
}

void TestInvoiceMenu::missingInvoiceIsNotFound() {
    test::Installation t;
    test::insertInvoice(t.db);
    t.session.SelecionarSubgrupo(test::kCodigo);
    InvoiceMenu m(t.session);
    m.abrir();
    // The list was loaded before the rows are deleted, so "OK" must read the table again. It
    // reports "not found" with no icon, unlike the other refusals.
    t.db.exec(QStringLiteral("DELETE FROM FATURA"));
    QCOMPARE(m.ok(OpcaoFatura::Demonstrativo), InvoiceMenu::Acao::Nada);
    QCOMPARE(t.ui.texts(), QStringList({QStringLiteral("Fatura/boleto não encontrado")}));
    QCOMPARE(t.ui.shown.front().icon, Icon::None);
}

void TestInvoiceMenu::slipFlag_data() {
    QTest::addColumn<QString>("migrado");
    QTest::addColumn<QString>("lancamento");
    QTest::addColumn<QString>("banco");
    QTest::addColumn<bool>("boleto");
    QTest::addColumn<QString>("flag");
    // Migrated ("S") with a non-blank entry: the flag follows only whether a BOLETO row exists.
    QTest::newRow("migrated with BOLETO row") << "S"
                                              << "12345678901"
                                              << " " << true << "SIM";
    QTest::newRow("migrated without BOLETO row") << "S"
                                                 << "12345678901"
                                                 << "409-0" << false << "NAO";
    // Migrated with a blank or empty entry: the flag follows the bank as in the standard case, and
    // a BOLETO row does not help.
    QTest::newRow("migrated, no entry, bank 409-0") << "S"
                                                    << "  "
                                                    << "409-0" << false << "SIM";
    QTest::newRow("migrated, no entry, blank bank") << "S"
                                                    << ""
                                                    << " " << true << "NAO";
    // Standard ("N"): any non-blank bank gives "SIM", a blank or empty bank gives "NAO", and the
    // BOLETO row is never consulted.
    QTest::newRow("standard, bank 409-0") << "N"
                                          << " "
                                          << "409-0" << false << "SIM";
    QTest::newRow("standard, other bank") << "N"
                                          << " "
                                          << "999-9" << false << "SIM";
    QTest::newRow("standard, blank bank") << "N"
                                          << " "
                                          << " " << false << "NAO";
    QTest::newRow("standard, empty bank") << "N"
                                          << " "
                                          << "" << false << "NAO";
    QTest::newRow("standard ignores BOLETO") << "N"
                                             << "12345678901"
                                             << " " << true << "NAO";
}

void TestInvoiceMenu::slipFlag() {
    QFETCH(QString, migrado);
    QFETCH(QString, lancamento);
    QFETCH(QString, banco);
    QFETCH(bool, boleto);
    QFETCH(QString, flag);
    test::Installation t;
    test::insertInvoice(t.db, {{QStringLiteral("SBG_MIGR_NTV"), migrado}},
                        {{QStringLiteral("FAT_LANC_FINANC"), lancamento},
                         {QStringLiteral("FAT_COD_BANCO"), banco}});
    if (boleto) {
        test::insertRow(t.db, QStringLiteral("BOLETO"),
                        {{QStringLiteral("BOL_CODSBG"), test::kCodigo},
                         {QStringLiteral("BOL_FATURA"), test::kFatura},
                         {QStringLiteral("BOL_REFATURA"), test::kRefatura}});
    }
    t.session.SelecionarSubgrupo(test::kCodigo);
    InvoiceMenu m(t.session);
    m.abrir();
    // "OK" succeeds in every row, so the flag is read only after a successful choice.
    QCOMPARE(m.ok(OpcaoFatura::Visualizar), InvoiceMenu::Acao::Visualizar);
    QCOMPARE(m.flag(), flag);
}

void TestInvoiceMenu::slipOptionWithoutSlipIsRefused() {
    test::Installation t;
    // Only the bank is overridden, to a single blank.
    test::insertInvoice(t.db, {}, {{QStringLiteral("FAT_COD_BANCO"), QStringLiteral(" ")}});
    t.session.SelecionarSubgrupo(test::kCodigo);
    InvoiceMenu m(t.session);
    m.abrir();
    // The slip option is refused with a warning naming another branch.
    QCOMPARE(m.ok(OpcaoFatura::Boleto), InvoiceMenu::Acao::Nada);
    QCOMPARE(t.ui.texts(), QStringList({QStringLiteral("Boleto impresso por outra filial")}));
    QCOMPARE(t.ui.shown.front().icon, Icon::Warning);
    // The statements and the PDF run go on without a slip.
    QCOMPARE(m.ok(OpcaoFatura::Pdf), InvoiceMenu::Acao::Imprimir);
    QCOMPARE(m.ok(OpcaoFatura::Resumido), InvoiceMenu::Acao::Imprimir);
}

void TestInvoiceMenu::otherSubgroupsInvoicesAreNotListed() {
    test::Installation t;
    test::insertInvoice(t.db);
    test::insertSubgroup(t.db, QStringLiteral("23456789012"), QStringLiteral("OUTRA"));
    // This invoice belongs to another subgroup and starts later than the listed one, so it would
    // sort first if the list did not filter by subgroup.
    test::insertRow(t.db, QStringLiteral("FATURA"),
                    {{QStringLiteral("FAT_CODSBG"), QStringLiteral("23456789012")},
                     {QStringLiteral("FAT_FATURA"), 5},
                     {QStringLiteral("FAT_REFATURA"), 0},
                     {QStringLiteral("FAT_DTINICVIG"), QStringLiteral("2027-01-01")}});
    t.session.SelecionarSubgrupo(test::kCodigo);
    InvoiceMenu m(t.session);
    m.abrir();
    QCOMPARE(m.itens().size(), 1);
    QCOMPARE(m.itens().front().fatura, qint64(test::kFatura));
}

QTEST_MAIN(TestInvoiceMenu)
#include "tst_invoicemenu.moc"
