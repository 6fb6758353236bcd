#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace quorrenew {

// The record of a set of files being put in place. It is written to the
// program folder once every target has its .bak and removed after the last
// rename: a run killed in between leaves it, and the next run rolls the set
// back from it before anything else, so the program folder holds the old
// set or the new one, never a mix.
struct EntradaDoDiario {
    // The installed file, relative to the program folder.
    QString instalado;
    // False when the target did not exist before: rolled back by removing it.
    bool existia = true;
};

QString ArquivoDoDiario(const QString& pastaProgramas);

// Written beside, flushed and renamed; false when it could not be.
bool GravarDiario(const QString& pastaProgramas, const std::vector<EntradaDoDiario>& entradas);

// The entries of the record; nothing when there is none. Only names of the
// table of program files are taken: the record can never name another file.
std::optional<std::vector<EntradaDoDiario>> LerDiario(const QString& pastaProgramas);

// Removes the record, flushed; true when it is gone.
bool ApagarDiario(const QString& pastaProgramas);

}  // namespace quorrenew
