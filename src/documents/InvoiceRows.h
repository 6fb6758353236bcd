#pragma once

#include <QSqlRecord>
#include <QString>

#include "documents/IMPRIME_FATURA.h"

namespace quorvel {
class Database;
}

// The rows the printed documents of an invoice read.
namespace quorvel::documents::linhas {

// The subgroup's PARAMETRO row; raises quorvel::Error with SOURCE when the
// subgroup is not installed.
QSqlRecord parametro(Database& db, const QString& code, const QString& source);

// The invoice's FATURA row; raises quorvel::Error "Fatura/boleto não
// encontrado" with SOURCE when it is not there.
QSqlRecord fatura(Database& db, const EntradaFatura& entrada, const QString& source);

// COLUMN of PARAMETRO when it is a subgroup column (SBG_), else of OTHER,
// as text (whole numbers without a decimal part).
QString campo(const QSqlRecord& parametro, const QSqlRecord& other, const char* column);

}  // namespace quorvel::documents::linhas
