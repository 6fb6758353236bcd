/*
 * Drives the movement entry screen (frmPrincipal), its consultation list (frmConsulta) and the
 * maintenance chooser through real widgets against a test installation. Each case checks both what
 * the widgets show and what ends up in MOVIMENTO. Every slot builds a fresh test::Installation and
 * seeds a subgroup under kCode, either directly or through useSubgroup, which also selects it in
 * the session. Some slots also insert a titular, and then they key text, click buttons and trigger
 * actions as a user would. Formatting, mirroring and lookups happen when a field is left, so most
 * cases activate the window first and move focus explicitly. Closed screens are only checked after
 * deferred deletes are flushed by hand.
 */
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>

#include "app/Screens.h"
#include "common/Twips.h"
#include "import/frmManutencao.h"
#include "movement/frmConsulta.h"
#include "movement/frmPrincipal.h"
#include "session/Startup.h"
#include "shell/MainFrame.h"
#include "shell/frmMestre.h"
#include "support/ScriptedSaveDialog.h"
#include "support/TestSupport.h"
#include "support/XlsxReadBack.h"

using namespace quorvel;

namespace {
// Every test uses this subgroup code. column() filters on it together with kTitularCpf, so it
// cannot see rows written under any other code.
const QString kCode = QStringLiteral("12345678901");
// Serves as both MOV_IDENT and MOV_CPF of the seeded titular and is converted to an integer when
// written. The spouse's row is looked up under this same identification with MOV_TIPO 2.
const QString kTitularCpf = QStringLiteral("12345678909");
// Only ever keyed into the spouse's own CPF field, never used as an identification.
const QString kSpouseCpf = QStringLiteral("11144477735");

// Inserts the subgroup with any extra SBG_ columns the case needs and makes the session select it.
// The selection result is compared against Selecionado.
void useSubgroup(test::Installation& inst, const QVariantMap& fields = {}) {
    test::insertSubgroup(inst.db, kCode, QStringLiteral("ALFA"), fields);
    QCOMPARE(inst.session.SelecionarSubgrupo(kCode), Sessao::Selecao::Selecionado);
}

// Builds a complete titular row (MOV_TIPO 1) under kCode. MORE then overrides or adds columns by
// key, so each caller states only what its case changes; the export test, for example, gives each
// of its rows its own MOV_IDENT.
void insertTitular(Database& db, const QVariantMap& more = {}) {
    QVariantMap row{{QStringLiteral("MOV_CODSBG"), kCode},
                    {QStringLiteral("MOV_IDENT"), kTitularCpf.toLongLong()},
                    {QStringLiteral("MOV_TIPO"), 1},
                    {QStringLiteral("MOV_NOME"), QStringLiteral("ANA")},
                    {QStringLiteral("MOV_DTNASC"), QStringLiteral("1980-05-10")},
                    {QStringLiteral("MOV_ADMISSAO"), QStringLiteral("2026-11-01")},
                    {QStringLiteral("MOV_SEXO"), 1},
                    {QStringLiteral("MOV_ESTCIVIL"), 2},
                    {QStringLiteral("MOV_TPMOV"), 0},
                    {QStringLiteral("MOV_DTMOV"), QStringLiteral("2026-10-01")},
                    {QStringLiteral("MOV_VALOR"), 5000.0},
                    {QStringLiteral("MOV_CPF"), kTitularCpf.toLongLong()},
                    {QStringLiteral("MOV_PIS"), 0},
                    {QStringLiteral("MOV_MATRICULA"), 0},
                    {QStringLiteral("MOV_DOCTO_NUM"), QString(13, QLatin1Char(' '))},
                    {QStringLiteral("MOV_DOCTO_EMISS"), QStringLiteral("00/00/0000")},
                    {QStringLiteral("MOV_CERTIFIC"), QStringLiteral("000123")},
                    {QStringLiteral("MOV_FLAG_PROPOSTA"), QStringLiteral("S")},
                    {QStringLiteral("MOV_IDTITCONJ"), 0},
                    {QStringLiteral("MOV_CAPITAL_ANT"), 0},
                    {QStringLiteral("MOV_PREMIO_ANT"), 0},
                    {QStringLiteral("MOV_CERTIFIC_TIT"), 0}};
    // Overrides are applied after the defaults, so a key present in both takes MORE's value, and a
    // key not among the defaults is added as a new column.
    for (auto it = more.begin(); it != more.end(); ++it)
        row[it.key()] = it.value();
    test::insertRow(db, QStringLiteral("MOVIMENTO"), row);
}

// Reads one column of the row with identification kTitularCpf and the given MOV_TIPO (1 for the
// titular, 2 for the spouse in these cases). If no such row exists, it returns an invalid
// QVariant, which the exclusion check relies on.
QVariant column(Database& db, int tipo, const QString& col) {
    ResultSet r = db.query(QStringLiteral("SELECT * FROM MOVIMENTO WHERE MOV_CODSBG = ? AND "
                                          "MOV_IDENT = ? AND MOV_TIPO = ?"),
                           {kCode, kTitularCpf.toLongLong(), tipo});
    // Only the first matching row is read.
    return r.next() ? r.value(col) : QVariant();
}

// Keys TEXT into FIELD as the user does, and leaves it.
void key(QWidget* field, const QString& text, QWidget* next) {
    field->setFocus();
    QTest::keyClicks(field, text);
    // Moving focus to NEXT is what makes the screen act on the field just keyed. The checks after
    // each call depend on it, for example the row that is loaded once the identification is left.
    next->setFocus();
}

// Shows the window and waits until it is really active, because focus changes in an inactive
// window do not deliver the focus events that key() depends on.
void activate(QWidget& w) {
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
}
}  // namespace

