#include "documents/DeclarationFrames.h"

#include <QColor>

#include "documents/Page.h"

namespace quorvel::documents {

namespace {

// Vertical rules at XS from TOP to BOTTOM.
template <std::size_t N>
void colunas(Page& page, const int (&xs)[N], int top, int bottom) {
    for (int x : xs)
        page.line(x, top, x, bottom);
}

// Horizontal rules at YS from LEFT to RIGHT.
template <std::size_t N>
void linhas(Page& page, const int (&ys)[N], int left, int right) {
    for (int y : ys)
        page.line(left, y, right, y);
}

}  // namespace

void molduraCabecalhoDeclaracao(Page& page) {
    // The subgroup box, its band filled before the rules so they stay on top.
    page.fill(30, moldura::kFaixaTopo, 11125, moldura::kFaixaBase, QColor(255, 255, 128));
    page.rectangle(30, moldura::kFaixaTopo, 11125, 2254);
    page.line(30, moldura::kFaixaBase, 11125, moldura::kFaixaBase);
    constexpr int kDivisoesSubgrupo[] = {1544, 3239, 4933};
    colunas(page, kDivisoesSubgrupo, moldura::kFaixaTopo, 2254);

    // The proponent: rules without sides, the last one double.
    page.line(105, 2522, 11125, 2522);
    page.line(105, 3086, 11125, 3086);
    page.line(105, 3681, 11125, 3681, LineStyle::Double);
    constexpr int kDivisoesNome[] = {4933, 8621, 9761};
    colunas(page, kDivisoesNome, 2522, 3086);
    constexpr int kDivisoesNascimento[] = {1829, 4063, 4933, 6717, 8621};
    colunas(page, kDivisoesNascimento, 3086, 3681);

    page.rectangle(135, 3800, 11080, 4855);
}

void molduraCorpoDeclaracao(Page& page) {
    page.rectangle(225, moldura::kQuestoesTopo, 11110, moldura::kQuestoesBase);
    linhas(page, moldura::kLinhasQuestoes, 225, 11110);
    constexpr int kColunasQuestoes[] = {945, 8471, 9881};
    colunas(page, kColunasQuestoes, moldura::kQuestoesTopo, moldura::kQuestoesBase);

    page.rectangle(210, 11427, 11080, 13740);
    linhas(page, moldura::kLinhasBeneficiarios, 210, 11080);
    constexpr int kColunasBeneficiarios[] = {945, 6342, 9026};
    colunas(page, kColunasBeneficiarios, 11427, 13740);

    page.rectangle(255, 13845, 11050, 15591);
}

}  // namespace quorvel::documents
