/*
 * Runs the "import" command, the HR import of a file into a subgroup. Error or set-aside lines are
 * printed or exported first. Then, only after a successful import, the command moves past the
 * set-aside view to the absent lives and can exclude them. Errors reported by the importer mark
 * the run as failed and also go to the connection library's error handler, so the exit status
 * reflects them even when the import returns Importado.
 */
#include <QDir>
#include <QFileInfo>

#include "cli/Cli.h"
#include "connlib/Erro.h"
#include "import/ImportacaoRH.h"

namespace quorvel::cli {

using importacao::ImportacaoRH;

namespace {

void imprimir(Context& ctx, const QList<importacao::LinhaDeErro>& linhas) {
    for (const importacao::LinhaDeErro& l : linhas)
        ctx.out << l.linha << '\t' << l.nome << '\t' << l.erros << '\n';
    ctx.out.flush();
}

}  // namespace

int cmdImport(Context& ctx, const QStringList& args) {
    QStringList rest = args;
    QString saida;
    if (!tirarSaida(ctx, rest, saida))
        return Usage;
    // Both flags are found at any position, leaving exactly the code and the file to be counted.
    const bool massaToda = rest.removeAll(QStringLiteral("--whole")) > 0;
    const bool excluir = rest.removeAll(QStringLiteral("--exclude-missing")) > 0;
    if (rest.size() != 2 || rest.at(0).startsWith(QLatin1String("--")) ||
        rest.at(1).startsWith(QLatin1String("--")))
        return Usage;
    if (!ctx.openInstallation() || !selecionar(ctx, rest.at(0)))
        return Failed;

    const QString arquivo = rest.at(1);
    // The file is checked before the importer is built, so a missing file never starts an import.
    if (!QFileInfo(arquivo).isFile()) {
        ctx.err << "Arquivo não encontrado: " << arquivo << Qt::endl;
        return Failed;
    }
    bool falhou = false;
    ImportacaoRH imp(ctx.session, [&falhou](const Error& e) {
        falhou = true;
        quorlink::Erro().Tratar(e);
    });
    const ImportacaoRH::Resultado r =
        imp.importar(QFileInfo(arquivo).absoluteFilePath(), massaToda);
    if (saida.isEmpty()) {
        imprimir(ctx, imp.lista());
    } else if (imp.vista() == ImportacaoRH::Vista::Erros ||
               imp.vista() == ImportacaoRH::Vista::Desprezados) {
        const Tabela t = imp.tabela();
        if (exportar(ctx, exportOf(imp.nomeDaLista(), t, imp.tiposDasColunas()), saida) != Ok)
            return Failed;
    }
    // The error list is already out at this point; a failed import or any reported error stops
    // before the absent lives.
    if (r != ImportacaoRH::Resultado::Importado || falhou)
        return Failed;

    // After the lines set aside, "Continuar" leads to the lives to exclude.
    if (imp.vista() == ImportacaoRH::Vista::Desprezados)
        imp.continuar();
    if (imp.vista() == ImportacaoRH::Vista::Ausentes) {
        if (saida.isEmpty()) {
            for (const importacao::VidaAusente& v : imp.ausentes())
                ctx.out << v.MOV_IDENT << '\t' << v.MOV_TIPO << '\t' << v.MOV_NOME << '\n';
            ctx.out.flush();
        } else {
            const Tabela t = imp.tabela();
            // The absent lives go to a file beside the output file, named after the list, so the
            // first export is not overwritten.
            if (exportar(ctx, exportOf(imp.nomeDaLista(), t, imp.tiposDasColunas()),
                         exportBeside(saida, imp.nomeDaLista())) != Ok)
                return Failed;
        }
        // Exclusion runs only with --exclude-missing and only once the absent-lives view is
        // reached.
        if (excluir && !imp.excluirSegurados())
            return Failed;
    }
    return falhou ? Failed : Ok;
}

}  // namespace quorvel::cli
