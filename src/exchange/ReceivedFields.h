#pragma once

#include <array>
#include <span>
#include <stdexcept>
#include <string_view>

#include "exchange/FieldTable.h"

// The fields of the files the insurer sends back, one namespace per record
// type: the fields both layouts share at the same columns, then `curto` and
// `longo` for the fields of one layout only. A record read in the other
// layout holds that field's default (kPadroes*), so the code reads a field
// the same way whatever the layout. The ordered tables (kCurto, kLongo) are
// what the reader cuts and the simulator writes; they are checked here, at
// compile time, for order, overlap and unique names.
namespace quorvel::exchange::recebido {

// The value a field takes when the layout does not carry it: VALOR, or no
// value at all (nullptr); HOJE asks for the day's date, dd/MM/yyyy.
struct Padrao {
    // The field this default fills. Only its name takes part in the checks here, through
    // nomesUnicos; its columns are never tested, because the layout that uses the default does not
    // carry the field.
    Campo campo;
    // The fixed text given to the field, such as "0" or " "; nullptr stands for no value at all.
    const char* valor;
    // When true, the field gets the day's date instead; both entries here that set it (tipo1
    // DT_PROX_FAT and tipo5 ADMISSAO) pair it with a null valor.
    bool hoje = false;
};

// The Ith (counting from 1) of a numbered field, such as CAP_COBERT_3; a
// number outside the field's range is a fault of the caller.
template <size_t N>
constexpr const Campo& numerado(const std::array<Campo, N>& campos, int i) {
    // Positions are 1-based, so numerado(tipo5::CAP_COBERT, 3) passes and returns index 2,
    // CAP_COBERT_3. In a constant expression the throw cannot be evaluated, so a bad index there
    // fails to compile instead of throwing.
    if (i < 1 || i > int(N))
        throw std::out_of_range("numbered received field out of range");
    return campos[size_t(i - 1)];
}

// Every field starts after the one before it ends and has a width.
constexpr bool emOrdem(std::span<const Campo> campos) {
    // fim holds the last column used so far; starting at 0 lets the first field begin at column 1
    // or later.
    int fim = 0;
    for (const Campo& c : campos) {
        // Fields must be strictly increasing and must not overlap, but gaps are allowed. In the
        // long type 0 line ACAO_APOIO ends at 192 and COD_CORR starts at 197, and that passes; a
        // field at column 192 would not.
        if (c.largura <= 0 || c.coluna <= fim)
            return false;
        // ultima() gives the field's last column, which the next field has to lie past.
        fim = c.ultima();
    }
    return true;
}

// No name twice among the fields and the defaults together.
constexpr bool nomesUnicos(std::span<const Campo> campos, std::span<const Padrao> padroes = {}) {
    // Treats the fields and the defaults as one index range: an index below campos.size() names a
    // field, and a higher one names padroes[i - campos.size()].
    const auto nome = [&](size_t i) {
        return std::string_view(i < campos.size() ? campos[i].nome
                                                  : padroes[i - campos.size()].campo.nome);
    };
    // Compares every pair once, quadratic in the total. The short type 0 line, with 14 fields and
    // 9 defaults, gives 23 names and 253 pairs, which is cheap at compile time. A name that is
    // both carried and defaulted counts as a repeat.
    const size_t n = campos.size() + padroes.size();
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 1; j < n; ++j) {
            // Comparing string_views compares the characters, not the const char* pointers, so two
            // separate literals with the same text are caught.
            if (nome(i) == nome(j))
                return false;
        }
    }
    return true;
}

// A table followed by more entries.
template <class T, size_t A, size_t B>
constexpr std::array<T, A + B> juntos(const std::array<T, A>& a, const T (&b)[B]) {
    // Value-initialising the result requires T to be default-constructible in a constant
    // expression; the two loops then copy a first and b after it, so juntos(kCurto, {...}) keeps
    // the short order as a prefix of the long one.
    std::array<T, A + B> out{};
    for (size_t i = 0; i < A; ++i)
        out[i] = a[i];
    for (size_t i = 0; i < B; ++i)
        out[A + i] = b[i];
    return out;
}

// Columns 1-26, common to every record type.
namespace chave {
inline constexpr Campo CODSBG{"CODSBG", 1, 10};
inline constexpr Campo DIGSBG{"DIGSBG", 11, 1};
inline constexpr Campo NUMFAT{"NUMFAT", 12, 6};
inline constexpr Campo NUMREFAT{"NUMREFAT", 18, 1};
inline constexpr Campo TIPO_REGISTRO{"TIPO_REGISTRO", 19, 1};
inline constexpr Campo SEQUENCIA{"SEQUENCIA", 20, 7};
inline constexpr Campo kCampos[] = {CODSBG, DIGSBG, NUMFAT, NUMREFAT, TIPO_REGISTRO, SEQUENCIA};
// SEQUENCIA starts at 20 and is 7 wide, so the key ends at column 26, matching the column range in
// the namespace comment.
inline constexpr int kTamanho = SEQUENCIA.ultima();
// The key has to begin at the first column of the line; contiguous from FieldTable.h checks the
// key table at compile time.
static_assert(CODSBG.coluna == 1 && contiguous(std::begin(kCampos), std::end(kCampos)));
}  // namespace chave

// The first data column of every record type.
inline constexpr int kPrimeiraColuna = chave::kTamanho + 1;

// Type 0: subgroup identification.
namespace tipo0 {
inline constexpr Campo SBG_CGC{"SBG_CGC", 27, 15};
inline constexpr Campo SBG_NOME{"SBG_NOME", 42, 30};
inline constexpr Campo SBG_ENDER{"SBG_ENDER", 72, 40};
inline constexpr Campo SBG_BAIRRO{"SBG_BAIRRO", 112, 15};
inline constexpr Campo SBG_CEP{"SBG_CEP", 127, 8};
inline constexpr Campo SBG_CIDADE{"SBG_CIDADE", 135, 20};
inline constexpr Campo SBG_ESTADO{"SBG_ESTADO", 155, 2};
inline constexpr Campo COD_CORR{"COD_CORR", 197, 7};
inline constexpr Campo NOME_CORR{"NOME_CORR", 204, 35};
inline constexpr Campo SUSEP_CORR{"SUSEP_CORR", 239, 14};
inline constexpr Campo CONTRIB{"CONTRIB", 253, 1};
inline constexpr Campo NOVO{"NOVO", 254, 1};
namespace curto {
// Short-only fields fill 157 to 196, between SBG_ESTADO and COD_CORR; the long layout places
// ESTR_VENDA to ACAO_APOIO in that range instead.
inline constexpr Campo COD_UP{"COD_UP", 157, 5};
inline constexpr Campo NOME_UP{"NOME_UP", 162, 35};
}  // namespace curto
namespace longo {
inline constexpr Campo ESTR_VENDA{"ESTR_VENDA", 157, 9};
inline constexpr Campo ESTR_APOIO{"ESTR_APOIO", 166, 9};
inline constexpr Campo ACAO_VENDA{"ACAO_VENDA", 175, 9};
inline constexpr Campo ACAO_APOIO{"ACAO_APOIO", 184, 9};
// The long-only fields after column 254 extend the line past NOVO, the last shared field.
inline constexpr Campo ID_SIST_ORIGEM{"ID_SIST_ORIGEM", 255, 1};
inline constexpr Campo FLG_GRUPO_PRINC{"FLG_GRUPO_PRINC", 256, 1};
// The new code: ten digits and the check digit.
inline constexpr Campo CODSBG_TREV{"CODSBG_TREV", 257, 11};
// The first two codes of the other subgroups of a transfer (1 and 2).
inline constexpr std::array<Campo, 2> COD_TREV{{
    {"COD_TREV_1", 268, 11},
    {"COD_TREV_2", 279, 11},
}};
}  // namespace longo
// The short order interleaves curto::COD_UP and NOME_UP at their columns, so SBG_ESTADO (155-156),
// COD_UP (157-161), NOME_UP (162-196) and COD_CORR (197) run without a gap.
inline constexpr Campo kCurto[] = {
    SBG_CGC,       SBG_NOME,       SBG_ENDER, SBG_BAIRRO, SBG_CEP,    SBG_CIDADE, SBG_ESTADO,
    curto::COD_UP, curto::NOME_UP, COD_CORR,  NOME_CORR,  SUSEP_CORR, CONTRIB,    NOVO,
};
// The four long-only structure fields run 157 to 192; columns 193 to 196 stay unread before
// COD_CORR. The line then goes on to COD_TREV_2, which ends at 289.
inline constexpr Campo kLongo[] = {
    SBG_CGC,
    SBG_NOME,
    SBG_ENDER,
    SBG_BAIRRO,
    SBG_CEP,
    SBG_CIDADE,
    SBG_ESTADO,
    longo::ESTR_VENDA,
    longo::ESTR_APOIO,
    longo::ACAO_VENDA,
    longo::ACAO_APOIO,
    COD_CORR,
    NOME_CORR,
    SUSEP_CORR,
    CONTRIB,
    NOVO,
    longo::ID_SIST_ORIGEM,
    longo::FLG_GRUPO_PRINC,
    longo::CODSBG_TREV,
    longo::COD_TREV[0],
    longo::COD_TREV[1],
};
// Defaults for the nine long-only fields when a short line is read. CODSBG_TREV has no value
// (nullptr); the others take a fixed text.
inline constexpr Padrao kPadroesCurto[] = {
    {longo::ESTR_VENDA, "0"},      {longo::ESTR_APOIO, "0"},     {longo::ACAO_VENDA, "0"},
    {longo::ACAO_APOIO, "0"},      {longo::ID_SIST_ORIGEM, "E"}, {longo::FLG_GRUPO_PRINC, " "},
    {longo::CODSBG_TREV, nullptr}, {longo::COD_TREV[0], " "},    {longo::COD_TREV[1], " "},
};
// A long line lacks only the two curto fields, so these are its whole default list.
inline constexpr Padrao kPadroesLongo[] = {{curto::COD_UP, "0"}, {curto::NOME_UP, " "}};
}  // namespace tipo0

