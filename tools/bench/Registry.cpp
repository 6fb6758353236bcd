#include "tools/bench/Bench.h"

namespace quorvel::bench {

int runReception(const QString& workDir);

const std::vector<Benchmark>& all() {
    static const std::vector<Benchmark> list = {
        {"reception", "invoice of 50,000 lives over a 50,000-row movement", &runReception},
    };
    return list;
}

}  // namespace quorvel::bench
