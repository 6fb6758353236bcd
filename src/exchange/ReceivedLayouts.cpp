#include "exchange/ReceivedLayouts.h"

#include <QStringList>

namespace quorvel::exchange {

namespace {

using Fields = std::vector<FieldSpec>;
using Defaults = std::vector<FieldDefault>;

QString n(const char* base, int i) {
    return QLatin1String(base) + QString::number(i);
}

const QString kSpace = QStringLiteral(" ");
const QString kZero = QStringLiteral("0");

const QStringList kStates = {
    QStringLiteral("LAY_LIT_ACRE"),       QStringLiteral("LAY_LIT_ALAGOAS"),
    QStringLiteral("LAY_LIT_AMAPA"),      QStringLiteral("LAY_LIT_AMAZONAS"),
    QStringLiteral("LAY_LIT_BAHIA"),      QStringLiteral("LAY_LIT_CEARA"),
    QStringLiteral("LAY_LIT_ESANTO"),     QStringLiteral("LAY_LIT_DFEDERAL"),
    QStringLiteral("LAY_LIT_FNORONHA"),   QStringLiteral("LAY_LIT_GOIAS"),
    QStringLiteral("LAY_LIT_MARANHAO"),   QStringLiteral("LAY_LIT_MGROSSO"),
    QStringLiteral("LAY_LIT_MGROSSOSUL"), QStringLiteral("LAY_LIT_MGERAIS"),
    QStringLiteral("LAY_LIT_PARA"),       QStringLiteral("LAY_LIT_PARAIBA"),
    QStringLiteral("LAY_LIT_PARANA"),     QStringLiteral("LAY_LIT_PERNAMBUCO"),
    QStringLiteral("LAY_LIT_PIAUI"),      QStringLiteral("LAY_LIT_RJANEIRO"),
    QStringLiteral("LAY_LIT_RGNORTE"),    QStringLiteral("LAY_LIT_RGSUL"),
    QStringLiteral("LAY_LIT_RONDONIA"),   QStringLiteral("LAY_LIT_RORAIMA"),
    QStringLiteral("LAY_LIT_SCATARINA"),  QStringLiteral("LAY_LIT_SPAULO"),
    QStringLiteral("LAY_LIT_SERGIPE"),    QStringLiteral("LAY_LIT_TOCANTINS"),
};

Fields withPrefix(const Fields& data) {
    Fields out = keyPrefixFields();
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

RecordLayout make(Fields data, Defaults defaults = {}) {
    return RecordLayout{withPrefix(data), std::move(defaults)};
}

// Type 0: subgroup identification.
RecordLayout type0(Variant v) {
    Fields f = {
        {QStringLiteral("SBG_CGC"), 27, 15},    asFieldSpec(recebido::tipo0::SBG_NOME),
        {QStringLiteral("SBG_ENDER"), 72, 40},  {QStringLiteral("SBG_BAIRRO"), 112, 15},
        {QStringLiteral("SBG_CEP"), 127, 8},    {QStringLiteral("SBG_CIDADE"), 135, 20},
        {QStringLiteral("SBG_ESTADO"), 155, 2},
    };
    Defaults d;
    if (v == Variant::Short) {
        f.push_back({QStringLiteral("COD_UP"), 157, 5});
        f.push_back({QStringLiteral("NOME_UP"), 162, 35});
        d = {{QStringLiteral("ESTR_VENDA"), kZero},
             {QStringLiteral("ESTR_APOIO"), kZero},
             {QStringLiteral("ACAO_VENDA"), kZero},
             {QStringLiteral("ACAO_APOIO"), kZero},
             {QStringLiteral("ID_SIST_ORIGEM"), QStringLiteral("E")},
             {QStringLiteral("FLG_GRUPO_PRINC"), kSpace},
             {QStringLiteral("CODSBG_TREV"), QString()},
             {QStringLiteral("COD_TREV_1"), kSpace},
             {QStringLiteral("COD_TREV_2"), kSpace}};
    } else {
        f.push_back({QStringLiteral("ESTR_VENDA"), 157, 9});
        f.push_back({QStringLiteral("ESTR_APOIO"), 166, 9});
        f.push_back({QStringLiteral("ACAO_VENDA"), 175, 9});
        f.push_back({QStringLiteral("ACAO_APOIO"), 184, 9});
        d = {{QStringLiteral("COD_UP"), kZero}, {QStringLiteral("NOME_UP"), kSpace}};
    }
    f.push_back({QStringLiteral("COD_CORR"), 197, 7});
    f.push_back({QStringLiteral("NOME_CORR"), 204, 35});
    f.push_back({QStringLiteral("SUSEP_CORR"), 239, 14});
    f.push_back({QStringLiteral("CONTRIB"), 253, 1});
    f.push_back({QStringLiteral("NOVO"), 254, 1});
    if (v == Variant::Long) {
        f.push_back({QStringLiteral("ID_SIST_ORIGEM"), 255, 1});
        f.push_back(asFieldSpec(recebido::tipo0::FLG_GRUPO_PRINC));
        f.push_back(asFieldSpec(recebido::tipo0::CODSBG_TREV));
        f.push_back(asFieldSpec(recebido::tipo0::COD_TREV_1));
        f.push_back({QStringLiteral("COD_TREV_2"), 279, 11});
    }
    return make(f, d);
}

// Type 1: rules of the subgroup.
RecordLayout type1(Variant v) {
    Fields f = {
        {QStringLiteral("TP_CONTR"), 27, 1},    {QStringLiteral("TP_VALOR"), 28, 1},
        {QStringLiteral("TP_LAYOUT"), 29, 1},   {QStringLiteral("TP_RESPONS"), 30, 1},
        {QStringLiteral("DT_LIM_ENV"), 31, 10}, {QStringLiteral("DT_PROCESS"), 41, 10},
        {QStringLiteral("CAP_MIN"), 51, 11},
    };
    for (int i = 1; i <= 6; ++i) {
        f.push_back({n("IDADE_ATE_", i), 62 + 10 * (i - 1), 2});
        f.push_back({n("CAP_MAX_", i), 64 + 10 * (i - 1), 8});
    }
    const Fields rest = {
        {QStringLiteral("MULT_SALARIO"), 122, 3},   {QStringLiteral("ORDEM_EMISS"), 125, 1},
        {QStringLiteral("FORMA_PAGTO"), 126, 3},    {QStringLiteral("AGRUPAMENTO"), 129, 12},
        {QStringLiteral("INICVIG"), 141, 10},       {QStringLiteral("TERMVIG"), 151, 10},
        {QStringLiteral("ASSIST_COM_COD"), 161, 7}, {QStringLiteral("ASSIST_COM_NOME"), 168, 35},
        {QStringLiteral("IMPR_DPS"), 203, 1},       {QStringLiteral("IDADE_IMPL"), 204, 2},
    };
    f.insert(f.end(), rest.begin(), rest.end());
    Defaults d;
    if (v == Variant::Long) {
        const Fields more = {
            {QStringLiteral("SBG_DPS"), 206, 1},      {QStringLiteral("FLG_MATRI"), 207, 1},
            {QStringLiteral("DT_PROX_FAT"), 208, 10}, {QStringLiteral("NOME_ESTIPUL"), 218, 40},
            {QStringLiteral("COD_TREV_3"), 258, 11},  {QStringLiteral("COD_TREV_4"), 269, 11},
            {QStringLiteral("COD_TREV_5"), 280, 11},  {QStringLiteral("PLANO"), 291, 4},
        };
        f.insert(f.end(), more.begin(), more.end());
    } else {
        d = {{QStringLiteral("SBG_DPS"), QStringLiteral("N")},
             {QStringLiteral("FLG_MATRI"), QString()},
             {QStringLiteral("DT_PROX_FAT"), QString(), true},
             {QStringLiteral("NOME_ESTIPUL"), kSpace},
             {QStringLiteral("COD_TREV_3"), kSpace},
             {QStringLiteral("COD_TREV_4"), kSpace},
             {QStringLiteral("COD_TREV_5"), kSpace},
             {QStringLiteral("PLANO"), kZero}};
    }
    return make(f, d);
}

// Type 2: coverages and codes.
RecordLayout type2(Variant v) {
    Fields f;
    for (int i = 1; i <= 9; ++i)
        f.push_back({n("COBERTURAS_", i), 27 + 4 * (i - 1), 4});
    for (int i = 1; i <= 9; ++i)
        f.push_back({n("PERC_COBERT_", i), 63 + 5 * (i - 1), 5});
    f.push_back({QStringLiteral("TP_CONJUGE"), 108, 1});
    f.push_back({QStringLiteral("PERC_COB_CONJ"), 109, 3});
    for (int i = 1; i <= 4; ++i)
        f.push_back({n("COB_CONJUGE_", i), 112 + 4 * (i - 1), 4});
    f.push_back({QStringLiteral("ASSISTENCIA"), 128, 1});
    f.push_back({QStringLiteral("VALOR_ASSIS"), 129, 7});
    for (int i = 1; i <= 5; ++i)
        f.push_back({n("MNEUMO_ASSIS_", i), 136 + 4 * (i - 1), 4});
    f.push_back({QStringLiteral("PERC_COB_FIL"), 156, 3});
    f.push_back({QStringLiteral("COBERT_FILHOS"), 159, 4});
    Defaults d;
    if (v == Variant::Long) {
        f.push_back({QStringLiteral("COD_CIA"), 163, 5});
        f.push_back({QStringLiteral("COD_UNID_EMIS"), 168, 9});
        f.push_back({QStringLiteral("COD_RAMO"), 177, 7});
        for (int i = 6; i <= 15; ++i)
            f.push_back({n("COD_TREV_", i), 184 + 11 * (i - 6), 11});
    } else {
        d = {{QStringLiteral("COD_CIA"), kZero},
             {QStringLiteral("COD_UNID_EMIS"), kZero},
             {QStringLiteral("COD_RAMO"), kZero}};
        for (int i = 6; i <= 15; ++i)
            d.push_back({n("COD_TREV_", i), kSpace});
    }
    return make(f, d);
}

// Type 3: the client's import layout, life fields.
RecordLayout type3(Variant v) {
    Fields f = {
        {QStringLiteral("LAY_POS_TIPSEG"), 27, 4},
        {QStringLiteral("LAY_TAM_TIPSEG"), 31, 2},
        {QStringLiteral("LAY_TIP_TIPSEG"), 33, 1},
        {QStringLiteral("LAY_LIT_TITULAR"), 34, 10},
        {QStringLiteral("LAY_LIT_CONJUGE"), 44, 10},
        {QStringLiteral("LAY_POS_NOMSEG"), 54, 4},
        {QStringLiteral("LAY_TAM_NOMSEG"), 58, 2},
        {QStringLiteral("LAY_POS_DATNAS"), 60, 4},
        {QStringLiteral("LAY_TAM_DATNAS"), 64, 2},
        {QStringLiteral("LAY_FOR_DATNAS"), 66, 2},
        {QStringLiteral("LAY_POS_SEXO"), 68, 4},
        {QStringLiteral("LAY_TAM_SEXO"), 72, 2},
        {QStringLiteral("LAY_TIP_SEXO"), 74, 1},
        {QStringLiteral("LAY_LIT_MASCULINO"), 75, 10},
        {QStringLiteral("LAY_LIT_FEMININO"), 85, 10},
        {QStringLiteral("LAY_POS_ESTCV"), 95, 4},
        {QStringLiteral("LAY_TAM_ESTCV"), 99, 2},
        {QStringLiteral("LAY_TIP_ESTCV"), 101, 1},
        {QStringLiteral("LAY_LIT_SOLTEIRO"), 102, 10},
        {QStringLiteral("LAY_LIT_CASADO"), 112, 10},
        {QStringLiteral("LAY_LIT_VIUVO"), 122, 10},
        {QStringLiteral("LAY_LIT_DESQUITADO"), 132, 10},
        {QStringLiteral("LAY_LIT_DIVORCIADO"), 142, 10},
        {QStringLiteral("LAY_LIT_OUTROS"), 152, 10},
        {QStringLiteral("LAY_POS_TPMOV"), 162, 4},
        {QStringLiteral("LAY_TAM_TPMOV"), 166, 2},
        {QStringLiteral("LAY_TIP_TPMOV"), 168, 1},
        {QStringLiteral("LAY_LIT_INCLUSAO"), 169, 10},
        {QStringLiteral("LAY_LIT_ALTERACAO"), 179, 10},
        {QStringLiteral("LAY_LIT_EXCLUSAO"), 189, 10},
        {QStringLiteral("LAY_POS_VALOR"), 199, 4},
        {QStringLiteral("LAY_TAM_VALOR"), 203, 2},
        {QStringLiteral("LAY_DEC_VALOR"), 205, 2},
        {QStringLiteral("LAY_FOR_VALOR"), 207, 1},
        {QStringLiteral("LAY_POS_CPF"), 208, 4},
        {QStringLiteral("LAY_TAM_CPF"), 212, 2},
        {QStringLiteral("LAY_FOR_CPF"), 214, 1},
        {QStringLiteral("LAY_POS_PIS"), 215, 4},
        {QStringLiteral("LAY_TAM_PIS"), 219, 2},
        {QStringLiteral("LAY_FOR_PIS"), 221, 1},
        {QStringLiteral("LAY_POS_MATR"), 222, 4},
        {QStringLiteral("LAY_TAM_MATR"), 226, 1},
        {QStringLiteral("LAY_FOR_MATR"), 227, 1},
        {QStringLiteral("LAY_POS_RG"), 228, 4},
        {QStringLiteral("LAY_TAM_RG"), 232, 2},
        {QStringLiteral("LAY_FOR_RG"), 234, 1},
        {QStringLiteral("LAY_POS_ORGEMI"), 235, 4},
        {QStringLiteral("LAY_TAM_ORGEMI"), 239, 1},
        {QStringLiteral("LAY_POS_DATEMI"), 240, 4},
        {QStringLiteral("LAY_TAM_DATEMI"), 244, 2},
        {QStringLiteral("LAY_FOR_DATEMI"), 246, 2},
    };
    Defaults d;
    if (v == Variant::Long) {
        // The long file has no type 4 line: this one is the whole layout.
        f.push_back({QStringLiteral("LAY_POS_TITCJ"), 248, 4});
        f.push_back({QStringLiteral("LAY_FOR_TITCJ"), 252, 1});
        d = {{QStringLiteral("LAY_POS_UFEMI"), kZero},
             {QStringLiteral("LAY_TAM_UFEMI"), kZero},
             {QStringLiteral("LAY_TIP_UFEMI"), kSpace}};
        for (const QString& s : kStates)
            d.push_back({s, kSpace});
    }
    return make(f, d);
}

// Type 4 (short files only): issuing-state literals.
RecordLayout type4() {
    Fields f = {{QStringLiteral("LAY_POS_UFEMI"), 27, 4},
                {QStringLiteral("LAY_TAM_UFEMI"), 31, 1},
                {QStringLiteral("LAY_TIP_UFEMI"), 32, 1}};
    int col = 33;
    for (const QString& s : kStates) {
        f.push_back({s, col, 4});
        col += 4;
    }
    f.push_back({QStringLiteral("LAY_POS_TITCJ"), 145, 4});
    f.push_back({QStringLiteral("LAY_FOR_TITCJ"), 149, 1});
    return make(f);
}

// Type 5: one billed life. Capitals 7 to 9 sit in the line (columns 210-233)
// but never reach the record.
RecordLayout type5(Variant v) {
    Fields f = {
        {QStringLiteral("TPMOV"), 27, 1},     {QStringLiteral("CODSEG"), 28, 9},
        {QStringLiteral("DIGSEG"), 37, 1},    {QStringLiteral("NOMESEG"), 38, 30},
        {QStringLiteral("DTNAS"), 68, 10},    {QStringLiteral("SEXO"), 78, 1},
        {QStringLiteral("ESTCIVIL"), 79, 1},  {QStringLiteral("CPF"), 80, 15},
        {QStringLiteral("PIS"), 95, 14},      {QStringLiteral("MATRICULA"), 109, 7},
        {QStringLiteral("NUM_DOC"), 116, 14}, {QStringLiteral("ORGAO_DOC"), 130, 6},
        {QStringLiteral("UF_DOC"), 136, 2},   {QStringLiteral("EMISS_DOC"), 138, 10},
        {QStringLiteral("MAINC"), 148, 7},    {QStringLiteral("MAALT"), 155, 7},
    };
    for (int i = 1; i <= 6; ++i)
        f.push_back({n("CAP_COBERT_", i), 162 + 8 * (i - 1), 8});
    f.push_back({QStringLiteral("PR_AP"), 234, 7});
    f.push_back({QStringLiteral("PR_VGA"), 241, 7});
    f.push_back({QStringLiteral("PR_TOTAL"), 248, 7});
    Defaults d = {{QStringLiteral("CAP_COBERT_7"), kZero},
                  {QStringLiteral("CAP_COBERT_8"), kZero},
                  {QStringLiteral("CAP_COBERT_9"), kZero}};
    if (v == Variant::Long) {
        const Fields more = {
            {QStringLiteral("IDTITCONJ"), 255, 12}, {QStringLiteral("ADMISSAO"), 267, 8},
            {QStringLiteral("SALARIO"), 275, 8},    {QStringLiteral("ULT_POS"), 283, 1},
            {QStringLiteral("SEQ_MOV"), 284, 3},    {QStringLiteral("TP_MOV_MULT"), 287, 2},
            {QStringLiteral("QM"), 289, 2},
        };
        f.insert(f.end(), more.begin(), more.end());
    } else {
        const Defaults more = {
            {QStringLiteral("IDTITCONJ"), kZero},
            {QStringLiteral("ADMISSAO"), QString(), true},
            {QStringLiteral("SALARIO"), kZero},
            {QStringLiteral("ULT_POS"), QStringLiteral("S")},
            {QStringLiteral("SEQ_MOV"), kZero},
            {QStringLiteral("TP_MOV_MULT"), kZero},
            {QStringLiteral("QM"), QStringLiteral("1")},
        };
        d.insert(d.end(), more.begin(), more.end());
    }
    return make(f, d);
}

RecordLayout type6(Variant v) {
    if (v == Variant::Short) {
        return make({
            {QStringLiteral("SUBGRUPO"), 27, 11},
            {QStringLiteral("NOME_BCO"), 38, 10},
            {QStringLiteral("COD_BCO"), 48, 5},
            {QStringLiteral("PARCELA"), 53, 7},
            {QStringLiteral("ACEITE"), 60, 1},
            {QStringLiteral("CARTEIRA"), 61, 3},
            {QStringLiteral("MOEDA"), 64, 4},
            {QStringLiteral("QTDE_MOEDA"), 68, 12},
            {QStringLiteral("AGENCIA"), 80, 14},
            {QStringLiteral("CEDENTE"), 94, 16},
            {QStringLiteral("NUMDOCTO"), 110, 14},
            {QStringLiteral("DESCR_PREST_QUIT"), 124, 20},
            {QStringLiteral("PREMIO_TOT"), 144, 12},
            {QStringLiteral("PROLOBORE"), 156, 9},
            {QStringLiteral("IRPROLABORE"), 165, 9},
            {QStringLiteral("DTVCTO"), 174, 10},
            {QStringLiteral("DTEMIS"), 184, 10},
            {QStringLiteral("GRD"), 194, 5},
        });
    }
    return make({
        {QStringLiteral("PRODUTO_ntv"), 27, 4},       {QStringLiteral("COD_BCO_ntv"), 31, 5},
        {QStringLiteral("PARCELA_ntv"), 36, 2},       {QStringLiteral("PARCELA_TOT_ntv"), 38, 2},
        {QStringLiteral("ACEITE_ntv"), 40, 5},        {QStringLiteral("CARTEIRA_ntv"), 45, 10},
        {QStringLiteral("ESPECIE_ntv"), 55, 10},      {QStringLiteral("MOEDA_ntv"), 65, 4},
        {QStringLiteral("QTDE_MOEDA_ntv"), 69, 10},   {QStringLiteral("VAL_MOEDA_ntv"), 79, 15},
        {QStringLiteral("CEDENTE_ntv"), 94, 16},      {QStringLiteral("NUMDOCTO_ntv"), 110, 16},
        {QStringLiteral("REF_CLI_ntv"), 126, 16},     {QStringLiteral("ENDOSSO_ntv"), 142, 9},
        {QStringLiteral("DTVCTO_ntv"), 151, 10},      {QStringLiteral("OBS_VCTO_ntv"), 161, 15},
        {QStringLiteral("DTEMIS_ntv"), 176, 10},      {QStringLiteral("DTPROC_ntv"), 186, 10},
        {QStringLiteral("BAIXA_BCO_ntv"), 196, 10},   {QStringLiteral("VAL_DOCTO_ntv"), 206, 13},
        {QStringLiteral("VAL_DESC_ntv"), 219, 13},    {QStringLiteral("VAL_MULTA_ntv"), 232, 13},
        {QStringLiteral("VAL_DEDUCAO_ntv"), 245, 13}, {QStringLiteral("VAL_ACRESC_ntv"), 258, 13},
        {QStringLiteral("VAL_TOTAL_ntv"), 271, 13},
    });
}

RecordLayout type7(Variant v) {
    if (v == Variant::Short) {
        return make({{QStringLiteral("LOCPGTO1"), 27, 55},
                     {QStringLiteral("LOCPGTO2"), 82, 55},
                     {QStringLiteral("CODIGO_BARRA"), 137, 55},
                     {QStringLiteral("COD_BARRA"), 192, 44}});
    }
    return make({{QStringLiteral("LANCAM_FINANC_ntv"), 27, 11},
                 {QStringLiteral("LOCPGTO1_ntv"), 38, 65},
                 {QStringLiteral("LOCPGTO2_ntv"), 103, 65},
                 {QStringLiteral("CODIGO_BARRA_ntv"), 168, 56},
                 {QStringLiteral("COD_BARRA_ntv"), 224, 44}});
}

RecordLayout type8Short() {
    Fields f;
    for (int i = 1; i <= 4; ++i)
        f.push_back({n("DESCRICAO_", i), 27 + 55 * (i - 1), 55});
    return make(f);
}

RecordLayout type8Long(int sequence) {
    Fields f;
    for (int i = 0; i < 3; ++i)
        f.push_back(
            {QStringLiteral("DESCR%1_ntv").arg(3 * (sequence - 1) + i + 1), 27 + 71 * i, 71});
    return make(f);
}

RecordLayout type9(Variant v) {
    Fields f = {
        {QStringLiteral("QTD_VIDAS"), 27, 5},     {QStringLiteral("QTD_INC"), 32, 5},
        {QStringLiteral("QTD_ALT"), 37, 5},       {QStringLiteral("QTD_EXC"), 42, 5},
        {QStringLiteral("DT_INICVIG"), 47, 10},   {QStringLiteral("DT_TERMVIG"), 57, 10},
        {QStringLiteral("TOT_PR_AP"), 67, 10},    {QStringLiteral("TOT_PR_VGA"), 77, 10},
        {QStringLiteral("TOT_PR_TOTAL"), 87, 10},
    };
    for (int i = 1; i <= 9; ++i)
        f.push_back({n("TOT_CAP_COBERT_", i), 97 + 8 * (i - 1), 8});
    f.push_back({QStringLiteral("TOT_IOF"), 169, 8});
    f.push_back({QStringLiteral("PAGTO_ANTEC"), 177, 10});
    Defaults d;
    if (v == Variant::Short) {
        f.push_back({QStringLiteral("VAL_ABERTO"), 187, 10});
        f.push_back({QStringLiteral("VALOR_TOTAL"), 197, 10});
        f.push_back({QStringLiteral("LIT_QUIT_COMPL"), 207, 11});
        f.push_back({QStringLiteral("RENOVACAO"), 218, 12});
        d = {{QStringLiteral("VAL_SIAPE"), kZero},   {QStringLiteral("LANC_FINANC"), kSpace},
             {QStringLiteral("RET_IMPOSTO"), kZero}, {QStringLiteral("NUMERO_FAC"), kZero},
             {QStringLiteral("ACERTO_COBR"), kZero}, {QStringLiteral("ACERTO_DEVOL"), kZero},
             {QStringLiteral("PRO_LABORE"), kZero}};
    } else {
        f.push_back({QStringLiteral("VAL_SIAPE"), 187, 10});
        f.push_back({QStringLiteral("VALOR_TOTAL"), 197, 10});
        f.push_back({QStringLiteral("LANC_FINANC"), 207, 11});
        f.push_back({QStringLiteral("RET_IMPOSTO"), 218, 10});
        d = {{QStringLiteral("VAL_ABERTO"), kZero},
             {QStringLiteral("LIT_QUIT_COMPL"), kSpace},
             {QStringLiteral("RENOVACAO"), kSpace}};
    }
    f.push_back({QStringLiteral("DTVENCTO"), 230, 10});
    f.push_back({QStringLiteral("DTEMISS"), 240, 10});
    f.push_back({QStringLiteral("FLAG_IOF"), 250, 1});
    if (v == Variant::Long) {
        f.push_back({QStringLiteral("NUMERO_FAC"), 251, 15});
        f.push_back({QStringLiteral("ACERTO_COBR"), 266, 10});
        f.push_back({QStringLiteral("ACERTO_DEVOL"), 276, 10});
        f.push_back({QStringLiteral("PRO_LABORE"), 286, 10});
    }
    return make(f, d);
}

struct Tables {
    RecordLayout shortT[10];
    RecordLayout longT[10];
    RecordLayout long8[3];
    Tables() {
        for (Variant v : {Variant::Short, Variant::Long}) {
            RecordLayout* t = v == Variant::Short ? shortT : longT;
            t[0] = type0(v);
            t[1] = type1(v);
            t[2] = type2(v);
            t[3] = type3(v);
            t[5] = type5(v);
            t[6] = type6(v);
            t[7] = type7(v);
            t[9] = type9(v);
        }
        shortT[4] = type4();
        shortT[8] = type8Short();
        for (int s = 1; s <= 3; ++s)
            long8[s - 1] = type8Long(s);
        for (RecordLayout* group : {shortT, longT}) {
            for (int i = 0; i < 10; ++i)
                numerar(group[i]);
        }
        for (RecordLayout& l : long8)
            numerar(l);
    }

    // Records are filled by field number: each name's number is taken once.
    static void numerar(RecordLayout& l) {
        for (FieldSpec& f : l.fields)
            f.numero = numeroDoCampo(f.name);
        for (FieldDefault& d : l.defaults)
            d.numero = numeroDoCampo(d.name);
    }
};

const Tables& tables() {
    static const Tables t;
    return t;
}

}  // namespace

Variant variantForMode(ModoRecepcao mode) {
    return mode == ModoRecepcao::Antigo ? Variant::Short : Variant::Long;
}

// In the order of KeyPrefix's members.
const std::vector<FieldSpec>& keyPrefixFields() {
    static const std::vector<FieldSpec> prefix = [] {
        std::vector<FieldSpec> f;
        for (const Campo& c : recebido::chave::kCampos)
            f.push_back(asFieldSpec(c));
        return f;
    }();
    return prefix;
}

const RecordLayout* receivedLayout(QChar type, Variant variant, int sequence) {
    if (type < QLatin1Char('0') || type > QLatin1Char('9'))
        return nullptr;
    const int t = type.unicode() - '0';
    const Tables& all = tables();
    if (variant == Variant::Long) {
        if (t == 4)
            return nullptr;
        if (t == 8)
            return sequence >= 1 && sequence <= 3 ? &all.long8[sequence - 1] : nullptr;
        return &all.longT[t];
    }
    return &all.shortT[t];
}

const QStringList& layoutSpaceWhenEmpty() {
    static const QStringList names = [] {
        QStringList l = {QStringLiteral("LAY_TIP_TIPSEG"),   QStringLiteral("LAY_LIT_TITULAR"),
                         QStringLiteral("LAY_LIT_CONJUGE"),  QStringLiteral("LAY_TIP_TPMOV"),
                         QStringLiteral("LAY_LIT_INCLUSAO"), QStringLiteral("LAY_LIT_ALTERACAO"),
                         QStringLiteral("LAY_LIT_EXCLUSAO"), QStringLiteral("LAY_TIP_UFEMI")};
        l += kStates;
        return l;
    }();
    return names;
}

}  // namespace quorvel::exchange
