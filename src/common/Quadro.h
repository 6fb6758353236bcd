#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "common/Tabela.h"

namespace quorvel {

// What a column of a Quadro holds: a cell is a QString, a qint64 count or
// whole amount, a qint64 of cents, or a QDate. An empty QVariant is a blank
// cell.
enum class TipoColuna { Texto, Inteiro, Dinheiro, Data };

// A table of typed values with its titles: what a screen shows, the command
// line prints and a spreadsheet can take as it stands.
struct Quadro {
    QString titulo;
    QStringList colunas;
    QList<TipoColuna> tipos;
    QList<QVariantList> linhas;

    void coluna(const QString& nome, TipoColuna tipo) {
        colunas << nome;
        tipos << tipo;
    }
    // The cell as the screens write it: "1.234,56", "1.234", "31/12/2026".
    QString texto(int linha, int coluna) const;
    // Every cell as text, for the report-style lists.
    Tabela tabela() const;
};

// A cell of money from cents.
inline QVariant dinheiro(qint64 centavos) {
    return QVariant::fromValue<qint64>(centavos);
}
inline QVariant inteiro(qint64 n) {
    return QVariant::fromValue<qint64>(n);
}

}  // namespace quorvel
