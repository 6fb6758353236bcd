/*
 * Checks the Database wrapper against a fresh test installation: every schema column written and
 * read back, unique-key errors told apart from other failures, the new file's version and
 * permissions, and refusal of a file that is not SQLite. It also checks transaction rollback,
 * nested rollback, bound parameters and positional row access. Each test builds its own
 * test::Installation, so no state is shared between slots.
 */
#include <QtTest>

#include "common/Dates.h"
#include "database/Database.h"
#include "database/Schema.h"
#include "support/TestSupport.h"

using namespace quorvel;

class TestDatabase : public QObject {
    Q_OBJECT
private slots:
    void everyColumnOfEveryTableRoundTrips();
    void keysRefuseASecondRowAndSayWhy();
    void freshDatabaseIsAtCurrentVersionAndPrivate();
    void notADatabaseFailsToOpen();
    void transactionRollsBackUnlessCommitted();
    void nestedTransactionRollsBackOnlyItsPart();
    void boundTextKeepsApostrophes();
    void rowsReadByPosition();
};

namespace {

// A distinct value per column, of the column's own type.
QVariant sampleFor(const db::ColumnDef& c, int i) {
    // Each value is tied to the column's position i, so the read-back loop can call this again
    // with the same i and get the same expected value.
    switch (c.type) {
        case db::ColumnType::Text: {
            // The name prefix keeps text columns distinct, and the apostrophe and "ç" test quoting
            // and non-ASCII storage. For a column "AB" at position 3 the value is "AB'ç3"; with
            // width 2, right() keeps "ç3" so the value still fits the column.
            QString s = QStringLiteral("%1'ç%2").arg(QLatin1String(c.name)).arg(i);
            if (c.width > 0)
                s = s.right(c.width);
            return s;
        }
        case db::ColumnType::Integer:
        case db::ColumnType::Number:
            // Integer and Number share one case because both are read back with integer();
            // position 4 gives 1000 + 4 = 1004.
            return qint64(1000 + i);
        case db::ColumnType::Money:
            // Gives a value with two decimal places, for example position 2 gives 100002 / 100.0 =
            // 1000.02, so the cents must survive the round trip.
            return double(100000 + i) / 100.0;
        case db::ColumnType::Date:
            // Cycles the month through 01 to 12 with zero padding so the ISO form stays valid for
            // any position; position 13 gives 1 + 13 % 12 = 2, so "2026-02-15".
            return QStringLiteral("2026-%1-15").arg(1 + i % 12, 2, 10, QLatin1Char('0'));
        case db::ColumnType::DateTime:
            return QStringLiteral("2026-05-15 08:30:00");
    }
    // Reached only if c.type holds a value that none of the cases names.
    return {};
}

}  // namespace

void TestDatabase::everyColumnOfEveryTableRoundTrips() {
    test::Installation inst;
    for (const db::TableDef& t : db::tables()) {
        QVariantMap row;
        int i = 0;
        for (const db::ColumnDef& c : t.columns)
            row[QLatin1String(c.name)] = sampleFor(c, i++);
        // The installation already holds a FLAG row, as the version test reads it. It is cleared
        // so that the first row SELECT * returns is the sample row.
        if (QLatin1String(t.name) == QLatin1String("FLAG")) {
            inst.db.exec(QStringLiteral("DELETE FROM FLAG"));
        }
        test::insertRow(inst.db, QLatin1String(t.name), row);

        // Reading only the first row assumes every other table is empty in a fresh installation; a
        // leftover row would make the comparisons below fail.
        ResultSet r = inst.db.query(QStringLiteral("SELECT * FROM ") + QLatin1String(t.name));
        QVERIFY2(r.next(), t.name);
        // Fails if the table has a column that tables() does not list, since SELECT * returns
        // every stored column.
        QCOMPARE(r.record().count(), int(t.columns.size()));
        i = 0;
        for (const db::ColumnDef& c : t.columns) {
            const QString name = QLatin1String(c.name);
            const QVariant expected = sampleFor(c, i++);
            if (c.type == db::ColumnType::Money) {
                // Money is compared as Money, not as a double, so 1000.02 must come back as the
                // same amount built by fromDouble.
                QCOMPARE(r.money(name), Money::fromDouble(expected.toDouble()));
            } else if (c.type == db::ColumnType::Integer || c.type == db::ColumnType::Number) {
                QCOMPARE(r.integer(name), expected.toLongLong());
            } else {
                // Date and DateTime fall through here with Text, so their stored text must match
                // the ISO string that was written.
                QCOMPARE(r.text(name), expected.toString());
            }
        }
    }
}

