#pragma once

#include <QString>

#include "session/Startup.h"

namespace quorvel {

class Sessao;

// The schema upgrade as start-up runs it: a version the chain does not know
// is refused, then the file is backed up (Backup_Banco), then the chain runs
// in one transaction. Raises quorvel::Error with the reason; nothing is
// changed then.
void Atualiza_Banco(Sessao& s, const QString& fromVersion);

// The upgrader that Startup takes, over the session.
Startup::Upgrader upgraderFor(Sessao& s);

}  // namespace quorvel
