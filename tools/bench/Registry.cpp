#include "tools/bench/Bench.h"

namespace quorvel::bench {

const std::vector<Benchmark>& all() {
    static const std::vector<Benchmark> list = {};
    return list;
}

}  // namespace quorvel::bench