// Each private slot is one QtTest case, run in declaration order by QTEST_MAIN below.
class TestMovementScreens : public QObject {
    Q_OBJECT
private slots:
    void maintenanceOpensTheEntryScreenInItsPlace();
    void entryScreenWiring();
    void consultationWiring();
    void consultationExportsItsRows();
    void alterationKeepsTheStoredTexts();
    void spouseRoadThroughTheWidgets();
    void voltarWhileKeyingIsRefused();
    void noLabelIsCut();
};

// Runs the whole shell: Manutencao opens frmManutencao with typing chosen, OK replaces it with
// frmPrincipal, and Voltar closes everything. Throughout, the master menu stays disabled while
// either screen occupies the right side.
void TestMovementScreens::maintenanceOpensTheEntryScreenInItsPlace() {
    test::Installation inst;
    test::insertSubgroup(inst.db, kCode, QStringLiteral("ALFA"));
    // The test's database handle is closed before the frame starts; the startup callback answers
    // false.
    inst.db.close();
    MainFrame frame(inst.session, QString());
    registrarTelas(frame);
    Startup st(inst.session, [] { return false; });
    QVERIFY(frame.start(st));
    QVERIFY(frame.mestre()->button(MainMenu::Button::Manutencao)->isEnabled());
    frame.mestre()->button(MainMenu::Button::Manutencao)->trigger();
    auto* m = qobject_cast<importacao::frmManutencao*>(frame.rightScreen());
    QVERIFY(m);
    QVERIFY(m->digitacao()->isChecked());
    QVERIFY(m->importacao()->isEnabled());
    QVERIFY(!frame.mestre()->isEnabled());
    m->ok()->click();
    // qWait lets queued work run, and the DeferredDelete flush destroys the maintenance screen, so
    // rightScreen() reports the entry screen that replaced it.
    QTest::qWait(0);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* p = qobject_cast<frmPrincipal*>(frame.rightScreen());
    QVERIFY(p);
    QVERIFY(!frame.mestre()->isEnabled());
    // The follow-along list stands over the main panel, never over the
    // fields being keyed.
    p->acompanhar()->click();
    QPointer<frmConsulta> c = p->consulta();
    QVERIFY(c);
    QCOMPARE(c->parentWidget(), p->parentWidget());
    // The list is placed at a fixed rectangle given in twips within the entry screen's parent, and
    // it must not overlap the entry screen's own rectangle.
    QCOMPARE(c->geometry(), QRect(twips(150), twips(1450), twips(5300), twips(4650)));
    QVERIFY(!c->geometry().intersects(p->geometry()));
    QVERIFY(!c->isHidden());
    // "Voltar" closes it and the main screen works again.
    p->voltar()->trigger();
    // Voltar deletes the follow-along list along with the entry screen, which the QPointer shows
    // by becoming null. The right side is left empty and the menu is enabled again.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!c);
    QVERIFY(!frame.rightScreen());
    QVERIFY(frame.mestre()->isEnabled());
}

