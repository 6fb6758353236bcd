#pragma once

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
