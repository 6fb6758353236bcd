#pragma once

#include <QChar>
#include <QString>
#include <array>
#include <functional>

#include "connlib/Compactacao.h"
#include "movement/ModoRecepcao.h"

namespace quorvel::exchange {

// The refusal of a file that is not whole: its kinds of records, their order,
// its counts, or a line cut short. A more precise refusal follows it after
// ": ".
inline const QString kIntegridade = QStringLiteral("Erro de Integridade no Arquivo Recebido");

// Refusals of the key check (the type 0 line).
inline const QString kOutroSubgrupo =
    QStringLiteral("Arquivo recebido não pertence a subgrupo selecionado");
inline const QString kFaturaRepetida = QStringLiteral("Fatura recebida processada anteriormente");

// A received file given on disk is capped like the archive it comes in.
inline constexpr qint64 kMaximoRecebido = quorlink::kMaximoDescompactado;
inline const QString kArquivoGrande =
    QStringLiteral("Arquivo recebido recusado: maior que o limite de 64 MB");
inline const QString kLinhaLonga =
    QStringLiteral("Arquivo recebido recusado: linha maior que qualquer registro do leiaute");

// The longest line (without its CR LF) any received layout allows.
int maiorLinhaRecebida();

// Raises quorvel::Error (kArquivoGrande) when PATH is over kMaximoRecebido,
// before anything of it is read.
void verificarTamanhoRecebido(const QString& path);

// True for the refusals above: the same file can never pass.
bool recusaPorLimite(const QString& description);

// True for every refusal that lies in the file itself (over a cap, not
// whole, out of order, a line cut short, a value that is not one, another
// subgroup's file, an invoice already received): no retry can change it.
bool recusaDefinitiva(const QString& description);

// What the completeness check found in a received file.
struct ConteudoRecebido {
    std::array<bool, 10> tipos{};  // record types 0 to 9 present
    // Every line is whole (ended by CR LF), long enough for its key, of a
    // known record type, and carries the first line's subgroup code and
    // invoice (invoice and re-invoicing number).
    bool linhasIntegras = true;
    QString codigo;  // subgroup code of the first line (CODSBG + DIGSBG)
    QString fatura;  // NUMFAT + NUMREFAT of the first line
    qint64 tamanho = 0;
    // The records come in the order they are assembled in: the master (0, 1,
    // 2) first, the import layout's 4 right after its 3, each slip as 6, 7
    // and its 8 lines (by rising sequence), and one totals line after every
    // slip line. A line out of place would write a record half read.
    bool emOrdem = true;
    // Some slip does not end with exactly one type 8 line (the short layout
    // needs that).
    bool boletoSemUm8 = false;
    // Some slip lacks one of the type 8 lines of sequence 1, 2 and 3 (the
    // long layout needs all three: the third completes the slip).
    bool boletoSemTres8 = false;
    // The life lines, and the counts the totals line gives for them (lives
    // in force and exclusions), as they stand; empty without a totals line.
    int vidas = 0;
    QString totalVidas;
    QString totalExclusoes;
    // The last line is the totals line.
    bool terminaEmTotais = false;

    bool tem(int tipo) const { return tipos[size_t(tipo)]; }
};

// Reads PATH line by line, unscrambling each line; ADVANCE is told the bytes
// read so far (for the progress bar). Raises quorvel::Error when the file
// cannot be read, is over kMaximoRecebido, or holds a line longer than
// maiorLinhaRecebida() (found without reading the rest of that line).
ConteudoRecebido examinarRecebido(const QString& path,
                                  const std::function<void(qint64)>& advance = {});

// The verdict for a file of that content read in reception mode MODO
// ('S', 'E' or 'P'); FATURA for an invoice ("M"), not an initial load or a
// transfer:
// - types 0, 1 and 2 are required, except in a transfer file of type 0 only;
// - the import layout (3 and 4) is complete or absent: both in the short
//   layout, type 3 alone in the long one; type 4 alone never;
// - each slip is complete or absent: 6, 7 and one 8 in the short layout; 6,
//   7 and the 8 lines of sequence 1, 2 and 3 in the long one;
// - a file that carries an invoice (slip or totals) carries lives;
// - an invoice that carries lives ends with its totals line, whose lives in
//   force and exclusions add up to its life lines;
// - every line is whole and belongs to one subgroup and one invoice;
// - the lines are in order (emOrdem).
bool arquivoCompleto(const ConteudoRecebido& c, ModoRecepcao modo, bool fatura);

}  // namespace quorvel::exchange
