#pragma once

#include <QString>

namespace quorvel {
class Database;
}  // namespace quorvel

namespace quorvel::exchange {

// The send under way of a subgroup: its send file's name is kept from
// before the upload until the subgroup waits for its invoice, so that a
// send cut short (the program killed, the machine off) is known at the next
// attempt, which then asks whether it reached the server instead of sending
// the movement twice.

// The send file's name of CODE's send under way; empty when there is none.
QString envioPendente(Database& db, const QString& code);
// Records ARQUIVO as CODE's send under way, in place of any earlier one.
void marcarEnvioPendente(Database& db, const QString& code, const QString& arquivo);
// Forgets CODE's send under way; part of the caller's transaction (the
// send's record, an invoice's reception).
void esquecerEnvioPendente(Database& db, const QString& code);

}  // namespace quorvel::exchange