// Type 1: rules of the subgroup.
namespace tipo1 {
inline constexpr Campo TP_CONTR{"TP_CONTR", 27, 1};
inline constexpr Campo TP_VALOR{"TP_VALOR", 28, 1};
inline constexpr Campo TP_LAYOUT{"TP_LAYOUT", 29, 1};
inline constexpr Campo TP_RESPONS{"TP_RESPONS", 30, 1};
inline constexpr Campo DT_LIM_ENV{"DT_LIM_ENV", 31, 10};
inline constexpr Campo DT_PROCESS{"DT_PROCESS", 41, 10};
// The six age and capital tiers follow the minimum capital, starting at column 62.
inline constexpr Campo CAP_MIN{"CAP_MIN", 51, 11};
// Six age tiers, each an age and its highest capital.
inline constexpr std::array<Campo, 6> IDADE_ATE{{
    {"IDADE_ATE_1", 62, 2},
    {"IDADE_ATE_2", 72, 2},
    {"IDADE_ATE_3", 82, 2},
    {"IDADE_ATE_4", 92, 2},
    {"IDADE_ATE_5", 102, 2},
    {"IDADE_ATE_6", 112, 2},
}};
// Each capital sits right after its age: tier 1 has its age at 62-63 and its capital at 64-71, and
// tier 2 starts at 72. This is why kCurto lists IDADE_ATE and CAP_MAX alternately rather than as
// two blocks.
inline constexpr std::array<Campo, 6> CAP_MAX{{
    {"CAP_MAX_1", 64, 8},
    {"CAP_MAX_2", 74, 8},
    {"CAP_MAX_3", 84, 8},
    {"CAP_MAX_4", 94, 8},
    {"CAP_MAX_5", 104, 8},
    {"CAP_MAX_6", 114, 8},
}};
inline constexpr Campo MULT_SALARIO{"MULT_SALARIO", 122, 3};
inline constexpr Campo ORDEM_EMISS{"ORDEM_EMISS", 125, 1};
inline constexpr Campo FORMA_PAGTO{"FORMA_PAGTO", 126, 3};
inline constexpr Campo AGRUPAMENTO{"AGRUPAMENTO", 129, 12};
inline constexpr Campo INICVIG{"INICVIG", 141, 10};
inline constexpr Campo TERMVIG{"TERMVIG", 151, 10};
inline constexpr Campo ASSIST_COM_COD{"ASSIST_COM_COD", 161, 7};
inline constexpr Campo ASSIST_COM_NOME{"ASSIST_COM_NOME", 168, 35};
inline constexpr Campo IMPR_DPS{"IMPR_DPS", 203, 1};
inline constexpr Campo IDADE_IMPL{"IDADE_IMPL", 204, 2};
namespace longo {
inline constexpr Campo SBG_DPS{"SBG_DPS", 206, 1};
inline constexpr Campo FLG_MATRI{"FLG_MATRI", 207, 1};
inline constexpr Campo DT_PROX_FAT{"DT_PROX_FAT", 208, 10};
inline constexpr Campo NOME_ESTIPUL{"NOME_ESTIPUL", 218, 40};
// Codes 3 to 5 of the other subgroups of a transfer.
inline constexpr std::array<Campo, 3> COD_TREV{{
    {"COD_TREV_3", 258, 11},
    {"COD_TREV_4", 269, 11},
    {"COD_TREV_5", 280, 11},
}};
inline constexpr Campo PLANO{"PLANO", 291, 4};
}  // namespace longo
// The short type 1 line. Its fields are all shared, so it is the common prefix of kLongo.
inline constexpr auto kCurto = std::to_array<Campo>(
    {TP_CONTR,   TP_VALOR,       TP_LAYOUT,       TP_RESPONS,   DT_LIM_ENV,  DT_PROCESS,
     CAP_MIN,    IDADE_ATE[0],   CAP_MAX[0],      IDADE_ATE[1], CAP_MAX[1],  IDADE_ATE[2],
     CAP_MAX[2], IDADE_ATE[3],   CAP_MAX[3],      IDADE_ATE[4], CAP_MAX[4],  IDADE_ATE[5],
     CAP_MAX[5], MULT_SALARIO,   ORDEM_EMISS,     FORMA_PAGTO,  AGRUPAMENTO, INICVIG,
     TERMVIG,    ASSIST_COM_COD, ASSIST_COM_NOME, IMPR_DPS,     IDADE_IMPL});
// The long line adds columns 206 to 294: SBG_DPS, FLG_MATRI, DT_PROX_FAT, NOME_ESTIPUL, transfer
// codes 3 to 5 and PLANO. The long layout therefore needs no defaults, and kLeiautesLongos[1]
// carries none.
inline constexpr auto kLongo =
    juntos(kCurto, {longo::SBG_DPS, longo::FLG_MATRI, longo::DT_PROX_FAT, longo::NOME_ESTIPUL,
                    longo::COD_TREV[0], longo::COD_TREV[1], longo::COD_TREV[2], longo::PLANO});
// Short lines get today's date for DT_PROX_FAT, no value for FLG_MATRI, and "N" for SBG_DPS.
inline constexpr Padrao kPadroesCurto[] = {
    {longo::SBG_DPS, "N"},      {longo::FLG_MATRI, nullptr}, {longo::DT_PROX_FAT, nullptr, true},
    {longo::NOME_ESTIPUL, " "}, {longo::COD_TREV[0], " "},   {longo::COD_TREV[1], " "},
    {longo::COD_TREV[2], " "},  {longo::PLANO, "0"},
};
}  // namespace tipo1

