#pragma once

#include <QString>
#include <optional>

#include "import/ClientLayout.h"

namespace quorvel {
class Database;
}

namespace quorvel::importacao {

// The subgroup's LAYOUT row, or nothing when the insurer has sent none.
std::optional<LayoutProprio> lerLayoutProprio(Database& db, const QString& codigo);

}  // namespace quorvel::importacao
