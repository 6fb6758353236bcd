/*
 * Tests the start sequence run by Startup against a temporary installation. Each case first
 * prepares the database file: its subgroups, its FLAG row, its version or indexes, or no file at
 * all. It then builds a Startup with a callback that says whether updates are waiting, and
 * sometimes an upgrader, and checks four things: the Outcome of run(), the session fields it sets,
 * the messages the recording interaction received, and what is left on disk. The Fixture closes
 * its database first so that run() opens the file itself. Tests that change the file reopen f.db,
 * edit it and close it again before run(). The last two cases check the free functions
 * compareVersions and isValidSubgroupCode.
 */
#include <QtTest>

#include "database/Schema.h"
#include "session/Startup.h"
#include "support/TestSupport.h"

using namespace quorvel;

namespace {
const QString kA = QStringLiteral("10000000001");
const QString kB = QStringLiteral("20000000002");

// An installation whose database file holds the given subgroups but is
// closed, as before a start.
struct Fixture : test::Installation {
    // Each code gets the name "EMPRESA " plus the code, which is what the expected entries repeat
    // after the code and five spaces. Closing the database leaves the file unopened, as it is
    // before a real start.
    explicit Fixture(const QStringList& codes) {
        for (const QString& c : codes)
            test::insertSubgroup(db, c, QStringLiteral("EMPRESA ") + c);
        db.close();
    }
};
}  // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void listsSubgroups_data();
    void listsSubgroups();
    void lockedAnsweredYesSkipsTheRest();
    void lockedAnsweredNoEnds();
    void newInstallationGetsAnEmptyDatabase();
    void missingFlagRowIsFatalAndChangesNothing();
    void newerVersionIsFatalAndChangesNothing();
    void currentVersionGetsTodaysIndexes();
    void olderVersionRunsTheUpgrader();
    void unreadableDatabaseEnds();
    void fileInPlaceOfAFolderIsNamed();
    void versionsCompareByNumber();
    void subgroupCodesAreElevenDigits();
};

// Columns: the codes inserted, the combo entries expected, the preselected index, the subgroup
// code the session ends with, and whether the test caption is on. A lone subgroup is preselected
// at index 0 and becomes the session code. Two subgroups or none leave -1 and kNoSubgroup.
// kNewSubgroups is always the last entry.
void TestStartup::listsSubgroups_data() {
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("cod");
    QTest::addColumn<bool>("testCaption");
    // Only this row sets testCaption, because its single subgroup is kTestSubgroup.
    QTest::newRow("only the test subgroup")
        << QStringList{kTestSubgroup}
        << QStringList{kTestSubgroup + "     EMPRESA " + kTestSubgroup, kNewSubgroups} << 0
        << kTestSubgroup << true;
    // A single official subgroup is preselected in the same way, but without the test caption.
    QTest::newRow("one official subgroup")
        << QStringList{kA} << QStringList{kA + "     EMPRESA " + kA, kNewSubgroups} << 0 << kA
        << false;
    QTest::newRow("two subgroups, in code order")
        << QStringList{kB, kTestSubgroup}
        << QStringList{kB + "     EMPRESA " + kB, kTestSubgroup + "     EMPRESA " + kTestSubgroup,
                       kNewSubgroups}
        << -1 << kNoSubgroup << false;
    // An empty table still yields the new-subgroups entry, with nothing selected.
    QTest::newRow("none") << QStringList{} << QStringList{kNewSubgroups} << -1 << kNoSubgroup
                          << false;
}