// Type 2: coverages and codes.
namespace tipo2 {
// Nine four-column coverage codes at 27 to 62, followed by their nine five-column percentages at
// 63 to 107.
inline constexpr std::array<Campo, 9> COBERTURAS{{
    {"COBERTURAS_1", 27, 4},
    {"COBERTURAS_2", 31, 4},
    {"COBERTURAS_3", 35, 4},
    {"COBERTURAS_4", 39, 4},
    {"COBERTURAS_5", 43, 4},
    {"COBERTURAS_6", 47, 4},
    {"COBERTURAS_7", 51, 4},
    {"COBERTURAS_8", 55, 4},
    {"COBERTURAS_9", 59, 4},
}};
inline constexpr std::array<Campo, 9> PERC_COBERT{{
    {"PERC_COBERT_1", 63, 5},
    {"PERC_COBERT_2", 68, 5},
    {"PERC_COBERT_3", 73, 5},
    {"PERC_COBERT_4", 78, 5},
    {"PERC_COBERT_5", 83, 5},
    {"PERC_COBERT_6", 88, 5},
    {"PERC_COBERT_7", 93, 5},
    {"PERC_COBERT_8", 98, 5},
    {"PERC_COBERT_9", 103, 5},
}};
inline constexpr Campo TP_CONJUGE{"TP_CONJUGE", 108, 1};
inline constexpr Campo PERC_COB_CONJ{"PERC_COB_CONJ", 109, 3};
// Four spouse coverage codes fill 112 to 127, right after the spouse type and percentage.
inline constexpr std::array<Campo, 4> COB_CONJUGE{{
    {"COB_CONJUGE_1", 112, 4},
    {"COB_CONJUGE_2", 116, 4},
    {"COB_CONJUGE_3", 120, 4},
    {"COB_CONJUGE_4", 124, 4},
}};
inline constexpr Campo ASSISTENCIA{"ASSISTENCIA", 128, 1};
inline constexpr Campo VALOR_ASSIS{"VALOR_ASSIS", 129, 7};
inline constexpr std::array<Campo, 5> MNEUMO_ASSIS{{
    {"MNEUMO_ASSIS_1", 136, 4},
    {"MNEUMO_ASSIS_2", 140, 4},
    {"MNEUMO_ASSIS_3", 144, 4},
    {"MNEUMO_ASSIS_4", 148, 4},
    {"MNEUMO_ASSIS_5", 152, 4},
}};
inline constexpr Campo PERC_COB_FIL{"PERC_COB_FIL", 156, 3};
inline constexpr Campo COBERT_FILHOS{"COBERT_FILHOS", 159, 4};
namespace longo {
inline constexpr Campo COD_CIA{"COD_CIA", 163, 5};
inline constexpr Campo COD_UNID_EMIS{"COD_UNID_EMIS", 168, 9};
inline constexpr Campo COD_RAMO{"COD_RAMO", 177, 7};
// Codes 6 to 15 of the other subgroups of a transfer.
inline constexpr std::array<Campo, 10> COD_TREV{{
    {"COD_TREV_6", 184, 11},
    {"COD_TREV_7", 195, 11},
    {"COD_TREV_8", 206, 11},
    {"COD_TREV_9", 217, 11},
    {"COD_TREV_10", 228, 11},
    {"COD_TREV_11", 239, 11},
    {"COD_TREV_12", 250, 11},
    {"COD_TREV_13", 261, 11},
    {"COD_TREV_14", 272, 11},
    {"COD_TREV_15", 283, 11},
}};
}  // namespace longo
// The short type 2 line ends with COBERT_FILHOS at column 162; the long line goes on from 163.
inline constexpr auto kCurto = std::to_array<Campo>(
    {COBERTURAS[0],   COBERTURAS[1],   COBERTURAS[2],   COBERTURAS[3],   COBERTURAS[4],
     COBERTURAS[5],   COBERTURAS[6],   COBERTURAS[7],   COBERTURAS[8],   PERC_COBERT[0],
     PERC_COBERT[1],  PERC_COBERT[2],  PERC_COBERT[3],  PERC_COBERT[4],  PERC_COBERT[5],
     PERC_COBERT[6],  PERC_COBERT[7],  PERC_COBERT[8],  TP_CONJUGE,      PERC_COB_CONJ,
     COB_CONJUGE[0],  COB_CONJUGE[1],  COB_CONJUGE[2],  COB_CONJUGE[3],  ASSISTENCIA,
     VALOR_ASSIS,     MNEUMO_ASSIS[0], MNEUMO_ASSIS[1], MNEUMO_ASSIS[2], MNEUMO_ASSIS[3],
     MNEUMO_ASSIS[4], PERC_COB_FIL,    COBERT_FILHOS});
// Long-only company, issuing unit and branch codes (163 to 183), then transfer codes 6 to 15 at
// eleven columns each, ending at 293. The transfer numbering continues from types 0 and 1, so the
// three line types hold fifteen codes in all.
inline constexpr auto kLongo =
    juntos(kCurto, {longo::COD_CIA, longo::COD_UNID_EMIS, longo::COD_RAMO, longo::COD_TREV[0],
                    longo::COD_TREV[1], longo::COD_TREV[2], longo::COD_TREV[3], longo::COD_TREV[4],
                    longo::COD_TREV[5], longo::COD_TREV[6], longo::COD_TREV[7], longo::COD_TREV[8],
                    longo::COD_TREV[9]});
// Short lines get "0" for the three numeric codes and a space for every transfer code, which gives
// thirteen defaults, one per long-only field.
inline constexpr Padrao kPadroesCurto[] = {
    {longo::COD_CIA, "0"},     {longo::COD_UNID_EMIS, "0"}, {longo::COD_RAMO, "0"},
    {longo::COD_TREV[0], " "}, {longo::COD_TREV[1], " "},   {longo::COD_TREV[2], " "},
    {longo::COD_TREV[3], " "}, {longo::COD_TREV[4], " "},   {longo::COD_TREV[5], " "},
    {longo::COD_TREV[6], " "}, {longo::COD_TREV[7], " "},   {longo::COD_TREV[8], " "},
    {longo::COD_TREV[9], " "},
};
}  // namespace tipo2

// Type 4 (short files only): the issuing-state part of the client's import
// layout. Its fields close the long file's type 3 line, whose layout is then
// complete.
namespace tipo4 {
// Declared ahead of type 3 because tipo3::kPadroesLongo names these fields, and a name must be
// declared before it is used. The type 4 table, kCurto, is defined only after type 3.
inline constexpr Campo LAY_POS_UFEMI{"LAY_POS_UFEMI", 27, 4};
inline constexpr Campo LAY_TAM_UFEMI{"LAY_TAM_UFEMI", 31, 1};
inline constexpr Campo LAY_TIP_UFEMI{"LAY_TIP_UFEMI", 32, 1};
// One literal per state, in this order.
inline constexpr std::array<Campo, 28> LAY_LIT_ESTADO{{
    {"LAY_LIT_ACRE", 33, 4},       {"LAY_LIT_ALAGOAS", 37, 4},   {"LAY_LIT_AMAPA", 41, 4},
    {"LAY_LIT_AMAZONAS", 45, 4},   {"LAY_LIT_BAHIA", 49, 4},     {"LAY_LIT_CEARA", 53, 4},
    {"LAY_LIT_ESANTO", 57, 4},     {"LAY_LIT_DFEDERAL", 61, 4},  {"LAY_LIT_FNORONHA", 65, 4},
    {"LAY_LIT_GOIAS", 69, 4},      {"LAY_LIT_MARANHAO", 73, 4},  {"LAY_LIT_MGROSSO", 77, 4},
    {"LAY_LIT_MGROSSOSUL", 81, 4}, {"LAY_LIT_MGERAIS", 85, 4},   {"LAY_LIT_PARA", 89, 4},
    {"LAY_LIT_PARAIBA", 93, 4},    {"LAY_LIT_PARANA", 97, 4},    {"LAY_LIT_PERNAMBUCO", 101, 4},
    {"LAY_LIT_PIAUI", 105, 4},     {"LAY_LIT_RJANEIRO", 109, 4}, {"LAY_LIT_RGNORTE", 113, 4},
    {"LAY_LIT_RGSUL", 117, 4},     {"LAY_LIT_RONDONIA", 121, 4}, {"LAY_LIT_RORAIMA", 125, 4},
    {"LAY_LIT_SCATARINA", 129, 4}, {"LAY_LIT_SPAULO", 133, 4},   {"LAY_LIT_SERGIPE", 137, 4},
    {"LAY_LIT_TOCANTINS", 141, 4},
}};
inline constexpr Campo LAY_POS_TITCJ{"LAY_POS_TITCJ", 145, 4};
inline constexpr Campo LAY_FOR_TITCJ{"LAY_FOR_TITCJ", 149, 1};
}  // namespace tipo4

