#pragma once

#include <QChar>
#include <QString>
#include <array>

#include "common/Error.h"
#include "exchange/Collections.h"
#include "exchange/EstadoRecepcao.h"
#include "exchange/ReceivedFile.h"
#include "exchange/ReceptionCheck.h"
#include "session/SharedOps.h"

namespace quorvel {
class Sessao;
}

namespace quorvel::exchange {

class ATUALIZACAO;

inline const QString kRecebeSource = QStringLiteral("RECEBER - Recebe");
// A file left in REC/ whose invoice the database already holds whole: the
// reception that wrote it was stopped before it could delete the file.
inline const QString kJaRecebido =
    QStringLiteral("Fatura já recebida anteriormente: o arquivo deixado em REC/ foi removido");

// Turns a received file (invoice "M", initial load "C", policy transfer "P")
// into database content, in one transaction.
class RECEPCAO {
public:
    explicit RECEPCAO(Sessao& sessao);
    ~RECEPCAO();
    RECEPCAO(const RECEPCAO&) = delete;
    RECEPCAO& operator=(const RECEPCAO&) = delete;

    // Set by the caller before Recebe: the reception mode
    // and whether the connection screen's "Enviar Movimentação" is chosen.
    ModoRecepcao modo = ModoRecepcao::Novo;
    bool enviar = false;
    // The file is one an earlier run left in REC/: when the database already
    // holds its invoice whole, that run committed and was stopped before it
    // deleted the file. Recebe then writes nothing and returns true, and
    // jaRecebido() tells the caller (who deletes the file as after success).
    bool pendente = false;
    LineUnscrambler unscramble = defaultUnscrambler();

    // What a transfer leaves for the caller.
    QString novoCodigo = QStringLiteral("0");
    std::array<QString, 15> codigosTransferencia;
    QString grupoPrincipal;
    QString novoEstipulante;

    // Checks the file, then writes everything it carries, reconciles the
    // billed lives with the movement, rebuilds the movement and releases the
    // subgroup (SBG_BLOQ = 0) in one transaction. True when the file was
    // processed. On failure nothing of the file stays written: the
    // transaction is rolled back, a control-log entry with status 2 and the
    // reason is written, and the error is raised with the source
    // kRecebeSource. The file itself is never deleted here.
    bool Recebe(const QString& path, bool cargaInicial);

    // Marks a subgroup as transferred to the new code.
    void BLOQUEAR_SUBGRUPO(const QString& code);
    // Marks every other subgroup of the transferred group and carries its
    // movement over.
    void BLOQUEIA_DEMAIS_GRUPOS();

    // The received records of the last reception (emptied at the start of
    // every reception and by Libera_Objetos).
    const ColecoesRecebidas& colecoes() const { return m_col; }
    const EstadoRecepcao& estado() const { return m_estado; }
    // The last Recebe found its invoice already received (see pendente).
    bool jaRecebido() const { return m_jaRecebido; }
    void Libera();

private:
    void reiniciar();
    ConteudoRecebido verificar(const QString& path, bool cargaInicial);
    bool faturaInteira(const ConteudoRecebido& c) const;
    void despachar(const QString& path, bool cargaInicial, ATUALIZACAO& at);
    void concluirFatura();
    void transferirMovimento(const QString& code);
    void GRAVA_COL_LAYOUT(ATUALIZACAO& at, const QString& key);
    void gravaControle(int status, const QString& texto);
    // What the reception did, for the main window's status line.
    QString resumo(bool cargaInicial) const;
    int tipoLog() const;

    Sessao& m_s;
    EstadoRecepcao m_estado;
    ColecoesRecebidas m_col;
    QString m_chaveBoleto;
    int m_vidasRecebidas = 0;
    int m_diferencas = 0;  // control-log entries of the reconciliation
    bool m_jaRecebido = false;
    Liberacao m_liberacao;
};

// The file a failed reception left in REC/ for CODE, to be processed before
// anything new is fetched for it; empty when there is none.
QString recebidoPendente(const Paths& paths, QChar kind, const QString& code);

// A file refused for a reason no retry can change (recusaDefinitiva: an
// invoice already received, another subgroup's file, a file or a line over
// its cap, a file not whole or out of order, a line cut short, a value that
// is not one) would block every later reception of the subgroup: it is set
// aside in REC/recusados/ (under its name and the time) and the control log
// (type TIPOLOG) says where and why. Anything else (a database error) may
// succeed later and stays. Returns the new path, empty when it stays.
QString separarRecusado(Sessao& s, const QString& path, const Error& e, int tipoLog);

// Removes every other letter-case spelling of PATH's name from its folder
// ("M<code>.TXT" beside "M<code>.txt"), so that one file waits.
void removerOutrasGrafias(const QString& path);

}  // namespace quorvel::exchange
