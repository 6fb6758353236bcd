#pragma once

#include <QChar>
#include <QString>
#include <array>
#include <functional>

#include "connlib/Compactacao.h"
#include "movement/ModoRecepcao.h"

namespace quorvel::exchange {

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
    // needs that; the long one may carry none or up to three).
    bool boletoSemUm8 = false;

    bool tem(int tipo) const { return tipos[size_t(tipo)]; }
};

// Reads PATH line by line, unscrambling each line; ADVANCE is told the bytes
// read so far (for the progress bar). Raises quorvel::Error when the file
// cannot be read, is over kMaximoRecebido, or holds a line longer than
// maiorLinhaRecebida() (found without reading the rest of that line).
ConteudoRecebido examinarRecebido(const QString& path,
                                  const std::function<void(qint64)>& advance = {});

// The verdict for a file of that content read in reception mode MODO
// ('S', 'E' or 'P'):
// - types 0, 1 and 2 are required, except in a transfer file of type 0 only;
// - the import layout (3 and 4) is complete or absent: both in the short
//   layout, type 3 alone in the long one; type 4 alone never;
// - the slip (6, 7, 8) is complete or absent: all three in the short layout,
//   6 and 7 (8 optional) in the long one;
// - a file that carries an invoice (slip or totals) carries lives;
// - every line is whole and belongs to one subgroup and one invoice;
// - the lines are in order (emOrdem; in the short layout, boletoSemUm8 too).
bool arquivoCompleto(const ConteudoRecebido& c, ModoRecepcao modo);

}  // namespace quorvel::exchange
