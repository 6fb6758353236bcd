/*
 * Runs the quorvel-cli binary as a child process against throwaway installations from
 * test::Installation and checks its exit code, standard output and standard error. Two helpers
 * start the program. cli passes arguments and reads both streams as UTF-8 text. filter pipes raw
 * bytes into one command and keeps standard output as bytes. Each test seeds the database, closes
 * the connection before the child runs, runs one or more commands and compares the output with
 * exact expected text. Throughout, exit code 0 is success, 1 is a refused or failed command and 2
 * is a usage error.
 */
#include <QProcess>
#include <QtTest>

#include "support/TestSupport.h"
#include "support/XlsxReadBack.h"

using namespace quorvel;

// Each private slot is one QtTest case. anOptionIsNeverTakenAsTheDataFolder runs once for every
// row that its _data companion adds.
class TestCli : public QObject {
    Q_OBJECT
private slots:
    void infoListsRootVersionAndSubgroups();
    void unknownCommandIsAUsageError();
    void helpListsEveryCommandTheReadmeDocuments();
    void anOptionIsNeverTakenAsTheDataFolder_data();
    void anOptionIsNeverTakenAsTheDataFolder();
    void scrambleAndUnscrambleKeepTheLineEnds();
    void scrambleRefusesAControlByteAndWritesNothing();
    void backupWritesQuorvelBkp();
    void sendFileWritesIntoEnvAndPrintsThePath();
    void prevalidateReportsAndFails();
    void controlsPrintsEitherListTabSeparated();
    void historyListsTheCopiesAndPrintsOne();
};

namespace {
// The outcome of one cli call: the exit code, and both streams decoded as UTF-8.
struct Run {
    int code;
    QString out;
    QString err;
};
// Starts quorvel-cli with args and waits up to 60 seconds. The result of waitForFinished is not
// checked, so a slow run is judged by whatever code and output exist when the wait ends.
Run cli(const QStringList& args) {
    QProcess p;
    // As in a root shell, cron or CI: Qt would say it misses this.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    p.setProcessEnvironment(env);
    p.start(test::binary(QStringLiteral("quorvel-cli")), args);
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// Like Run, but standard output stays as raw bytes, because the scramble commands must be compared
// byte for byte.
struct Filtered {
    int code;
    QByteArray out;
    QString err;
};
// Passes only the command name, without --home. The input goes to standard input, and
// closeWriteChannel gives the child end of input, which a filter needs before it can finish.
Filtered filter(const QString& command, const QByteArray& input) {
    QProcess p;
    p.start(test::binary(QStringLiteral("quorvel-cli")), {command});
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return {p.exitCode(), p.readAllStandardOutput(), QString::fromUtf8(p.readAllStandardError())};
}
}  // namespace

// The two subgroups are inserted with code 20000000002 first, but the expected listing puts
// 10000000001 first. The accented name checks that UTF-8 output comes through intact.
void TestCli::infoListsRootVersionAndSubgroups() {
    test::Installation inst;
    test::insertSubgroup(inst.db, QStringLiteral("20000000002"), QStringLiteral("BETA"));
    test::insertSubgroup(inst.db, QStringLiteral("10000000001"), QStringLiteral("AÇO D'ALVA"));
    inst.db.close();
    const Run r = cli({QStringLiteral("--home"), inst.root(), QStringLiteral("info")});
    QCOMPARE(r.code, 0);
    // Only the program's own messages, and info has none.
    QCOMPARE(r.err, QString());
    // SkipEmptyParts drops the empty piece after the final newline, so only the four real lines
    // are compared.
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines, (QStringList{QStringLiteral("Pasta de dados: ") + inst.root(),
                                 QStringLiteral("Versão do banco: 8.1.0"),
                                 QStringLiteral("10000000001  AÇO D'ALVA"),
                                 QStringLiteral("20000000002  BETA")}));
}

// No --home is given; a usage error must exit 2 and print the usage text on standard error, which
// names the info command.
void TestCli::unknownCommandIsAUsageError() {
    const Run r = cli({QStringLiteral("nonsense")});
    QCOMPARE(r.code, 2);
    QVERIFY(r.err.contains(QStringLiteral("info")));
}

