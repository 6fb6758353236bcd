/*
 * Checks that Altera_Tabela_Versao brings a database file of each known older version to 8.1.0.
 * The result must match the schema of a fresh installation, keep existing rows, and fill the
 * columns it adds with the values each missing step should give. OldFile builds the old-version
 * file with known rows. schemaOf turns any database into a comparable list of tables, columns and
 * indexes, and fileBytes shows whether a failed or skipped upgrade changed the file at all. The
 * same kToday goes to the old file, the fresh installation and the upgrade, so columns filled with
 * today's date have one known value.
 */
#include <QtTest>

#include "common/Dates.h"
#include "database/Database.h"
#include "database/Schema.h"
#include "database/SchemaUpgrade.h"
#include "support/OldSchema.h"
#include "support/TestSupport.h"

using namespace quorvel;

namespace {

// Fixed "today" passed to the upgrade, so the date columns it fills can be compared with
// dates::toIso(kToday).
const QDate kToday(2026, 12, 12);
const QStringList kCodes = {QStringLiteral("10000000001"), QStringLiteral("20000000002"),
                            QStringLiteral("30000000003")};

// An installation whose database is a file of an older version, with three
// subgroups (SBG_CONTRIB "N", "S", "*"), an invoice with two lives, a movement
// row and a layout. Columns a version lacks are left out; the others carry
// values the upgrade must not touch unless it adds the column.
struct OldFile : test::Installation {
    // Opens the database path itself and builds the old schema on it with createOldSchema. If the
    // file cannot be opened, qFatal stops the whole test run, since no case below can work.
    explicit OldFile(const QString& version) : test::Installation(kToday, false) {
        if (!db.open(session.paths.database()))
            qFatal("cannot open");
        test::createOldSchema(db, version);
        const QStringList contrib = {"N", "S", "*"};
        for (int i = 0; i < kCodes.size(); ++i) {
            test::insertExisting(db, "PARAMETRO",
                                 {{"SBG_CODSBG", kCodes[i]},
                                  {"SBG_NOME", QStringLiteral("EMPRESA D'OESTE %1").arg(i)},
                                  {"SBG_IDADE_MAX_1", 60 + 5 * i},
                                  {"SBG_CONTRIB", contrib[i]},
                                  {"SBG_IMPR_DPS", "X"},
                                  {"SBG_IDADE_IMPL", 99},
                                  {"SBG_MIGR_NTV", "S"},
                                  {"SBG_DT_PROX_FAT", "2020-01-01"}});
        }
        test::insertExisting(db, "FATURA",
                             {{"FAT_CODSBG", kCodes[0]},
                              {"FAT_FATURA", 123456},
                              {"FAT_REFATURA", 0},
                              {"FAT_VALOR", 10.5},
                              {"FAT_RET_IMPOSTO", 7.25},
                              {"FAT_SIAPE", 1.5}});
        for (const QString& cert : {QStringLiteral("1"), QStringLiteral("2")}) {
            test::insertExisting(db, "VIDAS",
                                 {{"VIDA_CODSBG", kCodes[0]},
                                  {"VIDA_FATURA", 123456},
                                  {"VIDA_REFAT", 0},
                                  {"VIDA_CERTIFIC", cert},
                                  {"VIDA_TPMOV", 1},
                                  {"VIDA_NOME", "VIDA " + cert},
                                  {"VIDA_ULT_POS", "N"},
                                  {"VIDA_QM", 3}});
        }
        test::insertExisting(db, "MOVIMENTO",
                             {{"MOV_CODSBG", kCodes[0]},
                              {"MOV_IDENT", 12345678909LL},
                              {"MOV_TIPO", 1},
                              {"MOV_NOME", "FULANO"},
                              {"MOV_ADMISSAO", "2001-02-03 00:00:00"}});
        test::insertExisting(db, "LAYOUT", {{"LAY_CODSBG", kCodes[0]}, {"LAY_POS_NOMSEG", 5}});
    }

