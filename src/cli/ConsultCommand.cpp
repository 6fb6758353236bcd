/*
 * Runs the "consult" command: the movement consultation list for one subgroup, searched by name
 * prefix under one display option, exported to a file or printed tab-separated. The option
 * defaults to the first display title, and an unknown title is a usage error.
 */
#include <QSqlQueryModel>

#include "cli/Cli.h"
#include "movement/MovementQuery.h"

namespace quorvel::cli {

int cmdConsult(Context& ctx, const QStringList& args) {
    QStringList a = args;
    QString arquivo;
    if (!tirarSaida(ctx, a, arquivo))
        return Usage;
    QString opcao = MovementQuery::titulosDosTipos().at(0);
    QString prefixo;
    if (!tirarOpcaoENome(a, opcao, prefixo))
        return Usage;
    if (a.size() != 1 || a.at(0).startsWith(QLatin1String("--")))
        return Usage;
    // The title's position is cast to MovementQuery::Tipo, so the order of titulosDosTipos must
    // match that enumeration.
    const qsizetype tipo = MovementQuery::titulosDosTipos().indexOf(opcao);
    if (tipo < 0) {
        ctx.err << "Opção de exibição desconhecida: " << opcao << Qt::endl;
        return Usage;
    }
    if (!ctx.openInstallation() || !selecionar(ctx, a.at(0)))
        return Failed;
    // The consultation's list as its screen shows it, searched by name.
    const MovementQuery q(ctx.session);
    const MovementQuery::Consulta c =
        q.CARREGA_DATAGRID(MovementQuery::Tipo(tipo), MovementQuery::Chave::Nome, prefixo);
    // The model has no parent; the unique pointer below owns it and deletes it on every return.
    QSqlQueryModel* model = ctx.db.model(c.sql, c.valores, nullptr);
    const std::unique_ptr<QSqlQueryModel> dono(model);
    // A query model fetches rows lazily, so every row is fetched before the list is built;
    // otherwise only the first batch would be exported.
    while (model->canFetchMore())
        model->fetchMore();
    const ExportList lista =
        exportOf(QStringLiteral("Consulta"), *model, MovementQuery::tiposDasColunas());
    if (!arquivo.isEmpty())
        return exportar(ctx, lista, arquivo);
    imprimirLista(ctx, lista);
    return Ok;
}

}  // namespace quorvel::cli
