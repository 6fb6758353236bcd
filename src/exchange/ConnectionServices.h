#pragma once

#include <QString>
#include <QStringList>

#include "movement/ModoRecepcao.h"

namespace quorvel {
class Error;
}  // namespace quorvel

namespace quorvel::exchange {

// What a processed policy-transfer file leaves for the notice.
struct TransferNotice {
    QString novoCodigo;
    QString novoEstipulante;
    QString grupoPrincipal;  // "S" when the selected subgroup heads the group
    QStringList codigos;     // transfer codes 1 to 15, as received
    QString inicioVigencia;  // dd/mm/yyyy
};

// The business classes and connection-library objects that the connection
// screen drives, behind one seam so that its roads can be followed without
// a server.
class ConnectionServices {
public:
    virtual ~ConnectionServices() = default;

    virtual bool backup() = 0;
    virtual bool preValidacao(int mode) = 0;
    // Writes the send file into ENV/ and gives its name without folder.
    virtual QString gerarTxt() = 0;
    // Processes a received file in reception MODE; SENDCHOSEN when the screen's option is the send;
    // PENDING when the file is one an earlier run left in REC/ (RECEPCAO::pendente). A successful
    // invoice reception also releases the subgroup (SBG_BLOQ = 0) inside the same transaction.
    virtual bool recebe(const QString& path, bool initialLoad, ModoRecepcao mode, bool sendChosen,
                        bool pending) = 0;
    virtual TransferNotice lastTransfer() const = 0;
    // True when the failure was already written to the control log by the
    // operation that raised it.
    virtual bool failureLogged(const Error& e) const = 0;

    virtual void faturaSubGrupo(const QString& fileName) = 0;
    virtual bool faturaReceber() = 0;
    virtual void movimentoSubGrupo(const QString& fileName) = 0;
    virtual bool movimentoEnviar() = 0;
    // For a send cut short, named by movimentoSubGrupo: whether it reached
    // the server; then the end of it without a second upload, or the
    // removal of what it left.
    virtual bool movimentoEntregue() = 0;
    virtual void movimentoConcluir() = 0;
    virtual void movimentoDescartar() = 0;
    virtual bool existeUpdateDoSistema() = 0;
    virtual void travarSistema() = 0;
    virtual void erroTratar(const Error& e) = 0;
    virtual void liberaObjetos() = 0;
};

}  // namespace quorvel::exchange
