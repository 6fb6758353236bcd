/*
 * Tests the movement entry logic (MovementEntry) and the movement query builder (MovementQuery)
 * against a fresh test::Installation that holds a database, a session and a recording UI. Each
 * test selects one subgroup through useSubgroup and seeds MOVIMENTO rows with insertLife. It then
 * drives MovementEntry in the order a screen would: toolbar, then LER_MOVIMENTO or escolherTipo,
 * then aplicarAlteracao or salvar. Finally it reads rows back with column and checks the messages
 * recorded in inst.ui. The counts test shows that MOV_TPMOV 1, 2 and 7 are counted as included,
 * altered and excluded, while 0 and 3 count only in the total.
 */
#include <QtTest>

#include "database/Database.h"
#include "movement/MovementEntry.h"
#include "movement/MovementQuery.h"
#include "support/TestSupport.h"

using namespace quorvel;
using Acao = MovementEntry::Acao;

namespace {

// Subgroup code shared by every seeded row and by useSubgroup; column() filters on it, so rows
// written under any other code never show up there.
const QString kCode = QStringLiteral("12345678901");
// Identification keyed for the titular; insertLife also stores it as the row's MOV_CPF.
const QString kTitularCpf = QStringLiteral("12345678909");
// The spouse's own CPF, which is saved in MOV_CPF while MOV_IDENT stays the titular's
// identification.
const QString kSpouseCpf = QStringLiteral("11144477735");
// A second identification, used where a lookup must fail or a second life is needed.
const QString kOtherCpf = QStringLiteral("52998224725");

// Inserts the subgroup named ALFA, with fields overriding its defaults, and makes the session
// select it; every MovementEntry and MovementQuery below works on the selected subgroup.
void useSubgroup(test::Installation& inst, const QVariantMap& fields = {}) {
    test::insertSubgroup(inst.db, kCode, QStringLiteral("ALFA"), fields);
    QCOMPARE(inst.session.SelecionarSubgrupo(kCode), Sessao::Selecao::Selecionado);
}

// Seeds one MOVIMENTO row with a full set of defaults so MovementEntry can load it; tipo 1 is the
// titular and 2 the spouse of the same MOV_IDENT.
void insertLife(Database& db, const QString& ident, int tipo, int tpmov, double valor,
                const QVariantMap& more = {}) {
    // MOV_CERTIFIC "000123" is the value later expected as 123 in a spouse's MOV_CERTIFIC_TIT and
    // as "123" in the query's Certif column.
    QVariantMap row{
        {QStringLiteral("MOV_CODSBG"), kCode},
        {QStringLiteral("MOV_IDENT"), ident.toLongLong()},
        {QStringLiteral("MOV_TIPO"), tipo},
        {QStringLiteral("MOV_NOME"), QStringLiteral("VIDA ") + ident},
        {QStringLiteral("MOV_DTNASC"), QStringLiteral("1980-05-10")},
        {QStringLiteral("MOV_SEXO"), tipo == 1 ? 1 : 2},
        {QStringLiteral("MOV_ESTCIVIL"), 2},
        {QStringLiteral("MOV_TPMOV"), tpmov},
        {QStringLiteral("MOV_DTMOV"), QStringLiteral("2026-10-01")},
        {QStringLiteral("MOV_VALOR"), valor},
        {QStringLiteral("MOV_CPF"), ident.toLongLong()},
        {QStringLiteral("MOV_PIS"), 0},
        {QStringLiteral("MOV_MATRICULA"), 0},
        {QStringLiteral("MOV_DOCTO_NUM"), QString(13, QLatin1Char(' '))},
        {QStringLiteral("MOV_DOCTO_EMISS"), QStringLiteral("00/00/0000")},
        {QStringLiteral("MOV_CERTIFIC"), QStringLiteral("000123")},
        {QStringLiteral("MOV_FLAG_PROPOSTA"), QStringLiteral("S")},
        {QStringLiteral("MOV_IDTITCONJ"), 0},
        {QStringLiteral("MOV_CAPITAL_ANT"), 0},
        {QStringLiteral("MOV_PREMIO_ANT"), 0},
        {QStringLiteral("MOV_CERTIFIC_TIT"), 0},
    };
    // Entries in more replace defaults of the same key, so a test can change only the columns it
    // checks.
    for (auto it = more.begin(); it != more.end(); ++it)
        row[it.key()] = it.value();
    test::insertRow(db, QStringLiteral("MOVIMENTO"), row);
}

// The row's column, or an invalid QVariant when the row is gone.
QVariant column(Database& db, const QString& ident, int tipo, const QString& col) {
    // The key is subgroup, identification and tipo, so the titular (1) and the spouse (2) of one
    // identification are read as separate rows.
    ResultSet r = db.query(QStringLiteral("SELECT * FROM MOVIMENTO WHERE MOV_CODSBG = ? AND "
                                          "MOV_IDENT = ? AND MOV_TIPO = ?"),
                           {kCode, ident.toLongLong(), tipo});
    // An invalid QVariant is how the exclusion test tells a deleted row from one marked with code
    // 7.
    return r.next() ? r.value(col) : QVariant();
}

// A titular keyed in full, as the screen hands it over.
void keyTitular(MovementEntry& e, const QString& cpf, const QString& valor) {
    // The identification is set and looked up before the other fields, matching the screen order;
    // a refused lookup clears campos.identificacao.
    e.campos.identificacao = cpf;
    e.LER_MOVIMENTO();
    e.campos.nome = QStringLiteral("JOANA D'ARC");
    e.campos.nascimento = QStringLiteral("10/05/1980");
    e.campos.estadoCivil = 2;
    e.campos.sexo = 2;
    // Values are keyed with a dot as thousands separator and a comma for decimals, e.g. "50.000"
    // is saved as 50000.
    e.campos.valor = valor;
}

}  // namespace

