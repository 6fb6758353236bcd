#pragma once

#include <iterator>

#include "exchange/FieldTable.h"

// The columns of the send file, one table per kind of line. The detail table
// is also the insurer's current standard layout of the HR import file (the
// same columns, 1 to 154), so the import reads with these entries.
namespace quorvel::exchange::envio {

inline constexpr int kLinhaCurta = 154;  // short variant
inline constexpr int kLinhaLonga = 250;  // long variant (SBG_MIGR_NTV "S")

// The product word that ends every line of the long variant.
inline constexpr char kProduto[] = "QUORVEL";
inline constexpr Campo PRODUTO{"PRODUTO", 244, 7};

namespace cabecalho {
inline constexpr Campo TIPO{"TIPO", 1, 1};  // "0"
inline constexpr Campo CODSBG{"SBG_CODSBG", 2, 11};
inline constexpr Campo TPIDENT{"SBG_TPIDENT", 13, 1};
inline constexpr Campo TPVALOR{"SBG_TPVALOR", 14, 1};
inline constexpr Campo TPIMPORT{"SBG_TPIMPORT", 15, 1};
inline constexpr Campo TPRESP{"SBG_TPRESP", 16, 1};
inline constexpr Campo MULTSAL{"SBG_MULTSAL", 17, 3};
inline constexpr Campo INICVIG{"SBG_INICVIG", 20, 10};  // dd/mm/yyyy
inline constexpr Campo TERMVIG{"SBG_TERMVIG", 30, 10};  // dd/mm/yyyy
inline constexpr Campo TIPO_CONJ{"SBG_TIPO_CONJ", 40, 1};
// Long variant only.
inline constexpr Campo COD_CIA{"SBG_COD_CIA", 41, 5};
inline constexpr Campo COD_UNID_EMIS{"SBG_COD_UNID_EMIS", 46, 9};
inline constexpr Campo COD_RAMO{"SBG_COD_RAMO", 55, 7};
inline constexpr Campo COD_PLANO{"SBG_COD_PLANO", 62, 4};
inline constexpr Campo DATA_GERACAO{"DATA_GERACAO", 66, 10};  // today, dd/mm/yyyy
}  // namespace cabecalho

namespace detalhe {
inline constexpr Campo TIPMOV_TXT{"TIPMOV_TXT", 1, 1};
// Short variant: MOV_IDENT in 14 digits. Long variant: the certificate in 7
// digits, then the titular's certificate in 7.
inline constexpr Campo IDENT_TXT{"IDENT_TXT", 2, 14};
inline constexpr Campo TITCONJ_TXT{"TITCONJ_TXT", 16, 1};
inline constexpr Campo NOME_TXT{"NOME_TXT", 17, 30};
inline constexpr Campo DTNASC_TXT{"DTNASC_TXT", 47, 8};
inline constexpr Campo SEXO_TXT{"SEXO_TXT", 55, 1};
inline constexpr Campo ESTCIVIL_TXT{"ESTCIVIL_TXT", 56, 1};
inline constexpr Campo CPF_TXT{"CPF_TXT", 57, 12};
inline constexpr Campo MATRICULA_TXT{"MATRICULA_TXT", 69, 7};
inline constexpr Campo PIS_TXT{"PIS_TXT", 76, 14};
// The identity document: characters 1-12, a space, character 13.
inline constexpr Campo NUMDOC_TXT{"NUMDOC_TXT", 90, 14};
inline constexpr Campo ORGAO_TXT{"ORGAO_TXT", 104, 6};
inline constexpr Campo UF_TXT{"UF_TXT", 110, 2};
inline constexpr Campo EMISS_TXT{"EMISS_TXT", 112, 8};
inline constexpr Campo DTMOV_TXT{"DTMOV_TXT", 120, 8};
inline constexpr Campo VALOR_TXT{"VALOR_TXT", 128, 13};  // whole cents
inline constexpr Campo ID_TIT_CONJ_TXT{"ID_TIT_CONJ_TXT", 141, 14};
// Long variant only.
inline constexpr Campo ADMISSAO_TXT{"ADMISSAO_TXT", 155, 8};

// Columns 1 to 154 in order: the detail line and the current standard layout
// of the HR import file.
inline constexpr Campo kCampos[] = {
    TIPMOV_TXT,   IDENT_TXT, TITCONJ_TXT,   NOME_TXT,  DTNASC_TXT,      SEXO_TXT,
    ESTCIVIL_TXT, CPF_TXT,   MATRICULA_TXT, PIS_TXT,   NUMDOC_TXT,      ORGAO_TXT,
    UF_TXT,       EMISS_TXT, DTMOV_TXT,     VALOR_TXT, ID_TIT_CONJ_TXT,
};
}  // namespace detalhe

namespace rodape {
inline constexpr Campo TIPO{"TIPO", 1, 1};  // "9"
inline constexpr Campo INCLUSOES{"INCLUSOES", 2, 6};
inline constexpr Campo ALTERACOES{"ALTERACOES", 8, 6};
inline constexpr Campo EXCLUSOES{"EXCLUSOES", 14, 6};
inline constexpr Campo TOTAL{"TOTAL", 20, 6};
inline constexpr Campo SOMA_VALOR{"SOMA_VALOR", 26, 15};  // whole units
}  // namespace rodape

static_assert(contiguous(std::begin(detalhe::kCampos), std::end(detalhe::kCampos)));
static_assert(detalhe::ID_TIT_CONJ_TXT.ultima() == kLinhaCurta);
static_assert(PRODUTO.ultima() == kLinhaLonga);

}  // namespace quorvel::exchange::envio
