/*
 * Runs quorvel-cli receive-file as a child process and checks how received insurer files change an
 * installation: the initial load, later invoices, refusals and retries. Input files come either
 * from the insurer simulator through file(), or are built by hand with Hand and written by
 * writeHand. After each run the tests check the exit code and messages, the REC/ and
 * REC/recusados/ folders, and the database. The database is checked in three ways: by counting
 * rows, by comparing a sqlite3 dump that leaves out the CONTROLES log, or by reading that log
 * through controls().
 */
#include <QProcess>
#include <QtTest>
#include <vector>

#include "common/Cp1252.h"
#include "common/Scrambler.h"
#include "exchange/Recepcao.h"
#include "exchange/ReceptionCheck.h"
#include "insurer/ReceivedFileWriter.h"
#include "support/HandLine.h"
#include "support/TestSupport.h"

using namespace quorvel;

class TestCliReceive : public QObject {
    Q_OBJECT
private slots:
    void initialLoadThenInvoices();
    void badUsage_data();
    void badUsage();
    void filesOverTheirCapsAreRefused();
    void damagedFilesAreSetAside_data();
    void damagedFilesAreSetAside();
    void retryOfACommittedReception();
};

namespace {

// Subgroup code used by every generated file and command here; the bad-code usage row shows that a
// three-digit code is rejected with 2.
const QString kCode = QStringLiteral("12345678901");

struct Run {
    int code;
    QString out;
    QString err;
};

// Starts quorvel-cli with ARGS in the inherited environment, waits up to 120000 ms and returns the
// exit code with both streams decoded as UTF-8.
Run cli(const QStringList& args) {
    QProcess p;
    p.start(test::binary(QStringLiteral("quorvel-cli")), args);
    p.waitForFinished(120000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// Writes a simulator file of KIND for INVOICE into DIR as in-KIND-INVOICE.txt, with seed 3 and
// five lives; req.variant is left at FileRequest's default. The initial-load test expects those
// five lives as five MOVIMENTO rows for kCode.
QString file(const QString& dir, QChar kind, int invoice) {
    insurer::FileRequest req;
    req.kind = kind;
    req.code = kCode;
    req.seed = 3;
    req.lives = 5;
    req.invoice = invoice;
    // The current date makes these files depend on the day the test runs, unlike the hand-built
    // invoices, whose dates are fixed.
    req.today = QDate::currentDate();
    const QString path = dir + QStringLiteral("/in-%1-%2.txt").arg(kind).arg(invoice);
    insurer::writeReceivedFile(
        path, insurer::encodeFile(insurer::layOut(insurer::buildRecords(req), req.variant)));
    return path;
}

// Invoices built by hand, column by column from the record tables, in the
// short layout (an old-system subgroup) or the long one (a new-system one):
// the master (0, 1, 2), a titular and its spouse (5), the slip (6, 7 and its
// 8 lines) and the totals (9), always last.
struct Hand {
    // Selects the long layout, which has wider lines, some fields at other columns and a slip with
    // three 8 lines instead of one.
    bool isLong;
    int invoice;

    // Starts a line of TYPE and sequence SEQ for this invoice; callers then place each field with
    // at(column, text) and set the record's width with width().
    test::HandLine at(QChar type, int seq = 1) const {
        return test::HandLine(kCode, QString::number(invoice), QLatin1Char('0'), type, seq);
    }
    // The flag goes at 254 and reads N in the short layout, or at 255 and reads S in the long one.
    // Cutting the long line to 254 columns is how the damage tests drop ID_SIST_ORIGEM.
    QString master0() const {
        return at('0')
            .at(27, QStringLiteral("12345678000199"))
            .at(42, QStringLiteral("EMPRESA DE TESTE"))
            .at(155, QStringLiteral("SP"))
            .at(isLong ? 255 : 254, isLong ? QStringLiteral("S") : QStringLiteral("N"))
            .width(isLong ? 289 : 254)
            .text;
    }
    // In the short layout, cutting this line to 27 or 140 columns is what the damage tests use to
    // lose TP_VALOR and INICVIG.
    QString master1() const {
        return at('1')
            .at(27, QStringLiteral("1311"))
            .at(31, QStringLiteral("20/12/2026"))
            .at(41, QStringLiteral("10/12/2026"))
            .at(51, QStringLiteral("00000001000"))
            .at(62, QStringLiteral("4000300000"))
            .at(72, QStringLiteral("7000100000"))
            .at(122, QStringLiteral("010"))
            .at(141, QStringLiteral("01/12/2026"))
            .at(151, QStringLiteral("31/12/2026"))
            .at(203, QStringLiteral("N"))
            .width(isLong ? 294 : 205)
            .text;
    }
    // Cut to 26 columns, the line ends just after its key, which the short-layout damage reports
    // as a missing COBERTURAS_1.
    QString master2() const {
        return at('2')
            .at(27, QStringLiteral("MN"))
            .at(63, QStringLiteral("10000"))
            .at(108, QStringLiteral("3"))
            .width(isLong ? 293 : 162)
            .text;
    }
    // TYPE is the long layout's life type (DIGSEG); the short layout tells a
    // spouse by the odd last digit of its certificate.
    QString life(int seq, const QString& cert, const QString& type, const QString& name, qint64 cpf,
                 qint64 titular) const {
        // Column 37 carries TYPE only in the long layout; the short layout always writes 0 there.
        // The number passed as cpf is zero-padded to 15 digits.
        test::HandLine l = at('5', seq)
                               .at(27, QStringLiteral("1"))
                               .at(28, cert)
                               .at(37, isLong ? type : QStringLiteral("0"))
                               .at(38, name)
                               .at(68, QStringLiteral("10/05/1980"))
                               .at(78, QStringLiteral("12"))
                               .at(80, QString::number(cpf).rightJustified(15, QLatin1Char('0')))
                               .at(162, QStringLiteral("00050000"))
                               .at(234, QStringLiteral("000100000020000000300"));
        // Only long lines carry the titular reference and the fields after it. In lines(), JOSE
        // passes 0 and MARIA passes JOSE's number, so the spouse points at her titular.
        if (isLong) {
            l.at(255, QString::number(titular).rightJustified(12, QLatin1Char('0')))
                .at(267, QStringLiteral("01012020"))
                .at(275, QStringLiteral("00350000"))
                .at(283, QStringLiteral("S00101"));
        }
        return l.width(isLong ? 290 : 254).text;
    }
    // Short slip: a 6, a 7 and one 8 line. Long slip: a 6 line carrying its value twice (at 206
    // and 271), a 7 line, then three 8 lines with seq 1 to 3. The 7 line holds a 44-character bar
    // code in both layouts.
    QStringList slip() const {
        if (!isLong) {
            return {at('6')
                        .at(110, QStringLiteral("DOC123"))
                        .at(144, QStringLiteral("000000000600"))
                        .at(174, QStringLiteral("10/01/202712/12/2026"))
                        .width(198)
                        .text,
                    at('7')
                        .at(137, QStringLiteral("99999.99999"))
                        .at(192, QString(44, QLatin1Char('3')))
                        .width(235)
                        .text,
                    at('8').at(27, QStringLiteral("INSTRUCAO 1")).width(246).text};
        }
        QStringList out{at('6')
                            .at(110, QStringLiteral("DOC123"))
                            .at(151, QStringLiteral("10/01/2027"))
                            .at(176, QStringLiteral("12/12/2026"))
                            .at(206, QStringLiteral("0000000000600"))
                            .at(271, QStringLiteral("0000000000600"))
                            .width(283)
                            .text,
                        at('7')
                            .at(168, QStringLiteral("99999.99999"))
                            .at(224, QString(44, QLatin1Char('3')))
                            .width(267)
                            .text};
        for (int seq = 1; seq <= 3; ++seq)
            out << at('8', seq).at(27, QStringLiteral("INSTRUCAO %1").arg(seq)).width(239).text;
        return out;
    }
    // Type 9 is always placed last by lines(). In the short layout, cutting it to 229 columns
    // loses DTVENCTO, which starts at 230.
    QString totals() const {
        return at('9')
            .at(27, QStringLiteral("00002000020000000000"))
            .at(47, QStringLiteral("01/12/202631/12/2026"))
            .at(87, QStringLiteral("0000000600"))
            .at(197, QStringLiteral("0000000600"))
            .at(230, QStringLiteral("10/01/202712/12/2026"))
            .width(isLong ? 295 : 250)
            .text;
    }
    // Positions: 0-2 master, 3-4 lives, then the slip, the totals last.
    QStringList lines() const {
        return QStringList{master0(), master1(), master2(),
                           life(1, QStringLiteral("000123454"), QStringLiteral("1"),
                                QStringLiteral("JOSE"), 52998224725, 0),
                           life(2, QStringLiteral("000123455"), QStringLiteral("2"),
                                QStringLiteral("MARIA"), 11144477735, 52998224725)} +
               slip() + QStringList{totals()};
    }
};

// Each line is encoded to CP1252, scrambled with Embaralha_Linha and ended with CR LF. A failed
// open or a short write aborts the whole test run through qFatal rather than failing one check.
// Returns PATH so the call can sit inline in cli()'s arguments.
QString writeHand(const QString& path, const QStringList& lines) {
    QByteArray bytes;
    for (const QString& l : lines)
        bytes += Embaralha_Linha(cp1252::encode(l)) + "\r\n";
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        qFatal("cannot write the test file");
    return path;
}

// The whole database as the sqlite3 shell writes it, the control log apart.
QByteArray dumpApartFromLog(const QString& home) {
    QProcess p;
    p.start(QStringLiteral("sqlite3"),
            {home + QStringLiteral("/quorvel.db"), QStringLiteral(".dump")});
    p.waitForFinished(120000);
    QByteArray out;
    // Drops every INSERT into CONTROLES, so a refusal that only adds log rows leaves the dump
    // unchanged.
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        if (!line.startsWith("INSERT INTO CONTROLES"))
            out += line + '\n';
    }
    return out;
}

// Reads the log in insertion order as status|observation strings; returns an empty list if the
// database cannot be opened.
QStringList controls(const QString& home) {
    Database db(QStringLiteral("controls"));
    if (!db.open(home + QStringLiteral("/quorvel.db")))
        return {};
    QStringList out;
    ResultSet r =
        db.query(QStringLiteral("SELECT LOG_STATUS, LOG_OBS FROM CONTROLES ORDER BY rowid"));
    while (r.next())
        out << QString::number(r.integer(QStringLiteral("LOG_STATUS"))) + QLatin1Char('|') +
                   r.text(QStringLiteral("LOG_OBS"));
    db.close();
    return out;
}

// A subgroup waiting for its invoice: new-system when LONG (long layouts),
// old-system otherwise.
QString installHand(test::Installation& inst, bool isLong) {
    // The database is closed right after the subgroup is added, so the child runs alone on it.
    test::insertSubgroup(
        inst.db, kCode, QStringLiteral("ACME"),
        {{QStringLiteral("SBG_MIGR_NTV"), isLong ? QStringLiteral("S") : QStringLiteral("N")},
         {QStringLiteral("SBG_BLOQ"), 1}});
    inst.db.close();
    return inst.root();
}

}  // namespace

void TestCliReceive::initialLoadThenInvoices() {
    test::Installation inst;
    const QString home = inst.root();
    inst.db.close();
    QTemporaryDir in;

    // The initial load takes the C file; the check below shows that receiving leaves the input
    // file where it was.
    Run r = cli({"--home", home, "receive-file", kCode, file(in.path(), 'C', 1), "--initial-load"});
    QCOMPARE(r.code, 0);
    QVERIFY(r.out.contains(QStringLiteral("Atualização Efetuada com Sucesso")));
    QVERIFY(QFileInfo::exists(in.path() + QStringLiteral("/in-C-1.txt")));  // the input stays

    Database db(QStringLiteral("check"));
    QVERIFY(db.open(home + QStringLiteral("/quorvel.db")));
    QCOMPARE(
        db.count(QStringLiteral("SELECT count(*) FROM MOVIMENTO WHERE MOV_CODSBG = ?"), {kCode}),
        5);
    // The invoice's FATURA row cannot be written this time.
    db.exec(
        QStringLiteral("CREATE TRIGGER falha BEFORE INSERT ON FATURA BEGIN SELECT "
                       "RAISE(ABORT, 'disco cheio'); END"));
    db.close();
    r = cli({"--home", home, "receive-file", kCode, file(in.path(), 'M', 321)});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(QStringLiteral("RECEBER - Recebe: disco cheio")), qPrintable(r.err));
    // The failed invoice waits in REC/ as M, then the code, then .TXT.
    const QString pending = home + QStringLiteral("/REC/M") + kCode + QStringLiteral(".TXT");
    QVERIFY(QFileInfo::exists(pending));