// Slots ending in _data supply rows to the slot of the same name, which reads them with QFETCH.
class TestMovementEntry : public QObject {
    Q_OBJECT
private slots:
    void inclusionWritesAPendingInclusion();
    void documentIsTwelveCharactersAndCheck_data();
    void documentIsTwelveCharactersAndCheck();
    void healthDeclarationFlagAndMessage_data();
    void healthDeclarationFlagAndMessage();
    void existingIdentificationIsRefusedOnLookup();
    void alterationKeepsOrTurnsTheMovementCode_data();
    void alterationKeepsOrTurnsTheMovementCode();
    void exclusion_data();
    void exclusion();
    void undoTurnsAnExclusionIntoAnAlteration();
    void titularValueChangeReachesTheSpouse();
    void spouseInclusionCarriesTheTitularsIdentification();
    void spouseCannotBeSavedAfterTitularNotFound();
    void spouseOptionNeedsOptionalCoverage();
    void factor_data();
    void factor();
    void singleValue_data();
    void singleValue();
    void singleSalaryShowsCapitalAndKeepsSalary();
    void toolbarRefusesWhileAnIdentificationIsKeyed();
    void consultationChoiceLoadsTheLife();
    void searchEscapesLikeCharacters_data();
    void searchEscapesLikeCharacters();
    void countsComeFromOneGroupedQuery();
};

// A new titular saved in inclusion mode is stored with MOV_TPMOV 1, after which the same
// identification can no longer be keyed.
void TestMovementEntry::inclusionWritesAPendingInclusion() {
    test::Installation inst;
    useSubgroup(inst);
    MovementEntry e(inst.session);
    QVERIFY(e.toolbar(Acao::Incluir));
    QCOMPARE(e.modo(), QStringLiteral("incluir"));
    QCOMPARE(e.aparencia().titulo, QStringLiteral("INCLUSÃO"));
    keyTitular(e, kTitularCpf, QStringLiteral("50.000"));
    const auto g = e.salvar();
    // On failure, every recorded UI text is printed so the refusing message is visible.
    QVERIFY2(g.gravou, qPrintable(inst.ui.texts().join(QLatin1Char('|'))));
    QCOMPARE(column(inst.db, kTitularCpf, 1, QStringLiteral("MOV_TPMOV")).toInt(), 1);
    QCOMPARE(column(inst.db, kTitularCpf, 1, QStringLiteral("MOV_VALOR")).toDouble(), 50000.0);
    QCOMPARE(column(inst.db, kTitularCpf, 1, QStringLiteral("MOV_NOME")).toString(),
             QStringLiteral("JOANA D'ARC"));
    // keyTitular sets no movement date, so this ISO date comes from the entry itself, not from the
    // keyed fields.
    QCOMPARE(column(inst.db, kTitularCpf, 1, QStringLiteral("MOV_DTMOV")).toString(),
             QStringLiteral("2026-12-12"));
    QCOMPARE(inst.ui.texts().last(), QStringLiteral("Inclusao efetuada com Sucesso"));
    // A successful save clears the identification, leaving the entry ready for the next life.
    QVERIFY(e.campos.identificacao.isEmpty());
    // A second try of the same life is refused on the lookup.
    e.campos.identificacao = kTitularCpf;
    QCOMPARE(e.LER_MOVIMENTO(), CampoVida::Identificacao);
    QCOMPARE(inst.ui.texts().last(), QStringLiteral("Identificação já registrada"));
}

// The stored document is the number, cut or padded with spaces to 12 characters, followed by one
// check character, 13 in all.
void TestMovementEntry::documentIsTwelveCharactersAndCheck_data() {
    QTest::addColumn<QString>("numero");
    QTest::addColumn<QString>("digito");
    QTest::addColumn<QString>("stored");
    // "4455667" is 7 characters, so 5 spaces fill it to 12 before "X".
    QTest::newRow("short, check") << "4455667"
                                  << "X"
                                  << "4455667     X";
    // An empty check digit is stored as a space, making the 13th character blank.
    QTest::newRow("no check is a space") << "4455667"
                                         << ""
                                         << "4455667      ";
    // The 14-character number keeps its first 12 characters, "445566778899", and then gets "1".
    QTest::newRow("cut at 12") << "44556677889900"
                               << "1"
                               << "4455667788991";
    // A blank number and check give 13 spaces, the same value insertLife seeds by default.
    QTest::newRow("blank document") << ""
                                    << ""
                                    << "             ";
}

void TestMovementEntry::documentIsTwelveCharactersAndCheck() {
    QFETCH(QString, numero);
    QFETCH(QString, digito);
    QFETCH(QString, stored);
    test::Installation inst;
    useSubgroup(inst);
    MovementEntry e(inst.session);
    e.toolbar(Acao::Incluir);
    keyTitular(e, kTitularCpf, QStringLiteral("5.000"));
    e.campos.docNumero = numero;
    e.campos.docDigito = digito;
    // Issuing body, state and date are filled only when a number is keyed, so the blank row shows
    // a document can be saved without them.
    if (!numero.isEmpty()) {
        e.campos.orgao = QStringLiteral("SSP");
        e.campos.uf = QStringLiteral("SP");
        e.campos.emissao = QStringLiteral("01/02/2000");
    }
    QVERIFY2(e.salvar().gravou, qPrintable(inst.ui.texts().join(QLatin1Char('|'))));
    QCOMPARE(column(inst.db, kTitularCpf, 1, QStringLiteral("MOV_DOCTO_NUM")).toString(), stored);
}

