/*
 * Data-driven tests of SubgroupPanel::load and of MainMenu's press and release calls.
 * SubgroupPanel::load turns a subgroup's PARAMETRO row into the texts the panel displays. Each
 * case inserts one subgroup into a fresh Installation's database, overriding the columns that
 * matter for the row. It then compares three kinds of result: the panel fields, the Outcome of a
 * button press, or the result of release. It also checks the messages the recording interaction
 * received, the LIBERADO file and the session's subgroup code. No widgets are needed, so a core
 * application is enough.
 */
#include <QtTest>

#include "shell/MainMenu.h"
#include "shell/SubgroupPanel.h"
#include "support/TestSupport.h"

using namespace quorvel;

namespace {
const QString kA = QStringLiteral("10000000001");
using B = MainMenu::Button;
using O = MainMenu::Outcome;
}  // namespace

class TestMainMenu : public QObject {
    Q_OBJECT
private slots:
    void ageTiers_data();
    void ageTiers();
    void panelTexts();
    void assistance_data();
    void assistance();
    void transferMessage_data();
    void transferMessage();
    void toolbar_data();
    void toolbar();
    void newSubgroupCode_data();
    void newSubgroupCode();
    void testAndOfficialNeverMix_data();
    void testAndOfficialNeverMix();
};

// Visible tiers are the leading run of non-zero SBG_IDADE_MAX ages, and the first zero hides that
// tier and every one after it. The limit is the age of the last visible tier, which in these rows
// is also the highest. Second-column headings appear once more than one tier shows. With SBG_NOVO
// "S" the limit is SBG_IDADE_IMPL instead.
void TestMainMenu::ageTiers_data() {
    QTest::addColumn<QList<int>>("ages");
    QTest::addColumn<QString>("novo");
    QTest::addColumn<QList<bool>>("shown");
    QTest::addColumn<int>("limit");
    QTest::addColumn<bool>("secondHeadings");
    QTest::newRow("one tier") << QList<int>{65, 0, 0, 0, 0, 0} << "N"
                              << QList<bool>{true, false, false, false, false, false} << 65
                              << false;
    QTest::newRow("gap hides the rest")
        << QList<int>{55, 65, 0, 75, 80, 85} << "N"
        << QList<bool>{true, true, false, false, false, false} << 65 << true;
    QTest::newRow("all six") << QList<int>{30, 40, 50, 60, 70, 80} << "N"
                             << QList<bool>{true, true, true, true, true, true} << 80 << true;
    // A zero first tier hides all six, even though tier 2 has an age, and the limit becomes 0.
    QTest::newRow("none") << QList<int>{0, 40, 0, 0, 0, 0} << "N"
                          << QList<bool>{false, false, false, false, false, false} << 0 << false;
    // The tiers still follow the ages, 55 and 65, but the limit is the 58 set in SBG_IDADE_IMPL.
    QTest::newRow("new subgroup takes its own limit")
        << QList<int>{55, 65, 0, 0, 0, 0} << "S"
        << QList<bool>{true, true, false, false, false, false} << 58 << true;
}

void TestMainMenu::ageTiers() {
    QFETCH(QList<int>, ages);
    QFETCH(QString, novo);
    QFETCH(QList<bool>, shown);
    QFETCH(int, limit);
    QFETCH(bool, secondHeadings);
    test::Installation inst;
    // SBG_IDADE_IMPL is set for every row, but only the "S" row should use it.
    QVariantMap f{{QStringLiteral("SBG_NOVO"), novo}, {QStringLiteral("SBG_IDADE_IMPL"), 58}};
    for (int k = 0; k < 6; ++k) {
        f[QStringLiteral("SBG_IDADE_MAX_%1").arg(k + 1)] = ages[k];
        f[QStringLiteral("SBG_CAPMAX_%1").arg(k + 1)] = 1000 * (k + 1);
    }
    test::insertSubgroup(inst.db, kA, QStringLiteral("A"), f);
    const auto p = SubgroupPanel::load(inst.db, kA);
    QVERIFY(p);
    for (int k = 0; k < 6; ++k)
        QCOMPARE(p->faixaVisivel[k], shown[k]);
    QCOMPARE(p->idadeLimite, limit);
    // idadeMaxima is the limit written as text.
    QCOMPARE(p->idadeMaxima, QString::number(limit));
    QCOMPARE(p->segundaColunaTitulos, secondHeadings);
    // The session copy agrees with the panel.
    QCOMPARE(Parametros::load(inst.db, kA)->idadeLimite(), limit);
}