    QVERIFY(db.open(home + QStringLiteral("/quorvel.db")));
    // VIDAS stays empty after the failed reception.
    QCOMPARE(db.count(QStringLiteral("SELECT count(*) FROM VIDAS")), 0);
    db.exec(QStringLiteral("DROP TRIGGER falha"));
    db.close();
    // The next invoice: the one left in REC/ goes first.
    r = cli({"--home", home, "receive-file", kCode, file(in.path(), 'M', 322)});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QVERIFY(!QFileInfo::exists(pending));
    QVERIFY(db.open(home + QStringLiteral("/quorvel.db")));
    // Once the trigger is gone, both 321 (from REC/) and 322 are in FATURA, and exactly one log
    // row has status 2.
    QCOMPARE(db.count(QStringLiteral("SELECT count(*) FROM FATURA")), 2);
    QCOMPARE(db.count(QStringLiteral("SELECT count(*) FROM CONTROLES WHERE LOG_STATUS = 2")), 1);
}

void TestCliReceive::badUsage_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    // Argument errors exit with 2; the last row's path is well formed but does not exist, so it is
    // a working failure and exits with 1.
    QTest::newRow("no path") << QStringList{"receive-file", kCode} << 2;
    QTest::newRow("bad code") << QStringList{"receive-file", "123", "/x"} << 2;
    QTest::newRow("both kinds") << QStringList{"receive-file", kCode, "/x", "--initial-load",
                                               "--transfer"}
                                << 2;
    QTest::newRow("missing file") << QStringList{"receive-file", kCode, "/nao/existe.txt"} << 1;
}

