/*
 * Exercises the shared session operations against a fresh test::Installation, which provides a
 * database, session, clock, UI recorder and data paths. Grava_Controle writes numbered rows to the
 * control log. Backup_Banco copies the database after a free-space check, through a temporary
 * file, and keeps the result only if the copy checks out. An optional hook sees that copy between
 * copying and checking, which lets tests damage it. Other tests cover the date and text helpers,
 * folder creation, Liberacao callbacks run by Libera_Objetos, and the save, adjust and restore
 * cycle of regional settings. The last two tests show that Startup backs up before upgrading an
 * old schema and stops if it cannot.
 */
#include <QLocale>
#include <QtTest>

#include "database/Schema.h"
#include "session/Regional.h"
#include "session/SchemaUpgradeRun.h"
#include "session/SharedOps.h"
#include "session/Startup.h"
#include "support/OldSchema.h"
#include "support/TestSupport.h"

using namespace quorvel;

namespace {

const QString kCode = QStringLiteral("10000000001");

// Opens a second, separately named connection so the value comes from the file on disk, not
// through inst.db. It returns a marker text when the file cannot be opened, so a failed compare
// shows why.
QString flagVersion(const QString& dbPath) {
    Database other(QStringLiteral("check-version"));
    if (!other.open(dbPath))
        return QStringLiteral("(unreadable)");
    return other.scalar(QStringLiteral("SELECT FLAG_VERSAO FROM FLAG WHERE CHAVE = 1")).toString();
}

// Like flagVersion, this reads the file through its own connection. It returns an empty list when
// the file cannot be opened, and sorts by code so comparisons do not depend on insertion order.
QStringList subgroupsIn(const QString& dbPath) {
    Database other(QStringLiteral("check-subgroups"));
    QStringList out;
    if (!other.open(dbPath))
        return out;
    ResultSet r = other.query(QStringLiteral("SELECT SBG_CODSBG FROM PARAMETRO ORDER BY 1"));
    while (r.next())
        out << r.text(QStringLiteral("SBG_CODSBG"));
    return out;
}

// Free-space function for Backup_Banco that reports 2^40 bytes for any path, so the space check
// never blocks the copy.
qint64 plenty(const QString&) {
    return qint64(1) << 40;
}

// Blocks the temporary name the backup writes to: a folder that cannot be
// removed stands there, so the copy fails.
void blockTemporary(const test::Installation& inst) {
    QDir(inst.root()).mkpath(QStringLiteral("QUORVEL.BKP.new/inside"));
}

}  // namespace

class TestSharedOps : public QObject {
    Q_OBJECT
private slots:
    void controlLogNumbersTheRowsOfAnOperation();
    void controlLogCutsAt255AndKeepsApostrophes();
    void backupCopiesIntoAPrivateFileAndTheConnectionStaysUsable();
    void backupWithoutEnoughSpaceGivesFalseAndNoFile_data();
    void backupWithoutEnoughSpaceGivesFalseAndNoFile();
    void oldBackupSurvivesAFailedCopy();
    void tornCopyIsRefusedAndTheOldBackupKept_data();
    void tornCopyIsRefusedAndTheOldBackupKept();
    void backupRefusesInsideATransaction();
    void freeSpaceOfTheDataRoot();
    void tratarData_data();
    void tratarData();
    void textHelpers();
    void createsFolders();
    void liberaObjetosEmptiesWhatIsRegistered();
    void regionalSettingsStayInsideTheProcess();
    void startupBacksUpBeforeUpgrading();
    void startupRefusesTheUpgradeWithoutABackup();
};