// Rows tie SBG_CONTRIB, SBG_IMPR_DPS and the keyed value to the proposal flag and to the
// health-declaration message that salvar shows.
void TestMovementEntry::healthDeclarationFlagAndMessage_data() {
    QTest::addColumn<QString>("contrib");
    QTest::addColumn<QString>("imprDps");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QString>("message");
    const QString printAndSend =
        QStringLiteral("Providenciar a impressão e o envio da DSA à Trevalinos com urgência");
    const QString send = QStringLiteral("Providenciar o envio da DSA à Trevalinos com urgência");
    // With contribution "*", 60.000 yields flag N and the print-and-send message.
    QTest::newRow("* above 50000") << "*"
                                   << "S"
                                   << "60.000"
                                   << "N" << printAndSend;
    // With contribution "*", 40.000 yields flag S and no message.
    QTest::newRow("* below 50000") << "*"
                                   << "S"
                                   << "40.000"
                                   << "S"
                                   << "";
    // With contribution "N", 90.000 still yields flag S and no message.
    QTest::newRow("N below 350000") << "N"
                                    << "S"
                                    << "90.000"
                                    << "S"
                                    << "";
    // With contribution "S", even 5.000 yields flag N and the print-and-send message.
    QTest::newRow("S always") << "S"
                              << "S"
                              << "5.000"
                              << "N" << printAndSend;
    // When SBG_IMPR_DPS is N, the flag stays S but the send-only message is still shown.
    QTest::newRow("S, no print below 350000") << "S"
                                              << "N"
                                              << "5.000"
                                              << "S" << send;
}

void TestMovementEntry::healthDeclarationFlagAndMessage() {
    QFETCH(QString, contrib);
    QFETCH(QString, imprDps);
    QFETCH(QString, valor);
    QFETCH(QString, flag);
    QFETCH(QString, message);
    test::Installation inst;
    useSubgroup(inst, {{QStringLiteral("SBG_CONTRIB"), contrib},
                       {QStringLiteral("SBG_IMPR_DPS"), imprDps}});
    MovementEntry e(inst.session);
    e.toolbar(Acao::Incluir);
    keyTitular(e, kTitularCpf, valor);
    QVERIFY2(e.salvar().gravou, qPrintable(inst.ui.texts().join(QLatin1Char('|'))));
    QCOMPARE(column(inst.db, kTitularCpf, 1, QStringLiteral("MOV_FLAG_PROPOSTA")).toString(), flag);
    // Either message present must match whether the row expects one, so a row expecting none fails
    // if any message was shown.
    QCOMPARE(inst.ui.hasText(QStringLiteral(
                 "Providenciar a impressão e o envio da DSA à Trevalinos com urgência")) ||
                 inst.ui.hasText(
                     QStringLiteral("Providenciar o envio da DSA à Trevalinos com urgência")),
             !message.isEmpty());
    if (!message.isEmpty())
        QVERIFY(inst.ui.hasText(message));
}

// A life already in MOVIMENTO is refused at lookup, and salvar refuses it again if the
// identification is keyed anyway.
void TestMovementEntry::existingIdentificationIsRefusedOnLookup() {
    test::Installation inst;
    useSubgroup(inst);
    insertLife(inst.db, kTitularCpf, 1, 7, 5000);
    MovementEntry e(inst.session);
    e.toolbar(Acao::Incluir);
    e.campos.identificacao = kTitularCpf;
    QCOMPARE(e.LER_MOVIMENTO(), CampoVida::Identificacao);
    // The refusal empties the identification field.
    QVERIFY(e.campos.identificacao.isEmpty());
    // Saving anyway is refused too.
    keyTitular(e, kTitularCpf, QStringLiteral("5.000"));
    // keyTitular's own lookup cleared the field once more, so it is set again before saving.
    e.campos.identificacao = kTitularCpf;
    QVERIFY(!e.salvar().gravou);
    QCOMPARE(inst.ui.texts().last(), QStringLiteral("JÁ EXISTE"));
}

// An alteration keeps code 1 and code 2 and turns an unchanged life (0) into 2.
void TestMovementEntry::alterationKeepsOrTurnsTheMovementCode_data() {
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::newRow("inclusion stays") << 1 << 1;
    QTest::newRow("unchanged becomes alteration") << 0 << 2;
    QTest::newRow("alteration stays") << 2 << 2;
}

void TestMovementEntry::alterationKeepsOrTurnsTheMovementCode() {
    QFETCH(int, before);
    QFETCH(int, after);
    test::Installation inst;
    useSubgroup(inst);
    insertLife(inst.db, kTitularCpf, 1, before, 5000);
    MovementEntry e(inst.session);
    e.toolbar(Acao::Alterar);
    // Alteration mode first offers the choice of alteration kind.
    QVERIFY(e.aparencia().quadroAlteracao);
    // Individualizada switches to per-life editing; the value and factor arguments are not needed
    // and stay empty.
    e.aplicarAlteracao(MovementEntry::Alteracao::Individualizada, {}, {});
    QCOMPARE(e.aparencia().titulo, QStringLiteral("ALTERAÇÃO"));
    e.campos.identificacao = kTitularCpf;
    // A found life moves the focus to the document number and fills the fields from the row, with
    // the value formatted as "5.000".
    QCOMPARE(e.LER_MOVIMENTO(), CampoVida::DocumentoNumero);
    QCOMPARE(e.campos.valor, QStringLiteral("5.000"));
    QCOMPARE(e.campos.certificado, QStringLiteral("000123"));
    e.campos.nome = QStringLiteral("NOVO NOME");
    QVERIFY2(e.salvar().gravou, qPrintable(inst.ui.texts().join(QLatin1Char('|'))));
    QCOMPARE(column(inst.db, kTitularCpf, 1, QStringLiteral("MOV_TPMOV")).toInt(), after);
    QCOMPARE(column(inst.db, kTitularCpf, 1, QStringLiteral("MOV_NOME")).toString(),
             QStringLiteral("NOVO NOME"));
    QCOMPARE(inst.ui.texts().last(), QStringLiteral("Alteração efetuada com Sucesso"));
}

