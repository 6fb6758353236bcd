/*
 * Drives the second "Controles" screen as a small state machine. abrir records the option and
 * clears all state, then either fills the table at once (control and validation lists) or shows
 * the history files of the backup folder. escolher and ok pick and load one of those files, and
 * fechar goes back from a loaded file to the file list. The screen reads vista, tabela and the
 * accessors after each call; read failures go to the Relatorio callback instead of leaving these
 * methods.
 */
#include "documents/Controles.h"

#include <QDir>

#include "common/UserInteraction.h"
#include "documents/ControlLists.h"
#include "session/Sessao.h"
#include "session/SharedOps.h"

namespace quorvel::documents {

QString tituloDaOpcao(Opcao o) {
    switch (o) {
        case Opcao::Controle:
            return QStringLiteral("Controle dos Envios e Recepções");
        case Opcao::Historico:
            return QStringLiteral("Histórico das Movimentações Enviadas");
        case Opcao::Validacao:
            return QStringLiteral("Verificação da Validação da Movimentação");
        case Opcao::Nenhuma:
            break;
    }
    return QString();
}

QString Controles::nomeDaLista() const {
    switch (m_opcao) {
        case Opcao::Controle:
            return QStringLiteral("Controles");
        case Opcao::Historico:
            return QStringLiteral("Histórico");
        case Opcao::Validacao:
            return QStringLiteral("Validação");
        case Opcao::Nenhuma:
            break;
    }
    return QString();
}

ExportList Controles::exportacao() const {
    using K = ColumnKind;
    std::vector<ColumnKind> tipos = {K::Date, K::Text, K::Text, K::Text};
    if (m_opcao == Opcao::Historico) {
        // Mov, Ident, T/C, Nome, Nasc, Sexo, E.C., CPF, Matr., PIS, R.G.,
        // Org.Exp., UF Exp., Dt.Exp., Movim and the value.
        tipos = {K::Text, K::Text, K::Text, K::Text, K::Date, K::Text, K::Text, K::Text,
                 K::Text, K::Text, K::Text, K::Text, K::Text, K::Date, K::Date, K::Amount};
    }
    return exportOf(nomeDaLista(), m_tabela, tipos);
}

Controles::Controles(Sessao& s, Relatorio relatar) : m_s(s), m_relatar(std::move(relatar)) {}

void Controles::abrir(Opcao o) {
    m_opcao = o;
    // Everything from the previous opening is cleared first, so switching options never shows a
    // stale list, file set or choice.
    m_tabela = Tabela{};
    m_arquivos.clear();
    m_escolhido.clear();
    switch (o) {
        case Opcao::Nenhuma:
            m_vista = Vista::Nada;
            return;
        case Opcao::Historico:
            Cria_Pasta(m_s.paths.bkpDir());
            // The history opens on its file list; its table is filled only by ok.
            mostrarArquivos();
            return;
        case Opcao::Controle:
        case Opcao::Validacao:
            break;
    }
    // The view is set before the query, so a failure still shows the list view, left empty, with
    // its "Fechar".
    m_vista = Vista::Lista;
    try {
        m_tabela = o == Opcao::Controle ? listaDeControle(m_s.Conexao, m_s.CodSubgrupo)
                                        : listaDeValidacao(m_s.Conexao, m_s.CodSubgrupo);
    } catch (const Error& e) {
        // The list stays empty; the failure goes to the error report.
        m_relatar(e.relabelled(QString::fromUtf16(kOrigemHistorico)));
    }
}

// The opening's list, "00" included for a migrated subgroup, on every
// return from a loaded file as well.
void Controles::mostrarArquivos() {
    m_arquivos = arquivosDoHistorico(m_s.paths.bkpDir(), m_s.parametros);
    // A choice made before a load is dropped, so each return to the list needs a fresh double
    // click before ok.
    m_escolhido.clear();
    m_vista = Vista::Arquivos;
}

void Controles::escolher(const QString& nome) {
    // Names outside the current list and clicks outside the file view are ignored, so m_escolhido
    // is always empty or one of m_arquivos.
    if (m_vista == Vista::Arquivos && m_arquivos.contains(nome))
        m_escolhido = nome;
}

bool Controles::ok(const QString& selecionado, const Progresso& progresso) {
    if (m_vista != Vista::Arquivos)
        return false;
    // The highlighted entry only has to exist in the list. The file actually loaded is
    // m_escolhido, which is set by a double click.
    if (selecionado.isEmpty() || !m_arquivos.contains(selecionado)) {
        m_s.ui.message(QStringLiteral("Não há movimentos a exibir"), Icon::Warning, kTitle);
        return false;
    }
    if (m_escolhido.isEmpty()) {
        m_s.ui.message(QStringLiteral("Selecione um arquivo com duplo clique"), Icon::Warning,
                       kTitle);
        return false;
    }
    try {
        // carregarHistorico fills m_tabela as it reads, so a partial read can still be kept below.
        carregarHistorico(QDir(m_s.paths.bkpDir()).filePath(m_escolhido), m_s.parametros, m_s.clock,
                          m_tabela, progresso);
    } catch (const Error& e) {
        m_relatar(e);
        // The rows read before the failure stay listed; none read, the file
        // list stays.
        if (m_tabela.linhas.isEmpty()) {
            // The reset also clears any headers the loader set, and the view stays Arquivos.
            m_tabela = Tabela{};
            return false;
        }
    }
    m_vista = Vista::Lista;
    return true;
}

bool Controles::fechar() {
    if (m_opcao != Opcao::Historico)
        return true;
    // The folder is read again before the table is dropped; false keeps the screen open on the
    // file list.
    mostrarArquivos();
    m_tabela = Tabela{};
    return false;
}

Posicao Controles::posicao() const {
    switch (m_opcao) {
        case Opcao::Controle:
            // In twips as left, top, height, width: for example, the control list is 4550 high and
            // 4200 wide.
            return {1250, 2250, 4550, 4200};
        case Opcao::Validacao:
            return {500, 1500, 6000, 5500};
        case Opcao::Historico:
            return {500, 1200, 6000, 5500};
        case Opcao::Nenhuma:
            break;
    }
    return {};
}

}  // namespace quorvel::documents
