// export: the invoice viewer's 50,000 lives (a simulator invoice received
// into a fresh installation) written to an XLSX file and to a CSV file, as
// its "Exportar" does: every row read, then the file written (the
// installation is made in a child process, so the peak memory is the
// export's). Prints the seconds of each file (best of three) and the peak
// memory.
#include <QFileInfo>
#include <QTextStream>
#include <algorithm>
#include <ctime>

#include "common/ListExport.h"
#include "database/Database.h"
#include "documents/InvoiceLivesModel.h"
#include "documents/InvoiceViewer.h"
#include "tools/bench/Bench.h"
#include "tools/bench/InvoiceSetup.h"

namespace quorvel::bench {

namespace {
// The processor time this process has used: on a shared machine it tells the
// work done, which the wall clock mixes with the other processes' turns.
double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

const QString kName = QStringLiteral("export");
const QString kCode = QStringLiteral("12345678901");
constexpr int kLives = 50000;
constexpr int kInvoice = 6161;
}  // namespace

int runExport(const QString& workDir) {
    QTextStream err(stderr);
    if (!prepareInstallation(workDir, {kCode, 31, kLives, kInvoice, true})) {
        err << "export: preparação falhou" << Qt::endl;
        return 1;
    }
    Database db(QStringLiteral("bench"));
    if (!db.open(QStringLiteral("%1/quorvel.db").arg(workDir)))
        return 1;
    qint64 fatura = 0;
    qint64 refatura = 0;
    if (!newestInvoice(db, kCode, fatura, refatura)) {
        err << "export: nenhuma fatura recebida" << Qt::endl;
        return 1;
    }
    documents::InvoiceViewer viewer(db, kCode, fatura, refatura);
    if (!viewer.abrir())
        return 1;
    qsizetype rows = 0;
    bool ok = true;
    double menorCpu = 1e9;
    const auto vez = [&](const QString& path) {
        const double antes = cpuSeconds();
        const double s = seconds([&] {
            documents::InvoiceLivesModel model(db, viewer);
            model.carregar(documents::Exibir::Todos, QString());
            model.lerTudo();
            rows = model.rowCount();
            ok = exportList(exportOf(viewer.nomeDaLista(), model, viewer.tiposDasColunas()), path)
                     .ok &&
                 ok;
        });
        menorCpu = std::min(menorCpu, cpuSeconds() - antes);
        return s;
    };
    const QString xlsx = workDir + QStringLiteral("/fatura.xlsx");
    const QString csv = workDir + QStringLiteral("/fatura.csv");
    const double xlsxSeconds = bestOf(3, [&] { return vez(xlsx); });
    const double xlsxCpu = menorCpu;
    menorCpu = 1e9;
    const double csvSeconds = bestOf(3, [&] { return vez(csv); });
    const double csvCpu = menorCpu;
    if (!ok) {
        err << "export: arquivo não gravado" << Qt::endl;
        return 1;
    }
    figure(kName, QStringLiteral("lives"), double(rows), QString());
    figure(kName, QStringLiteral("xlsx_seconds"), xlsxSeconds, QStringLiteral("s"));
    figure(kName, QStringLiteral("xlsx_cpu_seconds"), xlsxCpu, QStringLiteral("s"));
    figure(kName, QStringLiteral("xlsx_bytes"), double(QFileInfo(xlsx).size()),
           QStringLiteral("B"));
    figure(kName, QStringLiteral("csv_seconds"), csvSeconds, QStringLiteral("s"));
    figure(kName, QStringLiteral("csv_cpu_seconds"), csvCpu, QStringLiteral("s"));
    figure(kName, QStringLiteral("csv_bytes"), double(QFileInfo(csv).size()), QStringLiteral("B"));
    figure(kName, QStringLiteral("peak_rss"), peakRssMb(), QStringLiteral("MB"));
    return 0;
}

}  // namespace quorvel::bench
