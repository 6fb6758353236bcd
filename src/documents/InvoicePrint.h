#pragma once

#include <QString>
#include <functional>

#include "common/Error.h"
#include "documents/InvoiceMenu.h"

class QWidget;

namespace quorvel {
class Sessao;
}

namespace quorvel::documents {

class PrintDialog;

// The print runs of the screen "Fatura": the slip and the two statements on
// paper through the print dialog, and the PDF files. Each run makes its own
// device and print state, so nothing of a failed run (a PDF run above all)
// carries into the next.
class InvoicePrint {
public:
    using Relatorio = std::function<void(const Error&)>;

    // SALVA is the printer that was current when the screen opened; RELATAR
    // receives a run's failure under the source kFonteImpressao.
    InvoicePrint(Sessao& s, PrintDialog& dialog, QString salva, Relatorio relatar,
                 QWidget* owner = nullptr);

    // Runs option O (slip, statement, summary statement, PDF) for ENTRADA
    // with the slip-available FLAG. True when the run went to its end; false
    // after Cancel in the print dialog (no error) or a reported failure.
    // Before a statement that would print a company setting still at its
    // example value, asks whether to go on (No by default).
    bool imprimir(OpcaoFatura o, const EntradaFatura& entrada, const QString& flag);

private:
    bool papel(OpcaoFatura o, const EntradaFatura& entrada, const QString& flag);
    void pdf(const EntradaFatura& entrada);

    Sessao& m_s;
    PrintDialog& m_dialog;
    QString m_salva;
    Relatorio m_relatar;
    QWidget* m_owner;
};

}  // namespace quorvel::documents
