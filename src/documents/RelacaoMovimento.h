#pragma once

#include <QDate>
#include <QString>
#include <vector>

#include "documents/IMPRIME_FATURA.h"
#include "session/Parametros.h"

namespace quorvel {
struct MovimentoValores;
class UserInteraction;
}  // namespace quorvel

namespace quorvel::documents {

// One of the four lists of the keyed movement, landscape, 34 rows a page.
class RelacaoMovimento {
public:
    RelacaoMovimento(Page& page, EstadoImpressao& estado, const Parametros& p, QString titulo,
                     QDate hoje);

    // Prints ROWS in their order; the header before the first one and after
    // every 34. The caller ends the document.
    void imprimir(const std::vector<MovimentoValores>& linhas);

    static constexpr int kLinhasPorPagina = 34;

    // Lets the screen's pending events run every few hundred rows.
    void setInteraction(UserInteraction* ui) { m_ui = ui; }

private:
    void cabecalho();
    void linha(const MovimentoValores& v);

    // Where the mark column starts, and where the value column ends.
    int marca();
    int direitaValor();

    Page& m_page;
    EstadoImpressao& m_estado;
    const Parametros& m_p;
    QString m_titulo;
    QDate m_hoje;
    QString m_rotuloValor;
    UserInteraction* m_ui = nullptr;
};

// The value column's heading by SBG_TPVALOR.
QString rotuloValor(int tpvalor);

}  // namespace quorvel::documents
