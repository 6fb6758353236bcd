#include "connlib/Atualizar.h"

#include <QDir>

#include "connlib/Biblioteca.h"
#include "connlib/Configuracao.h"

namespace quorlink {

Atualizar::Atualizar() {
    InicializarBiblioteca();
}

bool Atualizar::SistemaTravado() {
    if (LerConfiguracao(chave::kTrava).trimmed() == QStringLiteral("TRAV"))
        return true;
    // The data root always has an UPD folder; updates wait when it holds
    // something.
    const QDir upd(estado().appPath + QStringLiteral("UPD"));
    return upd.exists() && !upd.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

}  // namespace quorlink
