#pragma once

#include <QByteArray>
#include <QString>

#include "exchange/SendLayout.h"
#include "import/ImportRecord.h"
#include "import/ImportText.h"

namespace quorvel {
class Clock;
struct Parametros;
}  // namespace quorvel

// The insurer's two standard layouts of the HR file. The current one has the
// columns of the send file's detail line (exchange::envio::detalhe), so it is read and
// written with that table.
namespace quorvel::importacao {

// The previous layout: lines of at least 84 bytes.
namespace anterior {
inline constexpr exchange::Campo TIPMOV{"TIPMOV", 1, 1};
inline constexpr exchange::Campo MATRICULA{"MATRICULA", 2, 7};
inline constexpr exchange::Campo NOME{"NOME", 9, 30};
inline constexpr exchange::Campo DTNASC{"DTNASC", 39, 8};
inline constexpr exchange::Campo LIVRE_1{"LIVRE_1", 47, 8};  // not read
inline constexpr exchange::Campo VALOR{"VALOR", 55, 13};     // hundredths
inline constexpr exchange::Campo LIVRE_2{"LIVRE_2", 68, 3};  // not read
// 12 bytes; MOV_CPF is the 11 from its second.
inline constexpr exchange::Campo CPF{"CPF", 71, 12};
inline constexpr exchange::Campo SEXO{"SEXO", 83, 1};
inline constexpr exchange::Campo ESTCIVIL{"ESTCIVIL", 84, 1};
inline constexpr int kLargura = 84;
inline constexpr exchange::Campo kCampos[] = {TIPMOV, MATRICULA, NOME, DTNASC, LIVRE_1,
                                              VALOR,  LIVRE_2,   CPF,  SEXO,   ESTCIVIL};
static_assert(exchange::contiguous(std::begin(kCampos), std::end(kCampos)));
static_assert(ESTCIVIL.ultima() == kLargura);
}  // namespace anterior

enum class LayoutPadrao { Atual, Anterior };

// The validation pass reads the current layout only for SBG_TPIMPORT 1; the
// import pass reads the previous one only for 3 (a client-defined file is
// imported from its converted copy, in the current layout).
LayoutPadrao layoutDaValidacao(int tpimport);
LayoutPadrao layoutDaImportacao(int tpimport);

// Source of the error a value that is not a number raises.
inline constexpr char16_t kOrigemMonta[] = u"Monta TXT Layout Trevalinos";
inline constexpr char16_t kOrigemLayout[] = u"Layout Trevalinos";

// One line (without its line end) into a record. A value field that is not
// digits raises an Error (kOrigemMonta), unless the line is already unfit.
// LONGA: the line was cut by the reader (LeitorDeLinhas), so it is unfit.
RegistroImportacao lerLinhaAtual(const QByteArray& linha, const Parametros& p, const Clock& clock,
                                 bool longa = false);
RegistroImportacao lerLinhaAnterior(const QByteArray& linha, const Parametros& p,
                                    const Clock& clock, bool longa = false);
RegistroImportacao lerLinha(LayoutPadrao layout, const QByteArray& linha, const Parametros& p,
                            const Clock& clock, bool longa = false);

// The thirteen rules (and our line checks) on R: texts into R.erros, kinds
// into RES, and the record's row into RES's list when it failed. Then the
// document rule. NUMERO names the line in the text of a cut field; with
// PRESENTE a spouse's titular must be found by it.
void validarRegistroPadrao(RegistroImportacao& r, const Parametros& p, const Clock& clock,
                           ResultadoValidacao& res, qint64 numero = 0,
                           const TitularPresente& presente = {});

// A spouse's titular identification (MOV_IDTITCONJ, not empty): digits, not
// 0, a valid CPF when SBG_TPIDENT is 1, and, with PRESENTE, a titular found
// by it. A failure raises TitularDoConjuge. Nothing for a titular.
void validarTitularDoConjuge(RegistroImportacao& r, const Parametros& p,
                             const TitularPresente& presente, ResultadoValidacao& res);

// One line of the validation pass (not blank) in LAYOUT: parsed, validated,
// its row in RES's list when it failed. A value that is not a number raises
// an Error with the source kOrigemLayout.
RegistroImportacao validarLinhaPadrao(LayoutPadrao layout, const QByteArray& linha,
                                      const LinhaLida& lida, const Parametros& p,
                                      const Clock& clock, ResultadoValidacao& res,
                                      const TitularPresente& presente = {});

// The identity document rule: a record with a valid birth date whose
// document fails loses it (number, body and state empty, date "00/00/0000").
// No error. The import pass applies it too.
void aplicarRegraDoDocumento(RegistroImportacao& r, const Parametros& p, const Clock& clock);

// The validation pass over a whole file in the layout SBG_TPIMPORT picks.
// Blank lines are skipped. A value that is not a number raises an Error
// with the source kOrigemLayout.
ResultadoValidacao validarArquivoPadrao(const QByteArray& arquivo, const Parametros& p,
                                        const Clock& clock, const Andamento& andamento = {});

// R as a current-layout line of 154 bytes, written with exchange::envio::detalhe. The
// fields must already be in the line's forms (identification in 14 digits,
// dates dd/MM/yyyy, ...); CENTESIMOS is the value in hundredths. A field
// that does not fit raises an Error: a line is never cut or shifted.
QByteArray escreverLinhaAtual(const RegistroImportacao& r, qint64 centesimos);
// The same in the previous layout (84 bytes; the unread columns blank).
QByteArray escreverLinhaAnterior(const RegistroImportacao& r, qint64 centesimos);

}  // namespace quorvel::importacao