void TestCliReceive::badUsage() {
    QFETCH(QStringList, args);
    QFETCH(int, code);
    test::Installation inst;
    inst.db.close();
    // Each row gets a fresh installation, with --home and its root put before the row's arguments.
    QCOMPARE(cli(QStringList{"--home", inst.root()} + args).code, code);
}

// Given on disk, a file is capped like an archive: one over the bound is
// refused before it is copied; one with an endless line is refused while it
// is checked and set aside, so the next invoice can come in.
void TestCliReceive::filesOverTheirCapsAreRefused() {
    test::Installation inst;
    const QString home = inst.root();
    inst.db.close();
    QTemporaryDir in;
    Run r = cli({"--home", home, "receive-file", kCode, file(in.path(), 'C', 1), "--initial-load"});
    QCOMPARE(r.code, 0);

    const QString big = file(in.path(), 'M', 321);
    // One byte over kMaximoRecebido is enough to draw kArquivoGrande.
    QVERIFY(QFile::resize(big, exchange::kMaximoRecebido + 1));  // sparse
    r = cli({"--home", home, "receive-file", kCode, big});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(exchange::kArquivoGrande), qPrintable(r.err));
    QCOMPARE(QDir(home + QStringLiteral("/REC")).entryList(QDir::Files), QStringList());

    const QString endless = in.filePath(QStringLiteral("endless.txt"));
    {
        QFile f(endless);
        QVERIFY(f.open(QIODevice::WriteOnly));
        const QByteArray block(1024 * 1024, char(0x61 + 112));  // scrambled "a", no CR LF
        // Twenty 1 MiB blocks give 20 MiB with no line end anywhere.
        for (int i = 0; i < 20; ++i)
            QCOMPARE(f.write(block), block.size());
    }
    r = cli({"--home", home, "receive-file", kCode, endless});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(exchange::kLinhaLonga), qPrintable(r.err));
    // The endless file is not left in REC/; exactly one file lands in REC/recusados/.
    QCOMPARE(QDir(home + QStringLiteral("/REC/recusados")).entryList(QDir::Files).size(), 1);

    // The next invoice goes through, so neither refusal left anything in REC/ to block it.
    r = cli({"--home", home, "receive-file", kCode, file(in.path(), 'M', 322)});
    QVERIFY2(r.code == 0, qPrintable(r.err));
}

