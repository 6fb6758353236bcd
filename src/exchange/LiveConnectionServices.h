#pragma once

#include <memory>

#include "exchange/ConnectionServices.h"

namespace quorlink {
class Atualizar;
class Fatura;
class Movimento;
}  // namespace quorlink

namespace quorvel {
class Sessao;
}  // namespace quorvel

namespace quorvel::exchange {

class RECEPCAO;

// The connection screen's services for real: the business classes over the
// session's database and the connection library's objects, each created on
// first use and released by liberaObjetos.
class LiveConnectionServices final : public ConnectionServices {
public:
    explicit LiveConnectionServices(Sessao& s);
    ~LiveConnectionServices() override;

    bool backup() override;
    bool preValidacao(int mode) override;
    QString gerarTxt() override;
    bool recebe(const QString& path, bool initialLoad, ModoRecepcao mode, bool sendChosen,
                bool pending) override;
    TransferNotice lastTransfer() const override;
    bool failureLogged(const Error& e) const override;

    void faturaSubGrupo(const QString& fileName) override;
    bool faturaReceber() override;
    void movimentoSubGrupo(const QString& fileName) override;
    bool movimentoEnviar() override;
    bool movimentoEntregue() override;
    void movimentoConcluir() override;
    void movimentoDescartar() override;
    bool existeUpdateDoSistema() override;
    void travarSistema() override;
    void erroTratar(const Error& e) override;
    void liberaObjetos() override;

private:
    quorlink::Fatura& fatura();
    quorlink::Movimento& movimento();
    RECEPCAO& recepcao();

    Sessao& m_s;
    std::unique_ptr<quorlink::Fatura> m_fatura;
    std::unique_ptr<quorlink::Movimento> m_movimento;
    std::unique_ptr<quorlink::Atualizar> m_atualizar;
    std::unique_ptr<RECEPCAO> m_recepcao;
};

}  // namespace quorvel::exchange
