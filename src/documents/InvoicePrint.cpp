#include "documents/InvoicePrint.h"

#include <QPrinter>

#include "documents/Boletos.h"
#include "documents/PrintDialog.h"
#include "documents/PrinterDevice.h"
#include "documents/StatementPdf.h"
#include "session/Sessao.h"

namespace quorvel::documents {

InvoicePrint::InvoicePrint(Sessao& s, PrintDialog& dialog, QString salva, Relatorio relatar,
                           QWidget* owner)
    : m_s(s),
      m_dialog(dialog),
      m_salva(std::move(salva)),
      m_relatar(std::move(relatar)),
      m_owner(owner) {}

bool InvoicePrint::imprimir(OpcaoFatura o, const EntradaFatura& entrada, const QString& flag) {
    try {
        if (o == OpcaoFatura::Pdf) {
            pdf(entrada);
            return true;
        }
        return papel(o, entrada, flag);
    } catch (const Error& e) {
        m_relatar(e.relabelled(kFonteImpressao));
        return false;
    }
}

bool InvoicePrint::papel(OpcaoFatura o, const EntradaFatura& entrada, const QString& flag) {
    QPrinter printer(QPrinter::HighResolution);
    if (!choosePrinter(m_dialog, printer, m_salva, m_owner))
        return false;
    const BusyScope busy(m_s.ui);
    PrinterDevice device(printer);
    EntradaFatura e = entrada;
    e.resumido = o == OpcaoFatura::Resumido;
    const bool completo = o == OpcaoFatura::Boleto
                              ? ImprimirBoleto(m_s, e, device)
                              : imprimirFatura(m_s.Conexao, m_s.ui, m_s.paths, e, device);
    // A slip printed elsewhere was told to the user and is no failure.
    if (!completo && !(o == OpcaoFatura::Boleto && flag == QLatin1String("NAO")))
        throw Error::user(kFonteImpressao, QStringLiteral("A impressora recusou o documento."));
    return completo;
}

void InvoicePrint::pdf(const EntradaFatura& entrada) {
    EntradaFatura e = entrada;
    e.resumido = false;
    SalvarBoletoEFaturaPdf(m_s, e);
}

}  // namespace quorvel::documents