// Type 3: the client's import layout, life fields.
namespace tipo3 {
inline constexpr Campo LAY_POS_TIPSEG{"LAY_POS_TIPSEG", 27, 4};
inline constexpr Campo LAY_TAM_TIPSEG{"LAY_TAM_TIPSEG", 31, 2};
inline constexpr Campo LAY_TIP_TIPSEG{"LAY_TIP_TIPSEG", 33, 1};
inline constexpr Campo LAY_LIT_TITULAR{"LAY_LIT_TITULAR", 34, 10};
inline constexpr Campo LAY_LIT_CONJUGE{"LAY_LIT_CONJUGE", 44, 10};
inline constexpr Campo LAY_POS_NOMSEG{"LAY_POS_NOMSEG", 54, 4};
inline constexpr Campo LAY_TAM_NOMSEG{"LAY_TAM_NOMSEG", 58, 2};
inline constexpr Campo LAY_POS_DATNAS{"LAY_POS_DATNAS", 60, 4};
inline constexpr Campo LAY_TAM_DATNAS{"LAY_TAM_DATNAS", 64, 2};
inline constexpr Campo LAY_FOR_DATNAS{"LAY_FOR_DATNAS", 66, 2};
inline constexpr Campo LAY_POS_SEXO{"LAY_POS_SEXO", 68, 4};
inline constexpr Campo LAY_TAM_SEXO{"LAY_TAM_SEXO", 72, 2};
inline constexpr Campo LAY_TIP_SEXO{"LAY_TIP_SEXO", 74, 1};
inline constexpr Campo LAY_LIT_MASCULINO{"LAY_LIT_MASCULINO", 75, 10};
inline constexpr Campo LAY_LIT_FEMININO{"LAY_LIT_FEMININO", 85, 10};
inline constexpr Campo LAY_POS_ESTCV{"LAY_POS_ESTCV", 95, 4};
inline constexpr Campo LAY_TAM_ESTCV{"LAY_TAM_ESTCV", 99, 2};
inline constexpr Campo LAY_TIP_ESTCV{"LAY_TIP_ESTCV", 101, 1};
inline constexpr Campo LAY_LIT_SOLTEIRO{"LAY_LIT_SOLTEIRO", 102, 10};
inline constexpr Campo LAY_LIT_CASADO{"LAY_LIT_CASADO", 112, 10};
inline constexpr Campo LAY_LIT_VIUVO{"LAY_LIT_VIUVO", 122, 10};
inline constexpr Campo LAY_LIT_DESQUITADO{"LAY_LIT_DESQUITADO", 132, 10};
inline constexpr Campo LAY_LIT_DIVORCIADO{"LAY_LIT_DIVORCIADO", 142, 10};
inline constexpr Campo LAY_LIT_OUTROS{"LAY_LIT_OUTROS", 152, 10};
inline constexpr Campo LAY_POS_TPMOV{"LAY_POS_TPMOV", 162, 4};
inline constexpr Campo LAY_TAM_TPMOV{"LAY_TAM_TPMOV", 166, 2};
inline constexpr Campo LAY_TIP_TPMOV{"LAY_TIP_TPMOV", 168, 1};
inline constexpr Campo LAY_LIT_INCLUSAO{"LAY_LIT_INCLUSAO", 169, 10};
inline constexpr Campo LAY_LIT_ALTERACAO{"LAY_LIT_ALTERACAO", 179, 10};
inline constexpr Campo LAY_LIT_EXCLUSAO{"LAY_LIT_EXCLUSAO", 189, 10};
inline constexpr Campo LAY_POS_VALOR{"LAY_POS_VALOR", 199, 4};
inline constexpr Campo LAY_TAM_VALOR{"LAY_TAM_VALOR", 203, 2};
inline constexpr Campo LAY_DEC_VALOR{"LAY_DEC_VALOR", 205, 2};
inline constexpr Campo LAY_FOR_VALOR{"LAY_FOR_VALOR", 207, 1};
inline constexpr Campo LAY_POS_CPF{"LAY_POS_CPF", 208, 4};
inline constexpr Campo LAY_TAM_CPF{"LAY_TAM_CPF", 212, 2};
inline constexpr Campo LAY_FOR_CPF{"LAY_FOR_CPF", 214, 1};
inline constexpr Campo LAY_POS_PIS{"LAY_POS_PIS", 215, 4};
inline constexpr Campo LAY_TAM_PIS{"LAY_TAM_PIS", 219, 2};
inline constexpr Campo LAY_FOR_PIS{"LAY_FOR_PIS", 221, 1};
inline constexpr Campo LAY_POS_MATR{"LAY_POS_MATR", 222, 4};
inline constexpr Campo LAY_TAM_MATR{"LAY_TAM_MATR", 226, 1};
inline constexpr Campo LAY_FOR_MATR{"LAY_FOR_MATR", 227, 1};
inline constexpr Campo LAY_POS_RG{"LAY_POS_RG", 228, 4};
inline constexpr Campo LAY_TAM_RG{"LAY_TAM_RG", 232, 2};
inline constexpr Campo LAY_FOR_RG{"LAY_FOR_RG", 234, 1};
inline constexpr Campo LAY_POS_ORGEMI{"LAY_POS_ORGEMI", 235, 4};
inline constexpr Campo LAY_TAM_ORGEMI{"LAY_TAM_ORGEMI", 239, 1};
inline constexpr Campo LAY_POS_DATEMI{"LAY_POS_DATEMI", 240, 4};
inline constexpr Campo LAY_TAM_DATEMI{"LAY_TAM_DATEMI", 244, 2};
inline constexpr Campo LAY_FOR_DATEMI{"LAY_FOR_DATEMI", 246, 2};
namespace longo {
// The long file has no type 4 line: these close the type 3 one.
inline constexpr Campo LAY_POS_TITCJ{"LAY_POS_TITCJ", 248, 4};
inline constexpr Campo LAY_FOR_TITCJ{"LAY_FOR_TITCJ", 252, 1};
}  // namespace longo
// All 51 shared type 3 fields, from column 27 to LAY_FOR_DATEMI at 246-247; the short layout stops
// here and takes the rest from type 4.
inline constexpr auto kCurto = std::to_array<Campo>(
    {LAY_POS_TIPSEG, LAY_TAM_TIPSEG,     LAY_TIP_TIPSEG,     LAY_LIT_TITULAR,   LAY_LIT_CONJUGE,
     LAY_POS_NOMSEG, LAY_TAM_NOMSEG,     LAY_POS_DATNAS,     LAY_TAM_DATNAS,    LAY_FOR_DATNAS,
     LAY_POS_SEXO,   LAY_TAM_SEXO,       LAY_TIP_SEXO,       LAY_LIT_MASCULINO, LAY_LIT_FEMININO,
     LAY_POS_ESTCV,  LAY_TAM_ESTCV,      LAY_TIP_ESTCV,      LAY_LIT_SOLTEIRO,  LAY_LIT_CASADO,
     LAY_LIT_VIUVO,  LAY_LIT_DESQUITADO, LAY_LIT_DIVORCIADO, LAY_LIT_OUTROS,    LAY_POS_TPMOV,
     LAY_TAM_TPMOV,  LAY_TIP_TPMOV,      LAY_LIT_INCLUSAO,   LAY_LIT_ALTERACAO, LAY_LIT_EXCLUSAO,
     LAY_POS_VALOR,  LAY_TAM_VALOR,      LAY_DEC_VALOR,      LAY_FOR_VALOR,     LAY_POS_CPF,
     LAY_TAM_CPF,    LAY_FOR_CPF,        LAY_POS_PIS,        LAY_TAM_PIS,       LAY_FOR_PIS,
     LAY_POS_MATR,   LAY_TAM_MATR,       LAY_FOR_MATR,       LAY_POS_RG,        LAY_TAM_RG,
     LAY_FOR_RG,     LAY_POS_ORGEMI,     LAY_TAM_ORGEMI,     LAY_POS_DATEMI,    LAY_TAM_DATEMI,
     LAY_FOR_DATEMI});
// The long line appends the two TITCJ fields at 248 to 252. They carry the same names as the type
// 4 pair, so kPadroesLongo must not default those two, or nomesUnicos would see a repeat and the
// static_assert would fail.
inline constexpr auto kLongo = juntos(kCurto, {longo::LAY_POS_TITCJ, longo::LAY_FOR_TITCJ});
// A long file has no type 4 line, so its type 3 record takes defaults for the type 4 fields: "0"
// for the position and size, and a space for the marker and each of the 28 state literals.
inline constexpr Padrao kPadroesLongo[] = {
    {tipo4::LAY_POS_UFEMI, "0"},      {tipo4::LAY_TAM_UFEMI, "0"},
    {tipo4::LAY_TIP_UFEMI, " "},      {tipo4::LAY_LIT_ESTADO[0], " "},
    {tipo4::LAY_LIT_ESTADO[1], " "},  {tipo4::LAY_LIT_ESTADO[2], " "},
    {tipo4::LAY_LIT_ESTADO[3], " "},  {tipo4::LAY_LIT_ESTADO[4], " "},
    {tipo4::LAY_LIT_ESTADO[5], " "},  {tipo4::LAY_LIT_ESTADO[6], " "},
    {tipo4::LAY_LIT_ESTADO[7], " "},  {tipo4::LAY_LIT_ESTADO[8], " "},
    {tipo4::LAY_LIT_ESTADO[9], " "},  {tipo4::LAY_LIT_ESTADO[10], " "},
    {tipo4::LAY_LIT_ESTADO[11], " "}, {tipo4::LAY_LIT_ESTADO[12], " "},
    {tipo4::LAY_LIT_ESTADO[13], " "}, {tipo4::LAY_LIT_ESTADO[14], " "},
    {tipo4::LAY_LIT_ESTADO[15], " "}, {tipo4::LAY_LIT_ESTADO[16], " "},
    {tipo4::LAY_LIT_ESTADO[17], " "}, {tipo4::LAY_LIT_ESTADO[18], " "},
    {tipo4::LAY_LIT_ESTADO[19], " "}, {tipo4::LAY_LIT_ESTADO[20], " "},
    {tipo4::LAY_LIT_ESTADO[21], " "}, {tipo4::LAY_LIT_ESTADO[22], " "},
    {tipo4::LAY_LIT_ESTADO[23], " "}, {tipo4::LAY_LIT_ESTADO[24], " "},
    {tipo4::LAY_LIT_ESTADO[25], " "}, {tipo4::LAY_LIT_ESTADO[26], " "},
    {tipo4::LAY_LIT_ESTADO[27], " "},
};
}  // namespace tipo3

