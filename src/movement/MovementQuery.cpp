/*
 * Builds the SQL text and bound values for the movement consultation grid and the follow-along
 * list, counts the subgroup's rows per movement kind, and supplies the grid's fixed headings,
 * column kinds and widths. Every statement starts from colunas(), which ends on the subgroup
 * placeholder, so values are always bound in the order subgroup code first, then any LIKE pattern.
 * Search text is escaped by prefixoLike and, for names, folded with collation::fold so it compares
 * against PTBR_DOBRAR(MOV_NOME) on the database side. Only Obtem_Qtde_Movim runs a query here; the
 * other methods just return text, values or fixed lists.
 */
#include "movement/MovementQuery.h"

#include "common/Collation.h"
#include "common/Formats.h"
#include "database/Database.h"
#include "session/Sessao.h"

namespace quorvel {

// Fourteen columns whose order must stay the order of cabecalhos(), tiposDasColunas() and
// larguras(). The statement ends on the MOV_CODSBG placeholder, so callers append AND and ORDER BY
// clauses after it. With certificadoNumerico the certificate is read through CAST(... AS INTEGER)
// instead of as stored.
QString MovementQuery::colunas(bool certificadoNumerico) const {
    // Dates are shown as on every screen, dd/mm/yyyy.
    return QStringLiteral(
               "SELECT MOV_IDENT AS \"Identificação\", MOV_TIPO AS \"Tipo\", "
               "MOV_NOME AS \"Nome\", MOV_VALOR AS \"Valor\", MOV_TPMOV AS \"Mov\", "
               "strftime('%d/%m/%Y', MOV_DTNASC) AS \"Nascim\", MOV_CPF AS \"CPF\", "
               "MOV_PIS AS \"PIS\", MOV_MATRICULA AS \"Matr\", ") +
           (certificadoNumerico ? QStringLiteral("CAST(MOV_CERTIFIC AS INTEGER) AS \"Certif\", ")
                                : QStringLiteral("MOV_CERTIFIC AS \"Certif\", ")) +
           QStringLiteral(
               "MOV_DOCTO_NUM AS \"RG\", MOV_DOCTO_ORGAO AS \"Orgão\", MOV_DOCTO_UF AS \"UF\", "
               "MOV_DOCTO_EMISS AS \"Emissão\" FROM MOVIMENTO WHERE MOV_CODSBG = ?");
}

std::vector<ColumnKind> MovementQuery::tiposDasColunas() {
    using K = ColumnKind;
    // Identificação, Tipo, Nome, Valor, Mov, Nascim, CPF, PIS, Matr, Certif,
    // RG, Orgão, UF, Emissão.
    return {K::Text, K::Integer, K::Text, K::Amount, K::Integer, K::Date, K::Text,
            K::Text, K::Text,    K::Text, K::Text,   K::Text,    K::Text, K::Date};
}

const QStringList& MovementQuery::titulosDosTipos() {
    static const QStringList t = {QStringLiteral("Todos"), QStringLiteral("Incluídos"),
                                  QStringLiteral("Alterados"), QStringLiteral("Excluídos")};
    return t;
}

// Each backslash, '%' and '_' gets a backslash in front and one '%' is appended, so "10%_x"
// becomes "10\%\_x%", a prefix match that takes those characters literally. Empty text gives just
// "%".
QString MovementQuery::prefixoLike(const QString& texto) {
    QString out;
    out.reserve(texto.size() + 1);
    for (QChar c : texto) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out + QLatin1Char('%');
}

// Example: Alterados, Nome, "jose" appends " AND MOV_TPMOV = 2", then the folded-name LIKE and
// "ORDER BY MOV_NOME COLLATE PTBR", binding {code, prefixoLike(fold("jose"))}. Empty text adds no
// LIKE and no value, leaving only the code. The CPF search uses the text unfolded.
MovementQuery::Consulta MovementQuery::CARREGA_DATAGRID(Tipo tipo, Chave chave,
                                                        const QString& texto) const {
    Consulta c;
    // The certificate column is cast to a number only when SBG_MIGR_NTV is exactly "S".
    c.sql = colunas(m_s.parametros.SBG_MIGR_NTV == QStringLiteral("S"));
    c.valores << m_s.CodSubgrupo;
    switch (tipo) {
        case Tipo::Incluidos:
            c.sql += QStringLiteral(" AND MOV_TPMOV = 1");
            break;
        case Tipo::Alterados:
            c.sql += QStringLiteral(" AND MOV_TPMOV = 2");
            break;
        case Tipo::Excluidos:
            c.sql += QStringLiteral(" AND MOV_TPMOV = 7");
            break;
        case Tipo::Todos:
            break;
    }
    if (chave == Chave::Cpf) {
        if (!texto.isEmpty()) {
            c.sql += QStringLiteral(" AND MOV_CPF LIKE ? ESCAPE '\\'");
            c.valores << prefixoLike(texto);
        }
        c.sql += QStringLiteral(" ORDER BY MOV_CPF");
        return c;
    }
    if (!texto.isEmpty()) {
        c.sql += QStringLiteral(" AND PTBR_DOBRAR(MOV_NOME) LIKE ? ESCAPE '\\'");
        c.valores << prefixoLike(collation::fold(texto));
    }
    c.sql += QStringLiteral(" ORDER BY MOV_NOME COLLATE PTBR");
    return c;
}

// Unlike the grid, the LIKE is always added, so empty text becomes the pattern "%" and still binds
// two values; the certificate is always shown as stored.
MovementQuery::Consulta MovementQuery::Carrega_Acompanhamento(const QString& texto) const {
    Consulta c;
    c.sql = colunas(false) + QStringLiteral(
                                 " AND PTBR_DOBRAR(MOV_NOME) LIKE ? ESCAPE '\\' "
                                 "ORDER BY MOV_NOME COLLATE PTBR");
    c.valores << m_s.CodSubgrupo << prefixoLike(collation::fold(texto));
    return c;
}

MovementQuery::Contagem MovementQuery::Obtem_Qtde_Movim() const {
    BusyScope busy(m_s.ui);
    Contagem n;
    ResultSet r = m_s.Conexao.query(QStringLiteral("SELECT MOV_TPMOV, COUNT(*) AS N FROM MOVIMENTO "
                                                   "WHERE MOV_CODSBG = ? GROUP BY MOV_TPMOV"),
                                    {m_s.CodSubgrupo});
    while (r.next()) {
        const qint64 count = r.integer(QStringLiteral("N"));
        n.todos += count;
        switch (r.integer(QStringLiteral("MOV_TPMOV"))) {
            case 1:
                n.incluidos = count;
                break;
            case 2:
                n.alterados = count;
                break;
            case 7:
                n.excluidos = count;
                break;
            default:
                break;
        }
    }
    return n;
}

QString MovementQuery::rotuloBusca(Chave c) {
    return c == Chave::Cpf ? QStringLiteral("CPF") : QStringLiteral("Nome");
}

QString MovementQuery::formatarContagem(qint64 n) {
    return formats::withPattern(n, QStringLiteral("###,##0"));
}

const QStringList& MovementQuery::cabecalhos() {
    static const QStringList h = {
        QStringLiteral("Identificação"),
        QStringLiteral("Tipo"),
        QStringLiteral("Nome"),
        QStringLiteral("Valor"),
        QStringLiteral("Mov"),
        QStringLiteral("Nascim"),
        QStringLiteral("CPF"),
        QStringLiteral("PIS"),
        QStringLiteral("Matr"),
        QStringLiteral("Certif"),
        QStringLiteral("RG"),
        QStringLiteral("Orgão"),
        QStringLiteral("UF"),
        QStringLiteral("Emissão"),
    };
    return h;
}

// Both lists have fourteen entries, one per heading in cabecalhos().
std::vector<int> MovementQuery::larguras(bool acompanhamento) {
    if (acompanhamento)
        return {1300, 400, 2500, 800, 400, 800, 1300, 1500, 800, 2000, 1200, 800, 1200, 0};
    return {1300, 400, 2800, 800, 400, 1000, 1200, 1200, 1200, 1000, 2000, 1200, 800, 1200};
}

}  // namespace quorvel
