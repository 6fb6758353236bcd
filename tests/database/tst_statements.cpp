/*
 * Each test builds its own Db, which opens a database in a fresh temporary directory and creates
 * table T, then drives exec, query, count and changes through it. The first test binds three rows
 * of different types and checks each stored type with typeof. The second checks that a failing
 * exec throws Error and that the next call with the same text still works. The third checks that
 * ALTER, VACUUM INTO, DROP and close succeed after many calls, and the last checks, as hex, that
 * bound texts land as QString::toUtf8 bytes.
 */
#include <QtTest>

#include "database/Database.h"

using namespace quorvel;

// exec() keeps its statements prepared: reuse must bind every value afresh,
// keep the types, report failures, and never hold the database busy.
class TestStatements : public QObject {
    Q_OBJECT
private slots:
    void reusedStatementBindsEachRowAfresh();
    void failureIsReportedAndTheStatementStaysUsable();
    void keptStatementsDoNotBlockSchemaChangesOrClose();
    void textIsStoredAsQtEncodesIt_data();
    void textIsStoredAsQtEncodesIt();
};

namespace {
// Members are built in order: dir exists before db opens a file inside it, and db is destroyed
// before dir removes the directory.
struct Db {
    QTemporaryDir dir;
    Database db{QStringLiteral("statements")};
    Db() {
        // A database that cannot be opened ends the whole run, since no test can go on without it.
        if (!db.open(dir.filePath(QStringLiteral("t.db"))))
            qFatal("cannot open");
        db.exec(
            QStringLiteral("CREATE TABLE T (K INTEGER PRIMARY KEY, I INTEGER, R REAL, "
                           "S TEXT, B BLOB)"));
    }
};
// The same text serves every insert of a test, so repeated calls go through one kept statement.
const QString kInsert = QStringLiteral("INSERT INTO T (K, I, R, S, B) VALUES (?, ?, ?, ?, ?)");
}  // namespace

void TestStatements::reusedStatementBindsEachRowAfresh() {
    Db t;
    // 1 << 40 = 1099511627776 needs 64 bits, and the blob's length is given as 2 so its leading
    // zero byte is kept.
    t.db.exec(kInsert,
              {1, qint64(1) << 40, 12.34, QStringLiteral("D'ÁGUA ç"), QByteArray("\x00\x01", 2)});
    // Both an invalid QVariant and a typed but null QString must bind as NULL and must not keep
    // row 1's values.
    t.db.exec(kInsert,
              {2, QVariant(), QVariant(), QVariant(QMetaType(QMetaType::QString)), QVariant()});
    // true is read back as integer 1 further down.
    t.db.exec(kInsert, {3, true, 5, QString(), QByteArray()});
    // changes() counts only the last statement, so this is 1 even after three inserts.
    QCOMPARE(t.db.changes(), 1);
    ResultSet r = t.db.query(QStringLiteral(
        "SELECT K, typeof(I) AS TI, I, typeof(R) AS TR, R, typeof(S) AS TS, S, typeof(B) AS TB "
        "FROM T ORDER BY K"));
    QVERIFY(r.next());
    QCOMPARE(r.integer(QStringLiteral("I")), qint64(1) << 40);
    QCOMPARE(r.number(QStringLiteral("R")), 12.34);
    QCOMPARE(r.text(QStringLiteral("S")), QStringLiteral("D'ÁGUA ç"));
    QCOMPARE(r.text(QStringLiteral("TB")), QStringLiteral("blob"));
    QVERIFY(r.next());
    // All four type names are joined so that one comparison checks that every column is NULL.
    QCOMPARE(r.text(QStringLiteral("TI")) + r.text(QStringLiteral("TR")) +
                 r.text(QStringLiteral("TS")) + r.text(QStringLiteral("TB")),
             QStringLiteral("nullnullnullnull"));
    QVERIFY(r.next());
    QCOMPARE(r.text(QStringLiteral("TI")), QStringLiteral("integer"));
    QCOMPARE(r.integer(QStringLiteral("I")), 1);
    QCOMPARE(r.number(QStringLiteral("R")), 5.0);  // the column's REAL affinity
}

void TestStatements::failureIsReportedAndTheStatementStaysUsable() {
    Db t;
    t.db.exec(kInsert, {1, 1, 1.0, QStringLiteral("a"), QVariant()});
    try {
        // Key 1 is already taken, so this insert breaks the primary key and must throw.
        t.db.exec(kInsert, {1, 2, 2.0, QStringLiteral("b"), QVariant()});
        QFAIL("a second row under the same key");
    } catch (const Error& e) {
        QVERIFY(Database::isUniqueViolation(e));
        QVERIFY(!e.description().isEmpty());
    }
    // The statement that just failed runs again with a new key; a count of 2 also shows that the
    // failed row was never stored.
    t.db.exec(kInsert, {2, 2, 2.0, QStringLiteral("b"), QVariant()});
    QCOMPARE(t.db.count(QStringLiteral("SELECT count(*) FROM T")), 2);
    // An unknown table fails before anything runs, and that failure must also throw Error.
    QVERIFY_THROWS_EXCEPTION(Error, t.db.exec(QStringLiteral("INSERT INTO NADA VALUES (1)")));
}

