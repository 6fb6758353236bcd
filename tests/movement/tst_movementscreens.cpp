#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>

#include "app/Screens.h"
#include "movement/frmConsulta.h"
#include "movement/frmManutencao.h"
#include "movement/frmPrincipal.h"
#include "session/Startup.h"
#include "shell/MainFrame.h"
#include "shell/frmMestre.h"
#include "support/TestSupport.h"

using namespace quorvel;

namespace {
const QString kCode = QStringLiteral("12345678901");
}

class TestMovementScreens : public QObject {
    Q_OBJECT
private slots:
    void maintenanceOpensTheEntryScreenInItsPlace();
    void entryScreenWiring();
    void consultationWiring();
};

void TestMovementScreens::maintenanceOpensTheEntryScreenInItsPlace() {
    test::Installation inst;
    test::insertSubgroup(inst.db, kCode, QStringLiteral("ALFA"));
    inst.db.close();
    MainFrame frame(inst.session, QString());
    registrarTelas(frame);
    Startup st(inst.session, [] { return false; });
    QVERIFY(frame.start(st));
    QVERIFY(frame.mestre()->button(MainMenu::Button::Manutencao)->isEnabled());
    frame.mestre()->button(MainMenu::Button::Manutencao)->trigger();
    auto* m = qobject_cast<frmManutencao*>(frame.rightScreen());
    QVERIFY(m);
    QVERIFY(m->digitacao()->isChecked());
    QVERIFY(!m->importacao()->isEnabled());
    QVERIFY(!frame.mestre()->isEnabled());
    m->ok()->click();
    QTest::qWait(0);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* p = qobject_cast<frmPrincipal*>(frame.rightScreen());
    QVERIFY(p);
    QVERIFY(!frame.mestre()->isEnabled());
    // "Voltar" closes it and the main screen works again.
    p->voltar()->trigger();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!frame.rightScreen());
    QVERIFY(frame.mestre()->isEnabled());
}

void TestMovementScreens::entryScreenWiring() {
    test::Installation inst;
    test::insertSubgroup(inst.db, kCode, QStringLiteral("ALFA"));
    inst.session.CodSubgrupo = kCode;
    inst.session.parametros = *Parametros::load(inst.db, kCode);
    frmPrincipal p(inst.session);
    p.show();
    QVERIFY(!p.botao(MovementEntry::Acao::Imprimir)->isEnabled());
    p.botao(MovementEntry::Acao::Incluir)->trigger();
    QCOMPARE(inst.session.Modo, QStringLiteral("incluir"));
    QVERIFY(!p.conjuge()->isEnabled());  // no spouse coverage
    p.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&p));
    p.identificacao()->setFocus();
    QTest::keyClicks(p.identificacao(), QStringLiteral("12345678909"));
    p.campo(CampoVida::Nome)->setFocus();
    QTest::keyClicks(p.campo(CampoVida::Nome), QStringLiteral("ANA"));
    QTest::keyClicks(p.campo(CampoVida::Nascimento), QStringLiteral("10051980"));
    QCOMPARE(p.campo(CampoVida::Nascimento)->text(), QStringLiteral("10/05/1980"));
    p.estadoCivil()->setCurrentIndex(1);
    QTest::keyClicks(p.campo(CampoVida::Valor), QStringLiteral("5000"));
    // The CPF mirrors the identification once it is left.
    p.salvar()->setFocus();
    QCOMPARE(p.campo(CampoVida::Cpf)->text(), QStringLiteral("12345678909"));
    QVERIFY(p.campo(CampoVida::Cpf)->isReadOnly());
    p.salvar()->click();
    QVERIFY2(inst.ui.hasText(QStringLiteral("Inclusao efetuada com Sucesso")),
             qPrintable(inst.ui.texts().join(QLatin1Char('|'))));
    QVERIFY(p.identificacao()->text().isEmpty());
    // The frame "Alteração" with its single value enabled only when chosen.
    p.botao(MovementEntry::Acao::Alterar)->trigger();
    QVERIFY(p.quadroAlteracao()->isVisible());
    QVERIFY(!p.campo(CampoVida::ValorUnico)->isEnabled());
    p.opcaoAlteracao(MovementEntry::Alteracao::Fator)->click();
    QVERIFY(p.campo(CampoVida::Fator)->isEnabled());
    p.campo(CampoVida::Fator)->setText(QStringLiteral("2"));
    p.okAlteracao()->click();
    QVERIFY(!p.quadroAlteracao()->isVisible());
    QCOMPARE(inst.db.scalar(QStringLiteral("SELECT MOV_VALOR FROM MOVIMENTO")).toDouble(), 10000.0);
}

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
    QVERIFY(!p.salvar()->isEnabled() || !p.salvar()->isVisible());
    QCOMPARE(c->contagem(MovementQuery::Tipo::Todos)->text(), QStringLiteral("1"));
    QCOMPARE(c->grade()->model()->rowCount(), 1);
    QCOMPARE(c->grade()->model()->headerData(0, Qt::Horizontal).toString(),
             QStringLiteral("Identificação"));
    // Typing reloads after a pause.
    QTest::keyClicks(c->busca(), QStringLiteral("X"));
    QCOMPARE(c->grade()->model()->rowCount(), 1);
    QTRY_COMPARE(c->grade()->model()->rowCount(), 0);
    c->sair()->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!p.consulta());
    QVERIFY(p.botao(MovementEntry::Acao::Alterar)->isEnabled());

    // The follow-along list chooses a row into the entry screen.
    p.botao(MovementEntry::Acao::Alterar)->trigger();
    p.okAlteracao()->click();  // "Individualizada"
    p.acompanhar()->click();
    QCOMPARE(p.acompanhar()->text(), QStringLiteral("Desativar Acompanhamento"));
    c = p.consulta();
    QVERIFY(c);
    QVERIFY(!c->sair()->isVisible());
    emit c->grade()->doubleClicked(c->grade()->model()->index(0, 2));
    QCOMPARE(p.identificacao()->text(), QStringLiteral("12345678909"));
    QCOMPARE(p.campo(CampoVida::Nome)->text(), QStringLiteral("ANA"));
    p.acompanhar()->click();
    QCOMPARE(p.acompanhar()->text(), QStringLiteral("Acompanhar Digitação"));
}

QTEST_MAIN(TestMovementScreens)
#include "tst_movementscreens.moc"
