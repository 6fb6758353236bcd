#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include "documents/IMPRIME_FATURA.h"

namespace quorvel {
class Database;
class Sessao;
}  // namespace quorvel

namespace quorvel::documents {

class PrintDevice;

// The two forms of an invoice's bank slip.
enum class FormaBoleto {
    Fatura,  // IMPRIME_BOLETO, from the FATURA row
    Ntv,     // IMPRIME_BOLETO_NTV, from the invoice's BOLETO row
};

struct SituacaoBoleto {
    FormaBoleto forma = FormaBoleto::Fatura;
    bool disponivel = false;  // the slip-available flag: "SIM"
};

// The form and the slip-available flag of ENTRADA's invoice: an invoice in
// the financial layout (SBG_MIGR_NTV "S" and FAT_LANC_FINANC not blank) has
// the life-company slip, available when its BOLETO row is there; any other
// has the invoice slip, available unless FAT_COD_BANCO is blank. Raises
// quorvel::Error "Fatura/boleto não encontrado" when the invoice is not
// there.
SituacaoBoleto situacaoBoleto(Database& db, const EntradaFatura& entrada);

// Prints ENTRADA's slip on DEVICE (the paper printer) as one document and
// ends it; true when the device completed it. A slip printed elsewhere shows
// its message ("Boleto impresso por outra filial", or "... por outro grupo"
// for the life-company slip) and gives false with nothing sent to DEVICE.
// Raises quorvel::Error with the form's source after aborting the document.
// The session's subgroup must be ENTRADA's (the control log is written
// under it).
bool ImprimirBoleto(Sessao& s, const EntradaFatura& entrada, PrintDevice& device);

// "Boleto 12345678901 ref.fat.123456 1 vigência 01012006.PDF"
QString nomePdfBoleto(const QString& codigo, qint64 fatura, qint64 refatura, const QDate& inicio);

// The PDF run of the invoice screen: the slip, then the full statement,
// into PDF/ of the data root, each drawn beside its final name; only when
// both are complete are they renamed into place and the two success
// messages shown. A slip printed elsewhere shows its message and the run
// writes the statement alone. Gives the paths written, slip first. Raises
// quorvel::Error (the slip's or the statement's source) and leaves no file
// of the run. The session's subgroup must be ENTRADA's.
QStringList SalvarBoletoEFaturaPdf(Sessao& s, const EntradaFatura& entrada);

}  // namespace quorvel::documents
