/*
 * Turns the typed cells of a Quadro into the text the screens show, one cell at a time or the
 * whole table at once. Money cells hold cents and go through Money for formatting; blank cells
 * stay empty whatever the column type.
 */
#include "common/Quadro.h"

#include "common/Dates.h"
#include "common/Formats.h"

namespace quorvel {

QString Quadro::texto(int linha, int coluna) const {
    const QVariant& v = linhas.at(linha).at(coluna);
    // An empty or null QVariant is blank in every column type, never "0" or a date.
    if (!v.isValid() || v.isNull())
        return QString();
    switch (tipos.at(coluna)) {
        case TipoColuna::Inteiro:
            return formats::whole(v.toLongLong());
        case TipoColuna::Dinheiro:
            // The cell holds cents, so 123456 is shown as 1.234,56.
            return formats::money(Money::fromCents(v.toLongLong()));
        case TipoColuna::Data:
            return dates::toScreen(v.toDate());
        case TipoColuna::Texto:
            break;
    }
    return v.toString();
}

Tabela Quadro::tabela() const {
    Tabela t;
    t.titulos = colunas;
    // Each row is read for every title, so a row with fewer cells than titles fails in at().
    for (int r = 0; r < linhas.size(); ++r) {
        QStringList l;
        for (int c = 0; c < colunas.size(); ++c)
            l << texto(r, c);
        t.linhas << l;
    }
    return t;
}

}  // namespace quorvel
