#pragma once

#include <QWidget>
#include <functional>

#include "common/Error.h"
#include "documents/InvoiceCheck.h"

class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;

namespace quorvel {
class Sessao;
}  // namespace quorvel

namespace quorvel::documents {

// "Conferência da Fatura": the check of one invoice in three tabs (the
// totals, the insurer's changes, the previous invoice). Thin over
// ConferenciaFatura; in front of the frame at its top left, as the viewer.
class frmConferenciaFatura : public QWidget {
    Q_OBJECT
public:
    using Relatorio = std::function<void(const Error&)>;

    frmConferenciaFatura(Sessao& s, qint64 fatura, qint64 refatura, Relatorio relatar,
                         QWidget* parent = nullptr);

    // False when the check could not be made (the failure was reported).
    bool aberta() const { return m_aberta; }
    const Conferencia& conferencia() const { return m_conferencia; }

    QTabWidget* abas() const { return m_abas; }
    // The table whose title is TITULO; null when there is none.
    QTableView* tabela(const QString& titulo) const;
    QLabel* cabecalho() const { return m_cabecalho; }
    QLabel* avisos() const { return m_avisos; }
    QPushButton* pdf() const { return m_pdf; }
    QPushButton* exportar() const { return m_exportar; }
    QPushButton* voltar() const { return m_voltar; }

private:
    void montar();
    void salvarPdf();

    Sessao& m_s;
    Relatorio m_relatar;
    Conferencia m_conferencia;
    bool m_aberta = false;
    QTabWidget* m_abas = nullptr;
    QLabel* m_cabecalho = nullptr;
    QLabel* m_avisos = nullptr;
    QPushButton* m_pdf = nullptr;
    QPushButton* m_exportar = nullptr;
    QPushButton* m_voltar = nullptr;
    QList<QTableView*> m_tabelas;
};

}  // namespace quorvel::documents
