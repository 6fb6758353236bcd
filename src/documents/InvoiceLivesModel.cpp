/*
 * A table model over the lives an InvoiceViewer selects, read lazily. carregar resets the model,
 * runs the viewer's query and keeps the result set open. Each fetchMore turns up to kLote rows
 * into display cells through the viewer and appends them, so a view pulls rows as it scrolls.
 * lerTudo drains the rest.
 */
#include "documents/InvoiceLivesModel.h"

#include "database/Database.h"

namespace quorvel::documents {

InvoiceLivesModel::InvoiceLivesModel(Database& db, const InvoiceViewer& viewer, QObject* parent)
    : QAbstractTableModel(parent), m_db(db), m_viewer(viewer) {}

InvoiceLivesModel::~InvoiceLivesModel() = default;

// When the query throws, the reset still ends with an empty model before the error propagates; on
// success the first batch is read at once.
void InvoiceLivesModel::carregar(Exibir e, const QString& prefixo) {
    beginResetModel();
    // The statement still open is finished before the next one starts.
    m_resto.reset();
    m_linhas.clear();
    m_titulos = m_viewer.titulos();
    const ConsultaVidas c = m_viewer.consulta(e, prefixo);
    try {
        m_resto = std::make_unique<ResultSet>(m_db.query(c.sql, c.valores));
    } catch (...) {
        endResetModel();
        throw;
    }
    endResetModel();
    fetchMore();
}

void InvoiceLivesModel::lerTudo() {
    while (canFetchMore())
        fetchMore();
}

int InvoiceLivesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_linhas.size());
}

int InvoiceLivesModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : InvoiceViewer::kColunas;
}

QVariant InvoiceLivesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_linhas.size() || index.column() < 0 ||
        index.column() >= InvoiceViewer::kColunas)
        return {};
    // A cell the viewer's row lacks comes back as an invalid value.
    if (role == Qt::DisplayRole)
        return m_linhas.at(index.row()).value(index.column());
    if (role == Qt::TextAlignmentRole) {
        // The certificate column is centred and every column from kPrimeiraColunaValor on is
        // right-aligned.
        if (index.column() == InvoiceViewer::kColunaCertificado)
            return int(Qt::AlignCenter);
        if (index.column() >= InvoiceViewer::kPrimeiraColunaValor)
            return int(Qt::AlignRight | Qt::AlignVCenter);
    }
    return {};
}

QVariant InvoiceLivesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < m_titulos.size())
        return m_titulos.at(section);
    return {};
}

bool InvoiceLivesModel::canFetchMore(const QModelIndex& parent) const {
    // More rows can come only while the result set is open; fetchMore drops it when next() fails,
    // which ends fetching.
    return !parent.isValid() && m_resto != nullptr;
}

void InvoiceLivesModel::fetchMore(const QModelIndex& parent) {
    if (parent.isValid() || !m_resto)
        return;
    QList<QStringList> lote;
    QVariantList valores;
    while (lote.size() < kLote) {
        if (!m_resto->next()) {
            m_resto.reset();
            break;
        }
        valores.clear();
        for (int i = 0; i < InvoiceViewer::kColunas; ++i)
            valores << m_resto->value(i);
        lote << m_viewer.celulas(valores);
    }
    // An empty batch inserts nothing and emits no signals.
    if (lote.isEmpty())
        return;
    beginInsertRows({}, int(m_linhas.size()), int(m_linhas.size() + lote.size()) - 1);
    m_linhas << lote;
    endInsertRows();
}

}  // namespace quorvel::documents
