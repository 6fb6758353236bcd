#include "cli/Cli.h"
#include "common/Error.h"
#include "documents/Boletos.h"
#include "documents/StatementPdf.h"

namespace quorvel::cli {

namespace {

bool numero(const QString& text, qint64 max, qint64& out) {
    bool ok = false;
    out = text.toLongLong(&ok);
    return ok && out >= 0 && out <= max;
}

}  // namespace

int cmdPdf(Context& ctx, const QStringList& args) {
    QStringList a = args;
    const bool resumido = a.removeAll(QStringLiteral("--summary")) > 0;
    documents::EntradaFatura e;
    if (a.size() != 3 || !numero(a.at(1), 2147483647, e.fatura) ||
        !numero(a.at(2), 32767, e.refatura))
        return Usage;
    e.codigo = a.at(0);
    e.resumido = resumido;
    if (!ctx.openInstallation() || !selecionar(ctx, e.codigo))
        return Failed;
    try {
        // The summary statement is written alone; the full run is the
        // invoice screen's: the slip, then the statement.
        const QStringList paths =
            resumido ? QStringList{documents::SalvarFaturaPdf(ctx.db, ctx.ui, ctx.session.paths, e)}
                     : documents::SalvarBoletoEFaturaPdf(ctx.session, e);
        for (const QString& p : paths)
            ctx.out << p << Qt::endl;
        return Ok;
    } catch (const Error& err) {
        ctx.err << err.source() << ": " << err.description() << Qt::endl;
        return Failed;
    }
}

}  // namespace quorvel::cli
