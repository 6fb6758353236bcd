#pragma once

#include <QString>
#include <QtGlobal>

namespace quorvel {
class Database;
class Sessao;
}  // namespace quorvel

namespace quorvel::exchange {

// Mode 1 checks the rows with a pending movement; mode 2 every current life
// of the subgroup.
inline constexpr int kModoMovimento = 1;
inline constexpr int kModoBase = 2;

// Validates the selected subgroup's movement as a set (ages and capitals,
// CPF and identity document, duplicated matrícula, PIS and CPF, pending
// health declarations), marks the rows at fault with "X" in
// MOV_FLAG_PROPOSTA and shows one message per failed check. True when every
// check passed. Runs in one transaction: a database failure leaves every
// flag as it was and is raised.
//
// An "X" left by an earlier run goes back to the row's declaration state
// ("N" when its health declaration is still needed, else "S"), so an error
// mark never hides a declaration that was not printed.
bool PRE_VALIDACAO(Sessao& s, int modo);

// The markers: "X" on a row of the subgroup (the current row of a scan, or
// the previous row of a duplicate scan), and the declaration verdict ("S" or
// "N") on the current row.
void Marca_Erro(Database& db, const QString& code, qint64 ident, int tipo);
void Marca_Erro_Dupl(Database& db, const QString& code, qint64 identAnterior, int tipoAnterior);
void Marca_Proposta(Database& db, const QString& code, qint64 ident, int tipo,
                    const QString& veredito);

}  // namespace quorvel::exchange
