/*
 * Exercises the common helpers one area per test, mostly through tables of input and expected
 * output. The money and pattern rows fix comma decimals, dot thousands and half-away-from-zero
 * rounding. The codec tests require a byte-exact round trip of all 256 bytes and refusal of any
 * text that cannot be encoded. The date tests tie the ISO, screen and file forms together. The
 * data-root test sets and unsets QUORVEL_HOME and XDG_DATA_HOME in the process environment, so the
 * order of its steps matters.
 */
#include <QSaveFile>
#include <QtTest>

#include "common/Cp1252.h"
#include "common/Dates.h"
#include "common/DurableFile.h"
#include "common/Formats.h"
#include "common/Money.h"
#include "common/Paths.h"
#include "common/RegularFile.h"

using namespace quorvel;

class TestCommon : public QObject {
    Q_OBJECT
private slots:
    void moneyParse_data();
    void moneyParse();
    void roundingHalfAwayFromZero_data();
    void roundingHalfAwayFromZero();
    void patterns_data();
    void patterns();
    void cp1252RoundTripsEveryByte();
    void cp1252RefusesWhatItCannotHold();
    void cp1252UpperKeepsLength();
    void datesInTheirThreeForms();
    void storedDatesReadAlikeFromBytes_data();
    void storedDatesReadAlikeFromBytes();
    void findsFilesWithoutRegardToCase();
    void dataRootFollowsQuorvelHome();
    void durableWritesReplaceInOneStep();
};

void TestCommon::moneyParse_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("cents");
    QTest::newRow("plain") << "4,35" << true << qint64(435);
    QTest::newRow("thousands") << "1.234,56" << true << qint64(123456);
    QTest::newRow("one decimal") << "12,5" << true << qint64(1250);
    QTest::newRow("whole") << "7" << true << qint64(700);
    QTest::newRow("negative") << "-0,01" << true << qint64(-1);
    // A third decimal is rounded, not refused: 0,005 gives 1 cent and 0,004 gives 0.
    QTest::newRow("third decimal rounds up") << "0,005" << true << qint64(1);
    QTest::newRow("third decimal rounds down") << "0,004" << true << qint64(0);
    // These give no value, so the cents column is not checked.
    QTest::newRow("letters") << "12a" << false << qint64(0);
    QTest::newRow("two commas") << "1,2,3" << false << qint64(0);
    QTest::newRow("empty") << "" << false << qint64(0);
}

void TestCommon::moneyParse() {
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(qint64, cents);
    const auto m = Money::parse(text);
    QCOMPARE(m.has_value(), ok);
    if (ok)
        QCOMPARE(m->cents(), cents);
}

void TestCommon::roundingHalfAwayFromZero_data() {
    QTest::addColumn<qint64>("cents");
    QTest::addColumn<qint64>("units");
    // Ties go away from zero in both signs: 2,50 gives 3 and 3,50 gives 4, where rounding half to
    // even would give 2 and 4.
    QTest::newRow("2,50") << qint64(250) << qint64(3);
    QTest::newRow("3,50") << qint64(350) << qint64(4);
    QTest::newRow("2,49") << qint64(249) << qint64(2);
    QTest::newRow("-2,50") << qint64(-250) << qint64(-3);
    QTest::newRow("-2,49") << qint64(-249) << qint64(-2);
    QTest::newRow("0") << qint64(0) << qint64(0);
}

void TestCommon::roundingHalfAwayFromZero() {
    QFETCH(qint64, cents);
    QFETCH(qint64, units);
    QCOMPARE(Money::fromCents(cents).roundedUnits(), units);
    // Dividing by 100 as a double is inexact, yet fromDouble must land on the same cent count,
    // e.g. 249 back from 2.49.
    QCOMPARE(Money::fromDouble(double(cents) / 100.0).cents(), cents);
}

