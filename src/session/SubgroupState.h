#pragma once

#include <QString>

namespace quorvel {

class Database;

// True while the subgroup waits for its invoice (SBG_BLOQ = 1), and for a
// subgroup that is not installed.
bool Subgrupo_Bloqueado(Database& db, const QString& code);

}  // namespace quorvel