void TestMainMenu::panelTexts() {
    test::Installation inst;
    test::insertSubgroup(inst.db, kA, QStringLiteral("A"),
                         {{QStringLiteral("SBG_CAPMIN"), 12500},
                          {QStringLiteral("SBG_CAPMAX_1"), 1500000},
                          {QStringLiteral("SBG_COBERT_1"), QStringLiteral("MN")},
                          {QStringLiteral("SBG_PERCCOB_1"), 100.0},
                          {QStringLiteral("SBG_COBERT_2"), QStringLiteral(" ")},
                          {QStringLiteral("SBG_PERCCOB_2"), 50.0},
                          {QStringLiteral("SBG_TIPO_CONJ"), 2},
                          {QStringLiteral("SBG_PERC_CAP_CONJ"), 50},
                          {QStringLiteral("SBG_PERC_COB_FIL"), 0},
                          {QStringLiteral("SBG_TPVALOR"), 1},
                          {QStringLiteral("SBG_MULTSAL"), 24}});
    const auto p = SubgroupPanel::load(inst.db, kA);
    QVERIFY(p);
    // Whole numbers get dot thousands separators. Percentages get a comma and two decimals.
    QCOMPARE(p->capitalMinimo, QStringLiteral("12.500"));
    QCOMPARE(p->faixaCapital[0], QStringLiteral("1.500.000"));
    QCOMPARE(p->percentual[0], QStringLiteral("100,00"));
    // The coverage code is a single space, so the panel shows no percentage even though 50 is
    // stored.
    QCOMPARE(p->percentual[1], QString());  // blank coverage shows no percentage
    QCOMPARE(p->conjugeTipo, QStringLiteral("Facultativa"));
    QCOMPARE(p->conjugePercentual, QStringLiteral("50%"));
    // A children's percentage of 0 shows as not contracted.
    QCOMPARE(p->filhosTipo, QStringLiteral("Não Contratada"));
    // SBG_TPVALOR 1 makes the panel show the salary multiple.
    QVERIFY(p->mostraMultiplo);
    QCOMPARE(p->multiploSalarial, QStringLiteral("24"));
    QCOMPARE(p->ultimaFatura, QStringLiteral("10/11/2026"));
    QCOMPARE(p->inicioVigencia, QStringLiteral("01/11/2026"));
    // A code with no row yields an empty result rather than a panel.
    QVERIFY(!SubgroupPanel::load(inst.db, QStringLiteral("99999999998")));
}

void TestMainMenu::assistance_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("mnemonic1");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("none") << "N"
                          << ""
                          << "Não contratada"
                          << "";
    QTest::newRow("individual") << "I"
                                << ""
                                << "Individual"
                                << "12,50";
    QTest::newRow("family") << "F"
                            << ""
                            << "Familiar"
                            << "12,50";
    QTest::newRow("mnemonics win") << "F"
                                   << "ASF1"
                                   << "ASF1"
                                   << "ASF2";
}

void TestMainMenu::assistance() {
    QFETCH(QString, kind);
    QFETCH(QString, mnemonic1);
    QFETCH(QString, first);
    QFETCH(QString, second);
    test::Installation inst;
    QVariantMap f{{QStringLiteral("SBG_ASSISTENCIA"), kind},
                  {QStringLiteral("SBG_VLASSIST"), 12.5}};
    // The second mnemonic is only set together with the first one.
    if (!mnemonic1.isEmpty()) {
        f[QStringLiteral("SBG_MNEUMO_ASSIST_1")] = mnemonic1;
        f[QStringLiteral("SBG_MNEUMO_ASSIST_2")] = QStringLiteral("ASF2");
    }
    test::insertSubgroup(inst.db, kA, QStringLiteral("A"), f);
    const auto p = SubgroupPanel::load(inst.db, kA);
    QCOMPARE(p->assistencia[0], first);
    QCOMPARE(p->assistencia[1], second);
}

// Only "X" counts as transferred. A new code, when present, is added to the notice after a CRLF.
void TestMainMenu::transferMessage_data() {
    QTest::addColumn<QString>("migr");
    QTest::addColumn<QString>("newCode");
    QTest::addColumn<QString>("message");
    const QString base = QStringLiteral(
        "Subgrupo disponível apenas para consulta pois foi foi transferido para uma nova "
        "apólice! ");
    QTest::newRow("not transferred") << "N"
                                     << ""
                                     << "";
    QTest::newRow("transferred, no new code") << "X"
                                              << "" << base;
    QTest::newRow("transferred with new code")
        << "X"
        << "55555555555" << base + "\r\nSeu novo código é 55555555555.";
}

