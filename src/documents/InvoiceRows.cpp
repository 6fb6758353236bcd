/*
 * Fetches the single PARAMETRO or FATURA row that a printed document needs, and turns a missing
 * row into a user Error under the caller's source. campo then reads one column as text from
 * whichever of the two records owns it.
 */
#include "documents/InvoiceRows.h"

#include "common/Error.h"
#include "database/Database.h"
#include "documents/StatementFormats.h"

namespace quorvel::documents::linhas {

QSqlRecord parametro(Database& db, const QString& code, const QString& source) {
    ResultSet p = db.query(QStringLiteral("SELECT * FROM PARAMETRO WHERE SBG_CODSBG = ?"), {code});
    if (!p.next())
        throw Error::user(source, QStringLiteral("Subgrupo não instalado: ") + code);
    return p.record();
}

QSqlRecord fatura(Database& db, const EntradaFatura& entrada, const QString& source) {
    ResultSet f = db.query(QStringLiteral("SELECT * FROM FATURA WHERE FAT_CODSBG = ? AND "
                                          "FAT_FATURA = ? AND FAT_REFATURA = ?"),
                           {entrada.codigo, entrada.fatura, entrada.refatura});
    if (!f.next())
        throw Error::user(source, QStringLiteral("Fatura/boleto não encontrado"));
    return f.record();
}

QString campo(const QSqlRecord& parametro, const QSqlRecord& other, const char* column) {
    const QLatin1String name(column);
    // The record is chosen by the column name alone. For example, "SBG_NOME" is read from
    // PARAMETRO and "FAT_VL_TOTAL" from OTHER.
    const QSqlRecord& r = name.startsWith(QLatin1String("SBG_")) ? parametro : other;
    return formato::texto(r.value(name));
}

}  // namespace quorvel::documents::linhas
