#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>
#include <memory>

#include "documents/InvoiceViewer.h"

namespace quorvel {
class Database;
class ResultSet;
}  // namespace quorvel

namespace quorvel::documents {

// The viewer's grid: the lives of its query, read as the view asks for
// them, a batch at a time, so that the first rows show at once whatever
// the invoice holds. Read-only; every cell is plain text.
class InvoiceLivesModel : public QAbstractTableModel {
public:
    InvoiceLivesModel(Database& db, const InvoiceViewer& viewer, QObject* parent = nullptr);
    ~InvoiceLivesModel() override;

    // Runs the query of option E and PREFIXO from scratch; the first batch
    // is read at once.
    void carregar(Exibir e, const QString& prefixo);
    // Reads every row left (the command line prints them all).
    void lerTudo();

    static constexpr int kLote = 256;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent = {}) const override;
    void fetchMore(const QModelIndex& parent = {}) override;

private:
    Database& m_db;
    const InvoiceViewer& m_viewer;
    QStringList m_titulos;
    QList<QStringList> m_linhas;
    std::unique_ptr<ResultSet> m_resto;  // the rows not read yet
};

}  // namespace quorvel::documents