    // Returns the first result column of every row as text, in row order, so each check can
    // compare a whole column against a QStringList.
    QStringList column(const QString& sql) {
        QStringList out;
        ResultSet r = db.query(sql);
        while (r.next())
            out << r.value(r.record().fieldName(0)).toString();
        return out;
    }
};

// An empty array means the file could not be read. Callers compare the whole file byte for byte
// before and after an upgrade attempt.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Every table's columns (name, type, not null, default) and every index with
// its columns, as SQLite reports them.
QStringList schemaOf(Database& db) {
    QStringList out;
    ResultSet t = db.query(
        "SELECT name, type FROM sqlite_master WHERE type IN ('table', 'index') ORDER BY name");
    QList<QPair<QString, QString>> objects;
    while (t.next())
        objects << qMakePair(t.text("name"), t.text("type"));
    for (const auto& [name, type] : objects) {
        ResultSet c =
            db.query(type == "table" ? "SELECT name || ' ' || type || ' ' || \"notnull\" || ' ' || "
                                       "ifnull(dflt_value, '') AS d FROM pragma_table_info(?)"
                                     : "SELECT ifnull(name, '') AS d FROM pragma_index_info(?)",
                     {name});
        QStringList cols;
        while (c.next())
            cols << c.text("d");
        QString unique;
        if (type == "index") {
            // Uniqueness is read from the stored CREATE statement. An index that SQLite made
            // itself has no stored SQL, so it converts to an empty string and is never marked
            // unique.
            unique = db.scalar("SELECT sql FROM sqlite_master WHERE name = ?", {name})
                             .toString()
                             .startsWith("CREATE UNIQUE")
                         ? " unique"
                         : "";
        }
        out << type + " " + name + unique + ": " + cols.join(", ");
    }
    return out;
}

}  // namespace

class TestSchemaUpgrade : public QObject {
    Q_OBJECT
private slots:
    void upgradesEveryKnownVersion_data();
    void upgradesEveryKnownVersion();
    void currentVersionIsNotTouched();
    void failureMidChainLeavesTheFileAsItWas();
    void existingColumnIsSkippedAndKept();
    void unknownVersionIsRefusedAndNothingChanges_data();
    void unknownVersionIsRefusedAndNothingChanges();
};

void TestSchemaUpgrade::upgradesEveryKnownVersion_data() {
    QTest::addColumn<QString>("version");
    for (const char* v : {"7.0", "7.0.1", "7.0.2", "7.0.3", "7.1", "8.0", "8.1"})
        QTest::newRow(v) << QString::fromLatin1(v);
}

