#pragma once

#include <QString>

namespace quorlink {

// Update check and system lock of the connection library.
class Atualizar {
public:
    // True while downloaded program updates wait for the updater.
    bool SistemaTravado();
};

}  // namespace quorlink