void TestStartup::listsSubgroups() {
    QFETCH(QStringList, codes);
    QFETCH(QStringList, entries);
    QFETCH(int, selected);
    QFETCH(QString, cod);
    QFETCH(bool, testCaption);
    Fixture f(codes);
    bool asked = false;
    // The callback reports that no updates are waiting, and asked proves that run() consulted it
    // on the normal path.
    Startup st(f.session, [&] {
        asked = true;
        return false;
    });
    QCOMPARE(st.run(), Startup::Outcome::Ready);
    QVERIFY(asked);
    QCOMPARE(st.subgroups().entries, entries);
    QCOMPARE(st.subgroups().selected, selected);
    QCOMPARE(st.subgroups().testCaption, testCaption);
    QCOMPARE(f.session.CodSubgrupo, cod);
    // A normal start shows no message at all.
    QVERIFY(f.ui.shown.empty());
    // codeOfEntry maps the trailing entry to kNewSubgroups and a subgroup entry to its first
    // eleven characters, which are the code.
    QCOMPARE(Startup::codeOfEntry(entries.back()), kNewSubgroups);
    QCOMPARE(Startup::codeOfEntry(entries.front()),
             codes.isEmpty() ? kNewSubgroups : entries.front().left(11));
}

void TestStartup::lockedAnsweredYesSkipsTheRest() {
    Fixture f({kA});
    // A version the check would refuse proves that the check did not run.
    f.db.open(f.session.paths.database());
    f.db.exec(QStringLiteral("UPDATE FLAG SET FLAG_VERSAO = '99.0'"));
    f.db.close();
    // The recording interaction answers its one queued question with yes.
    f.ui.answers = {true};
    // The callback reports waiting updates, so run() asks the question and stops before reading
    // the subgroups.
    Startup st(f.session, [] { return true; });
    QCOMPARE(st.run(), Startup::Outcome::Locked);
    // The session code becomes kLocked, and no subgroup list is built.
    QCOMPARE(f.session.CodSubgrupo, kLocked);
    QCOMPARE(f.ui.shown.size(), size_t(1));
    const auto& q = f.ui.shown.front();
    QCOMPARE(q.kind, RecordingInteraction::Shown::Question);
    QCOMPARE(q.icon, Icon::Critical);
    QCOMPARE(q.title,
             QStringLiteral("TREVALINOS - Quorvel - Movimentação Eletrônica de Segurados"));
    QVERIFY(q.text.startsWith(QStringLiteral("Atenção...\r\n\r\nO Sistema Quorvel possui")));
    QVERIFY(
        q.text.endsWith(QStringLiteral("efetivadas.\r\n\r\nVocê já reiniciou o computador ? ")));
    QVERIFY(st.subgroups().entries.isEmpty());
    // A yes answer lets the program go on in the locked state rather than ending it.
    QVERIFY(!f.ui.ended);
}

// A no answer ends the program after a warning that uses the common title.
void TestStartup::lockedAnsweredNoEnds() {
    Fixture f({kA});
    f.ui.answers = {false};
    Startup st(f.session, [] { return true; });
    QCOMPARE(st.run(), Startup::Outcome::Ended);
    QVERIFY(f.ui.ended);
    QCOMPARE(f.ui.shown.back().text, QStringLiteral("Favor reiniciar seu computador"));
    QCOMPARE(f.ui.shown.back().icon, Icon::Warning);
    QCOMPARE(f.ui.shown.back().title, kTitle);
}

void TestStartup::newInstallationGetsAnEmptyDatabase() {
    // createDatabase false leaves no file. run() must create one stamped with db::kSchemaVersion
    // in the FLAG row with key 1, and take TipoResp 1 from that new row.
    test::Installation inst(QDate(2026, 12, 12), /*createDatabase=*/false);
    QVERIFY(!QFile::exists(inst.session.paths.database()));
    Startup st(inst.session, [] { return false; });
    QCOMPARE(st.run(), Startup::Outcome::Ready);
    QCOMPARE(st.subgroups().entries, QStringList{kNewSubgroups});
    QCOMPARE(
        inst.db.scalar(QStringLiteral("SELECT FLAG_VERSAO FROM FLAG WHERE CHAVE = 1")).toString(),
        db::kSchemaVersion);
    QCOMPARE(inst.session.TipoResp, 1);
}

