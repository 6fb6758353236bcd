/*
 * Runs one print option of the invoice screen. imprimir first asks about company settings still at
 * their example values, then sends the PDF option to pdf and every other option to papel. papel
 * chooses a printer and prints the slip or a statement on a device made for that run. Any quorvel
 * Error raised along the way is relabelled under kFonteImpressao, passed to m_relatar and turned
 * into false.
 */
#include "documents/InvoicePrint.h"

#include <QPrinter>

#include "common/UserInteraction.h"
#include "documents/Boletos.h"
#include "documents/CompanyLines.h"
#include "documents/IMPRIME_FATURA.h"
#include "documents/PrintDialog.h"
#include "documents/PrinterDevice.h"
#include "documents/StatementPdf.h"
#include "session/Sessao.h"

namespace quorvel::documents {

namespace {

// The paper document of O, as the progress display and the end message
// name it.
QString documento(OpcaoFatura o) {
    switch (o) {
        case OpcaoFatura::Boleto:
            return QStringLiteral("Ficha de Compensação");
        case OpcaoFatura::Resumido:
            return QStringLiteral("Demonstrativo da Fatura Resumido");
        // Demonstrativo and every other option share the full statement's name; only Boleto and
        // Resumido have names of their own.
        default:
            return QStringLiteral("Demonstrativo da Fatura");
    }
}

}  // namespace

InvoicePrint::InvoicePrint(Sessao& s, PrintDialog& dialog, QString salva, Relatorio relatar,
                           QWidget* owner)
    : m_s(s),
      m_dialog(dialog),
      m_salva(std::move(salva)),
      m_relatar(std::move(relatar)),
      m_owner(owner) {}

bool InvoicePrint::imprimir(OpcaoFatura o, const EntradaFatura& entrada, const QString& flag) {
    try {
        // The slip skips the example-value question. Every statement and the PDF run ask first,
        // and a No ends the run with false and no report.
        if (o != OpcaoFatura::Boleto) {
            const QStringList chaves =
                IMPRIME_FATURA::exemplos(m_s.Conexao, m_s.paths.settings(), entrada);
            if (!chaves.isEmpty() &&
                !m_s.ui.ask(LinhasEmpresa::perguntaDeExemplos(chaves, m_s.paths.settings()),
                            Icon::Warning, kTitle, Answer::No))
                return false;
        }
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
    // Cancel in the dialog returns false before any busy state or device exists, so nothing is
    // printed or reported.
    if (!choosePrinter(m_dialog, printer, m_salva, m_owner))
        return false;
    const BusyScope busy(m_s.ui);
    ProgressScope progresso(m_s.ui);
    progresso.start(QString(), QStringLiteral("Imprimindo ") + documento(o), 0);
    PrinterDevice device(printer);
    EntradaFatura e = entrada;
    // The summary flag comes from the option and not from the caller's entrada, so the same entry
    // serves both statements.
    e.resumido = o == OpcaoFatura::Resumido;
    const bool completo = o == OpcaoFatura::Boleto
                              ? ImprimirBoleto(m_s, e, device)
                              : imprimirFatura(m_s.Conexao, m_s.ui, m_s.paths, e, device);
    // A slip printed elsewhere was told to the user and is no failure.
    if (!completo && !(o == OpcaoFatura::Boleto && flag == QLatin1String("NAO")))
        throw Error::user(kFonteImpressao, QStringLiteral("A impressora recusou o documento."));
    // The completion message shows only for a full run. A slip stopped for flag NAO returns false
    // here with no further message.
    if (completo)
        m_s.ui.message(QStringLiteral("Impressão concluída: ") + documento(o), Icon::Information,
                       kTitle);
    return completo;
}

void InvoicePrint::pdf(const EntradaFatura& entrada) {
    EntradaFatura e = entrada;
    // The PDF always carries the full statement: resumido is cleared whatever the caller passed.
    e.resumido = false;
    SalvarBoletoEFaturaPdf(m_s, e);
}

}  // namespace quorvel::documents
