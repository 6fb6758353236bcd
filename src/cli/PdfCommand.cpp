#include "cli/Cli.h"
#include "common/Error.h"
#include "documents/StatementPdf.h"

namespace quorvel::cli {

int cmdPdf(Context& ctx, const QStringList& args) {
    QStringList a = args;
    const bool resumido = a.removeAll(QStringLiteral("--summary")) > 0;
    documents::EntradaFatura e;
    if (a.size() != 3 || !lerNumero(a.at(1), 2147483647, e.fatura) ||
        !lerNumero(a.at(2), 32767, e.refatura))
        return Usage;
    e.codigo = a.at(0);
    e.resumido = resumido;
    if (!ctx.openInstallation() || !selecionar(ctx, e.codigo))
        return Failed;
    try {
        ctx.out << documents::SalvarFaturaPdf(ctx.db, ctx.ui, ctx.session.paths, e) << Qt::endl;
        return Ok;
    } catch (const Error& err) {
        ctx.err << err.source() << ": " << err.description() << Qt::endl;
        return Failed;
    }
}

}  // namespace quorvel::cli
