/*
 * Stands between the invoice screen and the slip drawing. boletosDisponiveis reports that no slips
 * are available, a paper slip run raises a user Error, and the PDF slip step writes no file.
 */
#include "documents/InvoiceSlips.h"

#include "common/Error.h"
#include "common/UserInteraction.h"
#include "documents/InvoiceMenu.h"
#include "session/Sessao.h"

namespace quorvel::documents {

namespace {
const QString kOutraFilial = QStringLiteral("Boleto impresso por outra filial");
}

bool boletosDisponiveis() {
    return false;
}

void imprimirBoleto(Sessao& s, Page&, EstadoImpressao&, const EntradaFatura&, const QString& flag) {
    // Flag NAO only warns that another branch printed the slip and returns without error. Any
    // other flag reaches the Error.
    if (flag == QLatin1String("NAO")) {
        s.ui.message(kOutraFilial, Icon::Warning, kTitle);
        return;
    }
    throw Error::user(kFonteImpressao,
                      QStringLiteral("A ficha de compensação não está disponível nesta versão."));
}

void salvarBoletoPdf(Sessao& s, const EntradaFatura&, const QString& flag) {
    if (flag == QLatin1String("NAO"))
        s.ui.message(kOutraFilial, Icon::Warning, kTitle);
}

}  // namespace quorvel::documents
