#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

namespace quorvel {

// A report-style list: its titles, the width of each column in twips (0
// leaves it to the contents) and its rows of plain texts.
struct Tabela {
    QStringList titulos;
    QList<int> larguras;
    QList<QStringList> linhas;
};

// A read-only model over a Tabela. Every cell is plain text: nothing the
// texts hold is ever interpreted.
class TabelaModel : public QAbstractTableModel {
public:
    explicit TabelaModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    void setTabela(Tabela t);
    const Tabela& tabela() const { return m_t; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    Tabela m_t;
};

}  // namespace quorvel