// Sets the session's subgroup and parameters by hand instead of selecting them. It then keys an
// inclusion, checks the key filters and the formatting applied on leaving a field, and saves.
// Finally it applies an alteration by factor, where a factor of 2 turns the stored 5000 into
// 10000.
void TestMovementScreens::entryScreenWiring() {
    test::Installation inst;
    test::insertSubgroup(inst.db, kCode, QStringLiteral("ALFA"));
    inst.session.CodSubgrupo = kCode;
    inst.session.parametros = *Parametros::load(inst.db, kCode);
    frmPrincipal p(inst.session);
    p.show();
    // Printing stays unavailable until an action has been chosen.
    QVERIFY(!p.botao(MovementEntry::Acao::Imprimir)->isEnabled());
    p.botao(MovementEntry::Acao::Incluir)->trigger();
    QCOMPARE(inst.session.Modo, QStringLiteral("incluir"));
    QVERIFY(!p.conjuge()->isEnabled());  // no spouse coverage
    p.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&p));
    p.identificacao()->setFocus();
    QTest::keyClicks(p.identificacao(), QStringLiteral("12345678909"));
    p.campo(CampoVida::Nome)->setFocus();
    // Accented keys go in as their plain letters; the apostrophe is refused.
    QTest::keyClicks(p.campo(CampoVida::Nome), QStringLiteral("JOÃO D'ÁVILA"));
    QCOMPARE(p.campo(CampoVida::Nome)->text(), QStringLiteral("JOAO DAVILA"));
    // Typed digits are masked as day/month/year, so "10051980" shows as "10/05/1980".
    QTest::keyClicks(p.campo(CampoVida::Nascimento), QStringLiteral("10051980"));
    QCOMPARE(p.campo(CampoVida::Nascimento)->text(), QStringLiteral("10/05/1980"));
    // Marital state is picked by index rather than keyed.
    p.estadoCivil()->setCurrentIndex(1);
    p.campo(CampoVida::Valor)->setFocus();
    QTest::keyClicks(p.campo(CampoVida::Valor), QStringLiteral("5000"));
    // The CPF mirrors the identification once it is left; the value shows
    // its thousands point once left.
    p.salvar()->setFocus();
    // Focusing the save button leaves Valor, which then shows 5000 as "5.000". The identification
    // is also mirrored into the read-only CPF field.
    QCOMPARE(p.campo(CampoVida::Valor)->text(), QStringLiteral("5.000"));
    QCOMPARE(p.campo(CampoVida::Cpf)->text(), QStringLiteral("12345678909"));
    QVERIFY(p.campo(CampoVida::Cpf)->isReadOnly());
    p.salvar()->click();
    // Success messages are recorded in inst.ui. On failure, every recorded text is printed, joined
    // by "|".
    QVERIFY2(inst.ui.hasText(QStringLiteral("Inclusao efetuada com Sucesso")),
             qPrintable(inst.ui.texts().join(QLatin1Char('|'))));
    // A successful save clears the identification, ready for the next entry.
    QVERIFY(p.identificacao()->text().isEmpty());
    QCOMPARE(inst.db.scalar(QStringLiteral("SELECT MOV_NOME FROM MOVIMENTO")).toString(),
             QStringLiteral("JOAO DAVILA"));
    // The frame "Alteração" with its single value enabled only when chosen.
    p.botao(MovementEntry::Acao::Alterar)->trigger();
    QVERIFY(p.quadroAlteracao()->isVisible());
    // The single-value field stays disabled until its option is chosen, and choosing Fator enables
    // only the factor field.
    QVERIFY(!p.campo(CampoVida::ValorUnico)->isEnabled());
    p.opcaoAlteracao(MovementEntry::Alteracao::Fator)->click();
    QVERIFY(p.campo(CampoVida::Fator)->isEnabled());
    p.campo(CampoVida::Fator)->setText(QStringLiteral("2"));
    p.okAlteracao()->click();
    QVERIFY(!p.quadroAlteracao()->isVisible());
    // Confirming hides the frame and multiplies the stored value, 5000 × 2 = 10000.
    QCOMPARE(inst.db.scalar(QStringLiteral("SELECT MOV_VALOR FROM MOVIMENTO")).toDouble(), 10000.0);
}

