#include <QtTest>

#include "common/Collation.h"

using namespace quorvel;

class TestCollation : public QObject {
    Q_OBJECT
private slots:
    void fold_data();
    void fold();
    void namesSortInPortugueseOrder();
};

void TestCollation::fold_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folded");
    QTest::newRow("tilde and case") << "joão"
                                    << "JOAO";
    QTest::newRow("cedilla") << "Conceição"
                             << "CONCEICAO";
    QTest::newRow("acute, circumflex, grave") << "Ágata Ângela à"
                                              << "AGATA ANGELA A";
    QTest::newRow("apostrophe and hyphen kept") << "d'Ávila-Sá"
                                                << "D'AVILA-SA";
    QTest::newRow("already folded") << "MARIA 2"
                                    << "MARIA 2";
    QTest::newRow("empty") << ""
                           << "";
}

void TestCollation::fold() {
    QFETCH(QString, text);
    QFETCH(QString, folded);
    QCOMPARE(collation::fold(text), folded);
}

void TestCollation::namesSortInPortugueseOrder() {
    QStringList names{"BIA", "ÉDER", "ÁGATA", "EDSON", "Ana", "ANA", "ÂNGELO", "ZÉLIA", "ÉDEN"};
    std::sort(names.begin(), names.end(), collation::less);
    // Equal once folded: the exact text decides, so the order never depends on input order.
    QCOMPARE(names, (QStringList{"ÁGATA", "ANA", "Ana", "ÂNGELO", "BIA", "ÉDEN", "ÉDER", "EDSON",
                                 "ZÉLIA"}));
    QVERIFY(collation::compare(QStringLiteral("JOÃO"), QStringLiteral("joao")) != 0);
    QVERIFY(collation::compare(QStringLiteral("JOÃO"), QStringLiteral("JOÃO")) == 0);
}

QTEST_GUILESS_MAIN(TestCollation)
#include "tst_collation.moc"