namespace tipo4 {
// 33 fields: position, size, marker, 28 state literals of four columns (33 to 144), then the TITCJ
// pair at 145 to 149.
inline constexpr Campo kCurto[] = {
    LAY_POS_UFEMI,      LAY_TAM_UFEMI,      LAY_TIP_UFEMI,      LAY_LIT_ESTADO[0],
    LAY_LIT_ESTADO[1],  LAY_LIT_ESTADO[2],  LAY_LIT_ESTADO[3],  LAY_LIT_ESTADO[4],
    LAY_LIT_ESTADO[5],  LAY_LIT_ESTADO[6],  LAY_LIT_ESTADO[7],  LAY_LIT_ESTADO[8],
    LAY_LIT_ESTADO[9],  LAY_LIT_ESTADO[10], LAY_LIT_ESTADO[11], LAY_LIT_ESTADO[12],
    LAY_LIT_ESTADO[13], LAY_LIT_ESTADO[14], LAY_LIT_ESTADO[15], LAY_LIT_ESTADO[16],
    LAY_LIT_ESTADO[17], LAY_LIT_ESTADO[18], LAY_LIT_ESTADO[19], LAY_LIT_ESTADO[20],
    LAY_LIT_ESTADO[21], LAY_LIT_ESTADO[22], LAY_LIT_ESTADO[23], LAY_LIT_ESTADO[24],
    LAY_LIT_ESTADO[25], LAY_LIT_ESTADO[26], LAY_LIT_ESTADO[27], LAY_POS_TITCJ,
    LAY_FOR_TITCJ,
};
}  // namespace tipo4

// The import layout as one record (types 3 and 4).
namespace leiaute {
// Every field of the record: one column each of the LAYOUT table.
inline constexpr auto kCampos = juntos(tipo3::kCurto, tipo4::kCurto);
// Markers and literals the file leaves empty become a single space.
inline constexpr Campo kEspacoSeVazio[] = {
    tipo3::LAY_TIP_TIPSEG,     tipo3::LAY_LIT_TITULAR,    tipo3::LAY_LIT_CONJUGE,
    tipo3::LAY_TIP_TPMOV,      tipo3::LAY_LIT_INCLUSAO,   tipo3::LAY_LIT_ALTERACAO,
    tipo3::LAY_LIT_EXCLUSAO,   tipo4::LAY_TIP_UFEMI,      tipo4::LAY_LIT_ESTADO[0],
    tipo4::LAY_LIT_ESTADO[1],  tipo4::LAY_LIT_ESTADO[2],  tipo4::LAY_LIT_ESTADO[3],
    tipo4::LAY_LIT_ESTADO[4],  tipo4::LAY_LIT_ESTADO[5],  tipo4::LAY_LIT_ESTADO[6],
    tipo4::LAY_LIT_ESTADO[7],  tipo4::LAY_LIT_ESTADO[8],  tipo4::LAY_LIT_ESTADO[9],
    tipo4::LAY_LIT_ESTADO[10], tipo4::LAY_LIT_ESTADO[11], tipo4::LAY_LIT_ESTADO[12],
    tipo4::LAY_LIT_ESTADO[13], tipo4::LAY_LIT_ESTADO[14], tipo4::LAY_LIT_ESTADO[15],
    tipo4::LAY_LIT_ESTADO[16], tipo4::LAY_LIT_ESTADO[17], tipo4::LAY_LIT_ESTADO[18],
    tipo4::LAY_LIT_ESTADO[19], tipo4::LAY_LIT_ESTADO[20], tipo4::LAY_LIT_ESTADO[21],
    tipo4::LAY_LIT_ESTADO[22], tipo4::LAY_LIT_ESTADO[23], tipo4::LAY_LIT_ESTADO[24],
    tipo4::LAY_LIT_ESTADO[25], tipo4::LAY_LIT_ESTADO[26], tipo4::LAY_LIT_ESTADO[27],
};
}  // namespace leiaute

