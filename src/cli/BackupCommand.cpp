/*
 * Backs up the opened installation's database, refusing any argument, and prints the backup's path
 * or a failure message.
 */
#include "cli/Cli.h"
#include "session/SharedOps.h"

namespace quorvel::cli {

int cmdBackup(Context& ctx, const QStringList& args) {
    if (!args.isEmpty())
        return Usage;
    if (!ctx.openInstallation())
        return Failed;
    if (!Backup_Banco(ctx.session)) {
        ctx.err << "Não foi possível efetuar backup do banco de dados." << Qt::endl;
        return Failed;
    }
    ctx.out << ctx.session.paths.backup() << Qt::endl;
    return Ok;
}

}  // namespace quorvel::cli