// Seeds one titular with only some columns set and opens the list through Consultar. It checks
// counts, headings, column widths, the delayed filter and closing with Sair. It then switches to
// follow-along mode from an alteration, where double-clicking a row loads that row into the entry
// screen.
void TestMovementScreens::consultationWiring() {
    test::Installation inst;
    test::insertSubgroup(inst.db, kCode, QStringLiteral("ALFA"));
    inst.session.CodSubgrupo = kCode;
    inst.session.parametros = *Parametros::load(inst.db, kCode);
    test::insertRow(inst.db, QStringLiteral("MOVIMENTO"),
                    {{QStringLiteral("MOV_CODSBG"), kCode},
                     {QStringLiteral("MOV_IDENT"), 12345678909LL},
                     {QStringLiteral("MOV_TIPO"), 1},
                     {QStringLiteral("MOV_NOME"), QStringLiteral("ANA")},
                     {QStringLiteral("MOV_TPMOV"), 0},
                     {QStringLiteral("MOV_VALOR"), 5000.0},
                     {QStringLiteral("MOV_CERTIFIC"), QStringLiteral("0")},
                     {QStringLiteral("MOV_CERTIFIC_TIT"), 0}});
    frmPrincipal p(inst.session);
    p.show();
    p.botao(MovementEntry::Acao::Consultar)->trigger();
    frmConsulta* c = p.consulta();
    QVERIFY(c);
    // While the list is open, saving is unreachable: the button is either disabled or hidden.
    QVERIFY(!p.salvar()->isEnabled() || !p.salvar()->isVisible());
    QCOMPARE(c->contagem(MovementQuery::Tipo::Todos)->text(), QStringLiteral("1"));
    QCOMPARE(c->grade()->model()->rowCount(), 1);
    QCOMPARE(c->grade()->model()->headerData(0, Qt::Horizontal).toString(),
             QStringLiteral("Identificação"));
    // The whole identification is shown, and no heading is cut.
    const QAbstractItemView* grade = c->grade();
    // Column 0 must be wide enough for its content hint. The loop then checks every heading
    // against its section hint and names the failing heading.
    QVERIFY(c->grade()->columnWidth(0) >= grade->sizeHintForColumn(0));
    for (int i = 0; i < c->grade()->model()->columnCount(); ++i)
        QVERIFY2(c->grade()->columnWidth(i) >= c->grade()->horizontalHeader()->sectionSizeHint(i),
                 qPrintable(c->grade()->model()->headerData(i, Qt::Horizontal).toString()));
    // Typing reloads after a pause.
    QTest::keyClicks(c->busca(), QStringLiteral("X"));
    // Right after "X" is typed the grid still holds the one row, so the reload is deferred.
    // QTRY_COMPARE then polls until the reload runs and the filter matches nothing.
    QCOMPARE(c->grade()->model()->rowCount(), 1);
    QTRY_COMPARE(c->grade()->model()->rowCount(), 0);
    c->sair()->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Sair deletes the list later, and once deleted the entry screen's consulta() pointer reads
    // null.
    QVERIFY(!p.consulta());
    QVERIFY(p.botao(MovementEntry::Acao::Alterar)->isEnabled());

    // The follow-along list chooses a row into the entry screen.
    p.botao(MovementEntry::Acao::Alterar)->trigger();
    p.okAlteracao()->click();  // "Individualizada"
    p.acompanhar()->click();
    // The follow-along button toggles its mode, and its text shows which action a further click
    // performs.
    QCOMPARE(p.acompanhar()->text(), QStringLiteral("Desativar Acompanhamento"));
    c = p.consulta();
    QVERIFY(c);
    // In follow-along mode the list has no visible Sair; it is closed from the entry screen
    // instead.
    QVERIFY(!c->sair()->isVisible());
    // Emitting doubleClicked for row 0 fills the entry screen's identification and name from that
    // row.
    emit c->grade()->doubleClicked(c->grade()->model()->index(0, 2));
    QCOMPARE(p.identificacao()->text(), QStringLiteral("12345678909"));
    QCOMPARE(p.campo(CampoVida::Nome)->text(), QStringLiteral("ANA"));
    p.acompanhar()->click();
    QCOMPARE(p.acompanhar()->text(), QStringLiteral("Acompanhar Digitação"));
}