// -1 marks a missing spouse before, or a deleted row after; 7 marks an exclusion kept in the
// table.
void TestMovementEntry::exclusion_data() {
    QTest::addColumn<int>("titularBefore");
    QTest::addColumn<int>("spouseBefore");  // -1 no spouse
    QTest::addColumn<int>("titularAfter");  // -1 deleted
    QTest::addColumn<int>("spouseAfter");
    QTest::newRow("pending inclusion is deleted") << 1 << -1 << -1 << -1;
    QTest::newRow("billed life is marked") << 0 << -1 << 7 << -1;
    QTest::newRow("alteration is marked") << 2 << -1 << 7 << -1;
    // A spouse still pending inclusion (1) is deleted along with the titular's exclusion, even
    // though the titular row itself is only marked.
    QTest::newRow("spouse inclusion follows, deleted") << 0 << 1 << 7 << -1;
    // With a pending titular deleted, the spouse's own row (0) is marked 7 and gets the titular's
    // certificate number.
    QTest::newRow("billed spouse follows, marked") << 1 << 0 << -1 << 7;
}

void TestMovementEntry::exclusion() {
    QFETCH(int, titularBefore);
    QFETCH(int, spouseBefore);
    QFETCH(int, titularAfter);
    QFETCH(int, spouseAfter);
    test::Installation inst;
    // SBG_TIPO_CONJ 2 allows spouse rows; with 1 the spouse option is refused, see
    // spouseOptionNeedsOptionalCoverage.
    useSubgroup(inst, {{QStringLiteral("SBG_TIPO_CONJ"), 2}});
    insertLife(inst.db, kTitularCpf, 1, titularBefore, 5000);
    if (spouseBefore >= 0)
        insertLife(inst.db, kTitularCpf, 2, spouseBefore, 2500);
    MovementEntry e(inst.session);
    e.toolbar(Acao::Excluir);
    QCOMPARE(e.aparencia().botaoSalvar, QStringLiteral("Excluir"));
    e.campos.identificacao = kTitularCpf;
    // In exclusion mode a found life goes straight to the save button, with the movement date
    // shown in day/month/year form.
    QCOMPARE(e.LER_MOVIMENTO(), CampoVida::Salvar);
    QCOMPARE(e.campos.dataMovimento, QStringLiteral("01/11/2026"));
    QVERIFY(e.salvar().gravou);
    QCOMPARE(inst.ui.texts().last(), QStringLiteral("Exclusao efetuada com Sucesso"));
    const QVariant t = column(inst.db, kTitularCpf, 1, QStringLiteral("MOV_TPMOV"));
    // An invalid column means the row was deleted, which is compared as -1.
    QCOMPARE(t.isValid() ? t.toInt() : -1, titularAfter);
    // A marked exclusion stores the same date that LER_MOVIMENTO showed, in ISO form.
    if (titularAfter == 7)
        QCOMPARE(column(inst.db, kTitularCpf, 1, QStringLiteral("MOV_DTMOV")).toString(),
                 QStringLiteral("2026-11-01"));
    const QVariant sp = column(inst.db, kTitularCpf, 2, QStringLiteral("MOV_TPMOV"));
    QCOMPARE(sp.isValid() ? sp.toInt() : -1, spouseAfter);
    if (spouseAfter == 7)
        QCOMPARE(column(inst.db, kTitularCpf, 2, QStringLiteral("MOV_CERTIFIC_TIT")).toInt(), 123);
    // Excluding the deleted inclusion again finds nothing.
    if (titularAfter == -1) {
        // After deletion, the lookup in exclusion mode reports the identification as not found.
        e.campos.identificacao = kTitularCpf;
        e.LER_MOVIMENTO();
        QCOMPARE(inst.ui.texts().last(), QStringLiteral("Identificação não encontrada"));
    }
}

