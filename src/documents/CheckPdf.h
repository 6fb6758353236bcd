#pragma once

#include <QDate>
#include <QString>

#include "documents/InvoiceCheck.h"

namespace quorvel {
class Paths;
}

namespace quorvel::documents {

class Page;

// The invoice check on paper: its header and notices, then every table in
// the screen's order, each cut into pages with its titles repeated. A4
// portrait, the statement's Arial.
void imprimirConferencia(Page& page, const Conferencia& c, QDate hoje);

// The message once the file is written, followed by its path.
inline const QString kPdfGravado = QStringLiteral("Conferência da Fatura gravada no arquivo ");

// "Conferencia <code> n.<invoice> <reinvoice>.PDF".
QString nomeDoPdfDaConferencia(const QString& code, const Conferencia& c);

// Writes the check's PDF under PDF/ (drawn beside, renamed when complete)
// and gives its path. Raises quorvel::Error (source "Conferência da Fatura -
// PDF") when it cannot be written; nothing is left then.
QString gravarPdfDaConferencia(const Paths& paths, const QString& code, const Conferencia& c,
                               QDate hoje);

}  // namespace quorvel::documents