// "Exportar" writes every row of the list as the grid shows it.
void TestMovementScreens::consultationExportsItsRows() {
    test::Installation inst;
    test::insertSubgroup(inst.db, kCode, QStringLiteral("ALFA"));
    inst.session.CodSubgrupo = kCode;
    inst.session.parametros = *Parametros::load(inst.db, kCode);
    {
        Transaction t(inst.db);
        // Inserts 300 titulars in one transaction, each with its own identification and a name
        // containing a semicolon, quotes and a non-ASCII letter. Each value is offset by its
        // index, so life 299 holds 1234567.89 + 299 = 1234866.89.
        for (int i = 0; i < 300; ++i)
            insertTitular(inst.db,
                          {{QStringLiteral("MOV_IDENT"), 10000000000LL + i},
                           {QStringLiteral("MOV_NOME"),
                            QStringLiteral("VIDA %1; \"Ç\"").arg(i, 3, 10, QLatin1Char('0'))},
                           {QStringLiteral("MOV_VALOR"), 1234567.89 + i}});
        t.commit();
    }
    inst.session.Modo = QStringLiteral("consultar");
    // Built directly in consultation mode as a standalone list, where Exportar must be visible.
    frmConsulta c(inst.session, false);
    c.show();
    QVERIFY(c.exportar()->isVisible());
    QTemporaryDir out;
    test::ScriptedSaveDialog dialog;
    // The scripted dialog answers with a path in the temporary directory and records the file name
    // the screen suggested, which must embed kCode.
    dialog.answer = out.filePath(QStringLiteral("consulta.xlsx"));
    c.exportar()->click();
    QCOMPARE(QFileInfo(dialog.suggested.value(0)).fileName(),
             QStringLiteral("Consulta %1 2026-12-12.xlsx").arg(kCode));
    QCOMPARE(inst.ui.statuses.last(), QStringLiteral("Lista exportada para ") + dialog.answer);
    const QList<QStringList> tela = test::shownRows(*c.grade()->model());
    // 301 rows: row 0 holds the headings and the other 300 hold the lives, in the order the grid
    // shows them.
    QCOMPARE(tela.size(), 301);
    const QList<QStringList> planilha = test::xlsxRows(dialog.answer);
    QCOMPARE(planilha.at(0), tela.at(0));
    // Every column but the value as shown; the value a number, and the RG
    // the screen shows as spaces an empty cell.
    QVERIFY(test::sameColumns(planilha, tela, {0, 1, 2, 4, 5, 6, 7, 8, 9, 11, 12, 13}));
    QCOMPARE(tela.at(1).at(10), QString(13, QLatin1Char(' ')));
    QCOMPARE(planilha.at(1).at(10), QString());
    // The last sheet row is life 299, so no row was dropped, and the name's semicolon, quotes and
    // accent survive unchanged.
    QCOMPARE(planilha.at(300).at(2), QStringLiteral("VIDA 299; \"Ç\""));
    // The value is written as a plain number, 1234567.89 + 299 = 1234866.89, without the thousands
    // points the screen uses.
    QCOMPARE(planilha.at(300).at(3), QStringLiteral("1234866.89"));
    // The birth date that insertTitular stores in ISO form reaches the sheet in the screen's
    // day/month/year form.
    QCOMPARE(planilha.at(1).at(5), QStringLiteral("10/05/1980"));
}

