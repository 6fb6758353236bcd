#include <QComboBox>
#include <QToolBar>
#include <QtTest>

#include "shell/MainFrame.h"
#include "shell/Startup.h"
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
    QVERIFY(frame.mestre()->button(frmMestre::Sair)->isEnabled());
    for (auto b :
         {frmMestre::Manutencao, frmMestre::Conexao, frmMestre::Controles, frmMestre::Fatura})
        QVERIFY(!frame.mestre()->button(b)->isEnabled());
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
