#include "connlib/Atualizar.h"

namespace quorlink {

// The lock and the update download come with the update check; until then
// nothing is ever downloaded, so nothing can wait.
bool Atualizar::SistemaTravado() {
    return false;
}

}  // namespace quorlink