// Loads a stored titular whose texts the key filters would refuse if keyed. An individual
// alteration, saved by pressing Enter, must write those texts back unchanged. In this subgroup the
// value shows as "1.234.567,89".
void TestMovementScreens::alterationKeepsTheStoredTexts() {
    test::Installation inst;
    useSubgroup(inst, {{QStringLiteral("SBG_TPVALOR"), 2}});
    // Texts the key filters would refuse if keyed: accents, an apostrophe,
    // the points of a document.
    insertTitular(inst.db, {{QStringLiteral("MOV_NOME"), QStringLiteral("JOÃO D'ÁVILA")},
                            {QStringLiteral("MOV_DOCTO_NUM"), QStringLiteral("12.345.678  X")},
                            {QStringLiteral("MOV_DOCTO_ORGAO"), QStringLiteral("SSP")},
                            {QStringLiteral("MOV_DOCTO_UF"), QStringLiteral("SP")},
                            {QStringLiteral("MOV_DOCTO_EMISS"), QStringLiteral("01/02/2000")},
                            {QStringLiteral("MOV_VALOR"), 1234567.89}});
    frmPrincipal p(inst.session);
    activate(p);
    p.botao(MovementEntry::Acao::Alterar)->trigger();
    p.okAlteracao()->click();  // "Individualizada"
    key(p.identificacao(), kTitularCpf, p.campo(CampoVida::Nome));
    QCOMPARE(p.campo(CampoVida::Nome)->text(), QStringLiteral("JOÃO D'ÁVILA"));
    // The document field shows only "12.345.678", yet after saving the row must still hold the
    // full stored text, so what the field displays does not overwrite it.
    QCOMPARE(p.campo(CampoVida::DocumentoNumero)->text(), QStringLiteral("12.345.678"));
    QCOMPARE(p.campo(CampoVida::Valor)->text(), QStringLiteral("1.234.567,89"));
    // A key the filter refuses is still refused after the loaded text.
    p.campo(CampoVida::Nome)->setFocus();
    p.campo(CampoVida::Nome)->end(false);
    // Of "'1" only the "1" is accepted, because the apostrophe is still refused. backspace then
    // removes the "1", so the saved name equals the stored one.
    QTest::keyClicks(p.campo(CampoVida::Nome), QStringLiteral("'1"));
    QCOMPARE(p.campo(CampoVida::Nome)->text(), QStringLiteral("JOÃO D'ÁVILA1"));
    p.campo(CampoVida::Nome)->backspace();
    // Enter on the focused save button saves.
    p.salvar()->setFocus();
    // The Return key goes to the focused save button, not to any default button.
    QTest::keyClick(p.salvar(), Qt::Key_Return);
    QVERIFY2(inst.ui.hasText(QStringLiteral("Alteração efetuada com Sucesso")),
             qPrintable(inst.ui.texts().join(QLatin1Char('|'))));
    QCOMPARE(column(inst.db, 1, QStringLiteral("MOV_NOME")).toString(),
             QStringLiteral("JOÃO D'ÁVILA"));
    QCOMPARE(column(inst.db, 1, QStringLiteral("MOV_DOCTO_NUM")).toString(),
             QStringLiteral("12.345.678  X"));
    QCOMPARE(column(inst.db, 1, QStringLiteral("MOV_DOCTO_ORGAO")).toString(),
             QStringLiteral("SSP"));
    QCOMPARE(column(inst.db, 1, QStringLiteral("MOV_VALOR")).toDouble(), 1234567.89);
}