// Type 5: one billed life.
namespace tipo5 {
// The fields that both layouts share run from column 27 to PR_TOTAL, which ends at 254.
inline constexpr Campo TPMOV{"TPMOV", 27, 1};
inline constexpr Campo CODSEG{"CODSEG", 28, 9};
inline constexpr Campo DIGSEG{"DIGSEG", 37, 1};
inline constexpr Campo NOMESEG{"NOMESEG", 38, 30};
inline constexpr Campo DTNAS{"DTNAS", 68, 10};
inline constexpr Campo SEXO{"SEXO", 78, 1};
inline constexpr Campo ESTCIVIL{"ESTCIVIL", 79, 1};
inline constexpr Campo CPF{"CPF", 80, 15};
inline constexpr Campo PIS{"PIS", 95, 14};
inline constexpr Campo MATRICULA{"MATRICULA", 109, 7};
inline constexpr Campo NUM_DOC{"NUM_DOC", 116, 14};
inline constexpr Campo ORGAO_DOC{"ORGAO_DOC", 130, 6};
inline constexpr Campo UF_DOC{"UF_DOC", 136, 2};
inline constexpr Campo EMISS_DOC{"EMISS_DOC", 138, 10};
inline constexpr Campo MAINC{"MAINC", 148, 7};
inline constexpr Campo MAALT{"MAALT", 155, 7};
// Capitals 7 to 9 sit in the line but never reach the record: they are
// always 0 (kPadroes).
inline constexpr std::array<Campo, 9> CAP_COBERT{{
    {"CAP_COBERT_1", 162, 8},
    {"CAP_COBERT_2", 170, 8},
    {"CAP_COBERT_3", 178, 8},
    {"CAP_COBERT_4", 186, 8},
    {"CAP_COBERT_5", 194, 8},
    {"CAP_COBERT_6", 202, 8},
    {"CAP_COBERT_7", 210, 8},
    {"CAP_COBERT_8", 218, 8},
    {"CAP_COBERT_9", 226, 8},
}};
inline constexpr Campo PR_AP{"PR_AP", 234, 7};
inline constexpr Campo PR_VGA{"PR_VGA", 241, 7};
inline constexpr Campo PR_TOTAL{"PR_TOTAL", 248, 7};
namespace longo {
inline constexpr Campo IDTITCONJ{"IDTITCONJ", 255, 12};
inline constexpr Campo ADMISSAO{"ADMISSAO", 267, 8};  // ddmmyyyy
inline constexpr Campo SALARIO{"SALARIO", 275, 8};
inline constexpr Campo ULT_POS{"ULT_POS", 283, 1};
inline constexpr Campo SEQ_MOV{"SEQ_MOV", 284, 3};
inline constexpr Campo TP_MOV_MULT{"TP_MOV_MULT", 287, 2};
inline constexpr Campo QM{"QM", 289, 2};
}  // namespace longo
// Only capitals 1 to 6 are read. CAP_COBERT[5] ends at 209 and PR_AP starts at 234, so columns 210
// to 233, where capitals 7 to 9 lie, are skipped.
inline constexpr auto kCurto =
    std::to_array<Campo>({TPMOV,         CODSEG,        DIGSEG,        NOMESEG,       DTNAS,
                          SEXO,          ESTCIVIL,      CPF,           PIS,           MATRICULA,
                          NUM_DOC,       ORGAO_DOC,     UF_DOC,        EMISS_DOC,     MAINC,
                          MAALT,         CAP_COBERT[0], CAP_COBERT[1], CAP_COBERT[2], CAP_COBERT[3],
                          CAP_COBERT[4], CAP_COBERT[5], PR_AP,         PR_VGA,        PR_TOTAL});
// The long line adds IDTITCONJ to QM, columns 255 to 290.
inline constexpr auto kLongo =
    juntos(kCurto, {longo::IDTITCONJ, longo::ADMISSAO, longo::SALARIO, longo::ULT_POS,
                    longo::SEQ_MOV, longo::TP_MOV_MULT, longo::QM});
// Capitals 7 to 9 are "0" in both layouts, so the long defaults are exactly these three.
inline constexpr auto kPadroesLongo =
    std::to_array<Padrao>({{CAP_COBERT[6], "0"}, {CAP_COBERT[7], "0"}, {CAP_COBERT[8], "0"}});
// The short defaults start with the same three capitals and add the seven long-only fields, ten
// entries in all. T is given explicitly because the entries are themselves braced lists, from
// which T cannot be deduced. ADMISSAO takes today's date, ULT_POS "S" and QM "1".
inline constexpr auto kPadroesCurto =
    juntos<Padrao>(kPadroesLongo, {{longo::IDTITCONJ, "0"},
                                   {longo::ADMISSAO, nullptr, true},
                                   {longo::SALARIO, "0"},
                                   {longo::ULT_POS, "S"},
                                   {longo::SEQ_MOV, "0"},
                                   {longo::TP_MOV_MULT, "0"},
                                   {longo::QM, "1"}});
}  // namespace tipo5

// Types 6 to 8 of the short layout: the invoice's own slip.
namespace tipo6::curto {
// The short slip fields run contiguously from 27 to GRD at 194-198, and carry no defaults.
inline constexpr Campo SUBGRUPO{"SUBGRUPO", 27, 11};
inline constexpr Campo NOME_BCO{"NOME_BCO", 38, 10};
inline constexpr Campo COD_BCO{"COD_BCO", 48, 5};
inline constexpr Campo PARCELA{"PARCELA", 53, 7};
inline constexpr Campo ACEITE{"ACEITE", 60, 1};
inline constexpr Campo CARTEIRA{"CARTEIRA", 61, 3};
inline constexpr Campo MOEDA{"MOEDA", 64, 4};
inline constexpr Campo QTDE_MOEDA{"QTDE_MOEDA", 68, 12};
inline constexpr Campo AGENCIA{"AGENCIA", 80, 14};
inline constexpr Campo CEDENTE{"CEDENTE", 94, 16};
inline constexpr Campo NUMDOCTO{"NUMDOCTO", 110, 14};
inline constexpr Campo DESCR_PREST_QUIT{"DESCR_PREST_QUIT", 124, 20};
inline constexpr Campo PREMIO_TOT{"PREMIO_TOT", 144, 12};
inline constexpr Campo PROLOBORE{"PROLOBORE", 156, 9};
inline constexpr Campo IRPROLABORE{"IRPROLABORE", 165, 9};
inline constexpr Campo DTVCTO{"DTVCTO", 174, 10};
inline constexpr Campo DTEMIS{"DTEMIS", 184, 10};
inline constexpr Campo GRD{"GRD", 194, 5};
inline constexpr Campo kCampos[] = {
    SUBGRUPO,   NOME_BCO,   COD_BCO,     PARCELA, ACEITE,   CARTEIRA,
    MOEDA,      QTDE_MOEDA, AGENCIA,     CEDENTE, NUMDOCTO, DESCR_PREST_QUIT,
    PREMIO_TOT, PROLOBORE,  IRPROLABORE, DTVCTO,  DTEMIS,   GRD};
}  // namespace tipo6::curto
namespace tipo7::curto {
// Two payment-place lines and two bar-code fields, 27 to 235.
inline constexpr Campo LOCPGTO1{"LOCPGTO1", 27, 55};
inline constexpr Campo LOCPGTO2{"LOCPGTO2", 82, 55};
inline constexpr Campo CODIGO_BARRA{"CODIGO_BARRA", 137, 55};
inline constexpr Campo COD_BARRA{"COD_BARRA", 192, 44};
inline constexpr Campo kCampos[] = {LOCPGTO1, LOCPGTO2, CODIGO_BARRA, COD_BARRA};
}  // namespace tipo7::curto
namespace tipo8::curto {
// Four 55-column descriptions, 27 to 246, all on one line.
inline constexpr std::array<Campo, 4> DESCRICAO{{
    {"DESCRICAO_1", 27, 55},
    {"DESCRICAO_2", 82, 55},
    {"DESCRICAO_3", 137, 55},
    {"DESCRICAO_4", 192, 55},
}};
}  // namespace tipo8::curto

