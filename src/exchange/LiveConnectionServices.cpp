/*
 * Backs the connection screen's service interface with the real classes, forwarding each call to
 * the session's business functions or to a connection-library object. The invoice, movement and
 * reception objects are created on first use. liberaObjetos drops the invoice and movement
 * objects, so the next call after it builds fresh ones. The updater lives as long as this
 * instance.
 */
#include "exchange/LiveConnectionServices.h"

#include "common/Dates.h"
#include "connlib/Atualizar.h"
#include "connlib/Erro.h"
#include "connlib/Fatura.h"
#include "connlib/Movimento.h"
#include "database/Database.h"
#include "exchange/Envio.h"
#include "exchange/PreValidacao.h"
#include "exchange/Recepcao.h"
#include "session/Sessao.h"
#include "session/SharedOps.h"

namespace quorvel::exchange {

LiveConnectionServices::LiveConnectionServices(Sessao& s)
    : m_s(s), m_atualizar(std::make_unique<quorlink::Atualizar>()) {}

// Defined here, where the owned classes are complete types, because std::unique_ptr must see them
// to destroy them.
LiveConnectionServices::~LiveConnectionServices() = default;

quorlink::Fatura& LiveConnectionServices::fatura() {
    if (!m_fatura)
        m_fatura = std::make_unique<quorlink::Fatura>();
    return *m_fatura;
}

quorlink::Movimento& LiveConnectionServices::movimento() {
    if (!m_movimento)
        m_movimento = std::make_unique<quorlink::Movimento>();
    return *m_movimento;
}

RECEPCAO& LiveConnectionServices::recepcao() {
    if (!m_recepcao)
        m_recepcao = std::make_unique<RECEPCAO>(m_s);
    return *m_recepcao;
}

bool LiveConnectionServices::backup() {
    return Backup_Banco(m_s);
}

bool LiveConnectionServices::preValidacao(int mode) {
    return PRE_VALIDACAO(m_s, mode);
}

// GerarTxt raises on failure, so its bool is not checked. An error leaves through the exception,
// and a normal return carries the written file's name.
QString LiveConnectionServices::gerarTxt() {
    ENVIO envio(m_s);
    envio.GerarTxt();
    return envio.NomeArquivo();
}

// The same reception object serves every call, so its mode and flags are set anew before each
// Recebe.
bool LiveConnectionServices::recebe(const QString& path, bool initialLoad, ModoRecepcao mode,
                                    bool sendChosen, bool pending) {
    RECEPCAO& r = recepcao();
    r.modo = mode;
    r.enviar = sendChosen;
    r.pendente = pending;
    return r.Recebe(path, initialLoad);
}

TransferNotice LiveConnectionServices::lastTransfer() const {
    TransferNotice t;
    // Before any reception there is nothing to report: an empty notice.
    if (!m_recepcao)
        return t;
    t.novoCodigo = m_recepcao->novoCodigo;
    t.novoEstipulante = m_recepcao->novoEstipulante;
    t.grupoPrincipal = m_recepcao->grupoPrincipal;
    for (const QString& c : m_recepcao->codigosTransferencia)
        t.codigos << c;
    // The start of validity as the transfer file's parameters left it.
    ResultSet r = m_s.Conexao.query(
        QStringLiteral("SELECT SBG_INICVIG FROM PARAMETRO WHERE SBG_CODSBG IN (?, ?) "
                       "ORDER BY SBG_CODSBG = ? DESC"),
        {t.novoCodigo, m_s.CodSubgrupo, t.novoCodigo});
    // The ORDER BY comparison is 1 for the new code's row, so that row sorts first and its start
    // of validity wins; without it, the session subgroup's row is used. With an empty new code,
    // only the current subgroup can match.
    if (r.next())
        t.inicioVigencia = dates::toScreen(r.date(QStringLiteral("SBG_INICVIG")));
    return t;
}

bool LiveConnectionServices::failureLogged(const Error& e) const {
    // The reception writes its own failure entry after its rollback.
    return e.source() == kRecebeSource;
}

void LiveConnectionServices::faturaSubGrupo(const QString& fileName) {
    fatura().SubGrupo(fileName);
}

bool LiveConnectionServices::faturaReceber() {
    return fatura().Receber();
}

void LiveConnectionServices::movimentoSubGrupo(const QString& fileName) {
    movimento().SubGrupo(fileName);
}

bool LiveConnectionServices::movimentoEnviar() {
    return movimento().Enviar();
}

bool LiveConnectionServices::movimentoEntregue() {
    return movimento().Entregue();
}

void LiveConnectionServices::movimentoConcluir() {
    movimento().ConcluirEnvio();
}

void LiveConnectionServices::movimentoDescartar() {
    movimento().DescartarEnvio();
}

bool LiveConnectionServices::existeUpdateDoSistema() {
    return m_atualizar->ExisteUpdateDoSistema();
}

void LiveConnectionServices::travarSistema() {
    m_atualizar->TravarSistema();
}

// Each error is handled by a new Erro object.
void LiveConnectionServices::erroTratar(const Error& e) {
    quorlink::Erro().Tratar(e);
}

// The updater and the reception object are kept; the reception gets Libera instead of being
// destroyed.
void LiveConnectionServices::liberaObjetos() {
    m_fatura.reset();
    m_movimento.reset();
    if (m_recepcao)
        m_recepcao->Libera();
    Libera_Objetos();
}

}  // namespace quorvel::exchange