// With SBG_PERC_CAP_CONJ at 50, the spouse's value is derived from the titular's: 5000 × 50% =
// 2500, shown as "2.500,00". The spouse is included under the titular's identification but keeps
// its own CPF. Excluding the titular afterwards removes the spouse's inclusion as well.
void TestMovementScreens::spouseRoadThroughTheWidgets() {
    test::Installation inst;
    useSubgroup(inst, {{QStringLiteral("SBG_TIPO_CONJ"), 2},
                       {QStringLiteral("SBG_PERC_CAP_CONJ"), 50},
                       {QStringLiteral("SBG_TPVALOR"), 2}});
    insertTitular(inst.db);
    frmPrincipal p(inst.session);
    activate(p);
    p.botao(MovementEntry::Acao::Incluir)->trigger();
    p.conjuge()->click();
    // The spouse's row goes under its titular's identification.
    key(p.identificacao(), kTitularCpf, p.campo(CampoVida::Nome));
    // The titular's identification is copied into the visible IdentTitular field.
    QCOMPARE(p.campo(CampoVida::IdentTitular)->text(), kTitularCpf);
    QVERIFY(p.campo(CampoVida::IdentTitular)->isVisible());
    QCOMPARE(p.campo(CampoVida::Valor)->text(), QStringLiteral("2.500,00"));
    // Its own CPF is keyed.
    QVERIFY(!p.campo(CampoVida::Cpf)->isReadOnly());
    QVERIFY(p.campo(CampoVida::Cpf)->text().isEmpty());
    key(p.campo(CampoVida::Nome), QStringLiteral("MARIA"), p.campo(CampoVida::Nascimento));
    key(p.campo(CampoVida::Nascimento), QStringLiteral("01011982"), p.campo(CampoVida::Cpf));
    p.estadoCivil()->setCurrentIndex(1);
    p.feminino()->click();
    key(p.campo(CampoVida::Cpf), kSpouseCpf, p.salvar());
    p.salvar()->click();
    QVERIFY2(inst.ui.hasText(QStringLiteral("Inclusao efetuada com Sucesso")),
             qPrintable(inst.ui.texts().join(QLatin1Char('|'))));
    // The spouse's row (MOV_TIPO 2) stores MOV_TPMOV 1, its own CPF, and the titular's
    // identification in MOV_IDTITCONJ. The titular's CPF stays as seeded.
    QCOMPARE(column(inst.db, 2, QStringLiteral("MOV_TPMOV")).toInt(), 1);
    QCOMPARE(column(inst.db, 2, QStringLiteral("MOV_CPF")).toString(), kSpouseCpf);
    QCOMPARE(column(inst.db, 2, QStringLiteral("MOV_IDTITCONJ")).toString(), kTitularCpf);
    QCOMPARE(column(inst.db, 2, QStringLiteral("MOV_NOME")).toString(), QStringLiteral("MARIA"));
    QCOMPARE(column(inst.db, 2, QStringLiteral("MOV_VALOR")).toDouble(), 2500.0);
    QCOMPARE(column(inst.db, 1, QStringLiteral("MOV_CPF")).toString(), kTitularCpf);

    // The titular's exclusion reaches its spouse: an inclusion not yet sent
    // is deleted.
    p.botao(MovementEntry::Acao::Excluir)->trigger();
    key(p.identificacao(), kTitularCpf, p.campo(CampoVida::Nome));
    // In exclusion, keying the identification loads the titular's stored name.
    QCOMPARE(p.campo(CampoVida::Nome)->text(), QStringLiteral("ANA"));
    p.salvar()->click();
    QVERIFY2(inst.ui.hasText(QStringLiteral("Exclusao efetuada com Sucesso")),
             qPrintable(inst.ui.texts().join(QLatin1Char('|'))));
    // The titular's row is kept and marked with MOV_TPMOV 7, while the spouse's row is gone, so
    // column() returns an invalid QVariant.
    QCOMPARE(column(inst.db, 1, QStringLiteral("MOV_TPMOV")).toInt(), 7);
    QVERIFY(!column(inst.db, 2, QStringLiteral("MOV_TPMOV")).isValid());
}

// The screen is heap-allocated behind a QPointer so its deletion can be observed.
void TestMovementScreens::voltarWhileKeyingIsRefused() {
    test::Installation inst;
    useSubgroup(inst);
    QPointer<frmPrincipal> p = new frmPrincipal(inst.session);
    activate(*p);
    p->botao(MovementEntry::Acao::Incluir)->trigger();
    p->identificacao()->setFocus();
    QTest::keyClicks(p->identificacao(), QStringLiteral("123"));
    p->voltar()->trigger();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // While typing is in progress, Voltar is refused: the screen survives, shows "Digitação
    // iniciada" and keeps the typed "123". Once Desprezar discards the typing, Voltar deletes the
    // screen.
    QVERIFY(p);
    QCOMPARE(inst.ui.texts().last(), QStringLiteral("Digitação iniciada"));
    QCOMPARE(p->identificacao()->text(), QStringLiteral("123"));
    p->desprezar()->click();
    p->voltar()->trigger();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!p);
}

// For both the inclusion and the exclusion layouts, every visible, non-wrapping, non-empty label
// must be at least as wide as its minimum size hint.
void TestMovementScreens::noLabelIsCut() {
    test::Installation inst;
    useSubgroup(inst, {{QStringLiteral("SBG_TPVALOR"), 1}});
    frmPrincipal p(inst.session);
    activate(p);
    for (auto a : {MovementEntry::Acao::Incluir, MovementEntry::Acao::Excluir}) {
        p.botao(a)->trigger();
        // Lets the layout settle after the action switches fields before any width is measured.
        QApplication::processEvents();
        for (QLabel* l : p.findChildren<QLabel*>()) {
            if (l->isVisible() && !l->wordWrap() && !l->text().isEmpty())
                QVERIFY2(l->width() >= l->minimumSizeHint().width(),
                         qPrintable(QStringLiteral("%1 %2 < %3")
                                        .arg(l->text())
                                        .arg(l->width())
                                        .arg(l->minimumSizeHint().width())));
        }
    }
}

// Creates the application object the widgets need and runs the slots.
QTEST_MAIN(TestMovementScreens)
#include "tst_movementscreens.moc"