void TestCli::helpListsEveryCommandTheReadmeDocuments() {
    // The commands of the README's table: the first cell's `name ...` parts.
    QFile readme(qEnvironmentVariable("QUORVEL_SOURCE") + QStringLiteral("/README.md"));
    // QUORVEL_SOURCE must point at the source tree; without it the README cannot be opened and the
    // test fails here.
    QVERIFY(readme.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(readme.readAll());
    const qsizetype from = text.indexOf(QStringLiteral("\n## Command line"));
    QVERIFY(from >= 0);
    // The section runs from the Command line heading up to the next level-two heading. If there is
    // none, indexOf gives -1 and the length turns negative, so mid takes the rest of the text.
    const QString section = text.mid(from, text.indexOf(QStringLiteral("\n## "), from + 1) - from);
    QStringList documented;
    // Captures the lowercase word that opens a backticked span. For example, `send-file CODE`
    // yields send-file, while `--home PASTA` does not match because it starts with a dash.
    const QRegularExpression name(QStringLiteral("`([a-z][a-z-]*)[^`]*`"));
    for (const QString& line : section.split(QLatin1Char('\n'))) {
        // Only table rows whose first cell opens with a backtick count, so the header row and the
        // dashed separator row are skipped.
        if (!line.startsWith(QStringLiteral("| `")))
            continue;
        // The line starts with '|', so field 0 is empty and field 1 is the first cell. Several
        // backticked commands in one cell are all collected.
        auto it = name.globalMatch(line.section(QLatin1Char('|'), 1, 1));
        while (it.hasNext())
            documented << it.next().captured(1);
    }
    // Without this guard, a README whose format the parser misses would give an empty list and the
    // loop below would pass having checked nothing.
    QVERIFY(documented.size() >= 10);

    for (const char* option : {"--help", "-h"}) {
        const Run r = cli({QString::fromLatin1(option)});
        QCOMPARE(r.code, 0);
        QStringList listed;
        bool inList = false;
        for (const QString& line : r.out.split(QLatin1Char('\n'))) {
            // Every line indented by two spaces after the "comandos:" heading adds its first word.
            // inList is set after the check, so the heading itself is never taken as a command.
            if (inList && line.startsWith(QStringLiteral("  ")))
                listed << line.trimmed().section(QLatin1Char(' '), 0, 0);
            inList = inList || line == QStringLiteral("comandos:");
        }
        // Each documented command must appear in the help. Extra commands in the help are allowed.
        for (const QString& command : documented)
            QVERIFY2(listed.contains(command), qPrintable(command + QStringLiteral(" not listed")));
    }
}

// --home followed by an option, or by nothing, is a usage error (2). --help still prints help and
// exits 0 when it follows another option.
void TestCli::anOptionIsNeverTakenAsTheDataFolder_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::newRow("--home --help") << QStringList{"--home", "--help", "info"} << 2;
    QTest::newRow("--home --yes") << QStringList{"--home", "--yes", "info"} << 2;
    QTest::newRow("--home alone") << QStringList{"--home"} << 2;
    QTest::newRow("help after --yes") << QStringList{"--yes", "--help"} << 0;
}

