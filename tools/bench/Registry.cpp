#include "tools/bench/Bench.h"

namespace quorvel::bench {

int factorBench(const QString& workDir);
int consultaBench(const QString& workDir);

const std::vector<Benchmark>& all() {
    static const std::vector<Benchmark> list = {
        {"factor", "fator aplicado a 50.000 vidas", factorBench},
        {"consulta", "contagens e buscas da consulta sobre 50.000 vidas", consultaBench},
    };
    return list;
}

}  // namespace quorvel::bench