// Sequencia.reset() starts a new operation. The two rows after the first reset are numbered 1 and
// 2, and the row after the second reset starts again at 1.
void TestSharedOps::controlLogNumbersTheRowsOfAnOperation() {
    test::Installation inst;
    inst.session.CodSubgrupo = kCode;
    inst.clock.set(QDateTime(QDate(2026, 3, 4), QTime(7, 8, 9)));
    inst.session.Sequencia.reset();
    Grava_Controle(inst.session, kLogEnvio, kLogOk, QStringLiteral("OK"));
    Grava_Controle(inst.session, kLogEnvio, kLogOkComObs, QStringLiteral("  segunda  "));
    inst.session.Sequencia.reset();
    Grava_Controle(inst.session, kLogRecepcao, kLogNaoOk, QStringLiteral("outra"));

    // Ordering by rowid gives the rows in the order Grava_Controle wrote them.
    ResultSet r = inst.db.query(QStringLiteral(
        "SELECT LOG_CODSBG, LOG_DATA, LOG_HORA, LOG_SEQUENCIA, LOG_TIPO, LOG_STATUS, LOG_OBS "
        "FROM CONTROLES ORDER BY rowid"));
    QStringList rows;
    while (r.next()) {
        QStringList cols;
        for (const char* c : {"LOG_CODSBG", "LOG_DATA", "LOG_HORA", "LOG_SEQUENCIA", "LOG_TIPO",
                              "LOG_STATUS", "LOG_OBS"})
            cols << r.text(QLatin1String(c));
        rows << cols.join(QLatin1Char('|'));
    }
    // Columns are code, date as day/month/year, time from the fixed clock, sequence, type, status
    // and observation. The observation "  segunda  " is stored trimmed.
    QCOMPARE(rows, (QStringList{
                       "10000000001|04/03/2026|07:08:09|1|2|1|OK",
                       "10000000001|04/03/2026|07:08:09|2|2|3|segunda",
                       "10000000001|04/03/2026|07:08:09|1|1|2|outra",
                   }));
}

void TestSharedOps::controlLogCutsAt255AndKeepsApostrophes() {
    test::Installation inst;
    inst.session.CodSubgrupo = kCode;
    // The prefix is 13 characters, so longText is 313. After the two leading spaces are trimmed,
    // the stored text is its first 255 characters, with the apostrophe kept unchanged.
    const QString longText = QStringLiteral("Erro d'água: ") + QString(300, QLatin1Char('x'));
    Grava_Controle(inst.session, kLogRecepcao, kLogNaoOk, QStringLiteral("  ") + longText);
    const QString stored =
        inst.db.scalar(QStringLiteral("SELECT LOG_OBS FROM CONTROLES")).toString();
    QCOMPARE(stored.size(), 255);
    QCOMPARE(stored, longText.left(255));
}

void TestSharedOps::backupCopiesIntoAPrivateFileAndTheConnectionStaysUsable() {
    test::Installation inst;
    test::insertSubgroup(inst.db, kCode, QStringLiteral("PRIMEIRA"));
    // A successful backup holds the same rows and is readable and writable by the owner only. No
    // temporary ".new" file is left behind.
    QVERIFY(Backup_Banco(inst.session, plenty));
    const QString bkp = inst.paths().backup();
    QCOMPARE(subgroupsIn(bkp), QStringList{kCode});
    const QFileDevice::Permissions mode = QFile::permissions(bkp);
    QVERIFY(mode.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QVERIFY(!(mode & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                      QFileDevice::WriteOther)));
    QVERIFY(!QFileInfo::exists(bkp + QStringLiteral(".new")));

    // The connection goes on, and a second backup replaces the first.
    test::insertSubgroup(inst.db, QStringLiteral("20000000002"), QStringLiteral("SEGUNDA"));
    QVERIFY(Backup_Banco(inst.session, plenty));
    QCOMPARE(subgroupsIn(bkp), (QStringList{kCode, QStringLiteral("20000000002")}));
}

void TestSharedOps::backupWithoutEnoughSpaceGivesFalseAndNoFile_data() {
    QTest::addColumn<qint64>("margin");
    // If the database is N bytes, the checks report N-1 and N free bytes. Both must be refused, so
    // the copy needs strictly more space than the database's size.
    QTest::newRow("less than the database") << qint64(-1);
    QTest::newRow("exactly the database") << qint64(0);
}

