#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <optional>

#include "import/ImportRecord.h"
#include "movement/MovimentoValores.h"

namespace quorvel {
class Sessao;
struct Parametros;
}  // namespace quorvel

// The import pass: each validated line of the HR file against the
// subgroup's movement. The caller holds the transaction.
namespace quorvel::importacao {

class PassoDeImportacao {
public:
    // Reads the subgroup's movement once; ANTERIOR: the lines are in the
    // previous standard layout (it carries no PIS nor document).
    PassoDeImportacao(Sessao& s, bool massaToda, bool anterior);

    // One parsed line: includes, alters, excludes or sets it aside.
    void linha(const RegistroImportacao& r);

    // Lines set aside (duplicates, exclusions of unknown lives).
    const QList<LinhaDeErro>& desprezadas() const { return m_desprezadas; }

private:
    struct Estado {
        std::optional<MovimentoValores> row;  // none once deleted
        bool vista = false;                   // a line of the file matched it
    };
    using Chave = QPair<qint64, int>;

    void incluir(MovimentoValores v);
    void alterar(const MovimentoValores& row, MovimentoValores v);
    void excluir(Estado& e);
    void marcar(const MovimentoValores& row);

    Sessao& m_s;
    bool m_massaToda;
    bool m_anterior;
    DestinoMovimento m_destino;
    QHash<Chave, Estado> m_vidas;
    QList<LinhaDeErro> m_desprezadas;
};

// A line's record in the row writers' values. A spouse is keyed by its
// titular's identification (type 2), as on every path into the movement.
MovimentoValores valoresDoRegistro(const RegistroImportacao& r);

// The line's values differ from the row's. Compared as what they are:
// texts trimmed, dates as dates, numbers as numbers, a salary by the capital
// it gives (each with its own age), the document in its stored form. The
// previous layout compares no PIS nor document.
bool difere(const MovimentoValores& row, const MovimentoValores& linha, const Parametros& p,
            const QDate& hoje, bool anterior);

}  // namespace quorvel::importacao
