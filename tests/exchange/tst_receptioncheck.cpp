/*
 * Drives the reception check with synthetic received files. Helpers build fixed-width lines,
 * scramble them, end each with CR LF and write them to a temporary directory. The slots pass that
 * path to examinarRecebido and judge the returned content with arquivoCompleto. The verdict table
 * spells each file as a string of type digits, in line order, and maps a mode letter to a
 * ModoRecepcao and an invoice flag. Further slots feed damaged files, lines at and past the length
 * cap, and files at and past the size cap, comparing each thrown Error's description with the
 * shared refusal texts.
 */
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

// Eleven-character subgroup code that opens every line; brokenLinesFail swaps in another code to
// move a line to another subgroup.
const QString kCode = QStringLiteral("12345678901");

// Builds one unscrambled line: code, invoice, the type character, the sequence zero-padded to 7
// digits, then DADOS and 40 spaces. With the defaults it is 72 characters long, with the type at
// index 18 and DADOS starting at index 26, which linesOf overwrites on a totals line.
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

// One line per character of TYPES. Each type counts its own sequence, and a
// slip's 8 lines count 1, 2, 3 from its 6; the totals line counts the life
// lines as in force (QTD_VIDAS) unless IN_FORCE and EXCLUDED say otherwise.
QStringList linesOf(const QString& types, int inForce = -1, int excluded = 0) {
    QStringList out;
    // Sequence counters indexed by the type digit, so TYPES may hold only the digits 0 to 9.
    int seq[10] = {};
    // Default in-force count: for "0125559" it is 3.
    const int lives = int(types.count(QLatin1Char('5')));
    for (QChar t : types) {
        const int type = t.unicode() - '0';
        // Example: in "6788867888" the 8 lines count 1, 2, 3, then start again at 1 after the
        // second 6.
        if (t == QLatin1Char('6'))
            seq[8] = 0;
        QString l = line(t, ++seq[type]);
        if (t == QLatin1Char('9')) {
            // leftJustified never truncates, so the 72-character line keeps its length; the call
            // only guarantees at least 46 characters for the two replacements below.
            l = l.leftJustified(46, QLatin1Char(' '));
            // Positions 26 to 30 take the in-force count over the start of DADOS: "0125559" with
            // the default writes 00003.
            l.replace(
                26, 5,
                QString::number(inForce < 0 ? lives : inForce).rightJustified(5, QLatin1Char('0')));
            // Positions 41 to 45 take the excluded count, inside the trailing spaces.
            l.replace(41, 5, QString::number(excluded).rightJustified(5, QLatin1Char('0')));
        }
        out << l;
    }
    return out;
}

QString write(const QByteArray& bytes) {
    // Static, so the directory and every file written into it last until the process ends; each
    // call takes the next name, M1.TXT, M2.TXT and so on, so no test overwrites another test's
    // file.
    static QTemporaryDir dir;
    static int n = 0;
    const QString path = dir.filePath(QStringLiteral("M%1.TXT").arg(++n));
    QFile f(path);
    // A short write would leave a file that is not the bytes under test, so the run stops.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write the test file");
    return path;
}

// The table below names the mode by its letter: "S", "E" or "P"; "C" is an
// initial load (read as "E"), the rest invoices or transfers.
ModoRecepcao modoDe(const QString& letra) {
    if (letra == QLatin1String("S"))
        return ModoRecepcao::Novo;
    if (letra == QLatin1String("P"))
        return ModoRecepcao::Transferencia;
    // E, C and any other letter all fall to Antigo.
    return ModoRecepcao::Antigo;
}

// Only C and P are read as not invoices.
bool faturaDe(const QString& letra) {
    return letra != QLatin1String("C") && letra != QLatin1String("P");
}

}  // namespace

