#pragma once

#include <QChar>
#include <QString>

namespace quorvel::exchange {

// Reception modes: a new-system subgroup, an old-system subgroup (and every
// initial load), a policy transfer.
inline constexpr char kModoNovo = 'S';
inline constexpr char kModoAntigo = 'E';
inline constexpr char kModoTransferencia = 'P';

// What one reception keeps between the lines of its file.
struct EstadoRecepcao {
    QChar modo = QLatin1Char(kModoNovo);
    // Of the invoice being received, set by the key check and the lives.
    qint32 numeroFatura = 0;
    qint16 numeroRefatura = 0;
    // Issue order and grouping of the parameters read from the file, for the
    // invoice row.
    QString ordemEmissao;
    QString agrupamento;
};

}  // namespace quorvel::exchange
