#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <vector>

#include "common/ListExport.h"

namespace quorvel {

class Sessao;

// The consultation list of the movement without its widgets: the statements
// behind the grid, the four counts and the grid's headings and widths.
class MovementQuery {
public:
    enum class Tipo { Todos, Incluidos, Alterados, Excluidos };
    enum class Chave { Nome, Cpf };

    struct Consulta {
        QString sql;
        QVariantList valores;
    };
    struct Contagem {
        qint64 todos = 0;
        qint64 incluidos = 0;
        qint64 alterados = 0;
        qint64 excluidos = 0;
    };

    explicit MovementQuery(Sessao& s) : m_s(s) {}

    // The consultation list: rows of one kind (or all), searched by a name
    // or CPF prefix and ordered by it.
    Consulta CARREGA_DATAGRID(Tipo tipo, Chave chave, const QString& texto) const;
    // The follow-along list: every row whose name begins with TEXTO.
    Consulta Carrega_Acompanhamento(const QString& texto) const;
    // The four counts, from one grouped query.
    Contagem Obtem_Qtde_Movim() const;

    static QString rotuloBusca(Chave c);
    static QString formatarContagem(qint64 n);  // "###,##0"
    static const QStringList& cabecalhos();
    // What each of the list's columns holds, for a spreadsheet.
    static std::vector<ColumnKind> tiposDasColunas();
    // The "Exibir" captions, in the order of Tipo.
    static const QStringList& titulosDosTipos();
    // Column widths in twips; 0 leaves the grid's default.
    static std::vector<int> larguras(bool acompanhamento);
    // TEXT as a LIKE prefix pattern with '\' as escape: '%' and '_' typed by
    // the user are plain characters.
    static QString prefixoLike(const QString& texto);

private:
    QString colunas(bool certificadoNumerico) const;
    Sessao& m_s;
};

}  // namespace quorvel
