#pragma once

#include <QString>

#include "documents/IMPRIME_FATURA.h"

namespace quorvel {
class Sessao;
}

namespace quorvel::documents {

// Where the bank slips join the invoice screen's runs: the one seam between
// the screen and the slip drawing. Until the slips are built, the slip
// option says so and prints nothing, and a PDF run writes the statement
// alone.
bool boletosDisponiveis();

// The slip of ENTRADA drawn on PAGE, which the caller ends (paper run).
void imprimirBoleto(Sessao& s, Page& page, EstadoImpressao& estado, const EntradaFatura& entrada,
                    const QString& flag);

// The slip's PDF file, written before the statement's in a PDF run. With
// FLAG "NAO" another branch prints the slip: the user is told so and only
// the statement follows.
void salvarBoletoPdf(Sessao& s, const EntradaFatura& entrada, const QString& flag);

}  // namespace quorvel::documents