void TestCli::anOptionIsNeverTakenAsTheDataFolder() {
    QFETCH(QStringList, args);
    QFETCH(int, code);
    // The child works inside an empty temporary directory, so any folder created from a misread
    // option would show up here.
    QTemporaryDir cwd;
    QProcess p;
    p.setWorkingDirectory(cwd.path());
    // No data folder to fall back on either: only the arguments could make one.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // QUORVEL_HOME names a folder that does not exist yet. Any run that created it would leave an
    // entry behind.
    env.insert(QStringLiteral("QUORVEL_HOME"), cwd.filePath(QStringLiteral("home")));
    p.setProcessEnvironment(env);
    p.start(test::binary(QStringLiteral("quorvel-cli")), args);
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), code);
    // Hidden entries are listed too. Nothing may appear: neither a folder named after the option
    // nor the home folder.
    QCOMPARE(QDir(cwd.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
}

void TestCli::scrambleAndUnscrambleKeepTheLineEnds() {
    // "AB" CR LF, "Zé 9" LF, "BB" without an end.
    const QByteArray plain("AB\r\nZ\xe9 9\nBB");
    // The exact scrambled bytes are fixed here. CR LF and LF stay at the same positions, and the
    // unended last line stays unended.
    const Filtered s = filter(QStringLiteral("scramble"), plain);
    QCOMPARE(s.code, 0);
    QCOMPARE(s.out, QByteArray("\xb1\xb3\r\n\xca\x79\x91\xa9\n\xb2\xb2"));
    // The scrambled output is fed back in, so the round trip must restore every input byte,
    // including the non-ASCII one.
    const Filtered u = filter(QStringLiteral("unscramble"), s.out);
    QCOMPARE(u.code, 0);
    QCOMPARE(u.out, plain);
}

void TestCli::scrambleRefusesAControlByteAndWritesNothing() {
    // The tab is the second character of the second line. The report counts both from 1, as "Linha
    // 2" and "posição 2".
    const Filtered s = filter(QStringLiteral("scramble"), QByteArray("AB\r\nA\tB\r\n"));
    QCOMPARE(s.code, 1);
    // The control byte comes after a valid first line, yet nothing is printed. The whole input is
    // checked before any output is written.
    QVERIFY(s.out.isEmpty());
    QVERIFY2(s.err.contains(QStringLiteral("Linha 2")), qPrintable(s.err));
    QVERIFY(s.err.contains(QStringLiteral("posição 2")));
}

// backup prints the path of the copy it wrote. The copy is opened as a separate database and must
// hold the subgroup name inserted above.
void TestCli::backupWritesQuorvelBkp() {
    test::Installation inst;
    test::insertSubgroup(inst.db, QStringLiteral("10000000001"), QStringLiteral("ALFA"));
    inst.db.close();
    const Run r = cli({QStringLiteral("--home"), inst.root(), QStringLiteral("backup")});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out.trimmed(), inst.paths().backup());
    Database copy(QStringLiteral("copy"));
    QVERIFY(copy.open(inst.paths().backup()));
    QCOMPARE(copy.scalar(QStringLiteral("SELECT SBG_NOME FROM PARAMETRO")).toString(),
             QStringLiteral("ALFA"));
}

namespace {
// Inserts one MOVIMENTO row for subgroup 10000000001. The same number serves as both MOV_IDENT and
// MOV_CPF, and the caller chooses MOV_TPMOV.
void movementRow(test::Installation& inst, qint64 cpf, int tpmov) {
    test::insertRow(inst.db, QStringLiteral("MOVIMENTO"),
                    {{QStringLiteral("MOV_CODSBG"), QStringLiteral("10000000001")},
                     {QStringLiteral("MOV_IDENT"), cpf},
                     {QStringLiteral("MOV_TIPO"), 1},
                     {QStringLiteral("MOV_NOME"), QStringLiteral("ANA")},
                     {QStringLiteral("MOV_DTNASC"), QStringLiteral("1980-01-01")},
                     {QStringLiteral("MOV_SEXO"), 2},
                     {QStringLiteral("MOV_ESTCIVIL"), 1},
                     {QStringLiteral("MOV_TPMOV"), tpmov},
                     {QStringLiteral("MOV_VALOR"), 5000.0},
                     {QStringLiteral("MOV_CPF"), cpf},
                     {QStringLiteral("MOV_DOCTO_EMISS"), QStringLiteral("00/00/0000")},
                     {QStringLiteral("MOV_FLAG_PROPOSTA"), QStringLiteral("S")}});
}
}  // namespace

// The printed path must sit in the ENV folder and start with the subgroup code and an underscore.
// A code that was never installed makes send-file exit 1.
void TestCli::sendFileWritesIntoEnvAndPrintsThePath() {
    test::Installation inst;
    test::insertSubgroup(inst.db, QStringLiteral("10000000001"), QStringLiteral("ALFA"));
    movementRow(inst, qint64(11111111111), 1);
    inst.db.close();
    const Run r = cli({QStringLiteral("--home"), inst.root(), QStringLiteral("send-file"),
                       QStringLiteral("10000000001")});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    const QString path = r.out.trimmed();
    QVERIFY2(path.startsWith(inst.session.paths.envDir() + QStringLiteral("/10000000001_")),
             qPrintable(path));
    QVERIFY(QFile::exists(path));

    const Run none = cli({QStringLiteral("--home"), inst.root(), QStringLiteral("send-file"),
                          QStringLiteral("20000000002")});
    QCOMPARE(none.code, 1);
}

