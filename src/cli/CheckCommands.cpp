/*
 * Implements the "check" and "evolution" commands, which print an invoice check or a subgroup's
 * evolution as tab-separated tables, or export them with --output. Both first strip --output and
 * validate the arguments. They then open the installation and select the subgroup. Errors thrown
 * by the document code are caught and reported as source and description on standard error. A
 * check whose totals do not match exits Failed, even after printing everything.
 */
#include "cli/Cli.h"
#include "documents/CheckPdf.h"
#include "documents/InvoiceCheck.h"
#include "documents/SubgroupEvolution.h"

namespace quorvel::cli {

namespace {

// A table as tab-separated lines: its title after "# ", its column names,
// its rows, then an empty line.
void imprimir(QTextStream& out, const Quadro& q) {
    out << "# " << q.titulo << '\n' << q.colunas.join(u'\t') << '\n';
    for (int r = 0; r < q.linhas.size(); ++r) {
        QStringList l;
        // Tabs and line breaks inside a cell become spaces, so each row stays on one line with
        // exactly one tab between columns.
        for (int c = 0; c < q.colunas.size(); ++c)
            l << q.texto(r, c).replace(u'\t', u' ').replace(u'\n', u' ');
        out << l.join(u'\t') << '\n';
    }
    out << '\n';
}

}  // namespace

int cmdCheck(Context& ctx, const QStringList& argumentos) {
    QStringList args = argumentos;
    QString saida;
    if (!tirarSaida(ctx, args, saida))
        return Usage;
    // removeAll finds --pdf at any position and any number of times, so the remaining arguments
    // are counted without it.
    const bool pdf = args.removeAll(QStringLiteral("--pdf")) > 0;
    qint64 fatura = 0;
    qint64 refatura = 0;
    // The arguments must be code, invoice and re-invoice. The limits are the largest signed 32-bit
    // and 16-bit values: "check X 5 1" gives 5 and 1, while "-1" or "40000" as the re-invoice is a
    // usage error.
    if (args.size() != 3 || !lerNumero(args.at(1), 2147483647, fatura) ||
        !lerNumero(args.at(2), 32767, refatura))
        return Usage;
    if (!ctx.openInstallation() || !selecionar(ctx, args.at(0)))
        return Failed;
    try {
        const documents::Conferencia c =
            documents::ConferenciaFatura(ctx.session, fatura, refatura).conferir();
        ctx.out << "Subgrupo\t" << c.codigoExibido << '\t' << c.nomeSubgrupo << '\n'
                << "Fatura\t" << documents::textoDaFatura(c.fatura) << '\n'
                << "Fatura anterior\t"
                << (c.temAnterior ? documents::textoDaFatura(c.anterior) : QString()) << '\n'
                << "Arquivo enviado\t" << c.copia << '\n'
                << "Totais\t" << (c.totaisConferem ? documents::kConfere : documents::kNaoConfere)
                << '\n';
        for (const QString& a : c.avisos)
            ctx.out << "Aviso\t" << a << '\n';
        // The PDF's date comes from the context clock, so QUORVEL_NOW also moves the date written
        // into it.
        if (pdf) {
            ctx.out << "PDF\t"
                    << documents::gravarPdfDaConferencia(ctx.session.paths, ctx.session.CodSubgrupo,
                                                         c, ctx.clock.today())
                    << '\n';
        }
        ctx.out << '\n';
        // With --output each table goes to a file of its own beside FILE.
        for (const Quadro* q : c.quadros()) {
            // With --output, the first table that fails to export ends the run as Failed, and
            // files already written for earlier tables stay.
            if (saida.isEmpty())
                imprimir(ctx.out, *q);
            else if (exportar(ctx, exportOf(*q), exportBeside(saida, q->titulo)) != Ok)
                return Failed;
        }
        ctx.out.flush();
        return c.totaisConferem ? Ok : Failed;
    } catch (const Error& e) {
        ctx.err << e.source() << ": " << e.description() << Qt::endl;
        return Failed;
    }
}

int cmdEvolution(Context& ctx, const QStringList& argumentos) {
    QStringList args = argumentos;
    QString saida;
    if (!tirarSaida(ctx, args, saida) || args.size() != 1)
        return Usage;
    if (!ctx.openInstallation() || !selecionar(ctx, args.at(0)))
        return Failed;
    try {
        const documents::Evolucao e =
            documents::evolucaoDoSubgrupo(ctx.db, ctx.session.CodSubgrupo);
        // With --output the evolution table goes only to the file; nothing but its path reaches
        // standard output.
        if (!saida.isEmpty())
            return exportar(ctx, exportOf(e.tabela), saida);
        imprimir(ctx.out, e.tabela);
        ctx.out.flush();
        return Ok;
    } catch (const Error& e) {
        ctx.err << e.source() << ": " << e.description() << Qt::endl;
        return Failed;
    }
}

}  // namespace quorvel::cli
