#include <QtTest>

#include "common/Cp1252.h"
#include "common/Error.h"
#include "common/Scrambler.h"
#include "exchange/ReceivedLayouts.h"
#include "exchange/ReceptionCheck.h"

using namespace quorvel;
using namespace quorvel::exchange;

class TestReceptionCheck : public QObject {
    Q_OBJECT
private slots:
    void verdict_data();
    void verdict();
    void brokenLinesFail_data();
    void brokenLinesFail();
    void capsRefuseEarly_data();
    void capsRefuseEarly();
    void sizeBound();
};

namespace {

const QString kCode = QStringLiteral("12345678901");

QString line(QChar type, int seq, const QString& code = kCode,
             const QString& invoice = QStringLiteral("0000120")) {
    return code + invoice + type + QString::number(seq).rightJustified(7, QLatin1Char('0')) +
           QStringLiteral("DADOS ") + QString(40, QLatin1Char(' '));
}

// A file with one line per character of TYPES, scrambled, CR LF ended.
QByteArray file(const QStringList& lines) {
    QByteArray out;
    for (const QString& l : lines)
        out += Embaralha_Linha(cp1252::encode(l)) + "\r\n";
    return out;
}

QStringList linesOf(const QString& types) {
    QStringList out;
    int seq = 0;
    for (QChar t : types)
        out << line(t, ++seq);
    return out;
}

QString write(const QByteArray& bytes) {
    static QTemporaryDir dir;
    static int n = 0;
    const QString path = dir.filePath(QStringLiteral("M%1.TXT").arg(++n));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write the test file");
    return path;
}

// The table below names the mode by its letter: "S", "E" or "P".
ModoRecepcao modoDe(const QString& letra) {
    if (letra == QLatin1String("S"))
        return ModoRecepcao::Novo;
    if (letra == QLatin1String("P"))
        return ModoRecepcao::Transferencia;
    return ModoRecepcao::Antigo;
}

}  // namespace

void TestReceptionCheck::verdict_data() {
    QTest::addColumn<QString>("types");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("complete");
    // Short layout (mode E).
    QTest::newRow("short, everything") << "0123455678 9"
                                       << "E" << true;
    QTest::newRow("short, no type 8") << "012345567 9"
                                      << "E" << false;
    QTest::newRow("short, no slip") << "01234559"
                                    << "E" << true;
    QTest::newRow("short, slip 6 and 7 only") << "012345679"
                                              << "E" << false;
    QTest::newRow("short, layout 3 only") << "01235556789"
                                          << "E" << false;
    QTest::newRow("short, no layout") << "0125556789"
                                      << "E" << true;
    QTest::newRow("short, type 4 alone") << "01245556789"
                                         << "E" << false;
    // Long layout (modes S and P).
    QTest::newRow("long, slip 6 and 7") << "01235679"
                                        << "S" << true;
    QTest::newRow("long, slip 6 7 8") << "012356789"
                                      << "S" << true;
    QTest::newRow("long, slip 6 only") << "0123569"
                                       << "S" << false;
    QTest::newRow("long, layout 3 alone") << "0123559"
                                          << "S" << true;
    QTest::newRow("long, layout 3 and 4") << "01234559"
                                          << "S" << true;
    QTest::newRow("long, type 4 alone") << "0124559"
                                        << "S" << false;
    // Parameters only, lives, invoices.
    QTest::newRow("parameters only") << "012"
                                     << "E" << true;
    QTest::newRow("parameters only, long") << "012"
                                           << "S" << true;
    QTest::newRow("no type 1") << "02559"
                               << "E" << false;
    QTest::newRow("lives only") << "5555"
                                << "E" << false;
    QTest::newRow("lives only, long") << "5555"
                                      << "S" << false;
    QTest::newRow("slip without lives") << "012678"
                                        << "E" << false;
    QTest::newRow("totals without lives") << "0129"
                                          << "S" << false;
    QTest::newRow("lives without totals") << "01255"
                                          << "E" << true;
    QTest::newRow("empty file") << ""
                                << "E" << false;
    // Transfers.
    QTest::newRow("transfer, type 0 only") << "0"
                                           << "P" << true;
    QTest::newRow("type 0 only, not a transfer") << "0"
                                                 << "S" << false;
    QTest::newRow("transfer, 0 and 5") << "05"
                                       << "P" << false;
    QTest::newRow("transfer with lives") << "01255"
                                         << "P" << true;
    // Order: the master opens the file, a layout's 4 follows its 3, a slip is
    // 6, 7 and its 8, the totals come once and after every slip line.
    QTest::newRow("master out of order") << "0213455678 9"
                                         << "E" << false;
    QTest::newRow("lives before the master") << "5012355678 9"
                                             << "E" << false;
    QTest::newRow("master twice") << "0123455678 9012"
                                  << "E" << false;
    QTest::newRow("short, layout 4 before 3") << "0124355678 9"
                                              << "E" << false;
    QTest::newRow("short, layout lines apart") << "0123545678 9"
                                               << "E" << false;
    QTest::newRow("short, two layouts") << "012343455678 9"
                                        << "E" << false;
    QTest::newRow("short, two whole slips") << "0123455678678 9"
                                            << "E" << true;
    QTest::newRow("short, a slip without its 8") << "0123455676789"
                                                 << "E" << false;
    QTest::newRow("long, a slip without its 8") << "0123556767889"
                                                << "S" << true;
    QTest::newRow("short, 8 before 7") << "0123455687 9"
                                       << "E" << false;
    QTest::newRow("short, slip apart") << "0123456578 9"
                                       << "E" << false;
    QTest::newRow("slip after the totals") << "01234559678"
                                           << "E" << false;
    QTest::newRow("totals twice") << "0123455678 99"
                                  << "E" << false;
}

