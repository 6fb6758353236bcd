#pragma once

#include <QDate>

#include "exchange/ReceivedLayouts.h"
#include "exchange/Records.h"
#include "movement/MovimentoValores.h"
#include "session/Parametros.h"

namespace quorvel::exchange {

// The movement row of a received life line (initial load, policy transfer):
// a life known to the insurer, movement code 0, identified by the
// identification type in force (the parameters just read from the file).
MovimentoValores movimentoDaLinha(const CPY_Vida& vida, Variant variant, const Parametros& p,
                                  QDate today);

}  // namespace quorvel::exchange
