#include <QtTest>

#include "common/Error.h"
#include "common/Scrambler.h"

using namespace quorvel;

class TestScrambler : public QObject {
    Q_OBJECT
private slots:
    void everyPrintableByteRoundTripsAfterEachParity_data();
    void everyPrintableByteRoundTripsAfterEachParity();
    void noScrambledByteIsCrOrLf();
    void previousParityChangesTheNextByte();
    void goldenLine();
    void controlBytesAreRefusedWithTheirPosition_data();
    void controlBytesAreRefusedWithTheirPosition();
    void damagedLineIsRefused();
    void emptyLineStaysEmpty();
};

namespace {
QByteArray bytes(std::initializer_list<int> list) {
    QByteArray b;
    for (int v : list)
        b.append(static_cast<char>(v));
    return b;
}
}  // namespace

void TestScrambler::everyPrintableByteRoundTripsAfterEachParity_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::newRow("first byte of the line") << QByteArray();
    QTest::newRow("after an even byte") << QByteArray("B");
    QTest::newRow("after an odd byte") << QByteArray("A");
}

void TestScrambler::everyPrintableByteRoundTripsAfterEachParity() {
    QFETCH(QByteArray, before);
    QSet<int> seen;
    for (int c = 0x20; c <= 0xFF; ++c) {
        const QByteArray line = before + QByteArray(1, static_cast<char>(c));
        const QByteArray scrambled = Embaralha_Linha(line);
        QCOMPARE(scrambled.size(), line.size());
        QCOMPARE(Desembaralha_Linha(scrambled), line);
        seen.insert(static_cast<unsigned char>(scrambled.back()));
    }
    // One parity maps the 224 bytes onto 224 different bytes.
    QCOMPARE(seen.size(), 224);
}

void TestScrambler::noScrambledByteIsCrOrLf() {
    // Every byte after every possible previous byte, both parities.
    for (int prev = 0x20; prev <= 0xFF; ++prev) {
        QByteArray line;
        for (int c = 0x20; c <= 0xFF; ++c) {
            line.append(static_cast<char>(prev));
            line.append(static_cast<char>(c));
        }
        const QByteArray s = Embaralha_Linha(line);
        QVERIFY(!s.contains('\r'));
        QVERIFY(!s.contains('\n'));
        for (char b : s)
            QVERIFY2(static_cast<unsigned char>(b) >= 0x1E, "only 0x1E and 0x1F lie below 0x20");
        QCOMPARE(Desembaralha_Linha(s), line);
    }
}

void TestScrambler::previousParityChangesTheNextByte() {
    const QByteArray ab = Embaralha_Linha("AB");
    const QByteArray bb = Embaralha_Linha("BB");
    QVERIFY(ab.at(1) != bb.at(1));
    QCOMPARE(ab, bytes({0xB1, 0xB3}));
    QCOMPARE(bb, bytes({0xB2, 0xB2}));
}

void TestScrambler::goldenLine() {
    // "Zé 9", then 0xFF and 0x90, worked out by hand with boundary 0x8F,
    // offset 112, starting parity 0:
    //   'Z' 0x5A, start parity 0:     0x5A + 112 = 0xCA
    //   'é' 0xE9, after 'Z' (even):    0xE9 - 112 = 0x79
    //   ' ' 0x20, after 'é' (odd):     0x20 + 113 = 0x91
    //   '9' 0x39, after ' ' (even):    0x39 + 112 = 0xA9
    //   0xFF,     after '9' (odd):     0xFF - 113 = 0x8E
    //   0x90,     after 0xFF (odd):    0x90 - 113 = 0x1F
    const QByteArray plain = bytes({0x5A, 0xE9, 0x20, 0x39, 0xFF, 0x90});
    const QByteArray golden = bytes({0xCA, 0x79, 0x91, 0xA9, 0x8E, 0x1F});
    QCOMPARE(Embaralha_Linha(plain), golden);
    QCOMPARE(Desembaralha_Linha(golden), plain);
}

void TestScrambler::controlBytesAreRefusedWithTheirPosition_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("named");
    QTest::newRow("tab") << QByteArray("AB\tC") << QStringLiteral("código 9 (0x09) na posição 3");
    QTest::newRow("carriage return")
        << QByteArray("ABC\r") << QStringLiteral("código 13 (0x0d) na posição 4");
    QTest::newRow("line feed first")
        << QByteArray("\nX") << QStringLiteral("código 10 (0x0a) na posição 1");
    QTest::newRow("nul") << QByteArray("X\0", 2) << QStringLiteral("código 0 (0x00) na posição 2");
}

void TestScrambler::controlBytesAreRefusedWithTheirPosition() {
    QFETCH(QByteArray, line);
    QFETCH(QString, named);
    try {
        Embaralha_Linha(line);
        QFAIL("a control byte was scrambled");
    } catch (const Error& e) {
        QCOMPARE(e.number(), kUserError);
        QVERIFY2(e.description().contains(named), qPrintable(e.description()));
    }
}

void TestScrambler::damagedLineIsRefused() {
    // 0x41 is raised to 0xB1 or 0xB2; 0x05 can come from no plain byte.
    QVERIFY_THROWS_EXCEPTION(Error, Desembaralha_Linha(bytes({0xB1, 0x05})));
    // 0x1E needs an odd previous byte; at the start of a line it is damage.
    QVERIFY_THROWS_EXCEPTION(Error, Desembaralha_Linha(bytes({0x1E})));
}

void TestScrambler::emptyLineStaysEmpty() {
    QCOMPARE(Embaralha_Linha(QByteArray()), QByteArray());
    QCOMPARE(Desembaralha_Linha(QByteArray()), QByteArray());
}

QTEST_GUILESS_MAIN(TestScrambler)
#include "tst_scrambler.moc"
