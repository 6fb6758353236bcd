/*
 * Drives one HR file import and the screen views that follow it. importar clears the previous
 * run's state, settles the whole-population answer and hands over to executar. executar opens the
 * file, takes a backup or the user's consent, loads the own layout when SBG_TPIMPORT is 2, and
 * runs one pass inside a transaction committed only when the result is valid. The pass goes
 * through passarPadrao or passarProprio; both feed lines to a PassoDeImportacao and report
 * progress through passar. Afterwards m_vista steers the screen through errors, lines set aside,
 * absent lives or the layout, and continuar and excluirSegurados move it toward Fim.
 */
#include "import/ImportacaoRH.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include "common/Clock.h"
#include "common/Dates.h"
#include "common/DurableFile.h"
#include "common/Paths.h"
#include "common/RegularFile.h"
#include "common/UserInteraction.h"
#include "database/Database.h"
#include "import/ClientLayout.h"
#include "import/ImportPass.h"
#include "import/ImportText.h"
#include "import/LayoutRow.h"
#include "import/StandardLayout.h"
#include "session/Sessao.h"
#include "session/SharedOps.h"

namespace quorvel::importacao {

namespace {

const QString kNl = QStringLiteral("\r\n");

// One header line, one line per label that rotulosDosErros gives for TIPOS, then the not-done
// notice, each ending in CR LF.
QString resumoDosErros(unsigned tipos) {
    QString t = kProblemas + kNl;
    for (const QString& rotulo : rotulosDosErros(tipos))
        t += rotulo + kNl;
    return t + kNaoEfetuada + kNl;
}

}  // namespace

ImportacaoRH::ImportacaoRH(Sessao& s, Relatorio relatorio)
    : m_s(s), m_relatorio(std::move(relatorio)) {}

// An empty name gives an empty path even when a folder is set. QDir::filePath adds a separator
// only when needed, and an absolute name comes back unchanged.
QString ImportacaoRH::caminhoCompleto(const QString& pasta, const QString& arquivo) {
    if (arquivo.isEmpty())
        return {};
    return QDir(pasta).filePath(arquivo);
}

QString ImportacaoRH::legenda() const {
    if (m_vista == Vista::Desprezados)
        return kLegendaDesprezados;
    if (m_vista == Vista::Erros)
        return kLegendaErros;
    return {};
}

// Opcoes and Fim give an empty table. Column order matches tiposDasColunas.
Tabela ImportacaoRH::tabela() const {
    Tabela t;
    switch (m_vista) {
        case Vista::Erros:
        case Vista::Desprezados:
            // The line's number finds a row without a name in the file.
            t.titulos = {QStringLiteral("Linha"), QStringLiteral("Nome"),
                         QStringLiteral("Local dos Erros")};
            t.linhas.reserve(m_lista.size());
            for (const LinhaDeErro& l : m_lista)
                t.linhas.append({QString::number(l.linha), l.nome, l.erros});
            break;
        case Vista::Ausentes:
            t.titulos = {QStringLiteral("Ident"), QStringLiteral("Tipo"), QStringLiteral("Nome")};
            t.linhas.reserve(m_ausentes.size());
            for (const VidaAusente& v : m_ausentes)
                t.linhas.append(
                    {QString::number(v.MOV_IDENT), QString::number(v.MOV_TIPO), v.MOV_NOME});
            break;
        case Vista::Layout:
            t.titulos = colunasExibicao();
            for (const LinhaExibicao& l : m_layout)
                t.linhas.append({l.campo, l.posInicial, l.tamanho, l.tipo, l.descricao});
            break;
        case Vista::Opcoes:
        case Vista::Fim:
            break;
    }
    return t;
}

QString ImportacaoRH::nomeDaLista() const {
    switch (m_vista) {
        case Vista::Erros:
            return QStringLiteral("Erros da Importação");
        case Vista::Desprezados:
            return QStringLiteral("Segurados Desprezados");
        case Vista::Ausentes:
            return QStringLiteral("Segurados a Excluir");
        case Vista::Layout:
            return QStringLiteral("Layout");
        case Vista::Opcoes:
        case Vista::Fim:
            break;
    }
    return QString();
}

// Layout, Opcoes and Fim get no kinds.
std::vector<ColumnKind> ImportacaoRH::tiposDasColunas() const {
    // The identification is text; the type of a life a number.
    if (m_vista == Vista::Ausentes)
        return {ColumnKind::Text, ColumnKind::Integer, ColumnKind::Text};
    if (m_vista == Vista::Erros || m_vista == Vista::Desprezados)
        return {ColumnKind::Integer, ColumnKind::Text, ColumnKind::Text};
    return {};
}

// keepAlive runs even without a progress callback, so the screen keeps handling events during a
// long pass.
void ImportacaoRH::andamento(qint64 feito, qint64 total) {
    if (m_progresso)
        m_progresso(feito, total);
    m_s.ui.keepAlive();
}

ImportacaoRH::Resultado ImportacaoRH::importar(const QString& caminho,
                                               std::optional<bool> massaToda) {
    // Everything from the last run is cleared first, so a refused or failed run shows none of it.
    m_vista = Vista::Opcoes;
    m_lista.clear();
    m_ausentes.clear();
    m_layout.clear();
    m_desprezou = false;
    m_desprezadas = 0;
    m_tipos = 0;
    m_layoutProprio = false;
    if (caminho.isEmpty()) {
        m_s.ui.message(kSemArquivo, Icon::Warning, kTitle);
        return Resultado::Recusado;
    }
    // An answer given by the caller, as from the command line, skips the dialog.
    m_massaToda = massaToda ? *massaToda : m_s.ui.ask(kPerguntaMassaToda, Icon::Question, kTitle);
    // Held through the whole run, including the exception paths below.
    BusyScope busy(m_s.ui);
    // An Error is reported as it is; any other std::exception becomes a user error carrying its
    // text. Other throws propagate.
    try {
        return executar(caminho);
    } catch (const Error& e) {
        m_relatorio(e);
    } catch (const std::exception& e) {
        m_relatorio(Error::user(kOrigemImportacao, QString::fromLocal8Bit(e.what())));
    }
    // Whatever view a partial run left, a failure returns to the options.
    m_vista = Vista::Opcoes;
    return Resultado::Falhou;
}

ImportacaoRH::Resultado ImportacaoRH::executar(const QString& caminho) {
    Database& db = m_s.Conexao;
    const Parametros& p = m_s.parametros;
    // Opened first: a path that is no file (a folder, a FIFO that would
    // never end) costs no backup and never hangs the screen.
    QFile arquivo;
    if (openChosenFile(caminho, arquivo) != RegularFile::Ok)
        throw Error::user(kOrigemImportacao,
                          QStringLiteral("Arquivo não pôde ser aberto: ") + caminho);
    // Without a backup the user must confirm; the default answer is No, and refusing ends as
    // Recusado before anything is written.
    if (!Backup_Banco(m_s) && !m_s.ui.ask(kPerguntaSemBackup, Icon::Question, kTitle, Answer::No)) {
        m_s.ui.message(kNaoEfetuada, Icon::None, kTitle);
        return Resultado::Recusado;
    }
    std::optional<LayoutProprio> layout;
    // With no definition found, the empty error list leaves m_layout empty, so continuar goes to
    // Fim instead of Layout.
    if (p.SBG_TPIMPORT == 2) {
        m_layoutProprio = true;
        layout = lerLayoutProprio(db, m_s.CodSubgrupo);
        if (!layout) {
            m_s.ui.message(kSemLayout, Icon::None, kTitle);
            mostrarErros(ResultadoValidacao{});
            return Resultado::ComErros;
        }
        m_layout = exibicaoDoLayout(*layout);
    }

    // One pass over the file, a line at a time, validates and imports it,
    // all in one transaction: a file with errors, or any failure, leaves
    // the movement as it was. Lines are imported even after an error, so
    // that a spouse's titular is looked for where the import would put it.
    // One run, one date: a run that crosses midnight judges every line by
    // the day it started, and the clock is not asked again per line.
    const FixedClock relogio(m_s.clock.now());
    ResultadoValidacao res;
    {
        Transaction tx(db);
        // Duplicate flags are reset for the whole subgroup before the pass.
        db.exec(QStringLiteral("UPDATE MOVIMENTO SET MOV_FLGDUPL = 'N' WHERE MOV_CODSBG = ?"),
                {m_s.CodSubgrupo});
        // For a whole-population file every import flag is cleared first. Rows still '' after the
        // pass are what mostrarAusentes lists and excluirSegurados removes.
        if (m_massaToda)
            db.exec(QStringLiteral("UPDATE MOVIMENTO SET MOV_FLGIMPORT = '' WHERE MOV_CODSBG = ?"),
                    {m_s.CodSubgrupo});
        res = layout ? passarProprio(arquivo, *layout, relogio) : passarPadrao(arquivo, relogio);
        if (res.valido())
            tx.commit();
    }
    if (!res.valido()) {
        mostrarErros(res);
        return Resultado::ComErros;
    }

    QString fim = kImportado;
    // The set-aside count is appended on a new line only when some line was set aside.
    if (m_desprezadas > 0)
        fim += kNl + kDesprezadas + QString::number(m_desprezadas);
    m_s.ui.message(fim, Icon::None, kTitle);
    // Lines set aside are shown first; for a whole-population run, continuar then leads to the
    // absent lives.
    if (m_desprezou)
        m_vista = Vista::Desprezados;
    else if (m_massaToda)
        mostrarAusentes();
    else
        m_vista = Vista::Opcoes;
    return Resultado::Importado;
}

// Keeps the error types and replaces m_lista with the errors, so the Erros view lists them.
void ImportacaoRH::mostrarErros(const ResultadoValidacao& res) {
    m_tipos = res.tipos;
    m_s.ui.message(resumoDosErros(res.tipos), Icon::None, kTitle);
    m_lista = res.erros;
    m_vista = Vista::Erros;
}

// Validation collects its errors in res; only records without errors reach passo. presente lets
// validation ask passo whether a titular was already imported. It captures passo by reference, so
// both must stay locals of this call.
ResultadoValidacao ImportacaoRH::passarPadrao(QFile& arquivo, const Clock& relogio) {
    const Parametros& p = m_s.parametros;
    const LayoutPadrao layout = layoutDaValidacao(p.SBG_TPIMPORT);
    PassoDeImportacao passo(m_s, m_massaToda, layout == LayoutPadrao::Anterior, relogio.today());
    const TitularPresente presente = [&passo](qint64 id) { return passo.titularPresente(id); };
    ResultadoValidacao res;
    passar(arquivo, [&](const QByteArray& linha, const LinhaLida& lida) {
        const RegistroImportacao r =
            validarLinhaPadrao(layout, linha, lida, p, relogio, res, presente);
        if (r.erros.isEmpty())
            passo.linha(r);
    });
    concluir(passo);
    return res;
}

// Each line is converted to the current layout, written to the intermediate file when noArquivo is
// set, and read back as a current-layout record. The document rule is then applied and the record
// handed to passo. A line converted to empty is dropped; validity comes from conversao, not from
// passo.
ResultadoValidacao ImportacaoRH::passarProprio(QFile& arquivo, const LayoutProprio& layout,
                                               const Clock& relogio) {
    const Parametros& p = m_s.parametros;
    // The converted lines are read back as the current layout's.
    PassoDeImportacao passo(m_s, m_massaToda, false, relogio.today());
    const TitularPresente presente = [&passo](qint64 id) { return passo.titularPresente(id); };
    ConversaoPropria conversao(layout, p, relogio);
    // Kept beside the data for whoever compares it with the file.
    const QString caminho = caminhoArquivoProprio(m_s.paths, m_s.CodSubgrupo);
    // QSaveFile replaces the file at caminho only when committed, so an invalid run leaves any
    // earlier intermediate file as it was.
    QSaveFile intermediario(caminho);
    if (caminho.isEmpty() || !intermediario.open(QIODevice::WriteOnly))
        throw Error::user(kOrigemImportacao,
                          QStringLiteral("Arquivo intermediário não pôde ser gravado"));
    passar(arquivo, [&](const QByteArray& linha, const LinhaLida& lida) {
        const LinhaPropria l = conversao.linha(linha, lida, presente);
        if (l.linha.isEmpty())
            return;
        if (l.noArquivo)
            intermediario.write(l.linha + "\r\n");
        RegistroImportacao r = lerLinhaAtual(l.linha, p, relogio);
        // Errors and set-aside lines must point at the line in the client's file, not in the
        // converted one.
        r.numeroDaLinha = lida.numero;
        aplicarRegraDoDocumento(r, p, relogio);
        passo.linha(r);
    });
    concluir(passo);
    if (conversao.resultado().valido()) {
        // The file is committed only for a valid conversion; tightenFile runs after the file
        // exists at its final path.
        if (!commitDurably(intermediario))
            throw Error::user(kOrigemImportacao,
                              QStringLiteral("Arquivo intermediário não pôde ser gravado"));
        Paths::tightenFile(caminho);
    }
    return conversao.resultado();
}

// Reporting 0 and then the total makes the bar start and finish even for a file shorter than
// kLinhasPorAndamento lines.
void ImportacaoRH::passar(QFile& arquivo, const PorLinha& fn) {
    const qint64 total = arquivo.size();
    andamento(0, total);
    porLinha(
        arquivo, [this, total](qint64 feito) { andamento(feito, total); }, fn);
    andamento(total, total);
}

// After the pass, the lines passo set aside replace m_lista and set the counters that executar
// shows.
void ImportacaoRH::concluir(const PassoDeImportacao& passo) {
    m_lista = passo.desprezadas();
    m_desprezadas = int(m_lista.size());
    m_desprezou = m_desprezadas > 0;
}

// Rows whose import flag stayed empty, sorted by name under PTBR collation. With none, the user is
// told and the view goes back to Opcoes.
void ImportacaoRH::mostrarAusentes() {
    m_ausentes.clear();
    m_s.Conexao.forEachRow(
        QStringLiteral("SELECT MOV_IDENT, MOV_TIPO, MOV_NOME FROM MOVIMENTO WHERE MOV_CODSBG = ? "
                       "AND MOV_FLGIMPORT = '' ORDER BY MOV_NOME COLLATE PTBR"),
        {m_s.CodSubgrupo}, [this](const Row& r) {
            m_ausentes.append({r.integer(0), int(r.integer(1)), r.text(2)});
        });
    if (m_ausentes.isEmpty()) {
        m_s.ui.message(kSemAusentes, Icon::None, kTitle);
        m_vista = Vista::Opcoes;
        return;
    }
    m_vista = Vista::Ausentes;
}

// Desprezados in a whole-population run goes to the absent lives. Erros with a loaded own layout
// goes to Layout. Everything else ends in Fim, and so does a failure while reading the absent
// lives.
ImportacaoRH::Vista ImportacaoRH::continuar() {
    try {
        if (m_vista == Vista::Desprezados && m_massaToda) {
            m_desprezou = false;
            mostrarAusentes();
        } else if (m_vista == Vista::Erros && m_layoutProprio && !m_layout.isEmpty()) {
            m_vista = Vista::Layout;
        } else {
            m_vista = Vista::Fim;
        }
    } catch (const Error& e) {
        m_relatorio(e);
        m_vista = Vista::Fim;
    }
    return m_vista;
}

// Refused outside the Ausentes view, since only there have the absent lives been listed.
bool ImportacaoRH::excluirSegurados() {
    if (m_vista != Vista::Ausentes)
        return false;
    Database& db = m_s.Conexao;
    const QString& code = m_s.CodSubgrupo;
    {
        BusyScope busy(m_s.ui);
        try {
            Transaction tx(db);
            // Pending inclusions were never sent: they go. The others are
            // excluded as of the start of cover; one already excluded keeps
            // its date.
            db.exec(QStringLiteral("DELETE FROM MOVIMENTO WHERE MOV_CODSBG = ? AND "
                                   "MOV_FLGIMPORT = '' AND MOV_TPMOV = 1"),
                    {code});
            db.exec(QStringLiteral("UPDATE MOVIMENTO SET MOV_TPMOV = 7, MOV_DTMOV = ? WHERE "
                                   "MOV_CODSBG = ? AND MOV_FLGIMPORT = '' AND MOV_TPMOV <> 7"),
                    {dates::toIso(m_s.parametros.SBG_INICVIG), code});
            tx.commit();
        } catch (const Error& e) {
            m_relatorio(e);
            // On failure the view stays Ausentes, so the user can try again or go back.
            return false;
        }
    }
    // Shown after the busy scope has ended.
    m_s.ui.message(kExcluidos, Icon::None, kTitle);
    m_ausentes.clear();
    m_vista = Vista::Fim;
    return true;
}

}  // namespace quorvel::importacao
