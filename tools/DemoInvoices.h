#pragma once

#include <QStringList>

namespace quorvel {
class Sessao;
}

namespace quorvel::demo {

// Installs two more subgroups the way the insurer does it, each with one
// received invoice: the simulator's initial load and invoice files run
// through the reception, one in the standard layout and one migrated (the
// long layout). Gives their codes, standard first.
QStringList receiveDemoInvoices(Sessao& s);

// A second month for the standard subgroup CODE of receiveDemoInvoices: a
// movement (an exclusion, two alterations, three inclusions) sent as a send
// file whose copy is kept in BKP/, billed by the simulator with a few
// changes of the insurer's own (another capital, an inclusion left out, a
// life added), and received. Gives the new invoice's number.
int receiveSecondMonth(Sessao& s, const QString& code);

}  // namespace quorvel::demo
