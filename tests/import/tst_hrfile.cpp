/*
 * Checks that the HR files produced by the insurer simulator pass the import's own validation,
 * both when they are built in-process with makeHrFile and when they come from the quorvel-insurer
 * command-line tool. Both tests run through validate, which uses the client-layout validator when
 * given a LayoutProprio and the standard validator otherwise. For the client layout, the
 * in-process test uses the layout returned with the file. The command-line test rebuilds that
 * layout from the KEY=VALUE file the tool writes, using layoutFromRow. All cases share one fixed
 * "today", so generation and validation agree on dates.
 */
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "common/Clock.h"
#include "import/ClientLayout.h"
#include "import/StandardLayout.h"
#include "insurer/HrFile.h"
#include "session/Parametros.h"
#include "support/TestSupport.h"

using namespace quorvel;
using namespace quorvel::importacao;

// The simulator's HR files pass the import's validation in every layout.
class TestHrFile : public QObject {
    Q_OBJECT
private slots:
    void filesOfEachLayoutAreValid_data();
    void filesOfEachLayoutAreValid();
    void commandLine_data();
    void commandLine();
};

namespace {

// Used both as the generator's today and by FixedClock, and matches the --date 15/06/2026 passed
// to the tool.
const QDate kToday(2026, 6, 15);

// Only the identification and import kinds vary between cases; every other parameter is held fixed
// for all of them.
Parametros params(int tpident, int tpimport) {
    Parametros p;
    p.SBG_TPIDENT = tpident;
    p.SBG_TPIMPORT = tpimport;
    p.SBG_TIPO_CONJ = 2;
    p.SBG_TPVALOR = 1;
    p.SBG_INICVIG = QDate(2026, 1, 1);
    p.SBG_MIGR_NTV = QStringLiteral("N");
    return p;
}

// Validates FILE as the import would; returns the error texts found.
QStringList validate(const QByteArray& file, const Parametros& p, const LayoutProprio* layout) {
    // A non-null layout selects validarArquivoProprio, keeping only its .validacao part; null
    // selects the standard layout.
    const FixedClock clock(kToday);
    const ResultadoValidacao res = layout ? validarArquivoProprio(file, *layout, p, clock).validacao
                                          : validarArquivoPadrao(file, p, clock);
    QStringList out;
    for (const LinhaDeErro& e : res.erros)
        out << e.nome + QStringLiteral(": ") + e.erros;
    // If the result is invalid with no error rows, the list would be empty and the test would
    // pass, so a placeholder text makes the assertion fail.
    if (!res.valido() && out.isEmpty())
        out << QStringLiteral("kinds raised without a row");
    return out;
}

// Each line is split at its first '=', so "LAY_POS_NOMSEG=12" gives key LAY_POS_NOMSEG and value
// 12. Lines without '=' or starting with it are skipped, and a repeated key keeps its last value.
LayoutProprio layoutFromRow(const QByteArray& text) {
    QHash<QString, QString> v;
    for (const QByteArray& line : text.split('\n')) {
        const qsizetype eq = line.indexOf('=');
        if (eq > 0)
            v.insert(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)));
    }
    LayoutProprio l;
    // A missing key yields an empty string, which n turns into 0.
    const auto n = [&v](const char* k) { return v.value(QString::fromLatin1(k)).toInt(); };
    const auto s = [&v](const char* k) { return v.value(QString::fromLatin1(k)); };
    l.LAY_POS_TIPSEG = n("LAY_POS_TIPSEG"), l.LAY_TAM_TIPSEG = n("LAY_TAM_TIPSEG");
    l.LAY_LIT_TITULAR = s("LAY_LIT_TITULAR"), l.LAY_LIT_CONJUGE = s("LAY_LIT_CONJUGE");
    l.LAY_POS_NOMSEG = n("LAY_POS_NOMSEG"), l.LAY_TAM_NOMSEG = n("LAY_TAM_NOMSEG");
    l.LAY_POS_DATNAS = n("LAY_POS_DATNAS"), l.LAY_TAM_DATNAS = n("LAY_TAM_DATNAS");
    l.LAY_FOR_DATNAS = n("LAY_FOR_DATNAS");
    l.LAY_POS_SEXO = n("LAY_POS_SEXO"), l.LAY_TAM_SEXO = n("LAY_TAM_SEXO");
    l.LAY_LIT_MASCULINO = s("LAY_LIT_MASCULINO"), l.LAY_LIT_FEMININO = s("LAY_LIT_FEMININO");
    l.LAY_POS_ESTCV = n("LAY_POS_ESTCV"), l.LAY_TAM_ESTCV = n("LAY_TAM_ESTCV");
    l.LAY_LIT_SOLTEIRO = s("LAY_LIT_SOLTEIRO"), l.LAY_LIT_CASADO = s("LAY_LIT_CASADO");
    l.LAY_LIT_VIUVO = s("LAY_LIT_VIUVO"), l.LAY_LIT_DESQUITADO = s("LAY_LIT_DESQUITADO");
    l.LAY_LIT_DIVORCIADO = s("LAY_LIT_DIVORCIADO"), l.LAY_LIT_OUTROS = s("LAY_LIT_OUTROS");
    l.LAY_POS_TPMOV = n("LAY_POS_TPMOV"), l.LAY_TAM_TPMOV = n("LAY_TAM_TPMOV");
    l.LAY_LIT_INCLUSAO = s("LAY_LIT_INCLUSAO"), l.LAY_LIT_ALTERACAO = s("LAY_LIT_ALTERACAO");
    l.LAY_LIT_EXCLUSAO = s("LAY_LIT_EXCLUSAO");
    l.LAY_POS_VALOR = n("LAY_POS_VALOR"), l.LAY_TAM_VALOR = n("LAY_TAM_VALOR");
    l.LAY_DEC_VALOR = n("LAY_DEC_VALOR");
    l.LAY_POS_CPF = n("LAY_POS_CPF"), l.LAY_TAM_CPF = n("LAY_TAM_CPF");
    l.LAY_POS_PIS = n("LAY_POS_PIS"), l.LAY_TAM_PIS = n("LAY_TAM_PIS");
    l.LAY_POS_MATR = n("LAY_POS_MATR"), l.LAY_TAM_MATR = n("LAY_TAM_MATR");
    l.LAY_POS_RG = n("LAY_POS_RG"), l.LAY_TAM_RG = n("LAY_TAM_RG");
    l.LAY_POS_ORGEMI = n("LAY_POS_ORGEMI"), l.LAY_TAM_ORGEMI = n("LAY_TAM_ORGEMI");
    l.LAY_POS_DATEMI = n("LAY_POS_DATEMI"), l.LAY_TAM_DATEMI = n("LAY_TAM_DATEMI");
    l.LAY_FOR_DATEMI = n("LAY_FOR_DATEMI");
    l.LAY_POS_UFEMI = n("LAY_POS_UFEMI"), l.LAY_TAM_UFEMI = n("LAY_TAM_UFEMI");
    // Only a position is read for this field; no size key is looked up.
    l.LAY_POS_TITCJ = n("LAY_POS_TITCJ");
    return l;
}

}  // namespace

