#pragma once

namespace quorvel::documents {

class Page;

// The two frames of the health declaration, drawn as rules in page twips:
// the header (subgroup box with its yellow band, the proponent's rules, the
// notice box) and the body (the question table, the beneficiaries, the
// declaration box).
void molduraCabecalhoDeclaracao(Page& page);
void molduraCorpoDeclaracao(Page& page);

// Where the rules are, for the tests.
namespace moldura {
inline constexpr int kFaixaTopo = 1674, kFaixaBase = 1882;
inline constexpr int kQuestoesTopo = 4994, kQuestoesBase = 11233;
inline constexpr int kLinhasQuestoes[] = {5412, 5830, 6248, 6651, 7069, 7487,  7890,
                                          8307, 8725, 9143, 9561, 9964, 10382, 10800};
inline constexpr int kLinhasBeneficiarios[] = {11845, 12233, 12606, 12979, 13367};
}  // namespace moldura

}  // namespace quorvel::documents