// Looking up a life already marked 7 asks whether to undo; a Yes answer switches to undo mode, and
// the save turns it into alteration code 2.
void TestMovementEntry::undoTurnsAnExclusionIntoAnAlteration() {
    test::Installation inst;
    useSubgroup(inst);
    insertLife(inst.db, kTitularCpf, 1, 7, 5000);
    MovementEntry e(inst.session);
    e.toolbar(Acao::Excluir);
    e.campos.identificacao = kTitularCpf;
    // answers holds the replies the recording UI gives to questions, in order.
    inst.ui.answers = {true};
    QCOMPARE(e.LER_MOVIMENTO(), CampoVida::Salvar);
    QCOMPARE(inst.ui.texts().last(), QStringLiteral("Exclusão já efetuada. Deseja desfazê-la?"));
    QCOMPARE(e.modo(), QStringLiteral("desfazer"));
    QCOMPARE(e.aparencia().botaoSalvar, QStringLiteral("Desfazer Exclusão"));
    // The count of shown texts is taken before saving so the test can prove the undo adds none.
    const qsizetype shown = inst.ui.shown.size();
    QVERIFY(e.salvar().gravou);
    QCOMPARE(column(inst.db, kTitularCpf, 1, QStringLiteral("MOV_TPMOV")).toInt(), 2);
    // After the undo the entry returns to exclusion mode for the next life.
    QCOMPARE(e.modo(), QStringLiteral("excluir"));
    QCOMPARE(inst.ui.shown.size(), shown);  // an undo shows no success message

    // Answering No leaves the exclusion as it was.
    insertLife(inst.db, kOtherCpf, 1, 7, 5000);
    e.campos.identificacao = kOtherCpf;
    inst.ui.answers = {false};
    QCOMPARE(e.LER_MOVIMENTO(), CampoVida::Identificacao);
    QCOMPARE(e.modo(), QStringLiteral("excluir"));
    QVERIFY(e.campos.identificacao.isEmpty());
}

// With SBG_PERC_CAP_CONJ 50, changing the titular's value to 8.001 rewrites the spouse's value to
// 8001 x 50% = 4000.5 and marks the spouse altered.
void TestMovementEntry::titularValueChangeReachesTheSpouse() {
    test::Installation inst;
    useSubgroup(inst,
                {{QStringLiteral("SBG_TIPO_CONJ"), 2}, {QStringLiteral("SBG_PERC_CAP_CONJ"), 50}});
    // MOV_CAPITAL_ANT starts equal to the value, so only the keyed change differs from it.
    insertLife(inst.db, kTitularCpf, 1, 0, 5000, {{QStringLiteral("MOV_CAPITAL_ANT"), 5000}});
    insertLife(inst.db, kTitularCpf, 2, 0, 2500);
    MovementEntry e(inst.session);
    e.toolbar(Acao::Alterar);
    e.aplicarAlteracao(MovementEntry::Alteracao::Individualizada, {}, {});
    e.campos.identificacao = kTitularCpf;
    e.LER_MOVIMENTO();
    e.campos.valor = QStringLiteral("8.001");
    QVERIFY2(e.salvar().gravou, qPrintable(inst.ui.texts().join(QLatin1Char('|'))));
    QCOMPARE(column(inst.db, kTitularCpf, 2, QStringLiteral("MOV_VALOR")).toDouble(), 4000.5);
    QCOMPARE(column(inst.db, kTitularCpf, 2, QStringLiteral("MOV_TPMOV")).toInt(), 2);
    // The spouse also receives the titular's certificate as 123.
    QCOMPARE(column(inst.db, kTitularCpf, 2, QStringLiteral("MOV_CERTIFIC_TIT")).toInt(), 123);
}

// Choosing type 2 after a titular lookup copies the titular's identification and derives a
// read-only value: 5001 x 50% = 2500.5, shown as "2.500,50".
void TestMovementEntry::spouseInclusionCarriesTheTitularsIdentification() {
    test::Installation inst;
    useSubgroup(inst,
                {{QStringLiteral("SBG_TIPO_CONJ"), 2}, {QStringLiteral("SBG_PERC_CAP_CONJ"), 50}});
    insertLife(inst.db, kTitularCpf, 1, 0, 5001);
    MovementEntry e(inst.session);
    e.toolbar(Acao::Incluir);
    e.campos.identificacao = kTitularCpf;
    // escolherTipo returns the next field to fill, here the name.
    QCOMPARE(e.escolherTipo(2), CampoVida::Nome);
    QVERIFY(e.aparencia().identTitular);
    QVERIFY(e.aparencia().valorSomenteLeitura);
    QCOMPARE(e.campos.identTitular, kTitularCpf);
    QCOMPARE(e.campos.valor, QStringLiteral("2.500,50"));
    e.campos.nome = QStringLiteral("CONJUGE");
    e.campos.nascimento = QStringLiteral("01/01/1982");
    e.campos.estadoCivil = 2;
    e.campos.sexo = 2;
    e.campos.cpf = kSpouseCpf;
    QVERIFY2(e.salvar().gravou, qPrintable(inst.ui.texts().join(QLatin1Char('|'))));
    // MOV_IDTITCONJ holds the titular's identification, while MOV_CPF holds the spouse's own
    // number.
    QCOMPARE(column(inst.db, kTitularCpf, 2, QStringLiteral("MOV_IDTITCONJ")).toString(),
             kTitularCpf);
    QCOMPARE(column(inst.db, kTitularCpf, 2, QStringLiteral("MOV_CPF")).toString(), kSpouseCpf);
    QCOMPARE(column(inst.db, kTitularCpf, 2, QStringLiteral("MOV_VALOR")).toDouble(), 2500.5);
}

