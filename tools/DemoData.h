#pragma once

#include <QString>

namespace quorvel {
class Database;
}

// A small, believable installation for the demo and the screenshots.
namespace quorvel::demo {

void insertDemoSubgroups(Database& db);

}  // namespace quorvel::demo

namespace quorvel::demo {

// COUNT lives (titulars, unchanged, some with a spouse) in the movement of
// the first demo subgroup, for the screenshots and the benchmarks.
void insertDemoLives(Database& db, int count);

}  // namespace quorvel::demo

namespace quorvel {
class Sessao;
}

namespace quorvel::demo {

// A few sends and receptions of the first demo subgroup in the control log,
// one reception with observations.
void insertDemoControls(Database& db);

// Copies of sent files of the session's subgroup in BKP/, as the connection
// library keeps them after an upload: the send file of its movement, under
// its own name and under an earlier one. Gives the newest name.
QString writeDemoHistory(Sessao& s);

}  // namespace quorvel::demo
