#pragma once

#include <QString>

namespace quorlink {

// Update check and system lock of the connection library.
class Atualizar {
public:
    Atualizar();

    // True while the system is locked for program updates: the lock value
    // is "TRAV", or downloaded updates wait in UPD/.
    bool SistemaTravado();
};

}  // namespace quorlink
