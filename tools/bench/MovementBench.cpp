// "factor": a factor applied to 50,000 lives; "consulta": the counts and a
// search of the consultation list over them.
#include <QDir>

#include "common/Clock.h"
#include "common/Paths.h"
#include "common/UserInteraction.h"
#include "database/Database.h"
#include "database/Schema.h"
#include "movement/MovementEntry.h"
#include "movement/MovementQuery.h"
#include "session/Sessao.h"
#include "tools/DemoData.h"
#include "tools/bench/Bench.h"

namespace quorvel::bench {

namespace {

// Used both as the number of demo lives inserted and as the "lives" figure reported, which is not
// read back from the database.
constexpr int kLives = 50000;

// Runs FN over a fresh database of 50,000 lives in WORKDIR.
int withLives(const QString& workDir, const std::function<void(Sessao&)>& fn) {
    RecordingInteraction ui;
    // A fixed date means every run sees the same "today", whatever day the benchmark runs.
    FixedClock clock(QDate(2026, 12, 12));
    Database db(QStringLiteral("bench"));
    // The session is built on the database before it is opened; it is only used after the open and
    // the schema creation below.
    Sessao s(db, ui, clock, Paths(workDir));
    if (!db.open(QDir(workDir).absoluteFilePath(QStringLiteral("quorvel.db"))))
        return 1;
    db::createSchema(db);
    demo::insertDemoSubgroups(db);
    demo::insertDemoLives(db, kLives);
    // FN runs only if this subgroup code is among the demo subgroups and selection succeeds.
    // Otherwise the benchmark returns 1 and FN is never called.
    if (s.SelecionarSubgrupo(QStringLiteral("12345678901")) != Sessao::Selecao::Selecionado)
        return 1;
    fn(s);
    db.close();
    // Returns 0 whatever FN measured, so a benchmark body cannot report failure through this
    // return.
    return 0;
}

}  // namespace

// The toolbar action is chosen before the clock starts, so only the application of the 1,1 factor
// to all lives is timed.
int factorBench(const QString& workDir) {
    return withLives(workDir, [](Sessao& s) {
        MovementEntry e(s);
        e.toolbar(MovementEntry::Acao::Alterar);
        const double t = seconds([&] {
            e.aplicarAlteracao(MovementEntry::Alteracao::Fator, {}, QStringLiteral("1,1"));
        });
        figure(QStringLiteral("factor"), QStringLiteral("lives"), kLives, QStringLiteral("rows"));
        figure(QStringLiteral("factor"), QStringLiteral("time"), t, QStringLiteral("s"));
        figure(QStringLiteral("factor"), QStringLiteral("peak_rss"), peakRssMb(),
               QStringLiteral("MB"));
    });
}

int consultaBench(const QString& workDir) {
    return withLives(workDir, [](Sessao& s) {
        // Set before the MovementQuery is built, which takes the session in this mode.
        s.Modo = QStringLiteral("consultar");
        MovementQuery q(s);
        qint64 rows = 0;
        // Executes a built query and steps through every result row, so timings include reading
        // rows, not just building SQL. rows accumulates over all four queries.
        auto readAll = [&](const MovementQuery::Consulta& c) {
            ResultSet r = s.Conexao.query(c.sql, c.valores);
            while (r.next())
                ++rows;
        };
        const double counts = seconds([&] { q.Obtem_Qtde_Movim(); });
        const double all = seconds([&] {
            readAll(q.CARREGA_DATAGRID(MovementQuery::Tipo::Todos, MovementQuery::Chave::Nome,
                                       QString()));
        });
        // The three queries run inside one timing: a name prefix over all lives, a CPF prefix over
        // alterations, and a follow-up search.
        const double search = seconds([&] {
            readAll(q.CARREGA_DATAGRID(MovementQuery::Tipo::Todos, MovementQuery::Chave::Nome,
                                       QStringLiteral("MARIA")));
            readAll(q.CARREGA_DATAGRID(MovementQuery::Tipo::Alterados, MovementQuery::Chave::Cpf,
                                       QStringLiteral("1000")));
            readAll(q.Carrega_Acompanhamento(QStringLiteral("JO")));
        });
        const QString b = QStringLiteral("consulta");
        figure(b, QStringLiteral("counts"), counts, QStringLiteral("s"));
        figure(b, QStringLiteral("list_all"), all, QStringLiteral("s"));
        figure(b, QStringLiteral("searches"), search, QStringLiteral("s"));
        figure(b, QStringLiteral("rows_read"), double(rows), QStringLiteral("rows"));
        figure(b, QStringLiteral("peak_rss"), peakRssMb(), QStringLiteral("MB"));
    });
}

}  // namespace quorvel::bench