// Deleting every FLAG row leaves run() no version to check. The byte snapshot taken before the run
// must match afterwards, proving that nothing was written.
void TestStartup::missingFlagRowIsFatalAndChangesNothing() {
    Fixture f({kA});
    f.db.open(f.session.paths.database());
    f.db.exec(QStringLiteral("DELETE FROM FLAG"));
    f.db.close();
    QFile file(f.session.paths.database());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    Startup st(f.session, [] { return false; });
    QCOMPARE(st.run(), Startup::Outcome::Ended);
    QVERIFY(f.ui.ended);
    QCOMPARE(f.ui.shown.back().icon, Icon::Critical);
    QVERIFY(f.ui.shown.back().text.contains(QStringLiteral("FLAG")));
    // run() opens the file through the session's connection, and later tests query f.db after
    // run() without reopening it. Closing it here lets the file be read as it stands.
    f.db.close();
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
}

// A database of this version made before an index was replaced and two
// were found unused: the old indexes go, the new one comes, and the
// reconciliation's read sorts nothing.
void TestStartup::currentVersionGetsTodaysIndexes() {
    Fixture f({kA});
    f.db.open(f.session.paths.database());
    // The current index is replaced by the three older ones, at the same schema version, so run()
    // has to reconcile the indexes.
    f.db.exec(QStringLiteral("DROP INDEX ix_VIDAS_FATURA_VIDA"));
    f.db.exec(
        QStringLiteral("CREATE INDEX ix_VIDAS_FATURA_IDENT ON VIDAS (VIDA_CODSBG, "
                       "VIDA_FATURA, VIDA_REFAT, VIDA_IDENT, VIDA_TIPO)"));
    f.db.exec(
        QStringLiteral("CREATE INDEX ix_VIDAS_FATURA ON VIDAS (VIDA_CODSBG, VIDA_FATURA, "
                       "VIDA_REFAT, VIDA_NOME)"));
    f.db.exec(QStringLiteral("CREATE INDEX ix_MOVIMENTO_NOME ON MOVIMENTO (MOV_CODSBG, MOV_NOME)"));
    f.db.close();
    Startup st(f.session, [] { return false; });
    QCOMPARE(st.run(), Startup::Outcome::Ready);
    // Looks an index up by name in sqlite_master.
    auto indexExists = [&](const char* name) {
        return f.db.exists(
            QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?"),
            {QLatin1String(name)});
    };
    QVERIFY(!indexExists("ix_VIDAS_FATURA_IDENT"));
    QVERIFY(!indexExists("ix_VIDAS_FATURA"));
    QVERIFY(!indexExists("ix_MOVIMENTO_NOME"));
    QVERIFY(indexExists("ix_VIDAS_FATURA_VIDA"));
    QString plan;
    // Asks SQLite how it would run the reconciliation read for kA, invoice 1, refat 0.
    ResultSet r = f.db.query(
        QStringLiteral(
            "EXPLAIN QUERY PLAN SELECT * FROM VIDAS WHERE VIDA_CODSBG = ? AND VIDA_FATURA = ? AND "
            "VIDA_REFAT = ? ORDER BY VIDA_IDENT, VIDA_TIPO, VIDA_TPMOV, VIDA_SEQ_MOV"),
        {kA, 1, 0});
    while (r.next())
        plan += r.text(QStringLiteral("detail")) + QLatin1Char('\n');
    QVERIFY2(plan.contains(QStringLiteral("ix_VIDAS_FATURA_VIDA")), qPrintable(plan));
    // A "TEMP B-TREE" line would mean SQLite sorts the rows itself instead of reading them in the
    // index's order.
    QVERIFY2(!plan.contains(QStringLiteral("TEMP B-TREE")), qPrintable(plan));
}

// A stored version above the program's own ends the run. The upgrader passed as the third argument
// must not be called, the message must name the stored version, and FLAG must still hold it.
void TestStartup::newerVersionIsFatalAndChangesNothing() {
    Fixture f({kA});
    f.db.open(f.session.paths.database());
    f.db.exec(QStringLiteral("UPDATE FLAG SET FLAG_VERSAO = '9.0'"));
    f.db.close();
    bool upgraded = false;
    Startup st(
        f.session, [] { return false; }, [&](Database&, const QString&) { upgraded = true; });
    QCOMPARE(st.run(), Startup::Outcome::Ended);
    QVERIFY(!upgraded);
    QVERIFY(f.ui.shown.back().text.contains(QStringLiteral("9.0")));
    QCOMPARE(f.db.scalar(QStringLiteral("SELECT FLAG_VERSAO FROM FLAG")).toString(),
             QStringLiteral("9.0"));
}