// scale is the number of implied decimals in value, so 123456789 at scale 2 is 1234567.89 and
// prints as 1.234.567,89.
void TestCommon::patterns_data() {
    QTest::addColumn<qint64>("value");
    QTest::addColumn<int>("scale");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");
    QTest::newRow("money") << qint64(123456789) << 2 << "#,##0.00"
                           << "1.234.567,89";
    QTest::newRow("money zero") << qint64(0) << 2 << "#,##0.00"
                                << "0,00";
    QTest::newRow("money small") << qint64(5) << 2 << "#,##0.00"
                                 << "0,05";
    QTest::newRow("money negative") << qint64(-123456) << 2 << "#,##0.00"
                                    << "-1.234,56";
    // 250 at scale 2 is 2.50, which the whole-number pattern rounds to 3.
    QTest::newRow("whole rounds half up") << qint64(250) << 2 << "#,##0"
                                          << "3";
    QTest::newRow("whole rounds half away") << qint64(-250) << 2 << "#,##0"
                                            << "-3";
    QTest::newRow("whole thousands") << qint64(1000000) << 0 << "#,##0"
                                     << "1.000.000";
    // A # digit vanishes when zero, so #,### prints 0 as empty while #0 keeps a 0.
    QTest::newRow("hash zero is empty") << qint64(0) << 0 << "#,###"
                                        << "";
    QTest::newRow("hash groups") << qint64(150000) << 0 << "#,###"
                                 << "150.000";
    QTest::newRow("percent") << qint64(1250) << 2 << "0.00"
                             << "12,50";
    QTest::newRow("age") << qint64(65) << 0 << "#0"
                         << "65";
    QTest::newRow("age zero") << qint64(0) << 0 << "#0"
                              << "0";
}

void TestCommon::patterns() {
    QFETCH(qint64, value);
    QFETCH(int, scale);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(formats::formatScaled(value, scale, pattern), expected);
}

// Each of the 256 bytes decodes to one character and encodes back to itself.
void TestCommon::cp1252RoundTripsEveryByte() {
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = cp1252::decode(all);
    QCOMPARE(text.size(), 256);
    QCOMPARE(cp1252::encode(text), all);
    QCOMPARE(cp1252::toUnicode(0x80), QChar(0x20AC));
    QCOMPARE(cp1252::toUnicode(0xE7), QChar(u'ç'));
}

// One character without a CP1252 byte empties the whole result, and the optional pointer receives
// that character, here the check mark.
void TestCommon::cp1252RefusesWhatItCannotHold() {
    QChar bad;
    QVERIFY(cp1252::encode(QStringLiteral("ação ✓"), &bad).isEmpty());
    QCOMPARE(bad, QChar(0x2713));
    QVERIFY(cp1252::encode(QStringLiteral("Ω")).isEmpty());
    QCOMPARE(cp1252::encode(QStringLiteral("José €")), QByteArray("Jos\xE9 \x80"));
}

// Upper-casing works byte for byte. ß has no one-byte capital and stays, while ÿ becomes Ÿ, so the
// length never changes.
void TestCommon::cp1252UpperKeepsLength() {
    const QByteArray in = cp1252::encode(QStringLiteral("conceição ß ÿ"));
    const QByteArray up = cp1252::toUpper(in);
    QCOMPARE(up.size(), in.size());
    QCOMPARE(cp1252::decode(up), QStringLiteral("CONCEIÇÃO ß Ÿ"));
}