// One valid and one invalid CPF: prevalidate reports the invalid one on standard error and exits
// 1. An unknown option after the code is a usage error (2).
void TestCli::prevalidateReportsAndFails() {
    test::Installation inst;
    test::insertSubgroup(inst.db, QStringLiteral("10000000001"), QStringLiteral("ALFA"));
    movementRow(inst, qint64(11111111111), 1);
    movementRow(inst, qint64(12345678900), 1);  // wrong check digits
    inst.db.close();
    const QStringList args{QStringLiteral("--home"), inst.root(), QStringLiteral("prevalidate"),
                           QStringLiteral("10000000001")};
    const Run r = cli(args);
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(QStringLiteral("Há movimentos com CPF inválido")), qPrintable(r.err));
    const Run bad = cli(args + QStringList{QStringLiteral("--everything")});
    QCOMPARE(bad.code, 2);
}

void TestCli::controlsPrintsEitherListTabSeparated() {
    test::Installation inst;
    test::insertSubgroup(inst.db, QStringLiteral("10000000001"), QStringLiteral("ALFA"));
    // Each call adds one CONTROLES row for the subgroup at 08:00:00.
    const auto log = [&inst](const char* data, int seq, int tipo, int status, const char* obs) {
        test::insertRow(inst.db, QStringLiteral("CONTROLES"),
                        {{QStringLiteral("LOG_CODSBG"), QStringLiteral("10000000001")},
                         {QStringLiteral("LOG_DATA"), QString::fromLatin1(data)},
                         {QStringLiteral("LOG_HORA"), QStringLiteral("08:00:00")},
                         {QStringLiteral("LOG_SEQUENCIA"), seq},
                         {QStringLiteral("LOG_TIPO"), tipo},
                         {QStringLiteral("LOG_STATUS"), status},
                         {QStringLiteral("LOG_OBS"), QString::fromUtf8(obs)}});
    };
    log("28/11/2026", 1, 2, 1, "OK");
    log("05/12/2026", 1, 1, 3, "Vida não encontrada");
    log("05/12/2026", 2, 1, 3, "Registrado a mais");
    inst.db.close();
    const QStringList base{QStringLiteral("--home"), inst.root(), QStringLiteral("controls"),
                           QStringLiteral("10000000001")};
    const Run r = cli(base);
    QVERIFY2(r.code == 0, qPrintable(r.err));
    // Three rows give two lines. LOG_TIPO 2 with status 1 reads Envio/OK. The two rows sharing a
    // date with LOG_TIPO 1 and status 3 appear once, as Recepção/OK com OBS.
    QCOMPARE(r.out, QStringLiteral("Data\tHora\tTipo\tStatus\n"
                                   "28/11/2026\t08:00:00\tEnvio\tOK\n"
                                   "05/12/2026\t08:00:00\tRecepção\tOK com OBS\n"));
    const Run v = cli(base + QStringList{QStringLiteral("--validation")});
    QVERIFY2(v.code == 0, qPrintable(v.err));
    // --validation lists only those two status-3 rows, one line per OBS, in sequence order. The
    // first row's "OK" is not shown.
    QCOMPARE(v.out, QStringLiteral("Data\tHora\tOBS\n"
                                   "05/12/2026\t08:00:00\tVida não encontrada\n"
                                   "05/12/2026\t08:00:00\tRegistrado a mais\n"));
    // --all is not an option of controls, so it is a usage error. A ten-digit code is accepted as
    // syntax but fails with 1.
    QCOMPARE(cli(base + QStringList{QStringLiteral("--all")}).code, 2);
    QCOMPARE(cli({QStringLiteral("--home"), inst.root(), QStringLiteral("controls"),
                  QStringLiteral("1000000000")})
                 .code,
             1);
}

