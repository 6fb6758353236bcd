#include <QBuffer>
#include <QtTest>

#include "import/ImportText.h"
#include "import/LeitorDeLinhas.h"

using namespace quorvel::importacao;

// The HR file's line reader: lines whatever their ends and wherever the
// reader's parts cut them, and a line far too long kept bounded and flagged.
class TestLeitorDeLinhas : public QObject {
    Q_OBJECT
private slots:
    void linhas_data();
    void linhas();
    void linhaLongaDemais();
    void porLinhaPulaBrancos();
};

namespace {

struct Lida {
    QByteArray linha;
    qint64 numero;
    bool longa;
    qint64 lidos;
};

QList<Lida> lerTudo(const QByteArray& arquivo, qsizetype parte, qsizetype maior) {
    QBuffer b;
    b.setData(arquivo);
    b.open(QIODevice::ReadOnly);
    LeitorDeLinhas leitor(b, parte, maior);
    QList<Lida> out;
    QByteArray linha;
    while (leitor.proxima(linha))
        out.append({linha, leitor.numero(), leitor.longaDemais(), leitor.lidos()});
    return out;
}

}  // namespace

void TestLeitorDeLinhas::linhas_data() {
    QTest::addColumn<QByteArray>("arquivo");
    QTest::addColumn<QList<QByteArray>>("esperadas");
    using L = QList<QByteArray>;
    QTest::newRow("vazio") << QByteArray() << L{};
    QTest::newRow("crlf") << QByteArray("abc\r\ndefgh\r\n") << L{"abc", "defgh"};
    QTest::newRow("lf") << QByteArray("abc\ndefgh\n") << L{"abc", "defgh"};
    QTest::newRow("ultima sem fim") << QByteArray("abc\r\nde") << L{"abc", "de"};
    QTest::newRow("linhas vazias") << QByteArray("\r\n\r\nx\n\n") << L{"", "", "x", ""};
    QTest::newRow("cr solto fica") << QByteArray("a\rb\r\nc\r") << L{"a\rb", "c\r"};
    QTest::newRow("cr duplo") << QByteArray("ab\r\r\n") << L{"ab\r"};
    // Bytes of a line that never reach a line end in between.
    QTest::newRow("nel e u+2028 nao terminam") << QByteArray(
                                                      "ab\x85"
                                                      "cd\xE2\x80\xA8"
                                                      "ef\r\n")
                                               << L{QByteArray("ab\x85"
                                                               "cd\xE2\x80\xA8"
                                                               "ef")};
}

void TestLeitorDeLinhas::linhas() {
    QFETCH(QByteArray, arquivo);
    QFETCH(QList<QByteArray>, esperadas);
    // Parts of every size up past the whole: each CR, LF and line is cut
    // across two parts somewhere.
    for (qsizetype parte = 1; parte <= arquivo.size() + 1; ++parte) {
        const QList<Lida> lidas = lerTudo(arquivo, parte, 100);
        QList<QByteArray> linhas;
        for (const Lida& l : lidas)
            linhas << l.linha;
        QCOMPARE(linhas, esperadas);
        for (qsizetype i = 0; i < lidas.size(); ++i) {
            QCOMPARE(lidas.at(i).numero, i + 1);
            QVERIFY(!lidas.at(i).longa);
        }
        if (!lidas.isEmpty())
            QCOMPARE(lidas.last().lidos, arquivo.size());
    }
}

void TestLeitorDeLinhas::linhaLongaDemais() {
    // A file of records with no line ends: one line, cut and flagged, the
    // rest of it read past; the next line is whole again.
    const QByteArray registros = QByteArray("0123456789").repeated(50);
    const QByteArray arquivo = registros + "\r\nseguinte\r\n" + QByteArray(20, 'x') + "\r\n";
    for (qsizetype parte : {1, 3, 7, 64, 4096}) {
        const QList<Lida> lidas = lerTudo(arquivo, parte, 20);
        QCOMPARE(lidas.size(), 3);
        QCOMPARE(lidas.at(0).linha, registros.left(20));
        QVERIFY(lidas.at(0).longa);
        QCOMPARE(lidas.at(0).lidos, registros.size() + 2);
        QCOMPARE(lidas.at(1).linha, QByteArray("seguinte"));
        QVERIFY(!lidas.at(1).longa);
        // Exactly as long as allowed, CR LF after it: not too long.
        QCOMPARE(lidas.at(2).linha, QByteArray(20, 'x'));
        QVERIFY(!lidas.at(2).longa);
        QCOMPARE(lidas.at(2).numero, 3);
    }
    // One byte over, with the file's end and no line end.
    const QList<Lida> sem = lerTudo(QByteArray(21, 'y'), 4, 20);
    QCOMPARE(sem.size(), 1);
    QVERIFY(sem.at(0).longa);
    QCOMPARE(sem.at(0).linha, QByteArray(20, 'y'));
}

void TestLeitorDeLinhas::porLinhaPulaBrancos() {
    // Blank lines are skipped, numbers still count them, and a blank line
    // cut for its length is not blank.
    QList<qint64> numeros;
    QList<bool> longas;
    const QByteArray arquivo =
        "a\r\n   \r\n\r\nb\r\n" + QByteArray(LeitorDeLinhas::kMaiorLinha + 5, ' ') + "\r\nc";
    QList<qint64> andamentos;
    porLinha(
        arquivo, [&andamentos](qint64 feito) { andamentos << feito; },
        [&](const QByteArray&, const LinhaLida& l) {
            numeros << l.numero;
            longas << l.longa;
        });
    QCOMPARE(numeros, (QList<qint64>{1, 4, 5, 6}));
    QCOMPARE(longas, (QList<bool>{false, false, true, false}));
    QVERIFY(andamentos.isEmpty());  // fewer lines than one step
}

QTEST_GUILESS_MAIN(TestLeitorDeLinhas)
#include "tst_leitordelinhas.moc"
