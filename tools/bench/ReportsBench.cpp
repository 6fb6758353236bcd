// reports: the alphabetical movement list of 20,000 rows and the health
// declarations of 1,000 due lives, each written as PDF. Prints the seconds
// of each, their pages, the seconds of marking the 1,000 declarations (in
// one transaction, inside the declarations' run) and the peak memory.
#include <QDir>
#include <QTextStream>

#include "common/Clock.h"
#include "common/Paths.h"
#include "common/UserInteraction.h"
#include "database/Database.h"
#include "documents/ImpressaoMovimento.h"
#include "session/Sessao.h"
#include "tools/bench/Bench.h"
#include "tools/bench/MovementData.h"

namespace quorvel::bench {

namespace {
const QString kName = QStringLiteral("reports");
constexpr int kRows = 20000;
constexpr int kDue = 1000;
}  // namespace

int runReports(const QString& workDir) {
    QTextStream err(stderr);
    const QString path = makeMovementDatabase(workDir, kRows, false);
    RecordingInteraction ui;
    SystemClock clock;
    Database db(QStringLiteral("bench"));
    if (!db.open(path))
        return 1;
    // The first 1,000 inclusions and alterations wait for their declaration.
    db.exec(
        QStringLiteral("UPDATE MOVIMENTO SET MOV_FLAG_PROPOSTA = 'N' WHERE rowid IN (SELECT "
                       "rowid FROM MOVIMENTO WHERE MOV_TPMOV IN (1, 2) ORDER BY rowid LIMIT ?)"),
        {kDue});
    Sessao s(db, ui, clock, Paths(workDir));
    if (s.SelecionarSubgrupo(kBenchSubgroup) != Sessao::Selecao::Selecionado) {
        err << "reports: subgrupo ausente" << Qt::endl;
        return 1;
    }
    using documents::OpcaoImpressao;
    documents::ImpressaoMovimento run(s);

    documents::DestinoPdf lista(QDir(workDir).filePath(QStringLiteral("lista.pdf")));
    const double tLista = seconds([&] { run.imprimir(OpcaoImpressao::Alfabetica, lista); });
    figure(kName, QStringLiteral("list_rows"), kRows, QString());
    figure(kName, QStringLiteral("list_seconds"), tLista, QStringLiteral("s"));
    figure(kName, QStringLiteral("list_pages"), run.paginas(), QString());

    documents::DestinoPdf dsa(QDir(workDir).filePath(QStringLiteral("dsa.pdf")));
    const double tDsa = seconds([&] { run.imprimir(OpcaoImpressao::Declaracao, dsa); });
    figure(kName, QStringLiteral("dsa_seconds"), tDsa, QStringLiteral("s"));
    figure(kName, QStringLiteral("dsa_pages"), run.paginas(), QString());
    figure(kName, QStringLiteral("dsa_marked"), run.marcadas(), QString());
    const qint64 left =
        db.count(QStringLiteral("SELECT count(*) FROM MOVIMENTO WHERE MOV_FLAG_PROPOSTA = 'N'"));
    figure(kName, QStringLiteral("dsa_left_due"), double(left), QString());
    figure(kName, QStringLiteral("peak_rss"), peakRssMb(), QStringLiteral("MB"));
    return 0;
}

}  // namespace quorvel::bench
