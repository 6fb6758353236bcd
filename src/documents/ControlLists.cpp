/*
 * Builds the two read-only lists of one subgroup's control log. Each query streams its rows
 * through forEachRow into a Tabela whose headers and column widths are set before the query runs.
 * The numeric type and status codes are turned into text by textoDoTipo and textoDoStatus, and the
 * control list reuses the last decoded date and time across consecutive equal rows.
 */
#include "documents/ControlLists.h"

#include <string>
#include <string_view>

#include "database/Database.h"

namespace quorvel::documents {

namespace {

// The rows of one operation share their date and time: consecutive equal
// texts share one string instead of one copy per row.
class TextoRepetido {
public:
    // Decodes only on the first call or when the bytes differ from the last ones, so the dates
    // "01/02", "01/02", "03/02" are decoded twice. The caller copies the returned string before
    // the next call can overwrite it.
    const QString& operator()(std::string_view bytes) {
        if (!m_lido || bytes != m_bytes) {
            m_bytes.assign(bytes);
            m_texto = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
            m_lido = true;
        }
        return m_texto;
    }

private:
    std::string m_bytes;
    QString m_texto;
    // The first call always decodes, so an empty first text is not answered with the default
    // QString.
    bool m_lido = false;
};

}  // namespace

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
    // LOG_SEQUENCIA = 1 keeps only each operation's first row, so one line appears per send or
    // reception. The lambda is mutable so its two caches can update from row to row.
    db.forEachRow(QStringLiteral("SELECT LOG_DATA, LOG_HORA, LOG_TIPO, LOG_STATUS FROM CONTROLES "
                                 "WHERE LOG_CODSBG = ? AND LOG_SEQUENCIA = 1 ORDER BY rowid"),
                  {codigo},
                  [&t, data = TextoRepetido(), hora = TextoRepetido()](const Row& r) mutable {
                      t.linhas.append({data(r.utf8(0)), hora(r.utf8(1)), textoDoTipo(r.integer(2)),
                                       textoDoStatus(r.integer(3))});
                  });
    return t;
}

Tabela listaDeValidacao(Database& db, const QString& codigo) {
    Tabela t{{QStringLiteral("Data"), QStringLiteral("Hora"), QStringLiteral("OBS")},
             {1000, 900, 10000},
             {}};
    // Every row with status 3 is listed, whatever its sequence, so one operation can contribute
    // several observations.
    db.forEachRow(QStringLiteral("SELECT LOG_DATA, LOG_HORA, LOG_OBS FROM CONTROLES "
                                 "WHERE LOG_CODSBG = ? AND LOG_STATUS = 3 ORDER BY rowid"),
                  {codigo}, [&t](const Row& r) {
                      t.linhas.append({r.text(0), r.text(1), r.text(2)});
                  });
    return t;
}

}  // namespace quorvel::documents