void TestCommon::datesInTheirThreeForms() {
    const QDate d(2026, 3, 9);
    QCOMPARE(dates::toIso(d), QStringLiteral("2026-03-09"));
    // The year is padded to four digits, and an invalid date gives a null ISO string but zeros in
    // the file form.
    QCOMPARE(dates::toIso(QDate(999, 1, 2)), QStringLiteral("0999-01-02"));
    QVERIFY(dates::toIso(QDate()).isNull());
    QCOMPARE(dates::toScreen(d), QStringLiteral("09/03/2026"));
    QCOMPARE(dates::toFile(d), QStringLiteral("09032026"));
    QCOMPARE(dates::toFile(QDate()), QStringLiteral("00000000"));
    QCOMPARE(dates::fromFile(QStringLiteral("09032026")), d);
    // Zeros and impossible days read back as invalid dates.
    QVERIFY(!dates::fromFile(QStringLiteral("00000000")).isValid());
    QVERIFY(!dates::fromScreen(QStringLiteral("31/02/2026")).isValid());
    QCOMPARE(dates::fromStored(QStringLiteral("2026-03-09")), d);
    // Stored text may carry a time after the date or use the screen form.
    QCOMPARE(dates::fromStored(QStringLiteral("2026-03-09 10:00:00")), d);
    QCOMPARE(dates::fromStored(QStringLiteral("09/03/2026")), d);
    QVERIFY(!dates::fromStored(QString()).isValid());
}

void TestCommon::storedDatesReadAlikeFromBytes_data() {
    QTest::addColumn<QString>("stored");
    // Valid, padded, partial and malformed texts; each row is named by its text, or empty.
    for (const char* s : {"2026-03-09", "2026-03-09 10:00:00", "2026-03-09T10:00", "2026-03-09 ",
                          " 2026-03-09", "09/03/2026", "", "2026-02-30", "0000-01-01", "9999-12-31",
                          "2026-3-9", "abcd-ef-gh", "2026-03-0x", "2026/03/09"})
        QTest::newRow(s[0] ? s : "empty") << QString::fromLatin1(s);
}

void TestCommon::storedDatesReadAlikeFromBytes() {
    QFETCH(QString, stored);
    const QByteArray utf8 = stored.toUtf8();
    const QDate fromBytes = dates::fromStored(std::string_view(utf8.constData(), utf8.size()));
    // Checking validity first names the disagreement more plainly than the date comparison alone.
    QCOMPARE(fromBytes.isValid(), dates::fromStored(stored).isValid());
    QCOMPARE(fromBytes, dates::fromStored(stored));
}

void TestCommon::findsFilesWithoutRegardToCase() {
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("M12345678901.txt")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    // The match returns the name as it is on disk, not as asked.
    QCOMPARE(Paths::findNoCase(dir.path(), QStringLiteral("M12345678901.TXT")), f.fileName());
    QVERIFY(Paths::findNoCase(dir.path(), QStringLiteral("C12345678901.TXT")).isEmpty());
}

void TestCommon::dataRootFollowsQuorvelHome() {
    QTemporaryDir home;
    qputenv("QUORVEL_HOME", home.path().toLocal8Bit());
    // QUORVEL_HOME wins even over a program folder that does not exist.
    QCOMPARE(Paths::resolveRoot(QStringLiteral("/nonexistent")), home.path());
    qunsetenv("QUORVEL_HOME");
    // A program folder this user can write (root can write any) is not the
    // data root for that: only the portable marker makes it one.
    QTemporaryDir program;
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    const QString userFolder = data.path() + QStringLiteral("/Trevalinos/Quorvel");
    // Without it, a writable program folder and an empty one both resolve to the per-user folder
    // under XDG_DATA_HOME.
    QCOMPARE(Paths::resolveRoot(program.path()), userFolder);
    QCOMPARE(Paths::resolveRoot(QString()), userFolder);
    QFile marker(program.filePath(QStringLiteral("portable")));
    QVERIFY(marker.open(QIODevice::WriteOnly));
    marker.close();
    // A file named portable in the program folder makes that folder the root.
    QCOMPARE(Paths::resolveRoot(program.path()), program.path());
    // Whatever names the application object was given.
    QCoreApplication::setOrganizationName(QStringLiteral("Outra"));
    QCoreApplication::setApplicationName(QStringLiteral("Outro"));
    QVERIFY(QFile::remove(marker.fileName()));
    // Changing the application's organization and name leaves the per-user folder where it was.
    QCOMPARE(Paths::resolveRoot(program.path()), userFolder);
    qunsetenv("XDG_DATA_HOME");
    const Paths p(home.path());
    QVERIFY(p.ensureFolders());
    for (const QString& sub :
         {p.envDir(), p.recDir(), p.logDir(), p.bkpDir(), p.updDir(), p.pdfDir()})
        QVERIFY2(QFileInfo(sub).isDir(), qPrintable(sub));

    // An UPD/ that is a link is removed, the link itself: what it points to
    // keeps its content and its mode.
    QTemporaryDir victim;
    QFile kept(victim.filePath(QStringLiteral("kept")));
    QVERIFY(kept.open(QIODevice::WriteOnly) && kept.write("kept") == 4);
    kept.close();
    // Gives the target folder a distinct mode so the later check can prove ensureFolders left it
    // alone.
    QVERIFY(QFile::setPermissions(victim.path(), QFileDevice::Permissions(0x7755)));
    QVERIFY(QDir(p.updDir()).removeRecursively());
    QVERIFY(QFile::link(victim.path(), p.updDir()));
    // ensureFolders must replace the link to victim with a real folder, not write into the target.
    QVERIFY(p.ensureFolders());
    QVERIFY(isRealFolder(p.updDir()));
    QCOMPARE(QFileInfo(victim.path()).permissions() & 0x7777, QFileDevice::Permissions(0x7755));
    QCOMPARE(QDir(victim.path()).entryList(QDir::Files), QStringList{QStringLiteral("kept")});
}

