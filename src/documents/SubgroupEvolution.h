#pragma once

#include <QList>

#include "common/Quadro.h"
#include "documents/InvoiceCheck.h"

namespace quorvel {
class Database;
}

// "Evolução do Subgrupo": the subgroup's invoices, oldest first, with their
// lives, premium, IOF, premium per life and the change from the invoice
// before. It only reads.
namespace quorvel::documents {

struct Evolucao {
    // "Fatura", "Emissão", "Vidas", "Variação de vidas", "Prêmio Total",
    // "IOF", "Prêmio por vida", "Variação do prêmio".
    Quadro tabela;
    // The invoice of each row.
    QList<IdFatura> faturas;

    static constexpr int kColunaVidas = 2;
    static constexpr int kColunaPremio = 4;
    static constexpr int kColunaVariacao = 7;
};

Evolucao evolucaoDoSubgrupo(Database& db, const QString& code);

}  // namespace quorvel::documents