void TestMainMenu::transferMessage() {
    QFETCH(QString, migr);
    QFETCH(QString, newCode);
    QFETCH(QString, message);
    test::Installation inst;
    test::insertSubgroup(
        inst.db, kA, QStringLiteral("A"),
        {{QStringLiteral("SBG_MIGR_NTV"), migr}, {QStringLiteral("SBG_COD_NTV_TREV"), newCode}});
    const auto p = SubgroupPanel::load(inst.db, kA);
    QCOMPARE(p->transferido, migr == QStringLiteral("X"));
    QCOMPARE(p->mensagemTransferencia, message);
}

void TestMainMenu::toolbar_data() {
    QTest::addColumn<QString>("cod");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("bloq");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QStringList>("messages");
    // The date the menu compares against comes from the Installation. The last-invoice and
    // deadline dates are given to the menu directly through setShownDates.
    const QDate ok(2026, 12, 12);  // between last invoice (10/11) and deadline (20/12)
    const QString late =
        QStringLiteral("Data limite para envio excedida! Enviar movimentação ainda hoje!");
    const QStringList early{QStringLiteral("Atencao! Data do sistema menor que a data da fatura."),
                            QStringLiteral("Subgrupo Bloqueado")};
    // With no subgroup chosen the press does nothing and asks for a choice.
    QTest::newRow("nothing chosen") << kNoSubgroup << ok << 0 << int(B::Fatura) << int(O::Nothing)
                                    << QStringList{QStringLiteral("Selecione o subgrupo desejado")};
    // Locked and new-subgroup states ignore the press silently.
    QTest::newRow("locked ignores")
        << kLocked << ok << 0 << int(B::Fatura) << int(O::Nothing) << QStringList{};
    QTest::newRow("new subgroup ignores")
        << kNewSubgroups << ok << 0 << int(B::Conexao) << int(O::Nothing) << QStringList{};
    // Sair in the locked state gives QuitNow instead of the usual Quit.
    QTest::newRow("locked Sair ends at once")
        << kLocked << ok << 0 << int(B::Sair) << int(O::QuitNow) << QStringList{};
    QTest::newRow("opens") << kA << ok << 0 << int(B::Controles) << int(O::OpenScreen)
                           << QStringList{};
    // A date before the last invoice blocks with two warnings, but Sair still quits.
    QTest::newRow("date before last invoice blocks")
        << kA << QDate(2026, 11, 9) << 0 << int(B::Conexao) << int(O::Nothing) << early;
    QTest::newRow("date before last invoice lets Sair go")
        << kA << QDate(2026, 11, 9) << 0 << int(B::Sair) << int(O::Quit) << QStringList{};
    // Past the deadline the menu warns and still opens the screen. When SBG_BLOQ is 1 the warning
    // is left out.
    QTest::newRow("deadline passed warns and goes on")
        << kA << QDate(2026, 12, 21) << 0 << int(B::Fatura) << int(O::OpenScreen)
        << QStringList{late};
    QTest::newRow("deadline passed while waiting: no warning")
        << kA << QDate(2026, 12, 21) << 1 << int(B::Fatura) << int(O::OpenScreen) << QStringList{};
    // When SBG_BLOQ is 1, maintenance is refused with its own message.
    QTest::newRow("maintenance while waiting for the invoice")
        << kA << ok << 1 << int(B::Manutencao) << int(O::Nothing)
        << QStringList{QStringLiteral("Subgrupo aguardando recepção de fatura")};
    // The deadline day itself still counts as in time.
    QTest::newRow("on the deadline day no warning")
        << kA << QDate(2026, 12, 20) << 0 << int(B::Manutencao) << int(O::OpenScreen)
        << QStringList{};
}

