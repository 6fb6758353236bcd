#include "documents/InvoicePrint.h"

#include <QPrinter>

#include "documents/CompanyLines.h"
#include "documents/InvoiceSlips.h"
#include "documents/Page.h"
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
            pdf(entrada, flag);
            return true;
        }
        return papel(o, entrada, flag);
    } catch (const Error& e) {
        m_relatar(e.relabelled(kFonteImpressao));
        return false;
    }
}

bool InvoicePrint::papel(OpcaoFatura o, const EntradaFatura& entrada, const QString& flag) {
    if (o == OpcaoFatura::Boleto && flag != QLatin1String("NAO") && !boletosDisponiveis()) {
        m_s.ui.message(
            QStringLiteral("A impressão da ficha de compensação ainda não está disponível nesta "
                           "versão."),
            Icon::Warning, kTitle);
        return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    if (!choosePrinter(m_dialog, printer, m_salva, m_owner))
        return false;
    const BusyScope busy(m_s.ui);
    PrinterDevice device(printer);
    Page page(device);
    EstadoImpressao estado;
    if (o == OpcaoFatura::Boleto) {
        imprimirBoleto(m_s, page, estado, entrada, flag);
        if (!page.end())
            throw Error::user(kFonteImpressao, QStringLiteral("A impressora recusou o documento."));
        return true;
    }
    EntradaFatura e = entrada;
    e.resumido = o == OpcaoFatura::Resumido;
    IMPRIME_FATURA fatura(m_s.Conexao, page, estado, e, LinhasEmpresa::ler(m_s.paths.settings()));
    fatura.setInteraction(&m_s.ui);
    if (!fatura.IMPR_FATURA())
        throw Error::user(kFonteImpressao, QStringLiteral("A impressora recusou o documento."));
    return true;
}

void InvoicePrint::pdf(const EntradaFatura& entrada, const QString& flag) {
    const BusyScope busy(m_s.ui);
    EntradaFatura e = entrada;
    e.resumido = false;
    salvarBoletoPdf(m_s, e, flag);
    SalvarFaturaPdf(m_s.Conexao, m_s.ui, m_s.paths, e);
}

}  // namespace quorvel::documents