void TestStatements::keptStatementsDoNotBlockSchemaChangesOrClose() {
    Db t;
    {
        Transaction tx(t.db);
        for (int k = 0; k < 100; ++k)
            t.db.exec(kInsert, {k, k, 0.5, QStringLiteral("x"), QVariant()});
        tx.commit();
    }
    // This runs after 100 uses of kInsert, so a statement still holding the table busy would make
    // it fail.
    t.db.exec(QStringLiteral("ALTER TABLE T ADD COLUMN N INTEGER"));
    // The new column N is not in the insert, so it is left NULL.
    t.db.exec(kInsert, {100, 1, 1.0, QStringLiteral("y"), QVariant()});  // prepared again
    // The copy's file name is bound like any value, and the copy takes all 101 rows before the
    // DROP.
    t.db.exec(QStringLiteral("VACUUM INTO ?"), {t.dir.filePath(QStringLiteral("copy.db"))});
    t.db.exec(QStringLiteral("DROP TABLE T"));
    t.db.close();
    QVERIFY(!t.db.isOpen());
    // The same Database object opens again after close, this time on the copy, where 100 + 1 = 101
    // rows remain.
    QVERIFY(t.db.open(t.dir.filePath(QStringLiteral("copy.db"))));
    QCOMPARE(t.db.count(QStringLiteral("SELECT count(*) FROM T")), 101);
}

void TestStatements::textIsStoredAsQtEncodesIt_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QByteArray>("stored");
    // The expected bytes are whatever toUtf8 yields, even for lone surrogates, so the test follows
    // Qt's encoding and not a fixed byte list.
    const auto text = [](const QString& s) { return std::make_pair(QVariant(s), s.toUtf8()); };
    // An invalid QDate gives an empty ISO string, so the "no date" row expects empty text.
    const auto date = [](const QDate& d) {
        return std::make_pair(QVariant(d), d.toString(Qt::ISODate).toUtf8());
    };
    const std::pair<const char*, std::pair<QVariant, QByteArray>> rows[] = {
        {"empty", text(QStringLiteral(""))},
        {"ascii", text(QStringLiteral("JOSE DA SILVA"))},
        {"latin", text(QStringLiteral("D'ÁGUA ç ß ÿ"))},
        {"three bytes", text(QStringLiteral("€ 一"))},
        {"surrogate pair", text(QString::fromUtf16(u"a\U0001D11Eb"))},
        {"lone high", text(QString(QChar(0xD834)) + QStringLiteral("x"))},
        {"high at the end", text(QStringLiteral("x") + QChar(0xD834))},
        {"lone low", text(QString(QChar(0xDD1E)) + QStringLiteral("x"))},
        {"date", date(QDate(2026, 3, 9))},
        {"year below 1000", date(QDate(999, 1, 2))},
        {"no date", date(QDate())},
        {"number as text", std::make_pair(QVariant(QStringLiteral("0042")), QByteArray("0042"))},
    };
    for (const auto& [name, row] : rows)
        QTest::newRow(name) << row.first << row.second;
}

// Several texts go into one statement: each must land whole in its own
// column.
void TestStatements::textIsStoredAsQtEncodesIt() {
    QFETCH(QVariant, value);
    QFETCH(QByteArray, stored);
    Db t;
    // Each data row gets a fresh database with this extra table.
    t.db.exec(QStringLiteral("CREATE TABLE U (A, V, Z)"));  // no affinity: stored as bound
    const QString before = QStringLiteral("ANTES ç");
    t.db.exec(QStringLiteral("INSERT INTO U (A, V, Z) VALUES (?, ?, ?)"),
              {before, value, QStringLiteral("DEPOIS")});
    ResultSet r = t.db.query(
        QStringLiteral("SELECT hex(A) AS HA, hex(V) AS HV, typeof(V) AS TV, hex(Z) AS HZ FROM U"));
    QVERIFY(r.next());
    // A column with no affinity keeps "0042" and the dates as text and does not turn them into
    // numbers.
    QCOMPARE(r.text(QStringLiteral("TV")), QStringLiteral("text"));
    // hex() yields uppercase digits, so the expected bytes are hex-encoded and raised to
    // uppercase.
    QCOMPARE(r.text(QStringLiteral("HV")).toLatin1(), stored.toHex().toUpper());
    // The neighbouring columns must be unchanged, so a value bound with the wrong length shows up
    // in them.
    QCOMPARE(r.text(QStringLiteral("HA")).toLatin1(), before.toUtf8().toHex().toUpper());
    QCOMPARE(r.text(QStringLiteral("HZ")).toLatin1(), QByteArray("DEPOIS").toHex().toUpper());
}

QTEST_GUILESS_MAIN(TestStatements)
#include "tst_statements.moc"
