#pragma once

#include <QSqlRecord>

#include "documents/IMPRIME_FATURA.h"

namespace quorvel {
class Sessao;
}

namespace quorvel::documents {

// The invoice slip, from the invoice's own FATURA row; the beneficiary is
// the maker.
class IMPRIME_BOLETO {
public:
    IMPRIME_BOLETO(Sessao& s, Page& page, EntradaFatura entrada);

    // Prints the slip on one page of PAGE, which stays open for the caller
    // to end. When DISPONIVEL is false (the slip-available flag "NAO") it
    // shows "Boleto impresso por outra filial", draws nothing and gives
    // false. Raises quorvel::Error with the source
    // "Classe Imprime Boleto -IMPR_BOLETO" after aborting the document; a
    // bar code with a character that is not a digit is found before
    // anything is drawn.
    bool IMPR_BOLETO(bool disponivel);

private:
    void carregar();
    void mascara();
    void valores();
    QString campo(const char* column) const;

    Sessao& m_sessao;
    Page& m_page;
    EntradaFatura m_entrada;
    QSqlRecord m_parametro;
    QSqlRecord m_fatura;
};

}  // namespace quorvel::documents
