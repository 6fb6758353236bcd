#pragma once

#include <QList>
#include <QPair>
#include <QSet>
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
    // ANTERIOR: the lines are in the previous standard layout (it carries
    // no PIS nor document). The marks (MOV_FLGDUPL 'N') must be reset first:
    // a row a line reached carries 'S', which finds a second line.
    // HOJE: the run's date, the one every age is taken on.
    PassoDeImportacao(Sessao& s, bool massaToda, bool anterior, QDate hoje);

    // One parsed line: includes, alters, excludes or sets it aside. Each
    // life is looked up as its line comes, so that memory does not grow with
    // the movement or the file.
    void linha(const RegistroImportacao& r);

    // The movement, with the lines passed so far, holds the titular IDENT.
    bool titularPresente(qint64 ident);

    // Lines set aside (duplicates, exclusions of unknown lives).
    const QList<LinhaDeErro>& desprezadas() const { return m_desprezadas; }

private:
    using Chave = QPair<qint64, int>;

    std::optional<MovimentoValores> ler(qint64 ident, int tipo);
    void incluir(MovimentoValores v);
    void alterar(const MovimentoValores& row, MovimentoValores v);
    void excluir(const MovimentoValores& row);
    void marcar(const MovimentoValores& row);

    Sessao& m_s;
    bool m_massaToda;
    bool m_anterior;
    QDate m_hoje;
    DestinoMovimento m_destino;
    QString m_selecao;
    // Lives a line reached that have no row: a pending inclusion an
    // exclusion line deleted, an exclusion of a life never held.
    QSet<Chave> m_semLinha;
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