void TestDatabase::keysRefuseASecondRowAndSayWhy() {
    test::Installation inst;
    const QVariantMap mov{{QStringLiteral("MOV_CODSBG"), QStringLiteral("12345678901")},
                          {QStringLiteral("MOV_IDENT"), 123},
                          {QStringLiteral("MOV_TIPO"), 1}};
    test::insertRow(inst.db, QStringLiteral("MOVIMENTO"), mov);
    try {
        // The same key values go in twice, so the second insert must throw; isUniqueViolation must
        // recognise this error as a duplicate.
        test::insertRow(inst.db, QStringLiteral("MOVIMENTO"), mov);
        QFAIL("second row with the same key was accepted");
    } catch (const Error& e) {
        QVERIFY(Database::isUniqueViolation(e));
    }
    // Another failure is not taken for a duplicate.
    try {
        // Only MOV_CODSBG is given, so the row fails for lack of its key columns rather than for a
        // clash. isUniqueViolation must say no.
        inst.db.exec(QStringLiteral("INSERT INTO MOVIMENTO (MOV_CODSBG) VALUES ('x')"));
        QFAIL("row without key columns was accepted");
    } catch (const Error& e) {
        QVERIFY(!Database::isUniqueViolation(e));
    }
}

void TestDatabase::freshDatabaseIsAtCurrentVersionAndPrivate() {
    test::Installation inst;
    QCOMPARE(
        inst.db.scalar(QStringLiteral("SELECT FLAG_VERSAO FROM FLAG WHERE CHAVE = 1")).toString(),
        QStringLiteral("8.1.0"));
    // Masking with 0x0077 keeps only the group and other permission bits, so an empty result means
    // only the owner has any access to the file.
    QCOMPARE(QFile::permissions(inst.session.paths.database()) & 0x0077,
             QFileDevice::Permissions());
}

void TestDatabase::notADatabaseFailsToOpen() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("quorvel.db"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // 4096 bytes of 'x' lack the SQLite file header, so opening must fail, leave an error text and
    // not count as open.
    f.write(QByteArray(4096, 'x'));
    f.close();
    Database db(QStringLiteral("bad"));
    QVERIFY(!db.open(path));
    QVERIFY(!db.lastError().isEmpty());
    QVERIFY(!db.isOpen());
}

void TestDatabase::transactionRollsBackUnlessCommitted() {
    test::Installation inst;
    {
        // Leaving the scope without commit() must roll back the insert, which the count of zero
        // then shows.
        Transaction tx(inst.db);
        test::insertSubgroup(inst.db, QStringLiteral("11111111111"), QStringLiteral("A"));
    }
    QCOMPARE(inst.db.count(QStringLiteral("SELECT count(*) FROM PARAMETRO")), 0);
    {
        Transaction tx(inst.db);
        test::insertSubgroup(inst.db, QStringLiteral("11111111111"), QStringLiteral("A"));
        tx.commit();
    }
    QCOMPARE(inst.db.count(QStringLiteral("SELECT count(*) FROM PARAMETRO")), 1);
    // After a commit the Transaction's destructor must not leave a transaction open on the
    // connection.
    QVERIFY(!inst.db.inTransaction());
}

