/*
 * Handles the command that writes an invoice as PDF. It parses a subgroup code and two numbers,
 * opens the installation and selects the subgroup, then warns on stderr when example keys turn up.
 * Finally it prints each written file's path, one per line.
 */
#include "cli/Cli.h"
#include "common/Error.h"
#include "documents/Boletos.h"
#include "documents/CompanyLines.h"
#include "documents/IMPRIME_FATURA.h"
#include "documents/StatementPdf.h"

namespace quorvel::cli {

int cmdPdf(Context& ctx, const QStringList& args) {
    QStringList a = args;
    // The --summary flag may stand anywhere among the arguments; removing it first leaves exactly
    // code, invoice and re-invoice in position.
    const bool resumido = a.removeAll(QStringLiteral("--summary")) > 0;
    documents::EntradaFatura e;
    // A wrong count, or a number lerNumero refuses against the limits 2147483647 and 32767,
    // returns Usage before the installation is opened.
    if (a.size() != 3 || !lerNumero(a.at(1), 2147483647, e.fatura) ||
        !lerNumero(a.at(2), 32767, e.refatura))
        return Usage;
    e.codigo = a.at(0);
    e.resumido = resumido;
    if (!ctx.openInstallation() || !selecionar(ctx, e.codigo))
        return Failed;
    try {
        const QStringList chaves =
            documents::IMPRIME_FATURA::exemplos(ctx.db, ctx.session.paths.settings(), e);
        if (!chaves.isEmpty())
            ctx.err << documents::LinhasEmpresa::avisoDeExemplos(chaves,
                                                                 ctx.session.paths.settings())
                    << Qt::endl;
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