void TestSchemaUpgrade::upgradesEveryKnownVersion() {
    QFETCH(QString, version);
    OldFile f(version);
    // The version string is passed in together with the file, so the chain of steps run depends on
    // this argument.
    Altera_Tabela_Versao(f.db, version, kToday);

    QCOMPARE(f.db.scalar("SELECT FLAG_VERSAO FROM FLAG WHERE CHAVE = 1").toString(),
             QStringLiteral("8.1.0"));
    test::Installation fresh(kToday);
    // The upgraded file must have exactly the tables, columns, types, defaults and indexes of a
    // new 8.1.0 installation.
    QCOMPARE(schemaOf(f.db), schemaOf(fresh.db));

    // Nothing that was there is lost.
    QCOMPARE(f.column("SELECT SBG_CODSBG FROM PARAMETRO ORDER BY 1"), kCodes);
    QCOMPARE(f.column("SELECT SBG_NOME FROM PARAMETRO ORDER BY SBG_CODSBG").first(),
             QStringLiteral("EMPRESA D'OESTE 0"));
    QCOMPARE(f.column("SELECT VIDA_NOME FROM VIDAS ORDER BY 1"), (QStringList{"VIDA 1", "VIDA 2"}));
    QCOMPARE(f.column("SELECT FAT_VALOR FROM FATURA"), QStringList{"10.5"});
    QCOMPARE(f.column("SELECT LAY_POS_NOMSEG FROM LAYOUT"), QStringList{"5"});

    const QString today = dates::toIso(kToday);
    const QString byCode = " FROM PARAMETRO ORDER BY SBG_CODSBG";
    // When the version predates step B, SBG_CONTRIB did not exist and was left out of OldFile, so
    // the upgrade adds it as "N" for all three subgroups. Otherwise "N", "S" and "*" stay as
    // written.
    if (test::stepMissing('B', version)) {
        QCOMPARE(f.column("SELECT SBG_CONTRIB" + byCode), (QStringList{"N", "N", "N"}));
        QCOMPARE(f.column("SELECT SBG_COBERT_FILHOS" + byCode), (QStringList{" ", " ", " "}));
        QCOMPARE(f.column("SELECT SBG_PERC_COB_FIL || SBG_NOVO" + byCode),
                 (QStringList{"0N", "0N", "0N"}));
        QCOMPARE(f.column("SELECT MOV_CAPITAL_ANT || '/' || MOV_PREMIO_ANT FROM MOVIMENTO"),
                 QStringList{"0/0.0"});
        QCOMPARE(f.column("SELECT LAY_POS_TITCJ || LAY_FOR_TITCJ FROM LAYOUT"), QStringList{"00"});
    } else {
        QCOMPARE(f.column("SELECT SBG_CONTRIB" + byCode), (QStringList{"N", "S", "*"}));
    }
    if (test::stepMissing('D', version)) {
        // "N" exactly where the contribution is "N".
        const QStringList expected = test::stepMissing('B', version) ? QStringList{"N", "N", "N"}
                                                                     : QStringList{"N", "S", "S"};
        QCOMPARE(f.column("SELECT SBG_IMPR_DPS" + byCode), expected);
        QCOMPARE(f.column("SELECT SBG_IDADE_IMPL" + byCode), (QStringList{"60", "65", "70"}));
    } else {
        QCOMPARE(f.column("SELECT SBG_IMPR_DPS" + byCode), (QStringList{"X", "X", "X"}));
        QCOMPARE(f.column("SELECT SBG_IDADE_IMPL" + byCode), (QStringList{"99", "99", "99"}));
    }
    // Step E fills its new columns with fixed values and with kToday, replacing the 2020-01-01
    // next billing date, and creates BOLETO empty; versions after E keep what OldFile wrote.
    if (test::stepMissing('E', version)) {
        QCOMPARE(f.column("SELECT SBG_MIGR_NTV || SBG_FLG_MATR" + byCode),
                 (QStringList{"NN", "NN", "NN"}));
        QCOMPARE(f.column("SELECT SBG_DT_PROX_FAT" + byCode), (QStringList{today, today, today}));
        // The three codes are summed, so "0" shows that they add up to zero.
        QCOMPARE(f.column("SELECT SBG_COD_CIA + SBG_COD_RAMO + SBG_ESTR_VENDA" + byCode),
                 (QStringList{"0", "0", "0"}));
        QCOMPARE(f.column("SELECT FAT_LANC_FINANC || '/' || FAT_RET_IMPOSTO FROM FATURA"),
                 QStringList{" /0.0"});
        QCOMPARE(f.column("SELECT MOV_ADMISSAO FROM MOVIMENTO"), QStringList{today + " 00:00:00"});
        QCOMPARE(f.column("SELECT VIDA_ULT_POS || VIDA_SEQ_MOV || '/' || VIDA_ADMISSAO FROM VIDAS"),
                 (QStringList{"S0/" + today, "S0/" + today}));
        QCOMPARE(f.db.count("SELECT count(*) FROM BOLETO"), qint64(0));
    } else {
        QCOMPARE(f.column("SELECT SBG_MIGR_NTV" + byCode), (QStringList{"S", "S", "S"}));
        QCOMPARE(f.column("SELECT SBG_DT_PROX_FAT" + byCode).first(), QStringLiteral("2020-01-01"));
        QCOMPARE(f.column("SELECT FAT_RET_IMPOSTO FROM FATURA"), QStringList{"7.25"});
        QCOMPARE(f.column("SELECT VIDA_ULT_POS FROM VIDAS"), (QStringList{"N", "N"}));
    }
    QCOMPARE(f.column("SELECT VIDA_QM FROM VIDAS"),
             (test::stepMissing('F', version) ? QStringList{"1", "1"} : QStringList{"3", "3"}));
    // Concatenating with '' gives the REAL's text form. Every listed version ends with "0.0" here,
    // although OldFile writes 1.5 where the column exists.
    QCOMPARE(f.column("SELECT FAT_SIAPE || '' FROM FATURA"), QStringList{"0.0"});

    // The current key holds: the same life in two billing groups, then in
    // two sequences, and no more.
    const QVariantMap life{{"VIDA_CODSBG", kCodes[0]}, {"VIDA_FATURA", 123456},
                           {"VIDA_REFAT", 0},          {"VIDA_CERTIFIC", "1"},
                           {"VIDA_TPMOV", 7},          {"VIDA_SEQ_MOV", 0}};
    // The existing lives use VIDA_TPMOV 1, so this row with 7 must be accepted. The next one
    // differs only in VIDA_SEQ_MOV, and a third copy of it must break the key.
    test::insertRow(f.db, "VIDAS", life);
    QVariantMap next = life;
    next["VIDA_SEQ_MOV"] = 1;
    test::insertRow(f.db, "VIDAS", next);
    QVERIFY_THROWS_EXCEPTION(Error, test::insertRow(f.db, "VIDAS", next));
}

void TestSchemaUpgrade::currentVersionIsNotTouched() {
    OldFile f("8.1.0");
    // The bytes are read after OldFile has written its rows, so any write by the upgrade, even of
    // the same values, would show as a difference.
    const QByteArray before = fileBytes(f.session.paths.database());
    Altera_Tabela_Versao(f.db, "8.1.0", kToday);
    QCOMPARE(fileBytes(f.session.paths.database()), before);
}

