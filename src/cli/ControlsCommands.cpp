#include "cli/Cli.h"
#include "documents/Controles.h"

namespace quorvel::cli {

using documents::Controles;
using documents::Opcao;

namespace {

// The list to FILE, or tab-separated without one.
int mostrar(Context& ctx, const Controles& c, const QString& arquivo) {
    if (!arquivo.isEmpty())
        return exportar(ctx, c.exportacao(), arquivo);
    imprimirLista(ctx, c.exportacao());
    return Ok;
}

// What the screens hand to the error report goes to standard error.
Controles::Relatorio relatorio(Context& ctx, bool& falhou) {
    return [&ctx, &falhou](const Error& e) {
        falhou = true;
        ctx.err << e.source() << " " << e.description() << Qt::endl;
    };
}

}  // namespace

int cmdControls(Context& ctx, const QStringList& arguments) {
    QStringList args = arguments;
    QString arquivo;
    if (!tirarSaida(ctx, args, arquivo))
        return Usage;
    const bool validacao = args.size() == 2 && args.at(1) == QStringLiteral("--validation");
    if (args.isEmpty() || args.size() > 2 || (args.size() == 2 && !validacao))
        return Usage;
    if (!ctx.openInstallation() || !selecionar(ctx, args.at(0)))
        return Failed;
    bool falhou = false;
    Controles c(ctx.session, relatorio(ctx, falhou));
    c.abrir(validacao ? Opcao::Validacao : Opcao::Controle);
    if (falhou)
        return Failed;
    return mostrar(ctx, c, arquivo);
}

int cmdHistory(Context& ctx, const QStringList& arguments) {
    QStringList args = arguments;
    QString arquivo;
    if (!tirarSaida(ctx, args, arquivo))
        return Usage;
    // The file list is no list of rows: --output needs a file's rows.
    if (args.isEmpty() || args.size() > 2 || (args.size() == 1 && !arquivo.isEmpty()))
        return Usage;
    if (!ctx.openInstallation() || !selecionar(ctx, args.at(0)))
        return Failed;
    bool falhou = false;
    Controles c(ctx.session, relatorio(ctx, falhou));
    c.abrir(Opcao::Historico);
    if (args.size() == 1) {
        for (const QString& nome : c.arquivos())
            ctx.out << nome << '\n';
        ctx.out.flush();
        return Ok;
    }
    // Only a file of the subgroup's own list is read: never a path.
    QString nome;
    for (const QString& n : c.arquivos()) {
        if (n.compare(args.at(1), Qt::CaseInsensitive) == 0 && (nome.isEmpty() || n == args.at(1)))
            nome = n;
    }
    if (nome.isEmpty()) {
        ctx.err << "Arquivo não encontrado no histórico do subgrupo: " << args.at(1) << Qt::endl;
        return Failed;
    }
    c.escolher(nome);
    if (!c.ok(nome) || falhou)
        return Failed;
    return mostrar(ctx, c, arquivo);
}

}  // namespace quorvel::cli
