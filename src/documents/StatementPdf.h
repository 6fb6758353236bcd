#pragma once

#include <QDate>
#include <QString>

#include "documents/IMPRIME_FATURA.h"

namespace quorvel {
class Database;
class Paths;
class UserInteraction;
}  // namespace quorvel

namespace quorvel::documents {

// A PDF file's name: PREFIX (as "Fatura 12345678901 n."), the invoice, a
// blank, the re-invoice, " vigência " and the term's start as ddMMyyyy.
QString nomePdf(const QString& prefix, qint64 fatura, qint64 refatura, const QDate& inicio);

// "Fatura 12345678901 n.123456 1 vigência 01012006.PDF"
QString nomePdfFatura(const QString& codigo, qint64 fatura, qint64 refatura, const QDate& inicio);
// The summary statement's own name, so that it never replaces the full one:
// "Fatura Resumida 12345678901 n.123456 1 vigência 01012006.PDF"
QString nomePdfFaturaResumida(const QString& codigo, qint64 fatura, qint64 refatura,
                              const QDate& inicio);

// The start of the invoice's term (FAT_DTINICVIG), which names its PDF
// files. Raises quorvel::Error "Fatura/boleto não encontrado" with SOURCE
// when the invoice is not there.
QDate inicioVigencia(Database& db, const EntradaFatura& entrada, const QString& source);

// Prints the statement of ENTRADA on DEVICE as one document and ends it;
// true when the device completed it. Raises as IMPRIME_FATURA does.
bool imprimirFatura(Database& db, UserInteraction& ui, const Paths& paths,
                    const EntradaFatura& entrada, PrintDevice& device);

// Writes the statement of ENTRADA as a PDF file under PDF/ of the data root:
// drawn beside its final name and renamed when complete, then the two
// success messages. Returns the file's path. A failure raises
// quorvel::Error with the source "Classe Imprime Fatura -IMPR_FATURA" and
// leaves no file.
QString SalvarFaturaPdf(Database& db, UserInteraction& ui, const Paths& paths,
                        const EntradaFatura& entrada);

}  // namespace quorvel::documents