// The upgrader receives the stored version text exactly as written ("8.1") and may rewrite FLAG.
// run() then reaches Ready, and TipoResp comes from FLAG_RESP, which was set to 3 here.
void TestStartup::olderVersionRunsTheUpgrader() {
    Fixture f({kA});
    f.db.open(f.session.paths.database());
    f.db.exec(QStringLiteral("UPDATE FLAG SET FLAG_VERSAO = '8.1', FLAG_RESP = 3"));
    f.db.close();
    QString from;
    Startup st(
        f.session, [] { return false; },
        [&](Database& db, const QString& v) {
            from = v;
            db.exec(QStringLiteral("UPDATE FLAG SET FLAG_VERSAO = '8.1.0'"));
        });
    QCOMPARE(st.run(), Startup::Outcome::Ready);
    QCOMPARE(from, QStringLiteral("8.1"));
    QCOMPARE(f.session.TipoResp, 3);
}

void TestStartup::unreadableDatabaseEnds() {
    test::Installation inst(QDate(2026, 12, 12), false);
    QFile file(inst.session.paths.database());
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file is filled with bytes the database library cannot open as a database.
    file.write(QByteArray(8192, '\x07'));
    file.close();
    Startup st(inst.session, [] { return false; });
    QCOMPARE(st.run(), Startup::Outcome::Ended);
    // Exactly one critical message, with the opening-failure prefix and the common title, and then
    // the program ends.
    QCOMPARE(inst.ui.shown.size(), size_t(1));
    QVERIFY(inst.ui.shown.front().text.startsWith(
        QStringLiteral("Falha na Abertura do Banco de Dados - \r\n")));
    QCOMPARE(inst.ui.shown.front().icon, Icon::Critical);
    QCOMPARE(inst.ui.shown.front().title, kTitle);
    QVERIFY(inst.ui.ended);
}

// The PDF folder is replaced by an empty file of the same name. run() must end with a message that
// names that path, and it must leave the file in place.
void TestStartup::fileInPlaceOfAFolderIsNamed() {
    test::Installation inst(QDate(2026, 12, 12), false);
    const QString pdf = inst.session.paths.pdfDir();
    QDir(pdf).removeRecursively();
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    Startup st(inst.session, [] { return false; });
    QCOMPARE(st.run(), Startup::Outcome::Ended);
    QCOMPARE(inst.ui.texts(),
             QStringList{QStringLiteral("Falha na Abertura do Banco de Dados - \r\nUm arquivo "
                                        "ocupa o lugar da pasta ") +
                         pdf + QStringLiteral(": mova-o ou renomeie-o")});
    QVERIFY(QFileInfo(pdf).isFile());
}

// Versions compare part by part as numbers. A missing part counts as zero, so 8.1 equals 8.1.0,
// and 8.10 is above 8.9, which a plain string comparison would get wrong.
void TestStartup::versionsCompareByNumber() {
    QCOMPARE(compareVersions(QStringLiteral("8.1"), QStringLiteral("8.1.0")), 0);
    QCOMPARE(compareVersions(QStringLiteral("7.0.2"), QStringLiteral("8.1.0")), -1);
    QCOMPARE(compareVersions(QStringLiteral("8.10"), QStringLiteral("8.9")), 1);
}

// Only exactly eleven ASCII digits pass. Ten digits fail, a trailing quote or space fails, and so
// does a full-width digit, which a Unicode digit test would accept.
void TestStartup::subgroupCodesAreElevenDigits() {
    QVERIFY(isValidSubgroupCode(QStringLiteral("12345678901")));
    QVERIFY(!isValidSubgroupCode(QStringLiteral("1234567890")));
    QVERIFY(!isValidSubgroupCode(QStringLiteral("1234567890'")));
    QVERIFY(!isValidSubgroupCode(QStringLiteral("12345678901 ")));
    QVERIFY(!isValidSubgroupCode(QStringLiteral("１2345678901")));
}

// Startup needs no widgets, so the test runs with a core application only.
QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