// A failed titular lookup must block the spouse's save, even when a titular was found earlier on
// the same screen.
void TestMovementEntry::spouseCannotBeSavedAfterTitularNotFound() {
    test::Installation inst;
    useSubgroup(inst, {{QStringLiteral("SBG_TIPO_CONJ"), 2}});
    insertLife(inst.db, kTitularCpf, 1, 0, 5000);
    MovementEntry e(inst.session);
    e.toolbar(Acao::Incluir);
    // A titular found first, then a lookup that fails.
    e.campos.identificacao = kTitularCpf;
    QCOMPARE(e.escolherTipo(2), CampoVida::Nome);
    e.campos.identTitular = kOtherCpf;
    // Leaving the titular field with an unknown identification returns focus to the identification
    // and reports the titular as not found.
    QCOMPARE(e.sairIdentTitular(), CampoVida::Identificacao);
    QCOMPARE(inst.ui.texts().last(), QStringLiteral("Titular não encontrado"));
    e.campos.identificacao = kOtherCpf;
    e.campos.nome = QStringLiteral("CONJUGE");
    e.campos.nascimento = QStringLiteral("01/01/1982");
    e.campos.estadoCivil = 2;
    e.campos.sexo = 2;
    e.campos.cpf = kSpouseCpf;
    // A value is keyed by hand so that only the missing titular can stop the save.
    e.campos.valor = QStringLiteral("100,00");
    const auto g = e.salvar();
    QVERIFY(!g.gravou);
    QCOMPARE(inst.ui.texts().last(), QStringLiteral("Titular não encontrado"));
    // Nothing is written under the unknown identification.
    QVERIFY(!column(inst.db, kOtherCpf, 2, QStringLiteral("MOV_TPMOV")).isValid());
}

void TestMovementEntry::spouseOptionNeedsOptionalCoverage() {
    test::Installation inst;
    // SBG_TIPO_CONJ 1 makes spouse coverage automatic, so choosing type 2 is refused and the type
    // stays 0.
    useSubgroup(inst, {{QStringLiteral("SBG_TIPO_CONJ"), 1}});
    MovementEntry e(inst.session);
    e.toolbar(Acao::Incluir);
    e.escolherTipo(2);
    QCOMPARE(inst.ui.texts().last(),
             QStringLiteral("Subgrupo possui cobertura conjuge automática"));
    QCOMPARE(e.campos.tipo, 0);
}

// Each row multiplies one life's value by the factor, rounds to a whole number with ties to even,
// and sets the resulting movement code.
void TestMovementEntry::factor_data() {
    QTest::addColumn<int>("tpvalor");
    QTest::addColumn<double>("before");
    QTest::addColumn<int>("tpmov");
    QTest::addColumn<QString>("fator");
    QTest::addColumn<double>("after");
    QTest::addColumn<int>("tpmovAfter");
    // 1234.56 x 1.1 = 1358.016, which rounds to 1358; the unchanged life (0) becomes alteration 2.
    QTest::newRow("salary 1234,56 x 1,1") << 1 << 1234.56 << 0 << "1,1" << 1358.0 << 2;
    // A factor of 1 leaves 2.5, which rounds half to even to 2; code 1 stays 1.
    QTest::newRow("tie to even, down") << 2 << 2.5 << 1 << "1" << 2.0 << 1;
    // 3.5 rounds half to even to 4; code 2 stays 2.
    QTest::newRow("tie to even, up") << 2 << 3.5 << 2 << "1" << 4.0 << 2;
    // An excluded life is still rescaled, 10000 x 1.05 = 10500, but keeps code 7.
    QTest::newRow("exclusion keeps its code") << 3 << 10000.0 << 7 << "1,05" << 10500.0 << 7;
    // A life with code 3 is neither rescaled nor recoded.
    QTest::newRow("code 3 untouched") << 3 << 10000.0 << 3 << "2" << 10000.0 << 3;
    // 999 x 0.5 = 499.5, whose nearest even whole number is 500.
    QTest::newRow("small factor") << 3 << 999.0 << 0 << "0,5" << 500.0 << 2;
}

void TestMovementEntry::factor() {
    QFETCH(int, tpvalor);
    QFETCH(double, before);
    QFETCH(int, tpmov);
    QFETCH(QString, fator);
    QFETCH(double, after);
    QFETCH(int, tpmovAfter);
    test::Installation inst;
    useSubgroup(inst, {{QStringLiteral("SBG_TPVALOR"), tpvalor}});
    insertLife(inst.db, kTitularCpf, 1, tpmov, before);
    // Another subgroup's life is never touched.
    test::insertRow(inst.db, QStringLiteral("MOVIMENTO"),
                    {{QStringLiteral("MOV_CODSBG"), QStringLiteral("99999999999")},
                     {QStringLiteral("MOV_IDENT"), 1},
                     {QStringLiteral("MOV_TIPO"), 1},
                     {QStringLiteral("MOV_TPMOV"), 0},
                     {QStringLiteral("MOV_VALOR"), 100.0},
                     {QStringLiteral("MOV_CERTIFIC_TIT"), 0}});
    MovementEntry e(inst.session);
    e.toolbar(Acao::Alterar);
    // A factor applied to the whole subgroup ends with no field to focus and closes the
    // alteration-kind panel.
    QCOMPARE(e.aplicarAlteracao(MovementEntry::Alteracao::Fator, {}, fator), CampoVida::Nenhum);
    QVERIFY(!e.aparencia().quadroAlteracao);
    QCOMPARE(column(inst.db, kTitularCpf, 1, QStringLiteral("MOV_VALOR")).toDouble(), after);
    QCOMPARE(column(inst.db, kTitularCpf, 1, QStringLiteral("MOV_TPMOV")).toInt(), tpmovAfter);
    QCOMPARE(inst.db
                 .scalar(QStringLiteral("SELECT MOV_VALOR FROM MOVIMENTO WHERE MOV_CODSBG = "
                                        "'99999999999'"))
                 .toDouble(),
             100.0);
    // An empty factor is refused.
    QCOMPARE(e.aplicarAlteracao(MovementEntry::Alteracao::Fator, {}, {}), CampoVida::Fator);
    QCOMPARE(inst.ui.texts().last(), QStringLiteral("Fator não informado"));
}

