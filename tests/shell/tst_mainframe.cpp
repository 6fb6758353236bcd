#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QToolBar>
#include <QtTest>

#include "session/Startup.h"
#include "shell/MainFrame.h"
#include "shell/frmMestre.h"
#include "shell/frmSplash.h"
#include "support/TestSupport.h"

using namespace quorvel;

class TestMainFrame : public QObject {
    Q_OBJECT
private slots:
    void opensWithTheSubgroupList();
    void singleTestSubgroupIsChosenAndCaptioned();
    void lockedLeavesOnlySair();
    void panelShowsTheChosenSubgroup();
    void transferredSubgroupDisablesMaintenanceAndConnection();
    void openingAScreenDisablesTheToolbarUntilItCloses();
    void splashGoesOnWithEnterAndEndsOnAnyOtherKey();
};

void TestMainFrame::opensWithTheSubgroupList() {
    test::Installation inst;
    test::insertSubgroup(inst.db, QStringLiteral("10000000001"), QStringLiteral("ALFA"));
    test::insertSubgroup(inst.db, QStringLiteral("20000000002"), QStringLiteral("BETA"));
    inst.db.close();
    MainFrame frame(inst.session, QString());
    Startup st(inst.session, [] { return false; });
    QVERIFY(frame.start(st));
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QCOMPARE(frame.windowTitle(), QStringLiteral("QUORVEL 8.1"));
    QComboBox* list = frame.mestre()->subgroupList();
    QCOMPARE(list->count(), 3);
    QCOMPARE(list->itemText(0), QStringLiteral("10000000001     ALFA"));
    QCOMPARE(list->itemText(2), QStringLiteral("Novos subgrupos"));
    QCOMPARE(list->currentIndex(), -1);
    QCOMPARE(frame.mestre()->size(), QSize(373, 473));

    // Choosing an entry sets the session's subgroup.
    emit list->activated(1);
    QCOMPARE(inst.session.CodSubgrupo, QStringLiteral("20000000002"));
}

void TestMainFrame::singleTestSubgroupIsChosenAndCaptioned() {
    test::Installation inst;
    test::insertSubgroup(inst.db, kTestSubgroup, QStringLiteral("TESTE"));
    inst.db.close();
    MainFrame frame(inst.session, QString());
    Startup st(inst.session, [] { return false; });
    QVERIFY(frame.start(st));
    QCOMPARE(frame.windowTitle(), QStringLiteral("QUORVEL (Versão para testes)"));
    QCOMPARE(frame.mestre()->subgroupList()->currentIndex(), 0);
    QCOMPARE(inst.session.CodSubgrupo, kTestSubgroup);
}

void TestMainFrame::lockedLeavesOnlySair() {
    test::Installation inst;
    inst.db.close();
    inst.ui.answers = {true};
    MainFrame frame(inst.session, QString());
    Startup st(inst.session, [] { return true; });
    QVERIFY(frame.start(st));
    using B = MainMenu::Button;
    // Even a registered screen stays closed while updates wait.
    frame.registerScreen(B::Controles, [](Sessao&) { return new QWidget; });
    QVERIFY(frame.mestre()->button(B::Sair)->isEnabled());
    for (auto b : {B::Manutencao, B::Conexao, B::Controles, B::Fatura})
        QVERIFY(!frame.mestre()->button(b)->isEnabled());
}

void TestMainFrame::panelShowsTheChosenSubgroup() {
    test::Installation inst;
    test::insertSubgroup(inst.db, QStringLiteral("10000000001"), QStringLiteral("ALFA"),
                         {{QStringLiteral("SBG_IDADE_MAX_2"), 70},
                          {QStringLiteral("SBG_CAPMAX_2"), 50000},
                          {QStringLiteral("SBG_IDADE_MAX_4"), 80},
                          {QStringLiteral("SBG_TPRESP"), 4}});
    inst.db.close();
    MainFrame frame(inst.session, QString());
    Startup st(inst.session, [] { return false; });
    QVERIFY(frame.start(st));
    frame.show();
    frmMestre* m = frame.mestre();
    QVERIFY(m->panel()->isVisible());
    QVERIFY(!m->newSubgroupFrame()->isVisible());
    QCOMPARE(m->field(QStringLiteral("idade2"))->text(), QStringLiteral("70"));
    QVERIFY(m->field(QStringLiteral("idade2"))->isVisible());
    QVERIFY(!m->field(QStringLiteral("idade4"))->isVisible());
    QCOMPARE(m->field(QStringLiteral("idadeMaxima"))->text(), QStringLiteral("70"));
    QCOMPARE(m->field(QStringLiteral("capital2"))->text(), QStringLiteral("50.000"));
    QCOMPARE(m->deadline()->text(), QStringLiteral("20/12/2026"));
    QCOMPARE(m->deadline()->palette().color(QPalette::WindowText), QColor(Qt::red));
    QCOMPARE(inst.session.TipoResp, 4);
    QCOMPARE(inst.session.parametros.idadeLimite(), 70);
    QCOMPARE(inst.session.parametros.SBG_CODSBG, QStringLiteral("10000000001"));

    // "Novos subgrupos" swaps the panel for the new-subgroup frame.
    emit m->subgroupList()->activated(1);
    QVERIFY(!m->panel()->isVisible());
    QVERIFY(!m->deadline()->isVisible());
    QVERIFY(m->newSubgroupFrame()->isVisible());
}