void TestSharedOps::backupWithoutEnoughSpaceGivesFalseAndNoFile() {
    QFETCH(qint64, margin);
    test::Installation inst;
    const qint64 size = QFileInfo(inst.paths().database()).size();
    QString askedFor;
    // Records which path the space check asks about. The test expects the data root, not the
    // backup file.
    const auto tight = [&](const QString& path) {
        askedFor = path;
        return size + margin;
    };
    QVERIFY(!Backup_Banco(inst.session, tight));
    QCOMPARE(askedFor, inst.root());
    QVERIFY(!QFileInfo::exists(inst.paths().backup()));
    QVERIFY(!QFileInfo::exists(inst.paths().backup() + QStringLiteral(".new")));
}

void TestSharedOps::oldBackupSurvivesAFailedCopy() {
    test::Installation inst;
    test::insertSubgroup(inst.db, kCode, QStringLiteral("PRIMEIRA"));
    QVERIFY(Backup_Banco(inst.session, plenty));
    // The first backup's bytes, kept for a byte-for-byte comparison after the failed attempt.
    const QByteArray old = [&] {
        QFile f(inst.paths().backup());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();

    test::insertSubgroup(inst.db, QStringLiteral("20000000002"), QStringLiteral("SEGUNDA"));
    blockTemporary(inst);
    // The copy fails because the temporary name is blocked. The earlier backup stays intact, and
    // the second row inserted into the live database is not lost.
    QVERIFY(!Backup_Banco(inst.session, plenty));
    QFile f(inst.paths().backup());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), old);
    QCOMPARE(inst.db.count(QStringLiteral("SELECT count(*) FROM PARAMETRO")), qint64(2));
}

// How a test tears the backup's copy before it is checked.
enum class Dano { CurtaDeUmaPagina, CurtaDeUmByte, PaginaZerada, ByteTrocado, ByteAMais };
// Registers Dano with the meta-type system so QTest data columns and QFETCH can carry it.
Q_DECLARE_METATYPE(Dano)

void TestSharedOps::tornCopyIsRefusedAndTheOldBackupKept_data() {
    QTest::addColumn<Dano>("dano");
    QTest::newRow("cut short by a page") << Dano::CurtaDeUmaPagina;
    QTest::newRow("cut short by a byte") << Dano::CurtaDeUmByte;
    QTest::newRow("a page in the middle left as zeros") << Dano::PaginaZerada;
    QTest::newRow("one byte in the middle changed") << Dano::ByteTrocado;
    QTest::newRow("one byte too many") << Dano::ByteAMais;
}

