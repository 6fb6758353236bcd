/*
 * Test fixtures over a scratch installation. Installation builds a fixed clock, a uniquely named
 * database connection and a session, points the session's paths at its temporary directory and,
 * unless told otherwise, opens the database file there and creates the current schema. The row
 * helpers turn a column-to-value map into a parameterized INSERT, and insertSubgroup supplies a
 * full PARAMETRO row that callers can partly override. runProgram starts a built program found
 * under QUORVEL_BIN and collects its exit code and both outputs.
 */
#include "support/TestSupport.h"

#include <QDir>
#include <QProcess>
#include <QStringList>

#include "database/Schema.h"

namespace quorvel::test {

namespace {
// Incremented for each Installation, so every instance gets its own connection name ("test1",
// "test2", ...) and several can live at once.
int g_counter = 0;
}

Installation::Installation(QDate today, bool createDatabase)
    : clock(today),
      db(QStringLiteral("test%1").arg(++g_counter)),
      session(db, ui, clock, Paths(QString())),
      m_dir() {
    // m_dir is the last member, so it does not yet exist when session is built; the real paths are
    // set only here, before any folder or database is used.
    session.paths = Paths(m_dir.path());
    session.paths.ensureFolders();
    if (createDatabase) {
        // A database that cannot be opened aborts the whole test run through qFatal.
        if (!db.open(session.paths.database()))
            qFatal("cannot open test database");
        db::createSchema(db);
    }
}

// The destructor body runs before members are destroyed, so the connection is closed before the
// temporary directory and its database file are removed.
Installation::~Installation() {
    db.close();
}

// The table and column names are spliced into the SQL text, and only the values are bound. Columns
// and placeholders are built in the same map order, so they stay aligned.
void insertRow(Database& db, const QString& table, const QVariantMap& fields) {
    QStringList cols;
    QStringList marks;
    QVariantList values;
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        cols << it.key();
        marks << QStringLiteral("?");
        values << it.value();
    }
    db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(table, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
            values);
}

void insertSubgroup(Database& db, const QString& code, const QString& name,
                    const QVariantMap& fields) {
    QVariantMap row{
        {QStringLiteral("SBG_CODSBG"), code},
        {QStringLiteral("SBG_NOME"), name},
        {QStringLiteral("SBG_TPVALOR"), 3},
        {QStringLiteral("SBG_TPIDENT"), 1},
        {QStringLiteral("SBG_TPRESP"), 1},
        {QStringLiteral("SBG_TPIMPORT"), 1},
        {QStringLiteral("SBG_MULTSAL"), 0},
        {QStringLiteral("SBG_CAPMIN"), 1000},
        {QStringLiteral("SBG_IDADE_MAX_1"), 65},
        {QStringLiteral("SBG_CAPMAX_1"), 100000},
        {QStringLiteral("SBG_COBERT_1"), QStringLiteral("MN")},
        {QStringLiteral("SBG_PERCCOB_1"), 100.0},
        {QStringLiteral("SBG_DTULTFAT"), QStringLiteral("2026-11-10")},
        {QStringLiteral("SBG_DTPROXENV"), QStringLiteral("2026-12-20")},
        {QStringLiteral("SBG_INICVIG"), QStringLiteral("2026-11-01")},
        {QStringLiteral("SBG_TERMVIG"), QStringLiteral("2026-11-30")},
        {QStringLiteral("SBG_TIPO_CONJ"), 3},
        {QStringLiteral("SBG_ASSISTENCIA"), QStringLiteral("N")},
        {QStringLiteral("SBG_BLOQ"), 0},
        {QStringLiteral("SBG_CONTRIB"), QStringLiteral("N")},
        {QStringLiteral("SBG_NOVO"), QStringLiteral("N")},
        {QStringLiteral("SBG_IMPR_DPS"), QStringLiteral("N")},
        {QStringLiteral("SBG_MIGR_NTV"), QStringLiteral("N")},
        {QStringLiteral("SBG_PERC_COB_FIL"), 0},
    };
    // Entries in FIELDS replace defaults key by key; keys that are not among the defaults are
    // added as extra columns.
    for (auto it = fields.begin(); it != fields.end(); ++it)
        row[it.key()] = it.value();
    insertRow(db, QStringLiteral("PARAMETRO"), row);
}

QString binary(const QString& name) {
    return QDir(qEnvironmentVariable("QUORVEL_BIN")).absoluteFilePath(name);
}

ProgramRun runProgram(const QString& name, const QStringList& args) {
    QProcess p;
    p.start(binary(name), args);
    // The outputs are read once the program has ended or after 120 s, whichever comes first.
    p.waitForFinished(120000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

}  // namespace quorvel::test
