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

// "Fatura 12345678901 n.123456 1 vigência 01012006.PDF"
QString nomePdfFatura(const QString& codigo, qint64 fatura, qint64 refatura, const QDate& inicio);

// Writes the statement of ENTRADA as a PDF file under PDF/ of the data root:
// drawn beside its final name and renamed when complete, then the two
// success messages. Returns the file's path. A failure raises
// quorvel::Error with the source "Classe Imprime Fatura -IMPR_FATURA" and
// leaves no file.
QString SalvarFaturaPdf(Database& db, UserInteraction& ui, const Paths& paths,
                        const EntradaFatura& entrada);

}  // namespace quorvel::documents