void TestSharedOps::tornCopyIsRefusedAndTheOldBackupKept() {
    QFETCH(Dano, dano);
    test::Installation inst;
    test::insertSubgroup(inst.db, kCode, QStringLiteral("PRIMEIRA"));
    // SQLite's page size, so each kind of damage can line up with whole pages.
    const qint64 page = inst.db.scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
    // Undamaged, the copy is seen whole between copy and check and kept.
    QString seen;
    qint64 seenSize = -1;
    // The third argument is called with the temporary copy's path after copying and before the
    // check. Here it only records the path and size, which must be the ".new" name and the
    // database's full size.
    QVERIFY(Backup_Banco(inst.session, plenty, [&](const QString& copy) {
        seen = copy;
        seenSize = QFileInfo(copy).size();
    }));
    QCOMPARE(seen, inst.paths().backup() + QStringLiteral(".new"));
    QCOMPARE(seenSize, QFileInfo(inst.paths().database()).size());
    const QByteArray old = [&] {
        QFile f(inst.paths().backup());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();

    test::insertSubgroup(inst.db, QStringLiteral("20000000002"), QStringLiteral("SEGUNDA"));
    const auto tear = [&](const QString& copy) {
        QFile f(copy);
        QVERIFY(f.open(QIODevice::ReadWrite));
        const qint64 size = f.size();
        // This rounds down to a page boundary near the middle. For example, 5 pages of 4096 bytes
        // gives 20480 / 4096 / 2 * 4096 = 8192, the start of the third page. It must be above
        // zero, so the copy needs at least two pages.
        const qint64 middle = size / page / 2 * page;
        QVERIFY(middle > 0);
        switch (dano) {
            case Dano::CurtaDeUmaPagina:
                QVERIFY(f.resize(size - page));
                break;
            case Dano::CurtaDeUmByte:
                QVERIFY(f.resize(size - 1));
                break;
            case Dano::PaginaZerada:
                QVERIFY(f.seek(middle));
                QCOMPARE(f.write(QByteArray(int(page), '\0')), page);
                break;
            case Dano::ByteTrocado: {
                // Eight bytes into the middle page, XOR with 0x20 flips one bit, so the byte
                // always differs. peek does not move the position, so the write lands on that same
                // byte.
                QVERIFY(f.seek(middle + 8));
                const char c = f.peek(1).at(0);
                QCOMPARE(f.write(QByteArray(1, char(c ^ 0x20))), 1);
                break;
            }
            case Dano::ByteAMais:
                QVERIFY(f.seek(size));
                QCOMPARE(f.write("x"), 1);
                break;
        }
    };
    // Each kind of damage must make Backup_Banco return false, keep the old backup's bytes, remove
    // the temporary copy and leave the live database with both rows.
    QVERIFY(!Backup_Banco(inst.session, plenty, tear));
    QFile f(inst.paths().backup());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), old);
    QVERIFY(!QFileInfo::exists(inst.paths().backup() + QStringLiteral(".new")));
    QCOMPARE(inst.db.count(QStringLiteral("SELECT count(*) FROM PARAMETRO")), qint64(2));
    // The next backup, untouched, takes its place.
    QVERIFY(Backup_Banco(inst.session, plenty));
    QCOMPARE(subgroupsIn(inst.paths().backup()),
             (QStringList{kCode, QStringLiteral("20000000002")}));
}

void TestSharedOps::backupRefusesInsideATransaction() {
    test::Installation inst;
    // While a transaction is open on the connection, the backup is refused and no file is created.
    Transaction tx(inst.db);
    QVERIFY(!Backup_Banco(inst.session, plenty));
    QVERIFY(!QFileInfo::exists(inst.paths().backup()));
}

void TestSharedOps::freeSpaceOfTheDataRoot() {
    test::Installation inst;
    const qint64 free = Espaco_Livre(inst.root());
    QVERIFY(free > 0);
    // Others write on the same disk meanwhile: the same figure within 1 GB.
    QVERIFY(qAbs(free - QStorageInfo(inst.root()).bytesAvailable()) < (qint64(1) << 30));
}

void TestSharedOps::tratarData_data() {
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    // An eight-digit day-month-year value gains slashes. All zeros, empty, blank or letters come
    // back unchanged.
    QTest::newRow("date") << "31122026"
                          << "31/12/2026";
    QTest::newRow("leading zero") << "01022003"
                                  << "01/02/2003";
    QTest::newRow("zeros") << "00000000"
                           << "00000000";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("blank") << "        "
                           << "        ";
    QTest::newRow("letters") << "ABCDEFGH"
                             << "ABCDEFGH";
}

void TestSharedOps::tratarData() {
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(Tratar_Data(in), out);
}

void TestSharedOps::textHelpers() {
    // Remove_Apostrofo strips every apostrophe in place, and Troca_Ponto_Barra turns dots into
    // slashes in place.
    QString name = QStringLiteral("D'ÁVILA 'JR'");
    Remove_Apostrofo(name);
    QCOMPARE(name, QStringLiteral("DÁVILA JR"));
    QString date = QStringLiteral("01.02.2003");
    Troca_Ponto_Barra(date);
    QCOMPARE(date, QStringLiteral("01/02/2003"));
}

void TestSharedOps::createsFolders() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("BKP/sub"));
    // Cria_Pasta creates missing parent folders too. Called again on an existing folder, it still
    // returns true.
    QVERIFY(Cria_Pasta(path));
    QVERIFY(QFileInfo(path).isDir());
    QVERIFY(Cria_Pasta(path));
}