void TestHrFile::filesOfEachLayoutAreValid_data() {
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("tpident");
    // This yields eight rows: current and client for tpident 1 to 3, and previous for 1 and 2
    // only.
    for (int tpident = 1; tpident <= 3; ++tpident) {
        QTest::addRow("current %d", tpident) << int(insurer::HrLayout::Current) << tpident;
        // The previous layout has no PIS: it cannot serve a PIS subgroup.
        if (tpident != 3)
            QTest::addRow("previous %d", tpident) << int(insurer::HrLayout::Previous) << tpident;
        QTest::addRow("client %d", tpident) << int(insurer::HrLayout::Client) << tpident;
    }
}

void TestHrFile::filesOfEachLayoutAreValid() {
    QFETCH(int, layout);
    QFETCH(int, tpident);
    const auto kind = insurer::HrLayout(layout);
    // Same layout-to-tpimport mapping as commandLine_data: current 1, client 2, previous 3.
    const int tpimport = kind == insurer::HrLayout::Current  ? 1
                         : kind == insurer::HrLayout::Client ? 2
                                                             : 3;
    // Forty seeds per row, each of 30 lives, so one failing seed is reported individually.
    for (quint32 seed = 1; seed <= 40; ++seed) {
        insurer::HrRequest req;
        req.layout = kind;
        req.seed = seed;
        req.lives = 30;
        req.tpident = tpident;
        // Spouses are requested for every layout except previous.
        req.spouses = kind != insurer::HrLayout::Previous;
        req.today = kToday;
        const insurer::HrFile f = insurer::makeHrFile(req);
        // The test expects exactly as many CRLF pairs as requested lives.
        QCOMPARE(f.bytes.count("\r\n"), 30);
        const QStringList errors =
            validate(f.bytes, params(tpident, tpimport),
                     kind == insurer::HrLayout::Client ? &f.layout : nullptr);
        // The seed is put in the message so a failure can be regenerated with the same request.
        QVERIFY2(errors.isEmpty(), qPrintable(QStringLiteral("seed %1: ").arg(seed) +
                                              errors.join(QStringLiteral("; "))));
    }
}

