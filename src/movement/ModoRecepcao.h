#pragma once

namespace quorvel {

// Reception modes: a new-system subgroup, an old-system subgroup (and every
// initial load), a policy transfer.
enum class ModoRecepcao { Novo, Antigo, Transferencia };

}  // namespace quorvel
