/*
 * Prints a movement report to a PDF file, with the second argument naming the option and the third
 * the destination. Once the subgroup is selected, it prints the report and writes the destination
 * and page count to stdout, plus the marked count for the declaration option.
 */
#include "cli/Cli.h"
#include "common/Error.h"
#include "documents/CompanyLines.h"
#include "documents/ImpressaoMovimento.h"

namespace quorvel::cli {

using documents::OpcaoImpressao;

int cmdReport(Context& ctx, const QStringList& args) {
    // These are the accepted option words; any other name leaves opcao null and yields Usage.
    static const std::pair<const char*, OpcaoImpressao> kOpcoes[] = {
        {"completa", OpcaoImpressao::Completa},     {"erros", OpcaoImpressao::Erros},
        {"alfabetica", OpcaoImpressao::Alfabetica}, {"movimento", OpcaoImpressao::Movimento},
        {"dsa", OpcaoImpressao::Declaracao},
    };
    // An empty destination path is refused here, along with a wrong argument count.
    if (args.size() != 3 || args.at(2).isEmpty())
        return Usage;
    const OpcaoImpressao* opcao = nullptr;
    for (const auto& [nome, o] : kOpcoes) {
        if (args.at(1) == QLatin1String(nome))
            opcao = &o;
    }
    if (!opcao)
        return Usage;
    if (!ctx.openInstallation() || !selecionar(ctx, args.at(0)))
        return Failed;
    try {
        documents::ImpressaoMovimento impressao(ctx.session);
        documents::DestinoPdf destino(args.at(2));
        // Example-key warnings go to stderr before printing and never stop it.
        const QStringList chaves = impressao.exemplos(*opcao);
        if (!chaves.isEmpty())
            ctx.err << documents::LinhasEmpresa::avisoDeExemplos(chaves,
                                                                 ctx.session.paths.settings())
                    << Qt::endl;
        // Any result other than Impresso returns Failed and writes nothing to stdout.
        if (impressao.imprimir(*opcao, destino) !=
            documents::ImpressaoMovimento::Resultado::Impresso)
            return Failed;
        ctx.out << args.at(2) << '\t' << impressao.paginas() << " página(s)";
        if (*opcao == OpcaoImpressao::Declaracao)
            ctx.out << '\t' << impressao.marcadas() << " declaração(ões) marcada(s)";
        ctx.out << Qt::endl;
        return Ok;
    } catch (const Error& err) {
        ctx.err << err.source() << ": " << err.description() << Qt::endl;
        return Failed;
    }
}

}  // namespace quorvel::cli
