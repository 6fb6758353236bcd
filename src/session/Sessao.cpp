/*
 * Selects the session's subgroup: it validates the code, loads its parameters and derives
 * TipoResp, falling back to defaults when the subgroup has no parameters.
 */
#include "session/Sessao.h"

namespace quorvel {

Sessao::Selecao Sessao::SelecionarSubgrupo(const QString& code) {
    if (!isValidSubgroupCode(code))
        return Selecao::CodigoInvalido;
    std::optional<Parametros> p = Parametros::load(Conexao, code);
    // Set before the check, so a subgroup that is not installed is still selected.
    CodSubgrupo = code;
    if (!p) {
        parametros = Parametros{};
        TipoResp = kTipoRespPadrao;
        return Selecao::NaoInstalado;
    }
    parametros = std::move(*p);
    TipoResp = parametros.SBG_TPRESP;
    return Selecao::Selecionado;
}

}  // namespace quorvel