// Applying one value to every life sets 1500.25 and codes like an individual alteration, except
// for codes 7 and 3, which keep both value and code.
void TestMovementEntry::singleValue_data() {
    QTest::addColumn<int>("tpmov");
    QTest::addColumn<double>("after");
    QTest::addColumn<int>("tpmovAfter");
    QTest::newRow("unchanged becomes alteration") << 0 << 1500.25 << 2;
    QTest::newRow("inclusion stays") << 1 << 1500.25 << 1;
    QTest::newRow("alteration stays") << 2 << 1500.25 << 2;
    QTest::newRow("exclusion keeps its value") << 7 << 900.0 << 7;
    QTest::newRow("code 3 keeps its value") << 3 << 900.0 << 3;
}

void TestMovementEntry::singleValue() {
    QFETCH(int, tpmov);
    QFETCH(double, after);
    QFETCH(int, tpmovAfter);
    test::Installation inst;
    useSubgroup(inst, {{QStringLiteral("SBG_TPVALOR"), 2}});
    insertLife(inst.db, kTitularCpf, 1, tpmov, 900.0);
    MovementEntry e(inst.session);
    e.toolbar(Acao::Alterar);
    // Validation comes first: an empty value and a zero value each keep the focus on the
    // single-value field.
    QCOMPARE(e.aplicarAlteracao(MovementEntry::Alteracao::ValorUnico, {}, {}),
             CampoVida::ValorUnico);
    QCOMPARE(inst.ui.texts().last(), QStringLiteral("Valor não informado"));
    QCOMPARE(e.aplicarAlteracao(MovementEntry::Alteracao::ValorUnico, QStringLiteral("0"), {}),
             CampoVida::ValorUnico);
    QCOMPARE(inst.ui.texts().last(), QStringLiteral("Valor não pode ser 0"));
    // The value is keyed in display form and stored as 1500.25.
    QCOMPARE(
        e.aplicarAlteracao(MovementEntry::Alteracao::ValorUnico, QStringLiteral("1.500,25"), {}),
        CampoVida::Nenhum);
    QCOMPARE(column(inst.db, kTitularCpf, 1, QStringLiteral("MOV_VALOR")).toDouble(), after);
    QCOMPARE(column(inst.db, kTitularCpf, 1, QStringLiteral("MOV_TPMOV")).toInt(), tpmovAfter);
}

// With SBG_TPVALOR 1 the single value is a salary, and the capital preview is salary x
// SBG_MULTSAL, raised to SBG_CAPMIN: 2000 x 20 = 40000, while 1000 x 20 = 20000 becomes 30000.
void TestMovementEntry::singleSalaryShowsCapitalAndKeepsSalary() {
    test::Installation inst;
    useSubgroup(inst, {{QStringLiteral("SBG_TPVALOR"), 1},
                       {QStringLiteral("SBG_MULTSAL"), 20},
                       {QStringLiteral("SBG_CAPMIN"), 30000}});
    insertLife(inst.db, kTitularCpf, 1, 0, 1000.0);
    MovementEntry e(inst.session);
    e.toolbar(Acao::Alterar);
    QCOMPARE(e.rotuloValorUnico(), QStringLiteral("Aplicar salário único para todos"));
    QCOMPARE(e.sairValorUnico(QStringLiteral("2.000,00")), CampoVida::Nenhum);
    QCOMPARE(e.capitalUnico(), QStringLiteral("40.000"));
    QCOMPARE(e.sairValorUnico(QStringLiteral("1.000,00")), CampoVida::Nenhum);
    QCOMPARE(e.capitalUnico(), QStringLiteral("30.000"));  // raised to the minimum
    // Applying the salary stores the salary itself, 2000, not the 40000 capital shown in the
    // preview.
    e.aplicarAlteracao(MovementEntry::Alteracao::ValorUnico, QStringLiteral("2.000,00"), {});
    QCOMPARE(column(inst.db, kTitularCpf, 1, QStringLiteral("MOV_VALOR")).toDouble(), 2000.0);
}

// A mode change from the toolbar is refused while an identification is keyed; desprezar discards
// the typing and lets the next change through.
void TestMovementEntry::toolbarRefusesWhileAnIdentificationIsKeyed() {
    test::Installation inst;
    useSubgroup(inst);
    MovementEntry e(inst.session);
    e.toolbar(Acao::Incluir);
    e.campos.identificacao = QStringLiteral("123");
    QVERIFY(!e.toolbar(Acao::Excluir));
    QCOMPARE(inst.ui.texts().last(), QStringLiteral("Digitação iniciada"));
    QCOMPARE(e.modo(), QStringLiteral("incluir"));
    e.desprezar();
    QVERIFY(e.toolbar(Acao::Excluir));
    QCOMPARE(e.modo(), QStringLiteral("excluir"));
}

