// viewer: one invoice of 50,000 lives (a simulator invoice received into a
// fresh installation) opened in the invoice viewer. Prints the seconds until
// the first rows are there, and of a reload after a name prefix is typed
// (best of three each), and the peak memory.
#include <QTextStream>

#include "database/Database.h"
#include "documents/InvoiceLivesModel.h"
#include "documents/InvoiceViewer.h"
#include "tools/bench/Bench.h"
#include "tools/bench/InvoiceSetup.h"

namespace quorvel::bench {

namespace {
const QString kName = QStringLiteral("viewer");
const QString kCode = QStringLiteral("12345678901");
constexpr int kLives = 50000;
constexpr int kInvoice = 5151;
}  // namespace

int runViewer(const QString& workDir) {
    QTextStream err(stderr);
    // Seed 29 with receiveInvoice true, so the invoice is already in the database when the viewer
    // opens.
    if (!prepareInstallation(workDir, {kCode, 29, kLives, kInvoice, true})) {
        err << "viewer: preparação falhou" << Qt::endl;
        return 1;
    }
    Database db(QStringLiteral("bench"));
    if (!db.open(QStringLiteral("%1/quorvel.db").arg(workDir)))
        return 1;
    qint64 fatura = 0;
    qint64 refatura = 0;
    // Fills the invoice and refatura pair that every later query and viewer uses.
    if (!newestInvoice(db, kCode, fatura, refatura)) {
        err << "viewer: nenhuma fatura recebida" << Qt::endl;
        return 1;
    }
    // Counted from VIDAS for that invoice, and reported instead of kLives.
    const qint64 lives = db.count(QStringLiteral("SELECT count(*) FROM VIDAS WHERE VIDA_CODSBG = ? "
                                                 "AND VIDA_FATURA = ? AND VIDA_REFAT = ?"),
                                  {kCode, fatura, refatura});
    int rows = 0;
    // Each timed run builds its own viewer and model, so opening and the first load are inside the
    // timing. rows keeps the count from the last run.
    const double open = bestOf(3, [&] {
        return seconds([&] {
            documents::InvoiceViewer viewer(db, kCode, fatura, refatura);
            viewer.abrir();
            documents::InvoiceLivesModel model(db, viewer);
            model.carregar(documents::Exibir::Todos, QString());
            rows = model.rowCount();
        });
    });
    // A second viewer and model, opened and loaded outside any timing, so the next figure covers
    // only the reload.
    documents::InvoiceViewer viewer(db, kCode, fatura, refatura);
    viewer.abrir();
    documents::InvoiceLivesModel model(db, viewer);
    model.carregar(documents::Exibir::Todos, QString());
    int found = 0;
    const double reload = bestOf(3, [&] {
        return seconds([&] {
            // Reloads with the "Ma" name prefix on the already loaded model. found is the row
            // count after the last of the three reloads.
            model.carregar(documents::Exibir::Todos, QStringLiteral("Ma"));
            found = model.rowCount();
        });
    });
    figure(kName, QStringLiteral("lives"), double(lives), QString());
    figure(kName, QStringLiteral("first_rows_seconds"), open, QStringLiteral("s"));
    figure(kName, QStringLiteral("first_rows"), rows, QString());
    figure(kName, QStringLiteral("prefix_reload_seconds"), reload, QStringLiteral("s"));
    // The prefix result is reported under its own name, separate from the unfiltered count in
    // first_rows.
    figure(kName, QStringLiteral("prefix_first_rows"), found, QString());
    figure(kName, QStringLiteral("peak_rss"), peakRssMb(), QStringLiteral("MB"));
    return 0;
}

}  // namespace quorvel::bench