void TestReceptionCheck::verdict_data() {
    QTest::addColumn<QString>("types");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("complete");
    QTest::addColumn<int>("inForce");   // QTD_VIDAS; -1: the life lines
    QTest::addColumn<int>("excluded");  // QTD_EXC
    // With inForce at -1 and excluded at 0, the totals line counts every 5 line as in force.
    const auto row = [](const char* name, const char* types, const char* mode, bool complete,
                        int inForce = -1, int excluded = 0) {
        QTest::newRow(name) << QString::fromLatin1(types) << QString::fromLatin1(mode) << complete
                            << inForce << excluded;
    };
    // Short layout (mode E).
    row("short, everything", "0123455678 9", "E", true);
    row("short, no type 8", "012345567 9", "E", false);
    row("short, no slip", "01234559", "E", true);
    row("short, slip 6 and 7 only", "012345679", "E", false);
    row("short, layout 3 only", "01235556789", "E", false);
    row("short, no layout", "0125556789", "E", true);
    row("short, type 4 alone", "01245556789", "E", false);
    // Long layout (modes S and P): a slip is 6, 7 and the 8 lines of
    // sequence 1, 2 and 3, the third completing it.
    row("long, slip 6 and 7 only", "01235679", "S", false);
    row("long, slip 6 7 and its three 8", "0123567888 9", "S", true);
    row("long, slip without its third 8", "012356788 9", "S", false);
    row("long, slip with one 8", "012356789", "S", false);
    row("long, slip 6 only", "0123569", "S", false);
    row("long, layout 3 alone", "0123559", "S", true);
    row("long, layout 3 and 4", "01234559", "S", true);
    row("long, type 4 alone", "0124559", "S", false);
    // Parameters only, lives, invoices.
    row("parameters only", "012", "E", true);
    row("parameters only, long", "012", "S", true);
    row("no type 1", "02559", "E", false);
    row("lives only", "5555", "E", false);
    row("lives only, long", "5555", "S", false);
    row("slip without lives", "012678", "E", false);
    row("totals without lives", "0129", "S", false);
    // An invoice with lives ends with its totals, which count every life
    // line: in force and excluded together.
    row("invoice, lives without totals", "01255", "E", false);
    row("invoice, lives without totals, long", "01255", "S", false);
    row("initial load, lives without totals", "01255", "C", true);
    row("invoice, a life line more than counted", "0125559", "E", false, 2);
    row("invoice, a life line fewer than counted", "0125559", "S", false, 4);
    // Two in force plus one excluded equals the three 5 lines, so the invoice is complete; the
    // next row's three plus one counts four.
    row("invoice, exclusions counted apart", "0125559", "E", true, 2, 1);
    row("invoice, exclusions counted twice", "0125559", "E", false, 3, 1);
    row("invoice, a life after the totals", "0125595", "E", false);
    row("empty file", "", "E", false);
    // Transfers.
    row("transfer, type 0 only", "0", "P", true);
    row("type 0 only, not a transfer", "0", "S", false);
    row("transfer, 0 and 5", "05", "P", false);
    row("transfer with lives", "01255", "P", true);
    // Order: the master opens the file, a layout's 4 follows its 3, a slip is
    // 6, 7 and its 8, the totals come once and after every slip line.
    row("master out of order", "0213455678 9", "E", false);
    row("lives before the master", "5012355678 9", "E", false);
    row("master twice", "0123455678 9012", "E", false);
    row("short, layout 4 before 3", "0124355678 9", "E", false);
    row("short, layout lines apart", "0123545678 9", "E", false);
    row("short, two layouts", "012343455678 9", "E", false);
    row("short, two whole slips", "0123455678678 9", "E", true);
    row("short, a slip without its 8", "0123455676789", "E", false);
    row("long, two whole slips", "012355678886788 89", "S", true);
    row("long, a slip without its 8", "0123556767888 9", "S", false);
    row("short, 8 before 7", "0123455687 9", "E", false);
    row("short, slip apart", "0123456578 9", "E", false);
    row("slip after the totals", "01234559678", "E", false);
    row("totals twice", "0123455678 99", "E", false);
}

void TestReceptionCheck::verdict() {
    QFETCH(QString, types);
    QFETCH(QString, mode);
    QFETCH(bool, complete);
    QFETCH(int, inForce);
    QFETCH(int, excluded);
    QString onlyTypes = types;
    // Spaces in the table only group the types for reading and are removed before any line is
    // built.
    onlyTypes.remove(QLatin1Char(' '));
    const ConteudoRecebido c = examinarRecebido(write(file(linesOf(onlyTypes, inForce, excluded))));
    // Every row's lines are well formed, so each false verdict comes from structure or counts, not
    // from a damaged line.
    QVERIFY(c.linhasIntegras);
    QCOMPARE(arquivoCompleto(c, modoDe(mode), faturaDe(mode)), complete);
}

