#pragma once

#include <QSqlRecord>

#include "documents/IMPRIME_FATURA.h"

namespace quorvel {
class Sessao;
}

namespace quorvel::documents {

// The life-company slip, from the invoice's first BOLETO row; the
// beneficiary is the insurer's life company.
class IMPRIME_BOLETO_NTV {
public:
    // BANCO: the bank's name printed twice on the slip (a setting).
    IMPRIME_BOLETO_NTV(Sessao& s, Page& page, EntradaFatura entrada, QString banco);

    // Prints the slip on one page of PAGE, which stays open for the caller
    // to end. Without a BOLETO row it shows "Boleto impresso por outro
    // grupo", draws nothing and gives false. Raises quorvel::Error with the
    // source "Classe Imprime BOLETO_NTV -IMPR_BOLETO_NTV" after aborting the
    // document; a bar code with a character that is not a digit is found
    // before anything is drawn.
    bool IMPR_BOLETO_NTV();

    // The title of this form's messages.
    static const QString& titulo();

private:
    bool carregar();
    void mascara();
    void valores();
    QString campo(const char* column) const;

    Sessao& m_sessao;
    Page& m_page;
    EntradaFatura m_entrada;
    QString m_banco;
    QSqlRecord m_parametro;
    QSqlRecord m_boleto;
};

}  // namespace quorvel::documents
