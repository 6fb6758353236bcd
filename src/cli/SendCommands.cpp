/*
 * Holds the subgroup selection the commands share and two commands built on it. One generates the
 * send file and prints its path. The other pre-validates the movement and, with --all, the whole
 * base.
 */
#include "cli/Cli.h"
#include "common/Error.h"
#include "exchange/Envio.h"
#include "exchange/PreValidacao.h"

namespace quorvel::cli {

// Returns true only when the subgroup is selected and telaPermitida allows it. An invalid code
// prints an error, while an uninstalled one shows the warning message and prints the code.
bool selecionar(Context& ctx, const QString& code) {
    switch (ctx.session.SelecionarSubgrupo(code)) {
        case Sessao::Selecao::Selecionado:
            return telaPermitida(ctx);
        case Sessao::Selecao::CodigoInvalido:
            ctx.err << "Código de subgrupo inválido: " << code << Qt::endl;
            return false;
        case Sessao::Selecao::NaoInstalado:
            break;
    }
    // No subgroup to open a screen for, as on the main screen.
    ctx.ui.message(QStringLiteral("Selecione o subgrupo desejado"), Icon::Warning, kTitle);
    ctx.err << "Subgrupo não instalado: " << code << Qt::endl;
    return false;
}

namespace {

void relatar(Context& ctx, const Error& e) {
    ctx.err << e.source() << ": " << e.description() << Qt::endl;
}

}  // namespace

int cmdSendFile(Context& ctx, const QStringList& args) {
    if (args.size() != 1)
        return Usage;
    if (!ctx.openInstallation() || !selecionar(ctx, args.at(0)))
        return Failed;
    try {
        exchange::ENVIO envio(ctx.session);
        envio.GerarTxt();
        ctx.out << envio.CaminhoArquivo() << Qt::endl;
        return Ok;
    } catch (const Error& e) {
        relatar(ctx, e);
        return Failed;
    }
}

int cmdPrevalidate(Context& ctx, const QStringList& args) {
    // Only two forms are valid: the code alone, or the code followed by --all.
    const bool all = args.size() == 2 && args.at(1) == QStringLiteral("--all");
    if (args.isEmpty() || args.size() > 2 || (args.size() == 2 && !all))
        return Usage;
    if (!ctx.openInstallation() || !selecionar(ctx, args.at(0)))
        return Failed;
    try {
        // --all: as the connection screen's option, the whole base after a
        // movement that passed.
        bool ok = exchange::PRE_VALIDACAO(ctx.session, exchange::kModoMovimento);
        // The base pass runs only after the movement pass returned true, so a failed movement
        // never reaches it.
        if (ok && all)
            ok = exchange::PRE_VALIDACAO(ctx.session, exchange::kModoBase);
        return ok ? Ok : Failed;
    } catch (const Error& e) {
        relatar(ctx, e);
        return Failed;
    }
}

}  // namespace quorvel::cli
