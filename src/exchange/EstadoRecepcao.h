#pragma once

#include <QString>

#include "movement/ModoRecepcao.h"

namespace quorvel::exchange {

// What one reception keeps between the lines of its file.
struct EstadoRecepcao {
    ModoRecepcao modo = ModoRecepcao::Novo;
    // Of the invoice being received, set by the key check and the lives.
    qint32 numeroFatura = 0;
    qint16 numeroRefatura = 0;
    // Issue order and grouping of the parameters read from the file, for the
    // invoice row.
    QString ordemEmissao;
    QString agrupamento;
};

}  // namespace quorvel::exchange