void TestMainFrame::transferredSubgroupDisablesMaintenanceAndConnection() {
    test::Installation inst;
    test::insertSubgroup(inst.db, QStringLiteral("10000000001"), QStringLiteral("ALFA"),
                         {{QStringLiteral("SBG_MIGR_NTV"), QStringLiteral("X")}});
    test::insertSubgroup(inst.db, QStringLiteral("20000000002"), QStringLiteral("BETA"));
    inst.db.close();
    MainFrame frame(inst.session, QString());
    using B = MainMenu::Button;
    for (auto b : {B::Manutencao, B::Conexao, B::Controles, B::Fatura})
        frame.registerScreen(b, [](Sessao&) { return new QWidget; });
    Startup st(inst.session, [] { return false; });
    QVERIFY(frame.start(st));
    frmMestre* m = frame.mestre();
    emit m->subgroupList()->activated(0);
    QCOMPARE(inst.ui.shown.back().text,
             QStringLiteral("Subgrupo disponível apenas para consulta pois foi foi transferido "
                            "para uma nova apólice! "));
    QVERIFY(!m->button(B::Manutencao)->isEnabled());
    QVERIFY(!m->button(B::Conexao)->isEnabled());
    QVERIFY(m->button(B::Controles)->isEnabled());
    emit m->subgroupList()->activated(1);
    QVERIFY(m->button(B::Manutencao)->isEnabled());
    QVERIFY(m->button(B::Conexao)->isEnabled());
}

void TestMainFrame::openingAScreenDisablesTheToolbarUntilItCloses() {
    test::Installation inst;
    test::insertSubgroup(inst.db, QStringLiteral("10000000001"), QStringLiteral("ALFA"));
    inst.db.close();
    MainFrame frame(inst.session, QString());
    using B = MainMenu::Button;
    QVERIFY(!frame.mestre()->button(B::Controles)->isEnabled());
    QVERIFY(!frame.mestre()->button(B::Controles)->toolTip().isEmpty());
    QPointer<QWidget> opened;
    frame.registerScreen(B::Controles, [&](Sessao&) { return opened = new QWidget; });
    Startup st(inst.session, [] { return false; });
    QVERIFY(frame.start(st));
    QVERIFY(frame.mestre()->button(B::Controles)->isEnabled());
    frame.mestre()->button(B::Controles)->trigger();
    QVERIFY(opened);
    QCOMPARE(frame.rightScreen(), opened.data());
    QVERIFY(!frame.mestre()->isEnabled());
    for (auto b : {B::Manutencao, B::Conexao, B::Controles, B::Fatura, B::Sair})
        QVERIFY(!frame.mestre()->button(b)->isEnabled());
    delete opened.data();
    QVERIFY(frame.mestre()->isEnabled());
    QVERIFY(frame.mestre()->button(B::Controles)->isEnabled());
    QVERIFY(frame.mestre()->button(B::Sair)->isEnabled());
}

void TestMainFrame::splashGoesOnWithEnterAndEndsOnAnyOtherKey() {
    frmSplash ok;
    ok.show();
    QTest::keyClick(&ok, Qt::Key_Return);
    QCOMPARE(ok.result(), int(QDialog::Accepted));
    QCOMPARE(ok.windowTitle(), QStringLiteral("QUORVEL 8.1"));

    frmSplash other;
    other.show();
    QTest::keyClick(&other, Qt::Key_X);
    QCOMPARE(other.result(), int(QDialog::Rejected));
    QVERIFY(!other.isVisible());
}

QTEST_MAIN(TestMainFrame)
#include "tst_mainframe.moc"
