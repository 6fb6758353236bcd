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

}  // namespace quorvel::demo