// Types 6 to 8 of the long layout: the life company's slip.
namespace tipo6::longo {
// The long slip uses different names (suffix _ntv) from the short one, so neither layout defaults
// the other's fields; the table ends with VAL_TOTAL_ntv at 271-283.
inline constexpr Campo PRODUTO_ntv{"PRODUTO_ntv", 27, 4};
inline constexpr Campo COD_BCO_ntv{"COD_BCO_ntv", 31, 5};
inline constexpr Campo PARCELA_ntv{"PARCELA_ntv", 36, 2};
inline constexpr Campo PARCELA_TOT_ntv{"PARCELA_TOT_ntv", 38, 2};
inline constexpr Campo ACEITE_ntv{"ACEITE_ntv", 40, 5};
inline constexpr Campo CARTEIRA_ntv{"CARTEIRA_ntv", 45, 10};
inline constexpr Campo ESPECIE_ntv{"ESPECIE_ntv", 55, 10};
inline constexpr Campo MOEDA_ntv{"MOEDA_ntv", 65, 4};
inline constexpr Campo QTDE_MOEDA_ntv{"QTDE_MOEDA_ntv", 69, 10};
inline constexpr Campo VAL_MOEDA_ntv{"VAL_MOEDA_ntv", 79, 15};
inline constexpr Campo CEDENTE_ntv{"CEDENTE_ntv", 94, 16};
inline constexpr Campo NUMDOCTO_ntv{"NUMDOCTO_ntv", 110, 16};
inline constexpr Campo REF_CLI_ntv{"REF_CLI_ntv", 126, 16};
inline constexpr Campo ENDOSSO_ntv{"ENDOSSO_ntv", 142, 9};
inline constexpr Campo DTVCTO_ntv{"DTVCTO_ntv", 151, 10};
inline constexpr Campo OBS_VCTO_ntv{"OBS_VCTO_ntv", 161, 15};
inline constexpr Campo DTEMIS_ntv{"DTEMIS_ntv", 176, 10};
inline constexpr Campo DTPROC_ntv{"DTPROC_ntv", 186, 10};
inline constexpr Campo BAIXA_BCO_ntv{"BAIXA_BCO_ntv", 196, 10};
inline constexpr Campo VAL_DOCTO_ntv{"VAL_DOCTO_ntv", 206, 13};
inline constexpr Campo VAL_DESC_ntv{"VAL_DESC_ntv", 219, 13};
inline constexpr Campo VAL_MULTA_ntv{"VAL_MULTA_ntv", 232, 13};
inline constexpr Campo VAL_DEDUCAO_ntv{"VAL_DEDUCAO_ntv", 245, 13};
inline constexpr Campo VAL_ACRESC_ntv{"VAL_ACRESC_ntv", 258, 13};
inline constexpr Campo VAL_TOTAL_ntv{"VAL_TOTAL_ntv", 271, 13};
inline constexpr Campo kCampos[] = {
    PRODUTO_ntv,  COD_BCO_ntv,   PARCELA_ntv,     PARCELA_TOT_ntv, ACEITE_ntv,
    CARTEIRA_ntv, ESPECIE_ntv,   MOEDA_ntv,       QTDE_MOEDA_ntv,  VAL_MOEDA_ntv,
    CEDENTE_ntv,  NUMDOCTO_ntv,  REF_CLI_ntv,     ENDOSSO_ntv,     DTVCTO_ntv,
    OBS_VCTO_ntv, DTEMIS_ntv,    DTPROC_ntv,      BAIXA_BCO_ntv,   VAL_DOCTO_ntv,
    VAL_DESC_ntv, VAL_MULTA_ntv, VAL_DEDUCAO_ntv, VAL_ACRESC_ntv,  VAL_TOTAL_ntv,
};
}  // namespace tipo6::longo
namespace tipo7::longo {
// The financial entry comes first (27-37), so the payment and bar-code columns differ from the
// short slip's.
inline constexpr Campo LANCAM_FINANC_ntv{"LANCAM_FINANC_ntv", 27, 11};
inline constexpr Campo LOCPGTO1_ntv{"LOCPGTO1_ntv", 38, 65};
inline constexpr Campo LOCPGTO2_ntv{"LOCPGTO2_ntv", 103, 65};
inline constexpr Campo CODIGO_BARRA_ntv{"CODIGO_BARRA_ntv", 168, 56};
inline constexpr Campo COD_BARRA_ntv{"COD_BARRA_ntv", 224, 44};
inline constexpr Campo kCampos[] = {LANCAM_FINANC_ntv, LOCPGTO1_ntv, LOCPGTO2_ntv, CODIGO_BARRA_ntv,
                                    COD_BARRA_ntv};
}  // namespace tipo7::longo
// Three lines told apart by their sequence (1 to 3), three descriptions each.
namespace tipo8::longo {
// The columns repeat every three entries because each trio belongs to a different line. Only one
// trio is ever checked as a layout, so the overlap between trios passes emOrdem.
inline constexpr std::array<Campo, 9> DESCR_ntv{{
    {"DESCR1_ntv", 27, 71},
    {"DESCR2_ntv", 98, 71},
    {"DESCR3_ntv", 169, 71},
    {"DESCR4_ntv", 27, 71},
    {"DESCR5_ntv", 98, 71},
    {"DESCR6_ntv", 169, 71},
    {"DESCR7_ntv", 27, 71},
    {"DESCR8_ntv", 98, 71},
    {"DESCR9_ntv", 169, 71},
}};
// The number of long type 8 lines; it also sizes kLeiautesLongos8.
inline constexpr int kLinhas = 3;
// The descriptions of the line of SEQUENCIA (1 to kLinhas).
constexpr std::span<const Campo> daLinha(int sequencia) {
    // Takes three entries starting at 3 × (sequencia − 1): sequencia 2 gives indices 3 to 5,
    // DESCR4 to DESCR6. sequencia must be 1 to kLinhas, since the subspan has room for no other
    // value.
    return std::span<const Campo>(DESCR_ntv).subspan(size_t(3 * (sequencia - 1)), 3);
}
}  // namespace tipo8::longo

