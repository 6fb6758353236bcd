/*
 * Decides which of the two slip forms an invoice uses, then prints it either to a print device or
 * into PDF files. situacaoBoleto reads the invoice row, and imprimirNaPagina hands the page to
 * IMPRIME_BOLETO or IMPRIME_BOLETO_NTV. ImprimirBoleto ends the page only when the slip was drawn.
 * SalvarBoletoEFaturaPdf draws the slip and the full statement through one ArquivosPdf.
 * ArquivosPdf's concluir puts both files in place and returns their paths.
 */
#include "documents/Boletos.h"

#include "common/Dates.h"
#include "common/Error.h"
#include "common/UserInteraction.h"
#include "database/Database.h"
#include "database/SchemaNames.h"
#include "documents/IMPRIME_BOLETO.h"
#include "documents/IMPRIME_BOLETO_NTV.h"
#include "documents/PdfDevice.h"
#include "documents/PdfFiles.h"
#include "documents/StatementPdf.h"
#include "session/Sessao.h"

namespace quorvel::documents {

namespace {

const QString kSourceBoleto = QStringLiteral("Classe Imprime Boleto -IMPR_BOLETO");
const QString kSourceFatura = QStringLiteral("Classe Imprime Fatura -IMPR_FATURA");

// Prints the slip on PAGE (left open); false when printed elsewhere.
bool imprimirNaPagina(Sessao& s, const EntradaFatura& entrada, const SituacaoBoleto& situacao,
                      Page& page) {
    if (situacao.forma == FormaBoleto::Ntv) {
        // The bank line of the second slip form is read from the settings file on each print.
        IMPRIME_BOLETO_NTV ntv(s, page, entrada, LinhasEmpresa::ler(s.paths.settings()).bancoNtv);
        return ntv.IMPR_BOLETO_NTV();
    }
    IMPRIME_BOLETO fatura(s, page, entrada);
    return fatura.IMPR_BOLETO(situacao.disponivel);
}

}  // namespace

SituacaoBoleto situacaoBoleto(Database& db, const EntradaFatura& entrada) {
    ResultSet f = db.query(QStringLiteral("SELECT FAT_LANC_FINANC, FAT_COD_BANCO, SBG_MIGR_NTV "
                                          "FROM FATURA LEFT JOIN PARAMETRO ON SBG_CODSBG = "
                                          "FAT_CODSBG WHERE FAT_CODSBG = ? AND FAT_FATURA = ? "
                                          "AND FAT_REFATURA = ?"),
                           {entrada.codigo, entrada.fatura, entrada.refatura});
    // The query keys on subgroup, invoice and reinvoice. No row means the invoice does not exist,
    // and nothing is printed.
    if (!f.next())
        throw Error::user(kSourceBoleto, QStringLiteral("Fatura/boleto não encontrado"));
    const QSqlRecord r = f.record();
    const auto texto = [&r](int i) { return r.value(i).toString().trimmed(); };
    SituacaoBoleto s;
    // SBG_MIGR_NTV comes through a LEFT JOIN, so a missing PARAMETRO row reads as blank and the
    // invoice falls to the invoice slip.
    if (texto(2) == QStringLiteral("S") && !texto(0).isEmpty()) {
        s.forma = FormaBoleto::Ntv;
        // Only the presence of a row counts: scalar's value is valid when the query returned
        // something.
        s.disponivel = db.scalar(QStringLiteral("SELECT 1 FROM BOLETO WHERE BOL_CODSBG = ? AND "
                                                "BOL_FATURA = ? AND BOL_REFATURA = ? LIMIT 1"),
                                 {entrada.codigo, entrada.fatura, entrada.refatura})
                           .isValid();
    } else {
        s.forma = FormaBoleto::Fatura;
        s.disponivel = !texto(1).isEmpty();
    }
    return s;
}

bool ImprimirBoleto(Sessao& s, const EntradaFatura& entrada, PrintDevice& device) {
    const SituacaoBoleto situacao = situacaoBoleto(s.Conexao, entrada);
    Page page(device);
    // A slip printed elsewhere returns before page.end(), so the document is neither finished nor
    // reported as completed.
    if (!imprimirNaPagina(s, entrada, situacao, page))
        return false;
    return page.end();
}

QString nomePdfBoleto(const QString& codigo, qint64 fatura, qint64 refatura, const QDate& inicio) {
    return QStringLiteral("Boleto %1 ref.fat.%2 %3 vigência %4.PDF")
        .arg(codigo)
        .arg(fatura)
        .arg(refatura)
        .arg(dates::toFile(inicio));
}

QStringList SalvarBoletoEFaturaPdf(Sessao& s, const EntradaFatura& entrada) {
    // The busy indicator lasts for the whole run, including both files and the final messages.
    const BusyScope busy(s.ui);
    // The validity start is read first, so a missing invoice fails before any file is begun.
    const QDate inicio = inicioVigencia(s.Conexao, entrada, kSourceBoleto);
    const SituacaoBoleto situacao = situacaoBoleto(s.Conexao, entrada);
    EntradaFatura completa = entrada;
    // The PDF run always draws the full statement, whatever the caller asked for.
    completa.resumido = false;

    using Desenho = ArquivosPdf::Desenho;
    const auto feito = [](bool completo) {
        return completo ? Desenho::Completo : Desenho::Incompleto;
    };
    ArquivosPdf arquivos(s.paths, kSourceBoleto);
    arquivos.desenhar(nomePdfBoleto(entrada.codigo, entrada.fatura, entrada.refatura, inicio),
                      kSourceBoleto, [&](PdfDevice& device) {
                          // The lambda returns Nenhum when the slip belongs elsewhere, so
                          // ArquivosPdf writes no slip file and the statement is still drawn.
                          Page page(device);
                          // A slip printed elsewhere shows its message and leaves no file.
                          if (!imprimirNaPagina(s, completa, situacao, page))
                              return Desenho::Nenhum;
                          return feito(page.end());
                      });
    arquivos.desenhar(nomePdfFatura(entrada.codigo, entrada.fatura, entrada.refatura, inicio),
                      kSourceFatura, [&](PdfDevice& device) {
                          return feito(imprimirFatura(s.Conexao, s.ui, s.paths, completa, device));
                      });
    // Completing the files and showing the messages happen only here, after both drawings have
    // run.
    return arquivos.concluir(s.ui);
}

}  // namespace quorvel::documents
