#include "tools/bench/Bench.h"

namespace quorvel::bench {

int runPrevalidate(const QString& workDir);
int runSendFile(const QString& workDir);

const std::vector<Benchmark>& all() {
    static const std::vector<Benchmark> list = {
        {"prevalidate", "pre-validation of 50,000 movement rows", &runPrevalidate},
        {"sendfile", "send file of 50,000 movement rows", &runSendFile},
    };
    return list;
}

}  // namespace quorvel::bench