void TestCli::historyListsTheCopiesAndPrintsOne() {
    test::Installation inst;
    // SBG_TPVALOR 1 is set on the subgroup before the file is sent.
    test::insertSubgroup(inst.db, QStringLiteral("10000000001"), QStringLiteral("ALFA"),
                         {{QStringLiteral("SBG_TPVALOR"), 1}});
    movementRow(inst, qint64(11111111111), 1);
    inst.db.close();
    const QStringList home{QStringLiteral("--home"), inst.root()};
    const Run sent =
        cli(home + QStringList{QStringLiteral("send-file"), QStringLiteral("10000000001")});
    QVERIFY2(sent.code == 0, qPrintable(sent.err));
    // The copy the connection library keeps after an upload.
    const QString name = QFileInfo(sent.out.trimmed()).fileName();
    QDir().mkpath(inst.paths().bkpDir());
    // Moving the sent file into the backup folder makes it the only entry that history can list.
    QVERIFY(QFile::rename(sent.out.trimmed(), QDir(inst.paths().bkpDir()).filePath(name)));

    const QStringList history =
        home + QStringList{QStringLiteral("history"), QStringLiteral("10000000001")};
    const Run list = cli(history);
    QVERIFY2(list.code == 0, qPrintable(list.err));
    // Without a file name, history prints just the names in the backup folder, here exactly one.
    QCOMPARE(list.out, name + QLatin1Char('\n'));

    const Run rows = cli(history + QStringList{name});
    QVERIFY2(rows.code == 0, qPrintable(rows.err));
    const QStringList lines = rows.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // A header plus one row for the single movement.
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0), QStringLiteral("Mov\tIdent\tT/C\tNome\tNasc\tSexo\tE.C.\tCPF\tMatr.\t"
                                         "PIS\tR.G.\tOrg.Exp.\tUF Exp.\tDt.Exp.\tMovim\tSalário"));
    const QStringList cells = lines.at(1).split(QLatin1Char('\t'));
    QCOMPARE(cells.size(), 16);
    // For the row inserted by movementRow: MOV_TPMOV 1 shows as Incl, MOV_SEXO 2 as Feminino and
    // MOV_ESTCIVIL 1 as Solteiro. The movement column holds the day the file was sent, which is
    // today.
    QCOMPARE(cells.at(0), QStringLiteral("Incl"));
    QCOMPARE(cells.at(3), QStringLiteral("ANA"));
    QCOMPARE(cells.at(5), QStringLiteral("Feminino"));
    QCOMPARE(cells.at(6), QStringLiteral("Solteiro"));
    QCOMPARE(cells.at(14), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    QCOMPARE(cells.at(15), QStringLiteral("5000"));

    // With --output the same rows, typed: dates as dates, the value a number.
    QTemporaryDir out;
    const QString xlsx = out.filePath(QStringLiteral("historico.xlsx"));
    const Run written = cli(history + QStringList{name, QStringLiteral("--output"), xlsx});
    QVERIFY2(written.code == 0, qPrintable(written.err));
    QCOMPARE(written.out, xlsx + QLatin1Char('\n'));
    const QList<QStringList> sheet = test::xlsxRows(xlsx);
    QCOMPARE(sheet.size(), 2);
    QCOMPARE(sheet.at(0), lines.at(0).split(QLatin1Char('\t')));
    QCOMPARE(sheet.at(1).mid(0, 15), cells.mid(0, 15));
    QCOMPARE(sheet.at(1).at(15), QStringLiteral("5000"));
    // P is the 16th column and row 2 is the data row, so the salary is stored as a number (type n)
    // with a thousands-and-two-decimals format.
    QVERIFY(test::readXlsx(xlsx).contains(QStringLiteral("cell\tP2\tn\t5000\t#,##0.00\t0")));

    // Only a name of the list is read, never a path.
    for (const QString& other : {QStringLiteral("../quorvel.db"), QStringLiteral("x.txt"),
                                 inst.paths().bkpDir() + QLatin1Char('/') + name}) {
        // Each of these fails with 1 and prints nothing to standard output. This includes the full
        // path of a file that is in the list.
        const Run refused = cli(history + QStringList{other});
        QCOMPARE(refused.code, 1);
        QVERIFY(refused.out.isEmpty());
        QVERIFY2(refused.err.contains(QStringLiteral("Arquivo não encontrado")),
                 qPrintable(refused.err));
    }
    // A damaged copy: the report names the file and the line.
    {
        QFile f(QDir(inst.paths().bkpDir()).filePath(name));
        QVERIFY(f.open(QIODevice::Append));
        f.write("\x01\x02\r\n");
    }
    const Run damaged = cli(history + QStringList{name});
    QCOMPARE(damaged.code, 1);
    QVERIFY2(damaged.err.contains(QStringLiteral("Módulo Quorvel - ") + name +
                                  QStringLiteral(", linha 4")),
             qPrintable(damaged.err));
}

// QTEST_GUILESS_MAIN creates a QCoreApplication, so the tests run without a display.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