void TestSchemaUpgrade::failureMidChainLeavesTheFileAsItWas() {
    OldFile f("7.0");
    // Step E fills the invoices' new columns; this trigger makes that fail
    // after steps A to D have run.
    f.db.exec(
        "CREATE TRIGGER falha BEFORE UPDATE ON FATURA "
        "BEGIN SELECT RAISE(ABORT, 'falha simulada'); END");
    // The baseline is taken after the trigger is created, so the trigger itself is part of the
    // expected file.
    const QByteArray before = fileBytes(f.session.paths.database());
    try {
        Altera_Tabela_Versao(f.db, "7.0", kToday);
        QFAIL("the upgrade went through");
    } catch (const Error& e) {
        // The error must carry SQLite's own message, name the step that failed and end by saying
        // nothing was changed.
        QVERIFY2(e.description().contains("falha simulada"), qPrintable(e.description()));
        QVERIFY(e.description().contains("passo E"));
        QVERIFY(e.description().endsWith("Nada foi alterado."));
    }
    // The failed chain must leave no transaction open and the file byte-identical, with FLAG still
    // at 7.0, so steps A to D are undone as well.
    QVERIFY(!f.db.inTransaction());
    QCOMPARE(fileBytes(f.session.paths.database()), before);
    QCOMPARE(f.db.scalar("SELECT FLAG_VERSAO FROM FLAG").toString(), QStringLiteral("7.0"));

    // Mended, the second run goes through.
    f.db.exec("DROP TRIGGER falha");
    // The same call on the same file now succeeds, so a failed run leaves nothing behind that
    // blocks a retry.
    Altera_Tabela_Versao(f.db, "7.0", kToday);
    QCOMPARE(f.db.scalar("SELECT FLAG_VERSAO FROM FLAG").toString(), QStringLiteral("8.1.0"));
}

void TestSchemaUpgrade::existingColumnIsSkippedAndKept() {
    // A 7.1 file that already has two of the columns step E adds.
    OldFile f("7.1");
    // The column is added and set to 'X' before the upgrade; step E must skip adding it and keep
    // 'X' rather than fill it with "N".
    f.db.exec("ALTER TABLE PARAMETRO ADD COLUMN SBG_MIGR_NTV TEXT");
    f.db.exec("UPDATE PARAMETRO SET SBG_MIGR_NTV = 'X'");
    // BOLETO is created here with only two columns, so step E must add its missing columns and the
    // pk_BOLETO index to the existing table rather than create it.
    f.db.exec("CREATE TABLE BOLETO (BOL_CODSBG TEXT NOT NULL, BOL_FATURA INTEGER NOT NULL)");
    Altera_Tabela_Versao(f.db, "7.1", kToday);
    QCOMPARE(f.column("SELECT SBG_MIGR_NTV FROM PARAMETRO"), (QStringList{"X", "X", "X"}));
    QCOMPARE(f.column("SELECT SBG_FLG_MATR FROM PARAMETRO"), (QStringList{"N", "N", "N"}));
    QVERIFY(f.db.exists("SELECT 1 FROM pragma_table_info('BOLETO') WHERE name = 'BOL_DESCR_9'"));
    QVERIFY(f.db.exists("SELECT 1 FROM sqlite_master WHERE name = 'pk_BOLETO'"));
}

void TestSchemaUpgrade::unknownVersionIsRefusedAndNothingChanges_data() {
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("says");
    // Versions below 7.0 get their own message; any other version that is not in the known list,
    // including text that is not a version number at all, is reported as unknown.
    QTest::newRow("older than 7.0") << "6.5"
                                    << "anterior à 7.0";
    QTest::newRow("unknown 7.x") << "7.0.9"
                                 << "versão desconhecida";
    QTest::newRow("not a version") << "abc"
                                   << "versão desconhecida";
    QTest::newRow("empty") << ""
                           << "versão desconhecida";
}

void TestSchemaUpgrade::unknownVersionIsRefusedAndNothingChanges() {
    QFETCH(QString, version);
    QFETCH(QString, says);
    OldFile f("7.0");
    // The bad version is written into FLAG before the baseline is taken, so the refusal must
    // change nothing at all, not even FLAG.
    f.db.exec("UPDATE FLAG SET FLAG_VERSAO = ?", {version});
    const QByteArray before = fileBytes(f.session.paths.database());
    try {
        Altera_Tabela_Versao(f.db, version, kToday);
        QFAIL("an unknown version was upgraded");
    } catch (const Error& e) {
        // The refusal must be a user error carrying the expected text and stating that nothing was
        // changed.
        QCOMPARE(e.number(), kUserError);
        QVERIFY2(e.description().contains(says), qPrintable(e.description()));
        QVERIFY(e.description().contains("Nada foi alterado."));
    }
    QCOMPARE(fileBytes(f.session.paths.database()), before);
}

// Builds main() without a GUI application object, which these database tests do not need.
QTEST_GUILESS_MAIN(TestSchemaUpgrade)
#include "tst_schemaupgrade.moc"
