/*
 * Prints the data folder, the database version from the FLAG row with key 1, and each installed
 * subgroup's code and name in code order; any argument is a usage error.
 */
#include "cli/Cli.h"
#include "database/Schema.h"
#include "session/Startup.h"

namespace quorvel::cli {

int cmdInfo(Context& ctx, const QStringList& args) {
    if (!args.isEmpty())
        return Usage;
    if (!ctx.openInstallation())
        return Failed;
    const QString version =
        ctx.db.scalar(QStringLiteral("SELECT FLAG_VERSAO FROM FLAG WHERE CHAVE = 1")).toString();
    ctx.out << "Pasta de dados: " << ctx.session.paths.root() << Qt::endl;
    ctx.out << "Versão do banco: " << version << Qt::endl;
    ResultSet r = ctx.db.query(
        QStringLiteral("SELECT SBG_CODSBG, SBG_NOME FROM PARAMETRO ORDER BY SBG_CODSBG"));
    while (r.next()) {
        ctx.out << r.text(QStringLiteral("SBG_CODSBG")) << "  "
                << r.text(QStringLiteral("SBG_NOME")) << Qt::endl;
    }
    return Ok;
}

}  // namespace quorvel::cli