// Type 9: the invoice totals.
namespace tipo9 {
// The shared totals run from 27 to PAGTO_ANTEC, which ends at 186; the two layouts differ from 187
// on.
inline constexpr Campo QTD_VIDAS{"QTD_VIDAS", 27, 5};
inline constexpr Campo QTD_INC{"QTD_INC", 32, 5};
inline constexpr Campo QTD_ALT{"QTD_ALT", 37, 5};
inline constexpr Campo QTD_EXC{"QTD_EXC", 42, 5};
inline constexpr Campo DT_INICVIG{"DT_INICVIG", 47, 10};
inline constexpr Campo DT_TERMVIG{"DT_TERMVIG", 57, 10};
inline constexpr Campo TOT_PR_AP{"TOT_PR_AP", 67, 10};
inline constexpr Campo TOT_PR_VGA{"TOT_PR_VGA", 77, 10};
inline constexpr Campo TOT_PR_TOTAL{"TOT_PR_TOTAL", 87, 10};
inline constexpr std::array<Campo, 9> TOT_CAP_COBERT{{
    {"TOT_CAP_COBERT_1", 97, 8},
    {"TOT_CAP_COBERT_2", 105, 8},
    {"TOT_CAP_COBERT_3", 113, 8},
    {"TOT_CAP_COBERT_4", 121, 8},
    {"TOT_CAP_COBERT_5", 129, 8},
    {"TOT_CAP_COBERT_6", 137, 8},
    {"TOT_CAP_COBERT_7", 145, 8},
    {"TOT_CAP_COBERT_8", 153, 8},
    {"TOT_CAP_COBERT_9", 161, 8},
}};
inline constexpr Campo TOT_IOF{"TOT_IOF", 169, 8};
inline constexpr Campo PAGTO_ANTEC{"PAGTO_ANTEC", 177, 10};
inline constexpr Campo VALOR_TOTAL{"VALOR_TOTAL", 197, 10};
inline constexpr Campo DTVENCTO{"DTVENCTO", 230, 10};
inline constexpr Campo DTEMISS{"DTEMISS", 240, 10};
inline constexpr Campo FLAG_IOF{"FLAG_IOF", 250, 1};
namespace curto {
inline constexpr Campo VAL_ABERTO{"VAL_ABERTO", 187, 10};
inline constexpr Campo LIT_QUIT_COMPL{"LIT_QUIT_COMPL", 207, 11};
inline constexpr Campo RENOVACAO{"RENOVACAO", 218, 12};
}  // namespace curto
namespace longo {
inline constexpr Campo VAL_SIAPE{"VAL_SIAPE", 187, 10};
inline constexpr Campo LANC_FINANC{"LANC_FINANC", 207, 11};
inline constexpr Campo RET_IMPOSTO{"RET_IMPOSTO", 218, 10};
inline constexpr Campo NUMERO_FAC{"NUMERO_FAC", 251, 15};
inline constexpr Campo ACERTO_COBR{"ACERTO_COBR", 266, 10};
inline constexpr Campo ACERTO_DEVOL{"ACERTO_DEVOL", 276, 10};
inline constexpr Campo PRO_LABORE{"PRO_LABORE", 286, 10};
}  // namespace longo
// The twenty fields common to both layouts, used as the prefix of kCurto and kLongo.
inline constexpr auto kComum = std::to_array<Campo>(
    {QTD_VIDAS,         QTD_INC,           QTD_ALT,           QTD_EXC,           DT_INICVIG,
     DT_TERMVIG,        TOT_PR_AP,         TOT_PR_VGA,        TOT_PR_TOTAL,      TOT_CAP_COBERT[0],
     TOT_CAP_COBERT[1], TOT_CAP_COBERT[2], TOT_CAP_COBERT[3], TOT_CAP_COBERT[4], TOT_CAP_COBERT[5],
     TOT_CAP_COBERT[6], TOT_CAP_COBERT[7], TOT_CAP_COBERT[8], TOT_IOF,           PAGTO_ANTEC});
// VALOR_TOTAL and the last three fields are shared too, but they sit after layout-specific
// columns, so each table lists them at their place. Short line: VAL_ABERTO 187, VALOR_TOTAL 197,
// LIT_QUIT_COMPL 207, RENOVACAO 218-229, then DTVENCTO 230 up to FLAG_IOF 250.
inline constexpr auto kCurto =
    juntos(kComum, {curto::VAL_ABERTO, VALOR_TOTAL, curto::LIT_QUIT_COMPL, curto::RENOVACAO,
                    DTVENCTO, DTEMISS, FLAG_IOF});
// Long line: RET_IMPOSTO ends at 227, leaving 228 and 229 unread before DTVENCTO, and after
// FLAG_IOF four more values run from 251 to 295.
inline constexpr auto kLongo =
    juntos(kComum, {longo::VAL_SIAPE, VALOR_TOTAL, longo::LANC_FINANC, longo::RET_IMPOSTO, DTVENCTO,
                    DTEMISS, FLAG_IOF, longo::NUMERO_FAC, longo::ACERTO_COBR, longo::ACERTO_DEVOL,
                    longo::PRO_LABORE});
// Each layout defaults the other's own fields: seven here for short lines, three in kPadroesLongo
// for long ones.
inline constexpr Padrao kPadroesCurto[] = {
    {longo::VAL_SIAPE, "0"},  {longo::LANC_FINANC, " "}, {longo::RET_IMPOSTO, "0"},
    {longo::NUMERO_FAC, "0"}, {longo::ACERTO_COBR, "0"}, {longo::ACERTO_DEVOL, "0"},
    {longo::PRO_LABORE, "0"},
};
inline constexpr Padrao kPadroesLongo[] = {
    {curto::VAL_ABERTO, "0"},
    {curto::LIT_QUIT_COMPL, " "},
    {curto::RENOVACAO, " "},
};
}  // namespace tipo9

// The layout of one received line: the fields it carries after the key, and
// the defaults of the fields it does not.
struct Leiaute {
    // The carried fields in column order, starting at kPrimeiraColuna; the spans view the static
    // tables above.
    std::span<const Campo> campos;
    // Empty when the layout carries every field its record needs.
    std::span<const Padrao> padroes = {};
};

constexpr bool valido(const Leiaute& l) {
    return l.campos.size() > 0 && l.campos.front().coluna == kPrimeiraColuna && emOrdem(l.campos) &&
           nomesUnicos(l.campos, l.padroes);
}

// Every line of both layouts, by type ('0' + index); the long layout has no
// type 4 and three type 8 lines.
inline constexpr Leiaute kLeiautesCurtos[10] = {
    {tipo0::kCurto, tipo0::kPadroesCurto},
    {tipo1::kCurto, tipo1::kPadroesCurto},
    {tipo2::kCurto, tipo2::kPadroesCurto},
    {tipo3::kCurto},
    {tipo4::kCurto},
    {tipo5::kCurto, tipo5::kPadroesCurto},
    {tipo6::curto::kCampos},
    {tipo7::curto::kCampos},
    {tipo8::curto::DESCRICAO},
    {tipo9::kCurto, tipo9::kPadroesCurto},
};
// Indexed the same way as kLeiautesCurtos. Entries 4 and 8 stay empty, since a long file's type 4
// data is in its type 3 line and its type 8 lines live in kLeiautesLongos8.
inline constexpr Leiaute kLeiautesLongos[10] = {
    {tipo0::kLongo, tipo0::kPadroesLongo},
    {tipo1::kLongo},
    {tipo2::kLongo},
    {tipo3::kLongo, tipo3::kPadroesLongo},
    {},  // no type 4
    {tipo5::kLongo, tipo5::kPadroesLongo},
    {tipo6::longo::kCampos},
    {tipo7::longo::kCampos},
    {},  // three lines: kLeiautesLongos8
    {tipo9::kLongo, tipo9::kPadroesLongo},
};
// Line n (1 to 3) reads the three descriptions from daLinha(n), each starting at column 27 as
// valido requires.
inline constexpr Leiaute kLeiautesLongos8[tipo8::longo::kLinhas] = {
    {tipo8::longo::daLinha(1)},
    {tipo8::longo::daLinha(2)},
    {tipo8::longo::daLinha(3)},
};

constexpr bool todosValidos() {
    // Every short layout is checked, all ten.
    for (int t = 0; t < 10; ++t) {
        if (!valido(kLeiautesCurtos[t]))
            return false;
        // Long types 4 and 8 are empty by design and would fail valido's non-empty test, so they
        // are skipped here; the type 8 lines are checked by the loop below.
        if (t != 4 && t != 8 && !valido(kLeiautesLongos[t]))
            return false;
    }
    for (const Leiaute& l : kLeiautesLongos8) {
        if (!valido(l))
            return false;
    }
    return true;
}
// Evaluated at compile time, so any change to a field, table or default that breaks order, the
// first column or name uniqueness stops the build here.
static_assert(todosValidos(), "a received layout is out of order, overlaps or repeats a name");

}  // namespace quorvel::exchange::recebido