void TestCommon::durableWritesReplaceInOneStep() {
    QTemporaryDir dir;
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    };
    const auto read = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    };
    const auto names = [&dir] { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); };
    const QString target = dir.filePath(QStringLiteral("alvo.txt"));
    const QString source = dir.filePath(QStringLiteral("origem.txt"));
    QVERIFY(write(target, "old"));
    QVERIFY(write(source, QByteArray(200000, 'n')));

    // A copy replaces the target with the whole source, owner-only.
    QVERIFY(copyDurably(source, target, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QCOMPARE(read(target), QByteArray(200000, 'n'));
    // Neither group nor others can read the replaced file.
    QCOMPARE(QFileInfo(target).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
             QFileDevice::Permissions());
    // A copy that cannot read its source leaves the target and nothing beside.
    QVERIFY(!copyDurably(dir.filePath(QStringLiteral("nada.txt")), target,
                         QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QCOMPARE(read(target), QByteArray(200000, 'n'));
    QCOMPARE(names(), (QStringList{QStringLiteral("alvo.txt"), QStringLiteral("origem.txt")}));

    // A rename replaces an existing target (QFile::rename would refuse).
    QVERIFY(write(source, "new"));
    QVERIFY(renameDurably(source, target));
    QCOMPARE(read(target), QByteArray("new"));
    QCOMPARE(names(), QStringList{QStringLiteral("alvo.txt")});
    // The source was moved by the previous rename, so there is nothing left to move.
    QVERIFY(!renameDurably(source, target));  // nothing to rename
    QCOMPARE(read(target), QByteArray("new"));

    // A save file commits; one cancelled leaves the old bytes.
    {
        QSaveFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("saved");
        QVERIFY(commitDurably(f));
    }
    QCOMPARE(read(target), QByteArray("saved"));
    {
        QSaveFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("lost");
        f.cancelWriting();
        // A cancelled save commits nothing, and commitDurably reports the failure.
        QVERIFY(!commitDurably(f));
    }
    QCOMPARE(read(target), QByteArray("saved"));
    // Hidden entries are listed too, so a leftover temporary file would show here.
    QCOMPARE(names(), QStringList{QStringLiteral("alvo.txt")});
    // A path whose folder does not exist cannot have that folder synced.
    QVERIFY(!syncFolderOf(dir.filePath(QStringLiteral("sem-pasta/arquivo"))));
}

QTEST_GUILESS_MAIN(TestCommon)
#include "tst_common.moc"