void TestDatabase::nestedTransactionRollsBackOnlyItsPart() {
    test::Installation inst;
    Transaction outer(inst.db);
    test::insertSubgroup(inst.db, QStringLiteral("11111111111"), QStringLiteral("A"));
    {
        // The inner Transaction is never committed, so only subgroup B is undone; A survives the
        // outer commit, giving a count of 1.
        Transaction inner(inst.db);
        test::insertSubgroup(inst.db, QStringLiteral("22222222222"), QStringLiteral("B"));
    }
    outer.commit();
    QCOMPARE(inst.db.count(QStringLiteral("SELECT count(*) FROM PARAMETRO")), 1);
}

void TestDatabase::boundTextKeepsApostrophes() {
    test::Installation inst;
    // The name is passed as a bound value, so the apostrophe and ampersand must come back
    // unchanged.
    test::insertSubgroup(inst.db, QStringLiteral("11111111111"), QStringLiteral("D'ÁVILA & CIA"));
    QCOMPARE(inst.db
                 .scalar(QStringLiteral("SELECT SBG_NOME FROM PARAMETRO WHERE SBG_CODSBG = ?"),
                         {QStringLiteral("11111111111")})
                 .toString(),
             QStringLiteral("D'ÁVILA & CIA"));
    // A code with a leading space is another subgroup.
    QVERIFY(!inst.db.exists(QStringLiteral("SELECT 1 FROM PARAMETRO WHERE SBG_CODSBG = ?"),
                            {QStringLiteral(" 11111111111")}));
}

void TestDatabase::rowsReadByPosition() {
    test::Installation inst;
    test::insertRow(inst.db, QStringLiteral("MOVIMENTO"),
                    {{QStringLiteral("MOV_CODSBG"), QStringLiteral("12345678901")},
                     {QStringLiteral("MOV_IDENT"), 52998224725LL},
                     {QStringLiteral("MOV_TIPO"), 2},
                     {QStringLiteral("MOV_NOME"), QStringLiteral("JOÃO D'ÁVILA")},
                     {QStringLiteral("MOV_DTNASC"), QStringLiteral("1980-05-10")},
                     {QStringLiteral("MOV_VALOR"), 4.35}});
    QStringList seen;
    inst.db.forEachRow(
        QStringLiteral("SELECT MOV_IDENT, MOV_NOME, MOV_DTNASC, MOV_VALOR, MOV_CPF, MOV_DTMOV "
                       "FROM MOVIMENTO WHERE MOV_CODSBG = ?"),
        {QStringLiteral("12345678901")}, [&](const Row& r) {
            // Columns are read by index in SELECT order. MOV_CPF was never written, so integer(4)
            // shows how a null reads as an integer, "0". MOV_DTMOV is checked with isNull first.
            // The money 4.35 must come back as 435 cents.
            seen << QString::number(r.integer(0)) << r.text(1) << dates::toScreen(r.date(2))
                 << QString::number(r.money(3).cents()) << QString::number(r.integer(4))
                 << (r.isNull(5) ? QStringLiteral("null") : r.text(5));
        });
    QCOMPARE(seen, (QStringList{QStringLiteral("52998224725"), QStringLiteral("JOÃO D'ÁVILA"),
                                QStringLiteral("10/05/1980"), QStringLiteral("435"),
                                QStringLiteral("0"), QStringLiteral("null")}));
    try {
        // The unknown column must make forEachRow throw an Error that names the column.
        inst.db.forEachRow(QStringLiteral("SELECT nada FROM MOVIMENTO"), {}, [](const Row&) {});
        QFAIL("a bad statement was accepted");
    } catch (const Error& e) {
        QVERIFY(e.description().contains(QStringLiteral("nada")));
    }
    // A failure inside the loop leaves the connection usable.
    QVERIFY_THROWS_EXCEPTION(
        Error, inst.db.forEachRow(QStringLiteral("SELECT 1"), {}, [](const Row&) {
            // An exception thrown by the callback must leave forEachRow as the same Error, and the
            // count query after it shows the connection still works.
            throw Error::user(QStringLiteral("teste"), QStringLiteral("parou"));
        }));
    QCOMPARE(inst.db.count(QStringLiteral("SELECT count(*) FROM MOVIMENTO")), 1);
}

// Builds main() without a GUI application object, which these database tests do not need.
QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
