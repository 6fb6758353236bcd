/*
 * Keeps, per subgroup code, the name of the send file under way in the ENVIO_PENDENTE table. The
 * name is marked before an upload, read at the next attempt and deleted once the send is settled.
 * Each call is one statement on the caller's database.
 */
#include "exchange/EnvioPendente.h"

#include "database/Database.h"

namespace quorvel::exchange {

// With no row for CODE, next() is false and the result is an empty string.
QString envioPendente(Database& db, const QString& code) {
    ResultSet r = db.query(
        QStringLiteral("SELECT ENVP_ARQUIVO FROM ENVIO_PENDENTE WHERE ENVP_CODSBG = ?"), {code});
    return r.next() ? r.text(QStringLiteral("ENVP_ARQUIVO")) : QString();
}

void marcarEnvioPendente(Database& db, const QString& code, const QString& arquivo) {
    db.exec(QStringLiteral(
                "INSERT OR REPLACE INTO ENVIO_PENDENTE (ENVP_CODSBG, ENVP_ARQUIVO) VALUES (?, ?)"),
            {code, arquivo});
}

void esquecerEnvioPendente(Database& db, const QString& code) {
    db.exec(QStringLiteral("DELETE FROM ENVIO_PENDENTE WHERE ENVP_CODSBG = ?"), {code});
}

}  // namespace quorvel::exchange
