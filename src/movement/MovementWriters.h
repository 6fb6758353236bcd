#pragma once

#include "movement/MovimentoValores.h"

namespace quorvel {

class Database;
class UserInteraction;

// The source of every error the two writers raise.
inline const QString kMovimSource = QStringLiteral("ATUALIZACAO - MOVIM");

// Inserts one MOVIMENTO row. A row whose identity (code, MOV_IDENT,
// MOV_TIPO) is already there is reported to the user as a duplicated CPF and
// skipped: the result is false and the caller goes on. Any other failure is
// raised with the source kMovimSource.
bool TABELA_MOVIM_INCL(Database& db, UserInteraction& ui, const DestinoMovimento& destino,
                       const MovimentoValores& v);

// Updates the MOVIMENTO row (code, MOV_IDENT, MOV_TIPO) from V: name, birth
// date, sex, marital status, movement code and date, value, CPF, PIS,
// employee number, document, certificate, proposal flag and titular's
// certificate. False when there is no such row. Failures are raised with the
// source kMovimSource.
bool TABELA_MOVIM_ALTER(Database& db, const DestinoMovimento& destino, const MovimentoValores& v);

// The text shown for a duplicated row.
QString mensagemDuplicidade(const MovimentoValores& v);

}  // namespace quorvel
