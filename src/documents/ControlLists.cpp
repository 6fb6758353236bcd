#include "documents/ControlLists.h"

#include "database/Database.h"

namespace quorvel::controles {

QString textoDoTipo(qint64 tipo) {
    return tipo == 1 ? QStringLiteral("Recepção") : QStringLiteral("Envio");
}

QString textoDoStatus(qint64 status) {
    switch (status) {
        case 1:
            return QStringLiteral("OK");
        case 2:
            return QStringLiteral("Não OK");
        case 3:
            return QStringLiteral("OK com OBS");
        default:
            return QString();
    }
}

// rowid is the order of insertion: CONTROLES rows are only ever appended.
Tabela listaDeControle(Database& db, const QString& codigo) {
    Tabela t{{QStringLiteral("Data"), QStringLiteral("Hora"), QStringLiteral("Tipo"),
              QStringLiteral("Status")},
             {1000, 900, 1000, 1200},
             {}};
    db.forEachRow(QStringLiteral("SELECT LOG_DATA, LOG_HORA, LOG_TIPO, LOG_STATUS FROM CONTROLES "
                                 "WHERE LOG_CODSBG = ? AND LOG_SEQUENCIA = 1 ORDER BY rowid"),
                  {codigo}, [&t](const Row& r) {
                      t.linhas.append({r.text(0), r.text(1), textoDoTipo(r.integer(2)),
                                       textoDoStatus(r.integer(3))});
                  });
    return t;
}

Tabela listaDeValidacao(Database& db, const QString& codigo) {
    Tabela t{{QStringLiteral("Data"), QStringLiteral("Hora"), QStringLiteral("OBS")},
             {1000, 900, 10000},
             {}};
    db.forEachRow(QStringLiteral("SELECT LOG_DATA, LOG_HORA, LOG_OBS FROM CONTROLES "
                                 "WHERE LOG_CODSBG = ? AND LOG_STATUS = 3 ORDER BY rowid"),
                  {codigo}, [&t](const Row& r) {
                      t.linhas.append({r.text(0), r.text(1), r.text(2)});
                  });
    return t;
}

}  // namespace quorvel::controles
