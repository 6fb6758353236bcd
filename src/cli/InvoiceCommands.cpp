/*
 * Implements the "invoices" and "view" commands. "invoices" prints the invoice menu's texts for a
 * subgroup or exports its list. "view" opens one invoice by number and re-invoice number and
 * prints its header fields and totals. It then prints the invoice's lives, filtered by a display
 * option and a name prefix. Both commands report errors thrown by the document code on standard
 * error.
 */
#include "cli/Cli.h"
#include "documents/InvoiceLivesModel.h"
#include "documents/InvoiceMenu.h"
#include "documents/InvoiceViewer.h"

namespace quorvel::cli {

namespace {

// "Incluídos   :" as "Incluídos:".
QString rotulo(const QString& text) {
    return text.simplified().replace(QStringLiteral(" :"), QStringLiteral(":"));
}

}  // namespace

int cmdInvoices(Context& ctx, const QStringList& arguments) {
    QStringList args = arguments;
    QString arquivo;
    if (!tirarSaida(ctx, args, arquivo))
        return Usage;
    if (args.size() != 1)
        return Usage;
    if (!ctx.openInstallation() || !selecionar(ctx, args.at(0)))
        return Failed;
    try {
        documents::InvoiceMenu menu(ctx.session);
        menu.abrir();
        if (!arquivo.isEmpty())
            return exportar(ctx, menu.exportacao(), arquivo);
        for (const QString& t : menu.textos())
            ctx.out << t << '\n';
        ctx.out.flush();
        return Ok;
    } catch (const Error& e) {
        ctx.err << e.source() << ": " << e.description() << Qt::endl;
        return Failed;
    }
}

int cmdView(Context& ctx, const QStringList& args) {
    QStringList a = args;
    QString arquivo;
    if (!tirarSaida(ctx, a, arquivo))
        return Usage;
    // The default option is the title for all lives; --option replaces it and --name sets the
    // prefix.
    QString opcao = documents::tituloDeExibir(documents::Exibir::Todos);
    QString prefixo;
    if (!tirarOpcaoENome(a, opcao, prefixo))
        return Usage;
    qint64 fatura = 0;
    qint64 refatura = 0;
    if (a.size() != 3 || !lerNumero(a.at(1), 2147483647, fatura) ||
        !lerNumero(a.at(2), 32767, refatura))
        return Usage;
    documents::Exibir exibir = documents::Exibir::Todos;
    // An unknown option title is a usage error found before the installation is opened.
    if (!documents::exibirDoTitulo(opcao, exibir)) {
        ctx.err << "Opção de exibição desconhecida: " << opcao << Qt::endl;
        return Usage;
    }
    if (!ctx.openInstallation() || !selecionar(ctx, a.at(0)))
        return Failed;
    try {
        documents::InvoiceViewer viewer(ctx.db, ctx.session.CodSubgrupo, fatura, refatura);
        if (!viewer.abrir()) {
            ctx.err << "Fatura/boleto não encontrado" << Qt::endl;
            return Failed;
        }
        // A known option can still be one that this subgroup's invoice does not offer.
        if (!viewer.opcoes().contains(exibir)) {
            ctx.err << "Opção não exibida para este subgrupo: " << opcao << Qt::endl;
            return Failed;
        }
        // The header and totals are printed even when --output is given, so standard output holds
        // them followed by the file's path.
        ctx.out << "Subgrupo\t" << viewer.codigoExibido() << '\t' << viewer.nomeSubgrupo() << '\n'
                << "Fatura\t" << viewer.faturaExibida() << '\n'
                << "Emissão\t" << viewer.emissao() << '\n'
                << "Vencimento\t" << viewer.vencimento() << '\n'
                << "Valor Total\t" << viewer.valorTotal() << '\n';
        for (const documents::CampoVisto& c : viewer.totalizacao())
            ctx.out << rotulo(c.rotulo) << '\t' << c.valor << '\n';
        ctx.out << '\n';
        documents::InvoiceLivesModel model(ctx.db, viewer);
        // The option and prefix chosen on the command line filter the lives loaded into the grid.
        model.carregar(exibir, prefixo);
        model.lerTudo();
        const ExportList grade = exportOf(viewer.nomeDaLista(), model, viewer.tiposDasColunas());
        // With a file the grid goes there and its path takes the grid's place.
        if (!arquivo.isEmpty())
            return exportar(ctx, grade, arquivo);
        imprimirLista(ctx, grade);
        return Ok;
    } catch (const Error& e) {
        ctx.err << e.source() << ": " << e.description() << Qt::endl;
        return Failed;
    }
}

}  // namespace quorvel::cli
