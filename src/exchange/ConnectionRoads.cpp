/*
 * Carries out the connection screen's OK action. Depending on the option it receives an invoice
 * file, pre-validates the local movement or sends it, with a transfer check and an initial load of
 * new subgroups as side roads. ok is the entry point: it resets the per-run state, reads the
 * subgroup's migration flag into m_mode and dispatches. A road that finishes the program calls
 * endProgram and throws ProgramEnds, which ok catches so that control goes back to the event loop.
 * Errors are also handled in ok: objects are released, the error is reported, and for send or
 * receive a failure entry is written unless one was already logged.
 */
#include "exchange/ConnectionRoads.h"

#include <QFile>

#include "common/Error.h"
#include "common/Paths.h"
#include "database/Database.h"
#include "exchange/EnvioPendente.h"
#include "exchange/Recepcao.h"
#include "session/Regional.h"
#include "session/Sessao.h"
#include "session/SharedOps.h"
#include "session/SubgroupState.h"

namespace quorvel::exchange {

ConnectionRoads::ConnectionRoads(Sessao& s, ConnectionServices& services)
    : m_s(s), m_svc(services) {}

// Only the two marker codes get a notice; an ordinary subgroup code gives an empty string.
QString ConnectionRoads::noticeForMarker() const {
    if (m_s.CodSubgrupo == kNewSubgroups)
        return QStringLiteral(
            "Conecte-se a Internet e tecle OK para a recepção de novos subgrupos");
    if (m_s.CodSubgrupo == kLocked)
        return QStringLiteral("Conecte-se a Internet e tecle OK para efetivar atualizações");
    return {};
}

void ConnectionRoads::plain(const QString& text) {
    m_s.ui.message(text, Icon::None, QString());
}
void ConnectionRoads::warn(const QString& text) {
    m_s.ui.message(text, Icon::Warning, kTitle);
}

// Never returns: every caller unwinds to the ProgramEnds handler in ok. An empty text ends without
// a message.
void ConnectionRoads::end(const QString& text) {
    if (!text.isEmpty())
        plain(text);
    m_s.ui.endProgram(0);
    throw ProgramEnds{};
}

bool ConnectionRoads::isTest() const {
    return m_s.CodSubgrupo == kTestSubgroup;
}

// The name is looked up case-insensitively in REC, so a differently cased copy is still found. For
// prefix "M" and code X the name is "MX.TXT". With no match the exact-case path is returned, which
// callers test with QFile::exists or hand on.
QString ConnectionRoads::recFile(const QString& prefix) const {
    const QString name = prefix + m_s.CodSubgrupo + QStringLiteral(".TXT");
    const QString found = Paths::findNoCase(m_s.paths.recDir(), name);
    return found.isEmpty() ? m_s.paths.recDir() + QLatin1Char('/') + name : found;
}

// recordSend sets the flag to 1 after a delivered movement, and transferCheck sets it to 0 after a
// transfer file is received.
void ConnectionRoads::setBloq(int value) {
    m_s.Conexao.exec(QStringLiteral("UPDATE PARAMETRO SET SBG_BLOQ = ? WHERE SBG_CODSBG = ?"),
                     {value, m_s.CodSubgrupo});
}

void ConnectionRoads::ok(Option option, bool newSubgroupsChosen) {
    m_option = option;
    m_transferResult.clear();
    m_failed = false;
    BusyScope busy(m_s.ui);
    try {
        try {
            // The locked marker only may lock the system and then ends; because end throws,
            // nothing below runs for it.
            if (m_s.CodSubgrupo == kLocked) {
                if (m_svc.existeUpdateDoSistema())
                    m_svc.travarSistema();
                end();
            }
            if (newSubgroupsChosen)
                initialLoad();

            // A failed backup asks the user. Answering no stops with a message and returns
            // normally, so no failure entry is written.
            if (!m_svc.backup() &&
                !m_s.ui.ask(QStringLiteral(
                                "Não será possível efetuar backup do banco de dados. Continuar? "),
                            Icon::None, QString())) {
                plain(QStringLiteral("Recepção não efetuada!"));
                return;
            }
            ResultSet r = m_s.Conexao.query(
                QStringLiteral("SELECT SBG_MIGR_NTV FROM PARAMETRO WHERE SBG_CODSBG = ?"),
                {m_s.CodSubgrupo});
            // "S" selects Novo and "N" selects Antigo; any other value, or no row at all, leaves
            // m_mode as it was.
            if (r.next()) {
                const QString migr = r.text(QStringLiteral("SBG_MIGR_NTV"));
                if (migr == QStringLiteral("S"))
                    m_mode = ModoRecepcao::Novo;
                if (migr == QStringLiteral("N"))
                    m_mode = ModoRecepcao::Antigo;
            }

            if (option == Option::Receber)
                receive();
            // Checked after any reception, so prevalidation and sending run only when the subgroup
            // is not blocked at that point.
            if (Subgrupo_Bloqueado(m_s.Conexao, m_s.CodSubgrupo)) {
                warn(QStringLiteral("Subgrupo aguardando recepção de fatura"));
            } else if (option == Option::PreValidacao) {
                prevalidate();
            } else if (option == Option::Enviar) {
                send();
            }
            m_svc.liberaObjetos();
        } catch (const Error& e) {
            m_failed = true;
            m_svc.liberaObjetos();
            m_svc.erroTratar(e);
            // The sequence is reset before the entry so the failure gets its own control record.
            // failureLogged skips the entry when the error was already recorded.
            if ((option == Option::Enviar || option == Option::Receber) &&
                !m_svc.failureLogged(e)) {
                m_s.Sequencia.reset();
                Grava_Controle(m_s, option == Option::Enviar ? kLogEnvio : kLogRecepcao, kLogNaoOk,
                               e.description());
            }
        }
    } catch (const ProgramEnds&) {
        // The program ends as soon as control is back in the event loop.
    } catch (const Error& e) {
        // The failure entry itself could not be written: the report still shows.
        m_s.ui.message(e.description(), Icon::Critical, kTitle);
    }
}

void ConnectionRoads::receive() {
    m_okDisabled = true;
    m_svc.faturaSubGrupo(QStringLiteral("M") + m_s.CodSubgrupo + QStringLiteral(".txt"));
    // A file left in REC/ by a reception that failed is processed when the
    // server has nothing new: the server's copy of it is already gone. A
    // new file from the server takes its place.
    const bool waiting = QFile::exists(recFile(QStringLiteral("M")));
    // The test subgroup never fetches from the server.
    const bool fetched = !isTest() && m_svc.faturaReceber();
    // "Sim" to the restart question inside the library: the road stops
    // here, before the updater starts.
    if (m_s.ui.endRequested())
        throw ProgramEnds{};
    // Nothing new and nothing waiting: in Antigo mode the transfer file is checked first, and that
    // check may end the program itself; otherwise the program ends here.
    if (!isTest() && !fetched && !waiting) {
        plain(QStringLiteral("ATENÇÃO : Não há faturas disponíveis!"));
        m_svc.liberaObjetos();
        if (m_mode == ModoRecepcao::Antigo)
            transferCheck();
        end(QStringLiteral("O QUORVEL será finalizado !"));
    }
    const QString fresh =
        m_s.paths.recDir() + QStringLiteral("/M") + m_s.CodSubgrupo + QStringLiteral(".txt");
    if (fetched && QFile::exists(fresh))
        removerOutrasGrafias(fresh);  // the new file replaces what waited
    const QString file = recFile(QStringLiteral("M"));
    bool received = false;
    try {
        // What waited is processed: it may be the file of a reception that
        // committed and was stopped before it deleted the file.
        received = m_svc.recebe(file, false, m_mode, m_option == Option::Enviar,
                                waiting && !fetched && !isTest());
    } catch (const Error& e) {
        // The rejected file is set aside, and the error is rethrown so that ok reports and logs
        // it.
        separarRecusado(m_s, file, e, kLogRecepcao);
        throw;
    }
    // The file is deleted only when recebe returns true; a false result leaves it in REC for the
    // next run.
    if (received) {
        QFile::remove(file);
        if (m_mode == ModoRecepcao::Antigo && !isTest())
            transferCheck();
    }
}

void ConnectionRoads::prevalidate() {
    // A failed first step shows nothing here; only when it passes is the second step's verdict
    // shown.
    if (!m_svc.preValidacao(1))
        return;
    warn(QStringLiteral("Movimentação OK"));
    warn(m_svc.preValidacao(2) ? QStringLiteral("Todos os dados estão OK")
                               : QStringLiteral("Há problemas na base de dados"));
}

void ConnectionRoads::send() {
    if (!m_svc.preValidacao(1))
        return;
    if (isTest()) {
        warn(QStringLiteral("Movimentação não será enviada pois esta versão é para teste"));
    } else if (m_mode != ModoRecepcao::Antigo) {
        sendStep();
    } else {
        transferCheck();
        if (m_transferResult == QStringLiteral("N"))
            sendStep();
    }
}

void ConnectionRoads::sendStep() {
    // A send cut short before its record: when it reached the server it is
    // recorded now, not sent again; otherwise what it left goes and the
    // movement as it stands now is sent.
    const QString pending = envioPendente(m_s.Conexao, m_s.CodSubgrupo);
    if (!pending.isEmpty()) {
        m_svc.movimentoSubGrupo(pending);
        if (m_svc.movimentoEntregue()) {
            m_svc.movimentoConcluir();
            recordSend();
            return;
        }
        m_svc.movimentoDescartar();
    }
    const QString name = m_svc.gerarTxt();
    // Marked as pending before sending, so a send cut off after this point is found by
    // envioPendente on the next run.
    marcarEnvioPendente(m_s.Conexao, m_s.CodSubgrupo, name);
    m_svc.movimentoSubGrupo(name);
    const bool sent = m_svc.movimentoEnviar();
    if (m_s.ui.endRequested())
        throw ProgramEnds{};
    // A failed send keeps the pending mark, and nothing is recorded.
    if (!sent)
        return;
    recordSend();
}

void ConnectionRoads::recordSend() {
    // Blocking the subgroup, forgetting the pending send and the OK entry are committed together
    // at the end.
    Transaction tx(m_s.Conexao);
    setBloq(1);
    esquecerEnvioPendente(m_s.Conexao, m_s.CodSubgrupo);
    m_s.Sequencia.reset();
    Grava_Controle(m_s, kLogEnvio, kLogOk, QStringLiteral("OK"));
    tx.commit();
}

void ConnectionRoads::transferCheck() {
    // The mode stays at Transferencia after this call, including when no file is found.
    m_mode = ModoRecepcao::Transferencia;
    m_svc.faturaSubGrupo(QStringLiteral("P") + m_s.CodSubgrupo + QStringLiteral(".txt"));
    const bool found = m_svc.faturaReceber();
    if (m_s.ui.endRequested())
        throw ProgramEnds{};
    if (!found) {
        m_svc.liberaObjetos();
        m_transferResult = QStringLiteral("N");
        return;
    }
    const QString file = recFile(QStringLiteral("P"));
    // A failed reception returns with the result unchanged, neither "S" nor "N".
    if (!m_svc.recebe(file, false, m_mode, m_option == Option::Enviar, false))
        return;
    setBloq(0);
    QFile::remove(file);
    const TransferNotice t = m_svc.lastTransfer();
    if (t.grupoPrincipal == QStringLiteral("S")) {
        QString list = m_s.CodSubgrupo + QStringLiteral(",\r\n");
        // Entries that read as zero are skipped, and so are non-numeric ones, which toLongLong
        // turns into 0. For codes "123", " 0 " and "456" the list is the current subgroup, 123 and
        // 456.
        for (const QString& c : t.codigos) {
            if (c.trimmed().toLongLong() != 0)
                list += c + QStringLiteral(",\r\n");
        }
        warn(QStringLiteral("Conforme acordado, o(s) subgrupo(s) \r\n") + list +
             QStringLiteral("estipulado(s) pelo Trevalinos S/A foi(foram) transferido(s) \r\n"
                            "para uma nova apólice, cujo Estipulante é a \r\n") +
             t.novoEstipulante + QStringLiteral(".\r\n") +
             QStringLiteral("Os subgrupos transferidos estarão disponíveis apenas para "
                            "consulta.\r\nA partir da vigência ") +
             t.inicioVigencia +
             QStringLiteral(" seu novo código \r\npara recepção de fatura e "
                            "envio de movimentações no Quorvel  \r\n é ") +
             t.novoCodigo + QStringLiteral("!"));
    }
    if (m_option == Option::Enviar) {
        warn(QStringLiteral("Sua movimentação ainda não foi enviada.\r\nEntre no grupo ") +
             t.novoCodigo + QStringLiteral(" para enviar as movimentações!"));
    }
    m_transferResult = QStringLiteral("S");
    warn(QStringLiteral("O Quorvel será finalizado!"));
    m_s.ui.endProgram(0);
    throw ProgramEnds{};
}

void ConnectionRoads::initialLoad() {
    QFile list(m_s.paths.liberado());
    if (!list.open(QIODevice::ReadOnly)) {
        throw Error::user(QStringLiteral("FrmConexao - Carga Inicial"),
                          QStringLiteral("Arquivo LIBERADO.TXT não encontrado"));
    }
    // Splitting on LF and then trimming also drops a trailing CR, so CR LF lines give clean codes.
    const QList<QByteArray> lines = list.readAll().split('\n');
    list.close();
    for (const QByteArray& raw : lines) {
        const QString code = QString::fromLatin1(raw).trimmed();
        if (code.isEmpty())
            continue;
        // The code reaches file names and the server: 11 digits or nothing.
        if (!isValidSubgroupCode(code)) {
            throw Error::user(
                QStringLiteral("FrmConexao - Carga Inicial"),
                QStringLiteral("Código do subgrupo inválido em LIBERADO.TXT: ") + code);
        }
        // The session's subgroup is switched to each code in turn and is left at the last one.
        m_s.CodSubgrupo = code;
        m_message = QStringLiteral("Carga Inicial do Subgrupo ") + code;
        m_svc.faturaSubGrupo(QStringLiteral("C") + code + QStringLiteral(".txt"));
        m_mode = ModoRecepcao::Antigo;
        // A failed fetch ends the program before LIBERADO.TXT is removed, so the whole list is
        // tried again next time.
        if (!isTest() && !m_svc.faturaReceber()) {
            end(QStringLiteral(
                "ATENÇÃO : Carga inicial não foi recebida! O QUORVEL será finalizado. Tente "
                "novamente!"));
        }
        const QString file = recFile(QStringLiteral("C"));
        if (m_svc.recebe(file, true, m_mode, false, false)) {
            warn(QStringLiteral("Atualização Efetuada com Sucesso"));
            QFile::remove(file);
        }
    }
    m_message.clear();
    // The list is removed only after every code has been processed.
    QFile::remove(m_s.paths.liberado());
    warn(QStringLiteral("Processamento OK. O QUORVEL será finalizado"));
    Restaura_Regional();
    m_s.ui.endProgram(0);
    throw ProgramEnds{};
}

}  // namespace quorvel::exchange
