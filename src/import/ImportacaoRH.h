#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "common/Error.h"
#include "common/ListExport.h"
#include "common/Tabela.h"
#include "import/ImportRecord.h"
#include "import/ImportText.h"
#include "import/LayoutDisplay.h"

class QFile;

namespace quorvel {
class Clock;
class Sessao;
}  // namespace quorvel

// The HR file import of the maintenance screen: reads the file as a stream,
// validating every line and reconciling it with the subgroup's movement in
// one transaction that only a file without errors commits, and, for a
// whole-population file, lists and excludes the lives the file did not
// carry. The screen and the command line drive it.
namespace quorvel::importacao {

// Texts the run shows.
inline const QString kSemArquivo = QStringLiteral("Favor selecionar o arquivo a importar");
inline const QString kPerguntaMassaToda =
    QStringLiteral("Considerar conteúdo do arquivo como 'MASSA TODA' ? ");
inline const QString kPerguntaSemBackup =
    QStringLiteral("Não será possível efetuar backup do banco de dados. Continuar? ");
inline const QString kNaoEfetuada = QStringLiteral("Importação não efetuada!");
inline const QString kProblemas =
    QStringLiteral("Há problemas nos dados abaixo do arq. a importar: ");
inline const QString kImportado = QStringLiteral("Arquivo Importado com sucesso");
inline const QString kDesprezadas = QStringLiteral("Linhas desprezadas: ");
inline const QString kDuplicada = QStringLiteral("Identificação duplicada");
inline const QString kExclusaoNaoEncontrada =
    QStringLiteral("Exclusão de segurado não encontrado no movimento");
inline const QString kSemAusentes = QStringLiteral("Não há segurados para excluir");
inline const QString kExcluidos = QStringLiteral("Segurados Excluídos com Sucesso");
inline const QString kSemLayout =
    QStringLiteral("Definição do layout próprio não encontrada - Importação não efetuada");
inline const QString kAvisoAusentes = QStringLiteral(
    "Os segurados abaixo não constavam no arquivo de importação. Escolha a opção de "
    "'Excluir Segurados' ou 'Voltar'.");
inline const QString kLegendaDesprezados = QStringLiteral("Segurados Desprezados ");
inline const QString kLegendaErros = QStringLiteral("Erros do Arquivo a ser Importado");
inline const QString kOrigemImportacao = QStringLiteral("Importação de Arquivo do RH");

struct LayoutProprio;
class PassoDeImportacao;

// A life of the movement that a whole-population file did not carry.
struct VidaAusente {
    qint64 MOV_IDENT = 0;
    int MOV_TIPO = 1;
    QString MOV_NOME;
    bool operator==(const VidaAusente&) const = default;
};

class ImportacaoRH {
public:
    // The error report for a failure (the connection library's, logged).
    using Relatorio = std::function<void(const Error&)>;
    // Progress of a pass: bytes done of TOTAL.
    using Progresso = std::function<void(qint64 feito, qint64 total)>;

    // What the screen shows. Fim: back to the main panel.
    enum class Vista { Opcoes, Erros, Desprezados, Ausentes, Layout, Fim };
    enum class Resultado { Recusado, ComErros, Importado, Falhou };

    ImportacaoRH(Sessao& s, Relatorio relatorio);
    void setProgresso(Progresso p) { m_progresso = std::move(p); }

    // "OK" with the import option, for the file at CAMINHO (empty: none
    // chosen). MASSATODA answers the whole-population question; without
    // it the question is asked.
    Resultado importar(const QString& caminho, std::optional<bool> massaToda = {});
    // "Continuar" in a list view.
    Vista continuar();
    // "Excluir Segurados": true when the lives were excluded.
    bool excluirSegurados();

    Vista vista() const { return m_vista; }
    bool massaToda() const { return m_massaToda; }
    // The error list, or the lines set aside by the last run.
    const QList<LinhaDeErro>& lista() const { return m_lista; }
    QString legenda() const;
    int desprezadas() const { return m_desprezadas; }
    const QList<VidaAusente>& ausentes() const { return m_ausentes; }
    const QList<LinhaExibicao>& layout() const { return m_layout; }
    // The list of the view shown (errors, lines set aside, lives to exclude,
    // the layout) as the screen lists it; its name and what each column
    // holds, for a spreadsheet.
    Tabela tabela() const;
    QString nomeDaLista() const;
    std::vector<ColumnKind> tiposDasColunas() const;

    // The chosen file's path: the folder, a separator unless the folder
    // already ends in one, and the name.
    static QString caminhoCompleto(const QString& pasta, const QString& arquivo);

private:
    Resultado executar(const QString& caminho);
    ResultadoValidacao passarPadrao(QFile& arquivo, const Clock& relogio);
    ResultadoValidacao passarProprio(QFile& arquivo, const LayoutProprio& layout,
                                     const Clock& relogio);
    void passar(QFile& arquivo, const PorLinha& fn);
    void concluir(const PassoDeImportacao& passo);
    void mostrarErros(const ResultadoValidacao& res);
    void mostrarAusentes();
    void andamento(qint64 feito, qint64 total);

    Sessao& m_s;
    Relatorio m_relatorio;
    Progresso m_progresso;
    Vista m_vista = Vista::Opcoes;
    bool m_massaToda = false;
    bool m_desprezou = false;  // some line was set aside
    bool m_layoutProprio = false;
    int m_desprezadas = 0;
    unsigned m_tipos = 0;
    QList<LinhaDeErro> m_lista;
    QList<VidaAusente> m_ausentes;
    QList<LinhaExibicao> m_layout;
};

}  // namespace quorvel::importacao
