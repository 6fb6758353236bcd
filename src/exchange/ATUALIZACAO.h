#pragma once

#include <optional>

#include "exchange/EstadoRecepcao.h"
#include "exchange/ReceivedLayouts.h"
#include "exchange/Records.h"

namespace quorvel {
class Sessao;
}

namespace quorvel::exchange {

// Writes the records of a received file into the database. The reception
// owns the transaction: these writers never commit on their own (a writer of
// more than one statement uses a nested scope, a savepoint inside the
// reception's transaction). Failures are raised with the source
// "ATUALIZACAO - " + the writer's word.
class ATUALIZACAO {
public:
    ATUALIZACAO(Sessao& sessao, EstadoRecepcao& estado, Variant variant);

    // Type 0: the file must belong to the selected subgroup and carry an
    // invoice not received before. Nothing in a transfer.
    void MESTRE_0(const CPY_Chave& chave);
    // Master complete (type 2): replaces the subgroup's PARAMETRO row in one
    // go and takes the received rules into the session.
    void ATUALIZA_PARAMETRO(const CPY_Mestre& mestre);
    // One billed life of an invoice into VIDAS.
    void ATUALIZA_VIDAS(const CPY_Vida& vida);
    // Type 9: the FATURA row; in the short layout the slip columns come from
    // the invoice's slip (blank when the file has none).
    void ATUALIZA_FATURA(const CPY_Totalizador& total, const std::optional<CPY_Boleto>& boleto);
    // Long layout: the life company's slip into BOLETO.
    void ATUALIZA_BOLETO_NTV(const CPY_Bol_ntv& boleto);
    // The client's import layout, replacing the subgroup's LAYOUT row.
    void ATUALIZA_LAYOUT(const CPY_LAYOUT& layout);

private:
    Sessao& m_sessao;
    EstadoRecepcao& m_estado;
    Variant m_variant;
};

}  // namespace quorvel::exchange
