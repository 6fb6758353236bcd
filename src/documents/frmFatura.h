#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

#include "documents/InvoiceMenu.h"
#include "documents/InvoicePrint.h"
#include "documents/PrintDialog.h"
#include "documents/frmConferenciaFatura.h"
#include "documents/frmVisualizaFatura.h"

class QComboBox;
class QPushButton;
class QRadioButton;

namespace quorvel {
class Sessao;
}  // namespace quorvel

namespace quorvel::documents {

// The screen "Fatura": the six options, the invoice list, "OK" and
// "Voltar". Thin over InvoiceMenu and InvoicePrint.
class frmFatura : public QWidget {
    Q_OBJECT
public:
    // DIALOG defaults to the system's print dialog, RELATAR to the error
    // report; tests give their own.
    explicit frmFatura(Sessao& s, std::unique_ptr<PrintDialog> dialog = nullptr,
                       InvoicePrint::Relatorio relatar = {}, QWidget* parent = nullptr);
    ~frmFatura() override;

    QRadioButton* opcao(OpcaoFatura o) const;
    QComboBox* faturas() const { return m_faturas; }
    QPushButton* ok() const { return m_ok; }
    QPushButton* voltar() const { return m_voltar; }
    const InvoiceMenu& logica() const { return m_logica; }
    // The invoice viewer while it is open.
    frmVisualizaFatura* visualizacao() const { return m_visualizacao; }

    OpcaoFatura escolhida() const;
    // The invoice check while it is open.
    frmConferenciaFatura* conferencia() const { return m_conferencia; }

    static constexpr int kOpcoes = 6;

private:
    void confirmar();
    void visualizar();
    void conferir();

    Sessao& m_s;
    InvoiceMenu m_logica;
    std::unique_ptr<PrintDialog> m_dialog;
    InvoicePrint::Relatorio m_relatar;
    QString m_impressoraSalva;
    QRadioButton* m_opcoes[kOpcoes];
    QComboBox* m_faturas;
    QPushButton* m_ok;
    QPushButton* m_voltar;
    QPointer<frmVisualizaFatura> m_visualizacao;
    QPointer<frmConferenciaFatura> m_conferencia;
};

}  // namespace quorvel::documents
