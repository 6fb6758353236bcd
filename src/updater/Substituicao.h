#pragma once

#include <QString>

namespace quorrenew {

// The file steps of a safe replacement: the new bytes are written beside
// the target, the current file is kept as <target>.bak, and a rename puts
// the new one in place, so that the target is never missing.

// Copies ORIGEM to NOVO (replacing it), flushed to the disk, with mode
// 0755 when EXECUTAVEL and 0644 otherwise. False (NOVO removed) on any
// failure.
bool CopiarParaAoLado(const QString& origem, const QString& novo, bool executavel);

// Keeps the current DESTINO as BAK (an older BAK goes); true when there is
// nothing to keep.
bool GuardarAnterior(const QString& destino, const QString& bak);

// Renames DE over PARA in one step.
bool RenomearSobre(const QString& de, const QString& para);

}  // namespace quorrenew
