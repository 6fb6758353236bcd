#pragma once

#include <QStringList>

namespace quorlink {

// The library's message catalogue, rows 1 to 72 at their own positions
// (position 0 empty). Row 46 carries the support telephone and row 64 the
// system description.
QStringList CatalogoDeMensagens(const QString& telefone, const QString& descricaoSistema);

inline constexpr int kTotalDeMensagens = 72;

}  // namespace quorlink