// Picking a life from the consultation list is refused in inclusion mode and while an
// identification is keyed; in alteration mode it loads the row.
void TestMovementEntry::consultationChoiceLoadsTheLife() {
    test::Installation inst;
    useSubgroup(inst);
    insertLife(inst.db, kTitularCpf, 1, 7, 5000,
               {{QStringLiteral("MOV_DOCTO_NUM"), QStringLiteral("4455667     X")}});
    MovementEntry e(inst.session);
    e.toolbar(Acao::Incluir);
    QVERIFY(!e.escolherDaConsulta(kTitularCpf.toLongLong(), 1));  // not in "incluir"
    e.toolbar(Acao::Alterar);
    // An excluded life loads without a question when altering.
    QCOMPARE(e.escolherDaConsulta(kTitularCpf.toLongLong(), 1), CampoVida::Nenhum);
    QCOMPARE(e.campos.identificacao, kTitularCpf);
    // The stored "4455667     X" splits into the trimmed first 12 characters and the 13th as the
    // check digit.
    QCOMPARE(e.campos.docNumero, QStringLiteral("4455667"));
    QCOMPARE(e.campos.docDigito, QStringLiteral("X"));
    QCOMPARE(inst.ui.shown.size(), size_t(0));
    // With an identification keyed the choice is refused.
    QVERIFY(!e.escolherDaConsulta(kTitularCpf.toLongLong(), 1));
    QCOMPARE(inst.ui.texts().last(), QStringLiteral("Dados em Manutenção - seleção não permitida"));
}

// Name searches match by prefix, treat quote, percent and underscore as plain characters, and fold
// accents and case; results are in the order each row lists.
void TestMovementEntry::searchEscapesLikeCharacters_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("apostrophe") << "D'A" << QStringList{"D'AVILA"};
    // "50%" finds "50% X" but not "50X", so the percent sign is not a wildcard.
    QTest::newRow("percent is plain") << "50%" << QStringList{"50% X"};
    // "A_" finds "A_B" but not "AXB", so the underscore is not a wildcard.
    QTest::newRow("underscore is plain") << "A_" << QStringList{"A_B"};
    QTest::newRow("prefix only") << "AX" << QStringList{"AXB"};
    // Portuguese order and search: accents and case fold.
    QTest::newRow("accented prefix") << "joã" << QStringList{"JOÃO"};
    QTest::newRow("plain finds accented") << "agat" << QStringList{"ÁGATA"};
    QTest::newRow("accent in the middle") << "d'á" << QStringList{"D'AVILA"};
    // Only names that begin with an A, accented or not, are returned, in the listed order.
    QTest::newRow("lower case") << "a" << QStringList{"ÁGATA", "AXB", "A_B"};
    // An empty text returns all eight lives, and the expected list fixes the full sort order.
    QTest::newRow("empty lists all")
        << "" << QStringList{"50% X", "50X", "ÁGATA", "AXB", "A_B", "BIA", "D'AVILA", "JOÃO"};
}

void TestMovementEntry::searchEscapesLikeCharacters() {
    QFETCH(QString, texto);
    QFETCH(QStringList, names);
    test::Installation inst;
    useSubgroup(inst);
    // Each name gets its own identification 1 to 8, so every row has a distinct key.
    int n = 1;
    for (const QString& name :
         {QStringLiteral("D'AVILA"), QStringLiteral("50% X"), QStringLiteral("50X"),
          QStringLiteral("A_B"), QStringLiteral("AXB"), QStringLiteral("BIA"),
          QStringLiteral("JOÃO"), QStringLiteral("ÁGATA")})
        insertLife(inst.db, QString::number(n++), 1, 0, 1, {{QStringLiteral("MOV_NOME"), name}});
    MovementQuery q(inst.session);
    // The grid query and the follow-up query are given the same text and must return the same
    // names, in the same order.
    for (const auto& c :
         {q.CARREGA_DATAGRID(MovementQuery::Tipo::Todos, MovementQuery::Chave::Nome, texto),
          q.Carrega_Acompanhamento(texto)}) {
        // The builders return SQL with bound values rather than results, so the test runs them
        // itself.
        ResultSet r = inst.db.query(c.sql, c.valores);
        QStringList got;
        while (r.next())
            got << r.text(QStringLiteral("Nome"));
        QCOMPARE(got, names);
    }
}

void TestMovementEntry::countsComeFromOneGroupedQuery() {
    test::Installation inst;
    useSubgroup(inst, {{QStringLiteral("SBG_MIGR_NTV"), QStringLiteral("S")}});
    // Eight lives with codes 0,1,1,2,3,7,7,7 give 8 in total, 2 included, 1 altered and 3
    // excluded; 0 and 3 appear only in the total.
    const int kinds[] = {0, 1, 1, 2, 3, 7, 7, 7};
    int n = 100;
    for (int k : kinds)
        insertLife(inst.db, QString::number(n++), 1, k, 1);
    MovementQuery q(inst.session);
    const auto c = q.Obtem_Qtde_Movim();
    QCOMPARE(c.todos, 8);
    QCOMPARE(c.incluidos, 2);
    QCOMPARE(c.alterados, 1);
    QCOMPARE(c.excluidos, 3);
    // Counts are formatted with a dot every three digits.
    QCOMPARE(MovementQuery::formatarContagem(1234), QStringLiteral("1.234"));
    // CPF search in CPF order; the certificate as a number for native subgroups.
    const auto s = q.CARREGA_DATAGRID(MovementQuery::Tipo::Excluidos, MovementQuery::Chave::Cpf,
                                      QStringLiteral("10"));
    ResultSet r = inst.db.query(s.sql, s.valores);
    QStringList cpfs;
    while (r.next()) {
        cpfs << r.text(QStringLiteral("CPF"));
        // With SBG_MIGR_NTV "S", the certificate "000123" is shown as the number "123".
        QCOMPARE(r.text(QStringLiteral("Certif")), QStringLiteral("123"));
    }
    QCOMPARE(cpfs, (QStringList{"105", "106", "107"}));
}

// Runs the slots with a QCoreApplication and no widgets; the generated moc file provides the
// Q_OBJECT code for the test class.
QTEST_GUILESS_MAIN(TestMovementEntry)
#include "tst_movemententry.moc"
