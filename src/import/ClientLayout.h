#pragma once

#include <QByteArray>
#include <QString>

#include "import/ImportRecord.h"
#include "import/ImportText.h"

namespace quorvel {
class Clock;
class Paths;
struct Parametros;
}  // namespace quorvel

// The client's own HR layout, described by the subgroup's LAYOUT row: each
// line is cut by that row, its codes translated into the standard ones,
// validated, and written as a current-layout line into an intermediate file.
namespace quorvel::importacao {

// The subgroup's LAYOUT row, as the import uses it. A width of 0 means the
// file has no such field. Positions count bytes from 1.
struct LayoutProprio {
    QString LAY_CODSBG;
    int LAY_POS_TIPSEG = 0, LAY_TAM_TIPSEG = 0;
    QString LAY_TIP_TIPSEG, LAY_LIT_TITULAR, LAY_LIT_CONJUGE;
    int LAY_POS_NOMSEG = 0, LAY_TAM_NOMSEG = 0;
    int LAY_POS_DATNAS = 0, LAY_TAM_DATNAS = 0, LAY_FOR_DATNAS = 0;
    int LAY_POS_SEXO = 0, LAY_TAM_SEXO = 0;
    QString LAY_TIP_SEXO, LAY_LIT_MASCULINO, LAY_LIT_FEMININO;
    int LAY_POS_ESTCV = 0, LAY_TAM_ESTCV = 0;
    QString LAY_TIP_ESTCV, LAY_LIT_SOLTEIRO, LAY_LIT_CASADO, LAY_LIT_VIUVO, LAY_LIT_DESQUITADO,
        LAY_LIT_DIVORCIADO, LAY_LIT_OUTROS;
    int LAY_POS_TPMOV = 0, LAY_TAM_TPMOV = 0;
    QString LAY_TIP_TPMOV, LAY_LIT_INCLUSAO, LAY_LIT_ALTERACAO, LAY_LIT_EXCLUSAO;
    int LAY_POS_VALOR = 0, LAY_TAM_VALOR = 0, LAY_DEC_VALOR = 0, LAY_FOR_VALOR = 0;
    int LAY_POS_CPF = 0, LAY_TAM_CPF = 0, LAY_FOR_CPF = 0;
    int LAY_POS_PIS = 0, LAY_TAM_PIS = 0, LAY_FOR_PIS = 0;
    int LAY_POS_MATR = 0, LAY_TAM_MATR = 0, LAY_FOR_MATR = 0;
    int LAY_POS_RG = 0, LAY_TAM_RG = 0, LAY_FOR_RG = 0;
    int LAY_POS_ORGEMI = 0, LAY_TAM_ORGEMI = 0;
    int LAY_POS_DATEMI = 0, LAY_TAM_DATEMI = 0, LAY_FOR_DATEMI = 0;
    int LAY_POS_UFEMI = 0, LAY_TAM_UFEMI = 0;
    QString LAY_TIP_UFEMI;
    int LAY_POS_TITCJ = 0, LAY_FOR_TITCJ = 0;
};

// A date field in the client's form CODIGO (1 to 10) as "dd/MM/yyyy"; any
// other code leaves it as it is. Two-digit years are 19yy when above the
// last two digits of ANO_ATUAL, 20yy otherwise.
QString converterData(const QString& texto, int codigo, int anoAtual);

// 10^decimals of LAY_DEC_VALOR 1 to 5; 1 for any other.
qint64 divisorDecimais(int decimais);

// One client line, translated and validated.
struct LinhaPropria {
    // In the current layout's forms, exactly as lerLinhaAtual reads LINHA.
    RegistroImportacao registro;
    qint64 centesimos = 0;
    unsigned tipos = 0;  // error kinds this line raised
    QByteArray linha;    // the converted 154 bytes; empty when it failed
    // The intermediate file takes it: neither it nor a line before failed.
    bool noArquivo = false;
};

// The width of the identification field SBG_TPIDENT picks (CPF, matrícula,
// PIS); 0 for another value. The titular's identification has that width.
int larguraDaIdentificacao(const LayoutProprio& l, int tpident);

// The last column of the layout's furthest field: the record's length.
int fimDoRegistro(const LayoutProprio& l, int tpident);

// VALIDAR_DOCUMENTO is false once a birth date of the file has failed. LIDA
// names the line in the text of a cut field and marks one the reader cut;
// with PRESENTE a spouse's titular must be found by it. A line long enough
// to hold the layout's record twice has its records run together: refused.
LinhaPropria converterLinhaPropria(const QByteArray& linha, const LayoutProprio& layout,
                                   const Parametros& p, const Clock& clock, bool validarDocumento,
                                   const LinhaLida& lida = {},
                                   const TitularPresente& presente = {});

// The validation pass of a client file, a line at a time.
class ConversaoPropria {
public:
    ConversaoPropria(const LayoutProprio& layout, const Parametros& p, const Clock& clock);
    // One line that is not blank. Its converted line is empty when it
    // failed; it goes to the intermediate file only while the file has not
    // failed (noArquivo).
    LinhaPropria linha(const QByteArray& linha, const LinhaLida& lida,
                       const TitularPresente& presente = {});
    const ResultadoValidacao& resultado() const { return m_resultado; }

private:
    const LayoutProprio& m_layout;
    const Parametros& m_p;
    const Clock& m_clock;
    bool m_validarDocumento = true;
    ResultadoValidacao m_resultado;
};

struct ResultadoProprio {
    ResultadoValidacao validacao;
    // The intermediate file: the converted lines, CR LF, up to the first
    // record with errors.
    QByteArray convertido;
};

// The validation pass over a whole client file. Lines of blanks are skipped.
ResultadoProprio validarArquivoProprio(const QByteArray& arquivo, const LayoutProprio& layout,
                                       const Parametros& p, const Clock& clock,
                                       const Andamento& andamento = {});

// "LAYOUT_PROPRIO_" + code + ".txt" in the data root. Empty for a code that
// is not 11 digits (it comes from a received file).
QString caminhoArquivoProprio(const Paths& paths, const QString& codigo);

// Replaces the intermediate file of CODIGO with CONTEUDO; false when it
// could not be written.
bool gravarArquivoProprio(const Paths& paths, const QString& codigo, const QByteArray& conteudo);

}  // namespace quorvel::importacao