void TestReceptionCheck::brokenLinesFail_data() {
    QTest::addColumn<QByteArray>("bytes");
    const QStringList good = linesOf(QStringLiteral("0125559"));
    QTest::newRow("whole") << file(good);  // the control: passes
    QByteArray cut = file(good);
    // Drops the last 10 bytes, which include the final CR LF.
    cut.chop(10);
    QTest::newRow("truncated") << cut;
    QStringList other = good;
    // Index 3 is the first 5 line of "0125559"; it now carries another code.
    other[3] = line(QLatin1Char('5'), 9, QStringLiteral("99999999999"));
    QTest::newRow("another subgroup") << file(other);
    QStringList invoice = good;
    // Index 4, the second 5 line, keeps the code but names invoice 0000121.
    invoice[4] = line(QLatin1Char('5'), 9, kCode, QStringLiteral("0000121"));
    QTest::newRow("another re-invoice") << file(invoice);
    QStringList shortKey = good;
    // Index 2 becomes the code plus five invoice digits, 16 characters, with no type or sequence.
    shortKey[2] = kCode + QStringLiteral("00001");
    QTest::newRow("line shorter than its key") << file(shortKey);
    QStringList badType = good;
    // A type character that is not a digit.
    badType[2] = line(QLatin1Char('X'), 1);
    QTest::newRow("unknown type") << file(badType);
    QByteArray plain = file(good);
    // A stray byte before the first line, placed in the bytes as written rather than inside a
    // scrambled line.
    plain.insert(0, "\x05", 1);
    QTest::newRow("damaged byte") << plain;
}

void TestReceptionCheck::brokenLinesFail() {
    QFETCH(QByteArray, bytes);
    // Only the control row must pass; its data tag decides which row that is.
    const bool control = QByteArray(QTest::currentDataTag()) == "whole";
    const ConteudoRecebido c = examinarRecebido(write(bytes));
    // Read as an invoice in the old mode, the same reading the "E" rows above get.
    QCOMPARE(arquivoCompleto(c, ModoRecepcao::Antigo, true), control);
}

void TestReceptionCheck::capsRefuseEarly_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("refusal");
    // The longest line the reader accepts; it must lie above the key length and below 1024.
    const int longest = maiorLinhaRecebida();
    QVERIFY(longest > recebido::chave::kTamanho && longest < 1024);
    QStringList atLimit = linesOf(QStringLiteral("0125559"));
    // The first life line is padded to exactly that length, and an empty expected refusal means
    // the file must be accepted.
    atLimit[3] = atLimit[3].leftJustified(longest, QLatin1Char(' '));
    QTest::newRow("line at the limit") << file(atLimit) << QString();
    QStringList over = atLimit;
    // One character past the limit must be refused with kLinhaLonga.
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
    // Any Error thrown is kept by its description; if nothing is thrown, the text stays empty.
    try {
        examinarRecebido(path);
    } catch (const Error& e) {
        refused = e.description();
    }
    QCOMPARE(refused, refusal);
    // recusaPorLimite must tell the cap refusals apart: true for kLinhaLonga, false for the empty
    // text of an accepted file.
    QCOMPARE(recusaPorLimite(refused), !refusal.isEmpty());
}

// The size alone decides, before a byte is read: the files are sparse.
void TestReceptionCheck::sizeBound() {
    const QString path = write(file(linesOf(QStringLiteral("0125559"))));
    // At exactly kMaximoRecebido bytes, verificarTamanhoRecebido must not throw.
    QVERIFY(QFile::resize(path, kMaximoRecebido));
    verificarTamanhoRecebido(path);
    // One byte over: both the bare size check and the full examination must refuse with
    // kArquivoGrande.
    QVERIFY(QFile::resize(path, kMaximoRecebido + 1));
    // Each check runs in its own try, so a missing throw shows up as an empty text compared
    // against kArquivoGrande.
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

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestReceptionCheck)
#include "tst_receptioncheck.moc"