void TestSharedOps::liberaObjetosEmptiesWhatIsRegistered() {
    QStringList collection{QStringLiteral("a"), QStringLiteral("b")};
    int otherCalls = 0;
    {
        // Each Liberacao registers its callback, and Libera_Objetos calls every one registered.
        // The later check expects a Liberacao that has left scope to be called no more.
        Liberacao other([&] { ++otherCalls; });
        Liberacao lives([&] { collection.clear(); });
        Libera_Objetos();
        QVERIFY(collection.isEmpty());
        QCOMPARE(otherCalls, 1);
    }
    // Gone objects are no longer called.
    Libera_Objetos();
    QCOMPARE(otherCalls, 1);
}

void TestSharedOps::regionalSettingsStayInsideTheProcess() {
    // The default locale is saved so the test can put it back and not affect other tests.
    const QLocale before = QLocale();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Salva_Regional records the English (US) default, and Ajusta_Regional switches to comma
    // decimals, dot grouping and day/month/year dates. Restaura_Regional must bring back the
    // recorded default.
    Salva_Regional();
    Ajusta_Regional();
    QCOMPARE(QLocale().toString(1234.5, 'f', 2), QStringLiteral("1.234,50"));
    QCOMPARE(QLocale().dateFormat(QLocale::ShortFormat), QStringLiteral("dd/MM/yyyy"));
    Restaura_Regional();
    QCOMPARE(QLocale().toString(1234.5, 'f', 2), QStringLiteral("1,234.50"));
    // Nothing saved: nothing to give back.
    Restaura_Regional();
    QCOMPARE(QLocale(), QLocale(QLocale::English, QLocale::UnitedStates));
    QLocale::setDefault(before);
}

void TestSharedOps::startupBacksUpBeforeUpgrading() {
    test::Installation inst(QDate(2026, 12, 12), false);
    // The test opens the database itself and builds a version 7.0.2 schema with one stored
    // subgroup for Startup to upgrade.
    QVERIFY(inst.db.open(inst.paths().database()));
    test::createOldSchema(inst.db, QStringLiteral("7.0.2"));
    test::insertExisting(inst.db, QStringLiteral("PARAMETRO"),
                         {{"SBG_CODSBG", kCode}, {"SBG_NOME", "EMPRESA"}});
    inst.db.close();

    Startup st(inst.session, {}, upgraderFor(inst.session));
    // The database ends at 8.1.0 while the backup still reads 7.0.2, so the copy was taken before
    // the upgrade. The stored subgroup is then selected.
    QCOMPARE(st.run(), Startup::Outcome::Ready);
    QCOMPARE(flagVersion(inst.paths().database()), QStringLiteral("8.1.0"));
    QCOMPARE(flagVersion(inst.paths().backup()), QStringLiteral("7.0.2"));
    QCOMPARE(inst.session.CodSubgrupo, kCode);
}

void TestSharedOps::startupRefusesTheUpgradeWithoutABackup() {
    test::Installation inst(QDate(2026, 12, 12), false);
    QVERIFY(inst.db.open(inst.paths().database()));
    test::createOldSchema(inst.db, QStringLiteral("8.0"));
    inst.db.close();
    // With the temporary name blocked, the backup fails. Startup ends after showing exactly one
    // critical message about the backup, and the database stays at 8.0.
    blockTemporary(inst);

    Startup st(inst.session, {}, upgraderFor(inst.session));
    QCOMPARE(st.run(), Startup::Outcome::Ended);
    QVERIFY(inst.ui.ended);
    QCOMPARE(inst.ui.shown.size(), std::size_t(1));
    QVERIFY(inst.ui.shown.front().text.contains(QStringLiteral("cópia de segurança")));
    QCOMPARE(inst.ui.shown.front().icon, Icon::Critical);
    QCOMPARE(flagVersion(inst.paths().database()), QStringLiteral("8.0"));
}

QTEST_GUILESS_MAIN(TestSharedOps)
#include "tst_sharedops.moc"
