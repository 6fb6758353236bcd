#include <QFile>

#include "cli/Cli.h"
#include "connlib/Biblioteca.h"
#include "exchange/ConnectionRoads.h"
#include "exchange/LiveConnectionServices.h"
#include "shell/MainMenu.h"

namespace quorvel::cli {

using exchange::ConnectionRoads;
using exchange::LiveConnectionServices;

namespace {

// The connection screen's roads, without the screen: the same messages go to
// standard error and the library reports through the same interaction.
int road(Context& ctx, const QStringList& args, ConnectionRoads::Option option, bool initial) {
    if (args.size() != 1)
        return Usage;
    const QString code = args.front();
    if (!isValidSubgroupCode(code)) {
        ctx.err << "Código do subgrupo inválido" << Qt::endl;
        return Failed;
    }
    if (!ctx.openInstallation())
        return Failed;
    const quorlink::UsoDaBiblioteca uso(ctx.ui, ctx.clock);
    if (initial) {
        // As the main screen's new-subgroup frame does.
        MainMenu menu(ctx.session);
        if (menu.release(code) != MainMenu::NewSubgroup::Released)
            return Failed;
    } else if (!selecionar(ctx, code)) {
        return Failed;
    }
    LiveConnectionServices services(ctx.session);
    ConnectionRoads roads(ctx.session, services);
    roads.ok(option, initial);
    return roads.failed() ? Failed : Ok;
}

}  // namespace

int cmdSend(Context& ctx, const QStringList& args) {
    return road(ctx, args, ConnectionRoads::Option::Enviar, false);
}

int cmdReceive(Context& ctx, const QStringList& args) {
    return road(ctx, args, ConnectionRoads::Option::Receber, false);
}

int cmdInitialLoad(Context& ctx, const QStringList& args) {
    return road(ctx, args, ConnectionRoads::Option::None, true);
}

}  // namespace quorvel::cli