void TestReceptionCheck::verdict() {
    QFETCH(QString, types);
    QFETCH(QString, mode);
    QFETCH(bool, complete);
    QString onlyTypes = types;
    onlyTypes.remove(QLatin1Char(' '));
    const ConteudoRecebido c = examinarRecebido(write(file(linesOf(onlyTypes))));
    QVERIFY(c.linhasIntegras);
    QCOMPARE(arquivoCompleto(c, modoDe(mode)), complete);
}

void TestReceptionCheck::brokenLinesFail_data() {
    QTest::addColumn<QByteArray>("bytes");
    const QStringList good = linesOf(QStringLiteral("0125559"));
    QTest::newRow("whole") << file(good);  // the control: passes
    QByteArray cut = file(good);
    cut.chop(10);
    QTest::newRow("truncated") << cut;
    QStringList other = good;
    other[3] = line(QLatin1Char('5'), 9, QStringLiteral("99999999999"));
    QTest::newRow("another subgroup") << file(other);
    QStringList invoice = good;
    invoice[4] = line(QLatin1Char('5'), 9, kCode, QStringLiteral("0000121"));
    QTest::newRow("another re-invoice") << file(invoice);
    QStringList shortKey = good;
    shortKey[2] = kCode + QStringLiteral("00001");
    QTest::newRow("line shorter than its key") << file(shortKey);
    QStringList badType = good;
    badType[2] = line(QLatin1Char('X'), 1);
    QTest::newRow("unknown type") << file(badType);
    QByteArray plain = file(good);
    plain.insert(0, "\x05", 1);
    QTest::newRow("damaged byte") << plain;
}

void TestReceptionCheck::brokenLinesFail() {
    QFETCH(QByteArray, bytes);
    const bool control = QByteArray(QTest::currentDataTag()) == "whole";
    const ConteudoRecebido c = examinarRecebido(write(bytes));
    QCOMPARE(arquivoCompleto(c, ModoRecepcao::Antigo), control);
}

void TestReceptionCheck::capsRefuseEarly_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("refusal");
    const int longest = maiorLinhaRecebida();
    QVERIFY(longest > recebido::chave::kTamanho && longest < 1024);
    QStringList atLimit = linesOf(QStringLiteral("0125559"));
    atLimit[3] = atLimit[3].leftJustified(longest, QLatin1Char(' '));
    QTest::newRow("line at the limit") << file(atLimit) << QString();
    QStringList over = atLimit;
    over[3] += QLatin1Char(' ');
    QTest::newRow("line one over") << file(over) << kLinhaLonga;
    // No CR LF at all: one huge line, refused without being read whole.
    QTest::newRow("one endless line")
        << Embaralha_Linha(QByteArray(8 * 1024 * 1024, 'A')) << kLinhaLonga;
}

void TestReceptionCheck::capsRefuseEarly() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, refusal);
    const QString path = write(bytes);
    QString refused;
    try {
        examinarRecebido(path);
    } catch (const Error& e) {
        refused = e.description();
    }
    QCOMPARE(refused, refusal);
    QCOMPARE(recusaPorLimite(refused), !refusal.isEmpty());
}

// The size alone decides, before a byte is read: the files are sparse.
void TestReceptionCheck::sizeBound() {
    const QString path = write(file(linesOf(QStringLiteral("0125559"))));
    QVERIFY(QFile::resize(path, kMaximoRecebido));
    verificarTamanhoRecebido(path);
    QVERIFY(QFile::resize(path, kMaximoRecebido + 1));
    for (const auto& check : {std::function<void()>([&] { verificarTamanhoRecebido(path); }),
                              std::function<void()>([&] { examinarRecebido(path); })}) {
        QString refused;
        try {
            check();
        } catch (const Error& e) {
            refused = e.description();
        }
        QCOMPARE(refused, kArquivoGrande);
    }
}

QTEST_GUILESS_MAIN(TestReceptionCheck)
#include "tst_receptioncheck.moc"
