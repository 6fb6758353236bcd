#pragma once

#include <QString>

namespace quorrenew {

// The file steps of a safe replacement: the new bytes are written beside
// the target, the current file is kept as <target>.bak, and a rename puts
// the new one in place, so that the target is never missing.

enum class Copia { Feita, Recusada, FalhaDeGravacao };

// Copies ORIGEM to NOVO, flushed to the disk, with mode 0755 when
// EXECUTAVEL and 0644 otherwise. ORIGEM came from outside: anything but a
// regular file of at most LIMITE bytes, reached without a link, is
// Recusada. NOVO is created exclusively (a file or link planted at its name
// is removed first, never written through). On anything but Feita, NOVO is
// removed.
Copia CopiarParaAoLado(const QString& origem, const QString& novo, bool executavel, qint64 limite);

// Keeps the current DESTINO as BAK (an older BAK goes); true when there is
// nothing to keep.
bool GuardarAnterior(const QString& destino, const QString& bak);

// Renames DE over PARA in one step.
bool RenomearSobre(const QString& de, const QString& para);

}  // namespace quorrenew
