#pragma once

#include <QPrinter>
#include <QWidget>
#include <map>
#include <memory>

#include "documents/ImpressaoMovimento.h"
#include "documents/PrintDialog.h"

class QPushButton;
class QRadioButton;

namespace quorvel {
class Sessao;
}  // namespace quorvel

namespace quorvel::documents {

// The printer the user chooses in the print dialog, A4.
class DestinoImpressora : public DestinoImpressao {
public:
    DestinoImpressora(PrintDialog& dialog, QWidget* owner);
    ~DestinoImpressora() override;
    PrintDevice* abrir() override;

private:
    PrintDialog& m_dialog;
    QWidget* m_owner;
    QPrinter m_printer;
    std::unique_ptr<PrintDevice> m_device;
};

// The print screen "Imprimir", opened in front of the movement entry
// screen: the four lists and the health declarations. "Voltar" closes it.
class frmImprimir : public QWidget {
    Q_OBJECT
public:
    explicit frmImprimir(Sessao& s, QWidget* parent = nullptr);
    // DIALOG replaces the system's print dialog (tests script it).
    frmImprimir(Sessao& s, std::unique_ptr<PrintDialog> dialog, QWidget* parent = nullptr);

    QRadioButton* opcao(OpcaoImpressao o) const { return m_opcoes.at(o); }
    QPushButton* ok() const { return m_ok; }
    QPushButton* voltar() const { return m_voltar; }
    OpcaoImpressao escolhida() const;
    const ImpressaoMovimento& logica() const { return m_logica; }

private:
    void imprimir();

    Sessao& m_s;
    std::unique_ptr<PrintDialog> m_dialog;
    ImpressaoMovimento m_logica;
    std::map<OpcaoImpressao, QRadioButton*> m_opcoes;
    QPushButton* m_ok;
    QPushButton* m_voltar;
};

}  // namespace quorvel::documents
