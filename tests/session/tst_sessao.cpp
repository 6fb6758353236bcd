/*
 * Checks how Sessao::SelecionarSubgrupo moves the session between subgroups. A valid code with a
 * stored row fills CodSubgrupo, parametros and TipoResp from that row. A malformed code returns
 * CodigoInvalido and leaves all three as they were. A well-formed code with no row returns
 * NaoInstalado: it keeps the new code, clears the parameters and resets the answer type. Each test
 * builds a fresh test::Installation seeded by installTwo.
 */
#include <QtTest>

#include "session/Parametros.h"
#include "session/Sessao.h"
#include "support/TestSupport.h"

using namespace quorvel;

namespace {
const QString kA = QStringLiteral("10000000001");
const QString kB = QStringLiteral("20000000002");

// Two subgroups that differ in every value the selection derives.
void installTwo(test::Installation& inst) {
    // ALFA has answer type 1 and SBG_NOVO "N", and its expected age limit is 65, its second
    // maximum. BETA has type 2 and SBG_NOVO "S", and its expected limit is 58, its SBG_IDADE_IMPL,
    // not its maximum of 70.
    test::insertSubgroup(inst.db, kA, QStringLiteral("ALFA"),
                         {{QStringLiteral("SBG_TPRESP"), 1},
                          {QStringLiteral("SBG_IDADE_MAX_1"), 60},
                          {QStringLiteral("SBG_IDADE_MAX_2"), 65},
                          {QStringLiteral("SBG_NOVO"), QStringLiteral("N")}});
    test::insertSubgroup(inst.db, kB, QStringLiteral("BETA"),
                         {{QStringLiteral("SBG_TPRESP"), 2},
                          {QStringLiteral("SBG_IDADE_MAX_1"), 70},
                          {QStringLiteral("SBG_NOVO"), QStringLiteral("S")},
                          {QStringLiteral("SBG_IDADE_IMPL"), 58}});
}
}  // namespace

class TestSessao : public QObject {
    Q_OBJECT
private slots:
    void selectingLoadsTheSubgroupAndItsDerivedValues();
    void invalidCodeChangesNothing();
    void notInstalledLeavesNoParametersOfTheLastOne();
};

void TestSessao::selectingLoadsTheSubgroupAndItsDerivedValues() {
    test::Installation inst;
    installTwo(inst);
    Sessao& s = inst.session;
    // ALFA is selected first so that the BETA checks below also prove nothing of ALFA lingers
    // after a switch.
    QCOMPARE(s.SelecionarSubgrupo(kA), Sessao::Selecao::Selecionado);
    QCOMPARE(s.parametros.idadeLimite(), 65);
    QCOMPARE(s.SelecionarSubgrupo(kB), Sessao::Selecao::Selecionado);
    // What the main screen loaded by hand before: the row's parameters, the
    // answer type and the age limit, all of the last subgroup chosen.
    const std::optional<Parametros> b = Parametros::load(inst.db, kB);
    QVERIFY(b);
    QCOMPARE(s.CodSubgrupo, kB);
    QCOMPARE(s.parametros.SBG_CODSBG, kB);
    QCOMPARE(s.parametros.SBG_NOME, b->SBG_NOME);
    QCOMPARE(s.parametros.SBG_IDADE_MAX, b->SBG_IDADE_MAX);
    QCOMPARE(s.TipoResp, 2);
    QCOMPARE(s.parametros.idadeLimite(), 58);
}

void TestSessao::invalidCodeChangesNothing() {
    test::Installation inst;
    installTwo(inst);
    Sessao& s = inst.session;
    QCOMPARE(s.SelecionarSubgrupo(kA), Sessao::Selecao::Selecionado);
    // A code one digit short, one with a letter, quote-and-SQL text, and an empty string are each
    // refused, while ALFA's code, parameters and answer type 1 stay in place.
    for (const QString& bad : {QStringLiteral("1000000000"), QStringLiteral("1000000000x"),
                               QStringLiteral("' OR 1=1 --"), QString()}) {
        QCOMPARE(s.SelecionarSubgrupo(bad), Sessao::Selecao::CodigoInvalido);
        QCOMPARE(s.CodSubgrupo, kA);
        QCOMPARE(s.parametros.SBG_CODSBG, kA);
        QCOMPARE(s.TipoResp, 1);
    }
}

void TestSessao::notInstalledLeavesNoParametersOfTheLastOne() {
    test::Installation inst;
    installTwo(inst);
    Sessao& s = inst.session;
    QCOMPARE(s.SelecionarSubgrupo(kB), Sessao::Selecao::Selecionado);
    const QString novo = QStringLiteral("30000000003");
    // The code is well formed but has no stored row. The session keeps it yet drops BETA's
    // parameters, so the age limit reads 0 and the answer type falls back to the default.
    QCOMPARE(s.SelecionarSubgrupo(novo), Sessao::Selecao::NaoInstalado);
    QCOMPARE(s.CodSubgrupo, novo);
    QVERIFY(s.parametros.SBG_CODSBG.isEmpty());
    QCOMPARE(s.parametros.idadeLimite(), 0);
    QCOMPARE(s.TipoResp, Sessao::kTipoRespPadrao);
}

QTEST_MAIN(TestSessao)
#include "tst_sessao.moc"
