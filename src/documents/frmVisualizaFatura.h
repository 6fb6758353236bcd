#pragma once

#include <QMap>
#include <QWidget>
#include <functional>
#include <memory>

#include "common/Error.h"
#include "documents/InvoiceViewer.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QTimer;

namespace quorvel {
class Sessao;
}  // namespace quorvel

namespace quorvel::documents {

class InvoiceLivesModel;

// The invoice viewer: the invoice's totals and its lives in a read-only
// grid filtered by kind of movement and by the beginning of the name. Thin
// over InvoiceViewer and its lazily read model.
class frmVisualizaFatura : public QWidget {
    Q_OBJECT
public:
    using Relatorio = std::function<void(const Error&)>;

    frmVisualizaFatura(Sessao& s, qint64 fatura, qint64 refatura, Relatorio relatar,
                       QWidget* parent = nullptr);
    ~frmVisualizaFatura() override;

    // False when the invoice could not be read (the failure was reported).
    bool aberta() const { return m_aberta; }

    const InvoiceViewer& logica() const { return m_logica; }
    // The option's button; null when the subgroup does not show it.
    QRadioButton* opcao(Exibir e) const { return m_opcoes.value(e); }
    QLineEdit* nome() const { return m_nome; }
    QTableView* grade() const { return m_grade; }
    QPushButton* voltar() const { return m_voltar; }
    QPushButton* exportar() const { return m_exportar; }
    // The value shown beside LABEL (a frame's title or a "Totalização" label).
    QString valor(const QString& rotulo) const;

    // Reloads the grid now, as the name field's pause does.
    void recarregar();

private:
    void montar();
    Exibir escolhida() const;
    void exportarGrade();

    Sessao& m_s;
    Relatorio m_relatar;
    InvoiceViewer m_logica;
    std::unique_ptr<InvoiceLivesModel> m_modelo;
    bool m_aberta = false;
    QMap<Exibir, QRadioButton*> m_opcoes;
    QMap<QString, QLabel*> m_valores;
    QLineEdit* m_nome = nullptr;
    QTableView* m_grade = nullptr;
    QPushButton* m_voltar = nullptr;
    QPushButton* m_exportar = nullptr;
    QTimer* m_pausa = nullptr;
};

}  // namespace quorvel::documents
