#pragma once

namespace quorvel {
class Database;
}

// A small, believable installation for the demo and the screenshots.
namespace quorvel::demo {

void insertDemoSubgroups(Database& db);

}  // namespace quorvel::demo