void TestHrFile::commandLine_data() {
    QTest::addColumn<QString>("layout");
    QTest::addColumn<int>("tpimport");
    QTest::newRow("current") << "current" << 1;
    QTest::newRow("previous") << "previous" << 3;
    QTest::newRow("client") << "client" << 2;
}

void TestHrFile::commandLine() {
    QFETCH(QString, layout);
    QFETCH(int, tpimport);
    // The temporary directory and both output files are removed when dir goes out of scope.
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("rh.txt"));
    const QString row = dir.filePath(QStringLiteral("layout.txt"));
    QProcess proc;
    // --layout-row is passed for every layout, but its file is read only for the client layout.
    proc.start(test::binary(QStringLiteral("quorvel-insurer")),
               {QStringLiteral("hr-file"), QStringLiteral("--layout"), layout,
                QStringLiteral("--seed"), QStringLiteral("7"), QStringLiteral("--lives"),
                QStringLiteral("12"), QStringLiteral("--date"), QStringLiteral("15/06/2026"),
                QStringLiteral("--out"), out, QStringLiteral("--layout-row"), row});
    QVERIFY(proc.waitForFinished(60000));
    QCOMPARE(proc.exitCode(), 0);
    QFile f(out);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QCOMPARE(bytes.count("\r\n"), 12);
    // For non-client layouts l stays default-constructed and validate receives null, so l is not
    // used.
    LayoutProprio l;
    if (layout == QStringLiteral("client")) {
        QFile r(row);
        QVERIFY(r.open(QIODevice::ReadOnly));
        l = layoutFromRow(r.readAll());
        // Guards against an empty or unparsed row file, which would leave every size at 0.
        QVERIFY(l.LAY_TAM_NOMSEG > 0);
    }
    const QStringList errors =
        validate(bytes, params(1, tpimport), layout == QStringLiteral("client") ? &l : nullptr);
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QStringLiteral("; "))));

    // A bad option is refused.
    proc.start(test::binary(QStringLiteral("quorvel-insurer")),
               {QStringLiteral("hr-file"), QStringLiteral("--layout"), QStringLiteral("other"),
                QStringLiteral("--out"), out});
    QVERIFY(proc.waitForFinished(60000));
    // An unknown --layout value must end with exit code 2, not 0.
    QCOMPARE(proc.exitCode(), 2);
}

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TestHrFile)
#include "tst_hrfile.moc"
