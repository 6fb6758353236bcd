/*
 * A read-only Qt table model that serves a Tabela's rows as display text. The whole table is
 * replaced at once, and views learn of the change through a model reset.
 */
#include "common/Tabela.h"

namespace quorvel {

void TabelaModel::setTabela(Tabela t) {
    // The reset brackets the swap, so attached views drop their cached counts and rows before the
    // new table is in place.
    beginResetModel();
    m_t = std::move(t);
    endResetModel();
}

int TabelaModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_t.linhas.size());
}

int TabelaModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_t.titulos.size());
}

QVariant TabelaModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_t.linhas.size())
        return {};
    const QStringList& linha = m_t.linhas.at(index.row());
    // A row shorter than the titles shows its missing cells empty.
    return index.column() < linha.size() ? linha.at(index.column()) : QString();
}

QVariant TabelaModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < m_t.titulos.size() ? m_t.titulos.at(section) : QVariant();
    // Vertical headers number the rows from 1: section 0 shows 1.
    return section + 1;
}

}  // namespace quorvel
