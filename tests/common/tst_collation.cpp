/*
 * Checks the collation helpers against each other. fold upper-cases and strips accents and
 * combining marks. less and compare order names by folded text and then by exact text, and
 * compareUtf8 must agree with compare on UTF-8 bytes. The data-driven fold rows fix how letters
 * outside plain ASCII fold, among them ß to SS and letters beyond Latin-1. The last test compares
 * every ordered pair of a mixed list, so any disagreement between the two comparison forms and the
 * definition is reported with the pair named.
 */
#include <QtTest>

#include "common/Collation.h"

using namespace quorvel;

class TestCollation : public QObject {
    Q_OBJECT
private slots:
    void fold_data();
    void fold();
    void namesSortInPortugueseOrder();
    void everyFormComparesAlike();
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
    // Latin-1 letters that fold to more or other than a plain letter, and
    // text beyond Latin-1.
    QTest::newRow("sharp s") << "Straße"
                             << "STRASSE";
    // ª and º fold to A and O, while µ becomes its upper-case form, Greek capital mu.
    QTest::newRow("ordinals and micro") << "1ª 2º µ"
                                        << "1A 2O \u039C";
    QTest::newRow("no-break space") << "ANA\u00A0MARIA"
                                    << "ANA MARIA";
    // Ł has no accent to drop and stays; ó and ź lose theirs.
    QTest::newRow("beyond Latin-1") << "Łódź"
                                    << "ŁODZ";
    // The separate combining acute is removed, not merged into the E.
    QTest::newRow("combining mark") << "Jose\u0301"
                                    << "JOSE";
}

void TestCollation::fold() {
    QFETCH(QString, text);
    QFETCH(QString, folded);
    QCOMPARE(collation::fold(text), folded);
}

void TestCollation::namesSortInPortugueseOrder() {
    QStringList names{"BIA", "ÉDER", "ÁGATA", "EDSON", "Ana", "ANA", "ÂNGELO", "ZÉLIA", "ÉDEN"};
    // Folded AGATA sorts before ANA. ANA and Ana fold alike and fall back to exact text, where
    // upper-case N sorts before lower-case n.
    std::sort(names.begin(), names.end(), collation::less);
    // Equal once folded: the exact text decides, so the order never depends on input order.
    QCOMPARE(names, (QStringList{"ÁGATA", "ANA", "Ana", "ÂNGELO", "BIA", "ÉDEN", "ÉDER", "EDSON",
                                 "ZÉLIA"}));
    // The two fold to the same text but differ exactly, so they are not equal.
    QVERIFY(collation::compare(QStringLiteral("JOÃO"), QStringLiteral("joao")) != 0);
    QVERIFY(collation::compare(QStringLiteral("JOÃO"), QStringLiteral("JOÃO")) == 0);
}

// The comparison of names in memory and the one the database calls with
// UTF-8 give the same order as the definition: folded texts first, then
// the exact text.
void TestCollation::everyFormComparesAlike() {
    const QStringList names{
        "ANA",       "Ana",  "ana",  "ANÁ",  "ANAS",       "AN",   "",   "Straße", "STRASSE",
        "STRASSÉ",   "Łódź", "LODZ", "José", "Jose\u0301", "JOSE", "1ª", "1A",     "µ",
        "ANA\u00A0", "ANA ", "Ÿ",    "ÿ",    "Z",          "Ç",    "Ąna"};
    // Only the direction is compared, since the functions may return any magnitude.
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    for (const QString& a : names) {
        for (const QString& b : names) {
            // The reference order is computed here from fold and QString::compare, independent of
            // the code under test.
            int expected = QString::compare(collation::fold(a), collation::fold(b));
            if (expected == 0)
                expected = QString::compare(a, b);
            const QByteArray ua = a.toUtf8();
            const QByteArray ub = b.toUtf8();
            const QString pair = a + QStringLiteral(" | ") + b;
            QVERIFY2(sign(collation::compare(a, b)) == sign(expected), qPrintable(pair));
            // The byte form is fed pointer and byte length, with no terminator.
            QVERIFY2(
                sign(collation::compareUtf8({ua.constData(), size_t(ua.size())},
                                            {ub.constData(), size_t(ub.size())})) == sign(expected),
                qPrintable(pair));
        }
    }
}

QTEST_GUILESS_MAIN(TestCollation)
#include "tst_collation.moc"
