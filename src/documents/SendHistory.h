#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "common/Money.h"
#include "common/Tabela.h"
#include "import/ImportRecord.h"

namespace quorvel {
class Clock;
struct Parametros;
}  // namespace quorvel

// The history of sent movements: the copies of sent files that the
// connection library keeps in BKP/, read back line by line.
namespace quorvel::documents {

// The source of every error raised while a history file is read.
inline constexpr char16_t kOrigemHistorico[] = u"Módulo Quorvel -";

// Screen events are let through once per this many lines.
inline constexpr int kLinhasPorPausa = 256;

// Whether NAME is a copy of a sent file of subgroup CODIGO: "<code>_*.txt",
// or "00<code>_*.txt" for a migrated subgroup (SBG_MIGR_NTV "S"), in any
// letter case. The "_" keeps one subgroup's code from matching another's
// that it prefixes.
bool ehArquivoDoHistorico(const QString& nome, const QString& codigo, bool migrado);

// The subgroup's copies in BKPDIR, by name (so by the time they were
// written). Empty when there are none or the folder is missing.
QStringList arquivosDoHistorico(const QString& bkpDir, const Parametros& p);

// The value column's title by SBG_TPVALOR 1 to 4 ("Salário", "Prêmio",
// "Capital", "Prêmio com IOF"); empty for any other.
QString tituloDoValor(int tpvalor);
// The sixteen titles of the history list.
QStringList titulosDoHistorico(int tpvalor);

// The marital-status text of CODIGO: the short variant's table or the long
// variant's; any other code comes back as it is.
QString textoDoEstadoCivil(const QString& codigo, bool variantLonga);

// A value as the workstation writes a number: decimal comma, no thousands
// groups, no trailing zero decimals ("1500,75", "1500,5", "1501").
QString textoDoValor(Money valor);

// One plain (unscrambled) detail line read with the send layout; raises
// quorvel::Error when its value is not a number.
importacao::RegistroImportacao registroDoHistorico(const QByteArray& linha, const Parametros& p,
                                                   const Clock& clock);
// One plain (unscrambled) detail line as a row of the history list.
QStringList linhaDoHistorico(const QByteArray& linha, const Parametros& p, const Clock& clock);

// Called with the bytes read so far and the file's size: at the start,
// every kLinhasPorPausa lines and at the end.
using Progresso = std::function<void(qint64 lidos, qint64 total)>;

// Reads the history file at PATH into the list: each line unscrambled;
// header ("0") and trailer ("9") lines and empty lines skipped. Raises
// quorvel::Error with the source kOrigemHistorico naming the file and the
// line (counting from 1) that could not be read.
Tabela carregarHistorico(const QString& path, const Parametros& p, const Clock& clock,
                         const Progresso& progresso = {});
// The same into T: when a line cannot be read, T keeps the rows before it.
void carregarHistorico(const QString& path, const Parametros& p, const Clock& clock, Tabela& t,
                       const Progresso& progresso = {});

// Every detail line of the history file at PATH, unscrambled, to DETALHE;
// header, trailer and empty lines skipped. Raises quorvel::Error with the
// source kOrigemHistorico naming the file and the line that could not be
// read (an error DETALHE raises included).
void percorrerHistorico(const QString& path, const std::function<void(const QByteArray&)>& detalhe,
                        const Progresso& progresso = {});

// The detail lines of the sent file at PATH as records of the send layout.
void lerEnviados(const QString& path, const Parametros& p, const Clock& clock,
                 const std::function<void(const importacao::RegistroImportacao&)>& fn);

}  // namespace quorvel::documents
