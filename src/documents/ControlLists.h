#pragma once

#include <QString>

#include "common/Tabela.h"

namespace quorvel {
class Database;
}

// The two lists of the control log (CONTROLES) of one subgroup.
namespace quorvel::documents {

// "Recepção" for LOG_TIPO 1, else "Envio".
QString textoDoTipo(qint64 tipo);
// "OK", "Não OK", "OK com OBS" for LOG_STATUS 1, 2, 3; else empty.
QString textoDoStatus(qint64 status);

// Each send and reception once, by the first row of its operation: "Data",
// "Hora", "Tipo", "Status". Rows in the order they were written (the stored
// date text does not sort).
Tabela listaDeControle(Database& db, const QString& codigo);

// The observations (LOG_STATUS 3): "Data", "Hora", "OBS", in the order they
// were written.
Tabela listaDeValidacao(Database& db, const QString& codigo);

}  // namespace quorvel::documents