void TestMainMenu::toolbar() {
    QFETCH(QString, cod);
    QFETCH(QDate, today);
    QFETCH(int, bloq);
    QFETCH(int, button);
    QFETCH(int, outcome);
    QFETCH(QStringList, messages);
    test::Installation inst(today);
    test::insertSubgroup(inst.db, kA, QStringLiteral("A"), {{QStringLiteral("SBG_BLOQ"), bloq}});
    inst.session.CodSubgrupo = cod;
    MainMenu menu(inst.session);
    // These dates are used instead of the ones in the row, which makes each case's dates exact.
    menu.setShownDates(QDate(2026, 11, 10), QDate(2026, 12, 20));
    QCOMPARE(int(menu.press(B(button))), outcome);
    QCOMPARE(inst.ui.texts(), messages);
    // Every message the toolbar shows is a warning with the common title.
    for (const auto& s : inst.ui.shown) {
        QCOMPARE(s.icon, Icon::Warning);
        QCOMPARE(s.title, kTitle);
    }
}

// Only exactly eleven digits are released. Shorter or longer codes, letters, path pieces, quotes
// and the empty code are all refused.
void TestMainMenu::newSubgroupCode_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("released");
    QTest::newRow("eleven digits") << "12345678901" << true;
    QTest::newRow("ten digits") << "1234567890" << false;
    QTest::newRow("twelve digits") << "123456789012" << false;
    QTest::newRow("letters") << "1234567890A" << false;
    QTest::newRow("path") << "../../../x1" << false;
    QTest::newRow("quote") << "1234567890'" << false;
    QTest::newRow("empty") << "" << false;
}

void TestMainMenu::newSubgroupCode() {
    QFETCH(QString, code);
    QFETCH(bool, released);
    test::Installation inst;
    MainMenu menu(inst.session);
    // The file is removed first, so its absence later proves that a refused code wrote nothing.
    QFile::remove(inst.session.paths.liberado());
    const auto r = menu.release(code);
    QCOMPARE(r == MainMenu::NewSubgroup::Released, released);
    QFile f(inst.session.paths.liberado());
    if (released) {
        QVERIFY(f.open(QIODevice::ReadOnly));
        // A released code is written in Latin-1 followed by CRLF, and the session switches to
        // kNewSubgroups with no message.
        QCOMPARE(f.readAll(), code.toLatin1() + "\r\n");
        QCOMPARE(inst.session.CodSubgrupo, kNewSubgroups);
        QVERIFY(inst.ui.shown.empty());
    } else {
        QVERIFY(!f.exists());
        QCOMPARE(inst.ui.texts(), QStringList{QStringLiteral("Código do subgrupo inválido")});
        // A refused code shows one message and leaves the session at kNoSubgroup.
        QCOMPARE(inst.session.CodSubgrupo, kNoSubgroup);
    }
}

// A test code and an official code never mix. Releasing a code of the other kind than the
// installed subgroup ends the program with a message. A code of the same kind is released.
void TestMainMenu::testAndOfficialNeverMix_data() {
    QTest::addColumn<QString>("installed");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("official code on a test installation")
        << kTestSubgroup << kA << "A versão instalada é apenas para teste. Favor desinstala-la.";
    QTest::newRow("test code on an official installation")
        << kA << kTestSubgroup << "A versão instalada é oficial, não pode ser usada para teste.";
    QTest::newRow("official beside official") << kA << "20000000002"
                                              << "";
    QTest::newRow("test reloaded") << kTestSubgroup << kTestSubgroup << "";
}

void TestMainMenu::testAndOfficialNeverMix() {
    QFETCH(QString, installed);
    QFETCH(QString, code);
    QFETCH(QString, message);
    test::Installation inst;
    test::insertSubgroup(inst.db, installed, QStringLiteral("X"));
    MainMenu menu(inst.session);
    // An earlier content of LIBERADO.TXT is replaced.
    QFile old(inst.session.paths.liberado());
    QVERIFY(old.open(QIODevice::WriteOnly));
    // Two old lines are written, and a successful release must replace the whole file with the one
    // new code.
    old.write("33333333333\r\n44444444444\r\n");
    old.close();
    const auto r = menu.release(code);
    if (message.isEmpty()) {
        QCOMPARE(r, MainMenu::NewSubgroup::Released);
        QVERIFY(!inst.ui.ended);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), code.toLatin1() + "\r\n");
    } else {
        QCOMPARE(r, MainMenu::NewSubgroup::Ended);
        QCOMPARE(inst.ui.texts(), QStringList{message});
        // The ending message is shown without an icon, and the program is marked ended.
        QCOMPARE(inst.ui.shown.front().icon, Icon::None);
        QVERIFY(inst.ui.ended);
    }
}

QTEST_GUILESS_MAIN(TestMainMenu)
#include "tst_mainmenu.moc"
