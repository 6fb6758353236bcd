/*
 * Names the invoice statement's PDF files and writes a statement to one. SalvarFaturaPdf keeps the
 * screen busy, reads the term's start first, which fails before any file is touched when the
 * invoice is missing, then picks the full or summary name. ArquivosPdf draws the file through
 * imprimirFatura, which prints on a fresh Page and EstadoImpressao. concluir then finishes the
 * files and gives back their paths. Every error raised here uses kSource.
 */
#include "documents/StatementPdf.h"

#include "common/Dates.h"
#include "common/Error.h"
#include "common/Paths.h"
#include "common/UserInteraction.h"
#include "database/Database.h"
#include "documents/PdfDevice.h"
#include "documents/PdfFiles.h"

namespace quorvel::documents {

namespace {
const QString kSource = QStringLiteral("Classe Imprime Fatura -IMPR_FATURA");
}

QString nomePdf(const QString& prefix, qint64 fatura, qint64 refatura, const QDate& inicio) {
    return QStringLiteral("%1%2 %3 vigência %4.PDF")
        .arg(prefix)
        .arg(fatura)
        .arg(refatura)
        .arg(dates::toFile(inicio));
}

QString nomePdfFatura(const QString& codigo, qint64 fatura, qint64 refatura, const QDate& inicio) {
    return nomePdf(QStringLiteral("Fatura %1 n.").arg(codigo), fatura, refatura, inicio);
}

QString nomePdfFaturaResumida(const QString& codigo, qint64 fatura, qint64 refatura,
                              const QDate& inicio) {
    return nomePdf(QStringLiteral("Fatura Resumida %1 n.").arg(codigo), fatura, refatura, inicio);
}

// An invalid QVariant from scalar is taken to mean no such invoice.
QDate inicioVigencia(Database& db, const EntradaFatura& entrada, const QString& source) {
    const QVariant inicio = db.scalar(QStringLiteral("SELECT FAT_DTINICVIG FROM FATURA WHERE "
                                                     "FAT_CODSBG = ? AND FAT_FATURA = ? AND "
                                                     "FAT_REFATURA = ?"),
                                      {entrada.codigo, entrada.fatura, entrada.refatura});
    if (!inicio.isValid())
        throw Error::user(source, QStringLiteral("Fatura/boleto não encontrado"));
    return dates::fromStored(inicio.toString());
}

bool imprimirFatura(Database& db, UserInteraction& ui, const Paths& paths,
                    const EntradaFatura& entrada, PrintDevice& device) {
    Page page(device);
    EstadoImpressao estado;
    // The company lines are read from the settings on every print.
    IMPRIME_FATURA fatura(db, page, estado, entrada, LinhasEmpresa::ler(paths.settings()));
    fatura.setInteraction(&ui);
    return fatura.IMPR_FATURA();
}

QString SalvarFaturaPdf(Database& db, UserInteraction& ui, const Paths& paths,
                        const EntradaFatura& entrada) {
    // Held until the function returns, so the busy state covers the lookup, the drawing and the
    // closing messages.
    const BusyScope busy(ui);
    const QDate inicio = inicioVigencia(db, entrada, kSource);
    ArquivosPdf arquivos(paths, kSource);
    const QString nome =
        entrada.resumido
            ? nomePdfFaturaResumida(entrada.codigo, entrada.fatura, entrada.refatura, inicio)
            : nomePdfFatura(entrada.codigo, entrada.fatura, entrada.refatura, inicio);
    arquivos.desenhar(nome, kSource, [&](PdfDevice& device) {
        // A print the device did not complete is reported as Incompleto rather than raised.
        return imprimirFatura(db, ui, paths, entrada, device) ? ArquivosPdf::Desenho::Completo
                                                              : ArquivosPdf::Desenho::Incompleto;
    });
    // Only the first of the paths concluir returns is given back.
    return arquivos.concluir(ui).constFirst();
}

}  // namespace quorvel::documents