// Each damaged file is refused with the database as it was (the control log
// aside, which says why) and set aside into REC/recusados/; then the whole
// file goes through (its lines without their trailing blanks), and the next
// invoice after it. One installation per layout, the files one after another.
void TestCliReceive::damagedFilesAreSetAside_data() {
    QTest::addColumn<bool>("isLong");
    QTest::newRow("short layout") << false;
    QTest::newRow("long layout") << true;
}

void TestCliReceive::damagedFilesAreSetAside() {
    QFETCH(bool, isLong);
    // Reason expected when whole lines are missing, as opposed to field(), which builds the reason
    // for a line cut inside a named field.
    const QString whole = exchange::kIntegridade;
    const auto field = [](const char* name) {
        return QStringLiteral("campo ") + QLatin1String(name) +
               QStringLiteral(" cortado pelo fim da linha");
    };
    const QStringList g = Hand{isLong, 321}.lines();
    const qsizetype last = g.size() - 1;
    // Keeps only the first COLUMNS characters of line I. For example, cut(0, 41) on the short
    // master ends just before the name placed at 42.
    const auto cut = [&](qsizetype i, int columns) {
        QStringList d = g;
        d[i] = d[i].left(columns);
        return d;
    };
    const auto without = [&](qsizetype i) {
        QStringList d = g;
        d.removeAt(i);
        return d;
    };
    // Overwrites string index 36, where at(37, ...) wrote the life type, so at() counts columns
    // from 1.
    const auto lifeOfType = [&](qsizetype i, QChar type) {
        QStringList d = g;
        d[i].replace(36, 1, type);
        return d;
    };
    struct Damage {
        const char* name;
        QStringList lines;
        QString reason;
    };
    // Damages shared by both layouts. g.mid(0, 5) keeps the three master lines and the two lives
    // and ends the file there; without(4) drops the second life; without(last) drops the totals.
    std::vector<Damage> damages = {
        {"cut at a line end after the lives", g.mid(0, 5), whole},
        {"one life line removed", without(4), whole},
        {"totals removed", without(last), whole},
    };
    // Short layout: 9 lines, with the 6 at index 5, the 7 at 6, the single 8 at 7 and the totals
    // at 8, so without(7) removes the slip's only 8 line.
    if (!isLong) {
        damages.insert(damages.end(),
                       {
                           {"cut at a line end after one life", g.mid(0, 4), whole},
                           {"type 0 cut before its name", cut(0, 41), field("SBG_NOME")},
                           {"type 1 cut before its value type", cut(1, 27), field("TP_VALOR")},
                           {"type 1 cut before its validity", cut(1, 140), field("INICVIG")},
                           {"type 2 cut after its key", cut(2, 26), field("COBERTURAS_1")},
                           {"type 5 cut before the birth date", cut(3, 67), field("DTNAS")},
                           {"type 5 cut before its premiums", cut(4, 233), field("PR_AP")},
                           {"type 6 cut before the due date", cut(5, 173), field("DTVCTO")},
                           {"type 7 cut before the bar code", cut(6, 191), field("COD_BARRA")},
                           {"type 9 cut before the due date", cut(last, 229), field("DTVENCTO")},
                           {"slip without its 8", without(7), whole},
                       });
    } else {
        // Long layout: 11 lines, with 6 at index 5, 7 at 6, the three 8 lines at 7 to 9 and the
        // totals at 10. without(9) drops the third 8 line; without(9).mid(0, 7) keeps only master,
        // lives, 6 and 7, and the totals are then put back after them.
        damages.insert(
            damages.end(),
            {
                {"type 0 cut before its system", cut(0, 254), field("ID_SIST_ORIGEM")},
                {"type 5 cut before its titular", cut(4, 254), field("IDTITCONJ")},
                {"type 6 cut before its value", cut(5, 205), field("VAL_DOCTO_ntv")},
                {"type 7 cut before the bar code", cut(6, 223), field("COD_BARRA_ntv")},
                {"slip without its third 8", without(9), whole},
                {"slip without its 8 lines", without(9).mid(0, 7) + QStringList{g.last()}, whole},
                {"a life of type 0", lifeOfType(3, QLatin1Char('0')),
                 QStringLiteral("campo DIGSEG (tipo da vida) \"0\"")},
                {"a life of type 3", lifeOfType(4, QLatin1Char('3')),
                 QStringLiteral("campo DIGSEG (tipo da vida) \"3\"")},
            });
    }

    test::Installation inst;
    const QString home = installHand(inst, isLong);
    QTemporaryDir in;
    // Dump taken before any damaged file; every refusal must leave the database equal to it apart
    // from the log.
    const QByteArray before = dumpApartFromLog(home);
    QVERIFY(before.contains("INSERT INTO PARAMETRO"));
    QStringList log = controls(home);
    int setAside = 0;
    // All damages go to one installation, one after another, each written over damaged.txt. Each
    // refusal must leave REC/ empty, add exactly one file to REC/recusados/, and keep earlier log
    // entries unchanged. Its new last entry must be status 2 with the reason and the set-aside
    // path.
    for (const Damage& d : damages) {
        const QString tag = QLatin1String(d.name);
        Run r = cli({"--home", home, "receive-file", kCode,
                     writeHand(in.filePath(QStringLiteral("damaged.txt")), d.lines)});
        QVERIFY2(r.code == 1, qPrintable(tag));
        QVERIFY2(r.err.contains(d.reason), qPrintable(tag + QLatin1Char('\n') + r.err));
        QVERIFY2(dumpApartFromLog(home) == before, qPrintable(tag));
        QVERIFY2(QDir(home + QStringLiteral("/REC")).entryList(QDir::Files).isEmpty(),
                 qPrintable(tag));
        QStringList aside = QDir(home + QStringLiteral("/REC/recusados"))
                                .entryList(QDir::Files, QDir::Time | QDir::Reversed);
        QVERIFY2(aside.size() == ++setAside, qPrintable(tag));
        const QStringList now = controls(home);
        QCOMPARE(now.mid(0, log.size()), log);
        QVERIFY2(now.last().startsWith(QStringLiteral("2|Arquivo recusado (")) &&
                     now.last().contains(d.reason) &&
                     now.last().contains(QStringLiteral("REC/recusados/M") + kCode),
                 qPrintable(tag + QLatin1Char('\n') + now.join(QLatin1Char('\n'))));
        log = now;
    }

    QStringList trimmed;
    for (QString l : g) {
        while (l.endsWith(QLatin1Char(' ')))
            l.chop(1);
        trimmed << l;
    }
    Run r = cli({"--home", home, "receive-file", kCode,
                 writeHand(in.filePath(QStringLiteral("whole.txt")), trimmed)});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    r = cli({"--home", home, "receive-file", kCode,
             writeHand(in.filePath(QStringLiteral("next.txt")), Hand{isLong, 322}.lines())});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    // After the whole file and invoice 322: two FATURA rows, four VIDAS (two lives per invoice),
    // BOLETO rows only in the long layout, and two MOVIMENTO rows.
    Database db(QStringLiteral("after"));
    QVERIFY(db.open(home + QStringLiteral("/quorvel.db")));
    QCOMPARE(db.count(QStringLiteral("SELECT count(*) FROM FATURA")), 2);
    QCOMPARE(db.count(QStringLiteral("SELECT count(*) FROM VIDAS")), 4);
    QCOMPARE(db.count(QStringLiteral("SELECT count(*) FROM BOLETO")), isLong ? 2 : 0);
    QCOMPARE(db.count(QStringLiteral("SELECT count(*) FROM MOVIMENTO")), 2);
    db.close();
}

// A run stopped after its commit and before it deleted the file leaves the
// invoice in the database and its file in REC/: the retry clears the file as
// received, never as a refusal. An invoice sent again is refused as such,
// whether its FATURA row or only its lives are there.
void TestCliReceive::retryOfACommittedReception() {
    test::Installation inst;
    const QString home = installHand(inst, false);
    QTemporaryDir in;
    const QString first =
        writeHand(in.filePath(QStringLiteral("321.txt")), Hand{false, 321}.lines());
    const QString second =
        writeHand(in.filePath(QStringLiteral("322.txt")), Hand{false, 322}.lines());
    const QString waiting = home + QStringLiteral("/REC/M") + kCode + QStringLiteral(".TXT");
    Run r = cli({"--home", home, "receive-file", kCode, first});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    const QStringList logAfterFirst = controls(home);

    // Left in REC/, then the next invoice comes.
    QVERIFY(QFile::copy(first, waiting));
    r = cli({"--home", home, "receive-file", kCode, second});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    // The pending copy is cleared with kJaRecebido, and the new invoice is then processed as
    // usual.
    QVERIFY2(r.err.contains(exchange::kJaRecebido), qPrintable(r.err));
    QVERIFY(r.out.contains(QStringLiteral("Arquivo recebido processado")));
    // Left in REC/ and given again.
    QVERIFY(QFile::copy(second, waiting));
    r = cli({"--home", home, "receive-file", kCode, second});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QVERIFY2(r.err.contains(exchange::kJaRecebido), qPrintable(r.err));
    QVERIFY(!QFileInfo::exists(waiting));
    QVERIFY(!QFileInfo::exists(home + QStringLiteral("/REC/recusados")));
    // No log row added after the first reception has status 2, so none of these retries was logged
    // as a refusal.
    for (const QString& entry : controls(home).mid(logAfterFirst.size()))
        QVERIFY2(!entry.startsWith(QLatin1Char('2')), qPrintable(entry));

    // Sent again by the insurer: refused as received before, and set aside.
    r = cli({"--home", home, "receive-file", kCode, first});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(exchange::kFaturaRepetida), qPrintable(r.err));
    // Lives without their FATURA row (an older program's reception) tell it too.
    Database db(QStringLiteral("retry"));
    QVERIFY(db.open(home + QStringLiteral("/quorvel.db")));
    db.exec(QStringLiteral("DELETE FROM FATURA WHERE FAT_FATURA = 322"));
    db.close();
    r = cli({"--home", home, "receive-file", kCode, second});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(exchange::kFaturaRepetida), qPrintable(r.err));
    // The refusal must come from the duplicate check, not from a database UNIQUE constraint error.
    QVERIFY(!r.err.contains(QStringLiteral("UNIQUE")));
    // Both resent invoices were set aside, so REC/recusados/ holds two files.
    QCOMPARE(QDir(home + QStringLiteral("/REC/recusados")).entryList(QDir::Files).size(), 2);
}

QTEST_GUILESS_MAIN(TestCliReceive)
#include "tst_cli_receive.moc"
