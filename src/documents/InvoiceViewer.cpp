/*
 * Reads one invoice and its subgroup's parameters in abrir, then serves the viewer: the totals
 * frame, the grid's captions, widths and column kinds, and the SQL behind the lives grid along
 * with the texts of each row. Whether the subgroup is migrated is read once in abrir. It changes
 * the captions, widths, code format, options offered, movement filters and two of the grid
 * columns. Every other method reads the records that abrir stored, so abrir must run first and
 * return true.
 */
#include "documents/InvoiceViewer.h"

#include <array>

#include "common/Collation.h"
#include "database/Database.h"
#include "documents/MovementLetter.h"
#include "documents/StatementFormats.h"
#include "movement/MovementQuery.h"

namespace quorvel::documents {

namespace {

// One Exibir option: its caption, plus the SQL tail added for a migrated subgroup and the tail
// added for any other.
struct OpcaoExibir {
    Exibir e;
    const char* titulo;
    const char* filtroMigrado;
    const char* filtroPadrao;  // nullptr: not shown unless migrated
};

// Not migrated, "Incluídos" takes type 3 too: the retroactive inclusions
// the statement bills under their own heading.
constexpr std::array<OpcaoExibir, 8> kOpcoes = {{
    {Exibir::Todos, "Todos", "", ""},
    {Exibir::Incluidos, "Incluídos", " AND VIDA_TPMOV = 1",
     " AND (VIDA_TPMOV = 1 OR VIDA_TPMOV = 3)"},
    {Exibir::Alterados, "Alterados", " AND VIDA_TPMOV = 2", " AND VIDA_TPMOV = 2"},
    {Exibir::Excluidos, "Excluídos", " AND VIDA_TPMOV = 7", " AND VIDA_TPMOV = 7"},
    {Exibir::Reabilitados, "Reabilitados", " AND VIDA_TPMOV = 3", nullptr},
    {Exibir::AlterRetro, "Alter.c/retro", " AND VIDA_TPMOV = 4", nullptr},
    {Exibir::ExclRetro, "Excl.c/retro", " AND VIDA_TPMOV = 5", nullptr},
    {Exibir::MovDiversas, "Mov.Diversas", " AND VIDA_TPMOV = 6", nullptr},
}};

// kOpcoes is indexed by the enum's value, so its rows must stay in Exibir's order. at() throws
// std::out_of_range for any value past the eighth.
const OpcaoExibir& opcao(Exibir e) {
    return kOpcoes.at(std::size_t(e));
}

}  // namespace

QString tituloDeExibir(Exibir e) {
    return QString::fromUtf8(opcao(e).titulo);
}

// Compares the caption exactly, accents and case included, against each row in turn. "Incluídos"
// matches; "incluídos" does not.
bool exibirDoTitulo(const QString& titulo, Exibir& out) {
    for (const OpcaoExibir& o : kOpcoes) {
        if (titulo == QString::fromUtf8(o.titulo)) {
            out = o.e;
            return true;
        }
    }
    return false;
}

InvoiceViewer::InvoiceViewer(Database& db, QString codigo, qint64 fatura, qint64 refatura)
    : m_db(db), m_codigo(std::move(codigo)), m_fatura(fatura), m_refatura(refatura) {}

bool InvoiceViewer::abrir() {
    ResultSet p =
        m_db.query(QStringLiteral("SELECT * FROM PARAMETRO WHERE SBG_CODSBG = ?"), {m_codigo});
    // The PARAMETRO row is stored before FATURA is read, so a false from the second query leaves
    // m_parametro already replaced.
    if (!p.next())
        return false;
    m_parametro = p.record();
    ResultSet f = m_db.query(QStringLiteral("SELECT * FROM FATURA WHERE FAT_CODSBG = ? AND "
                                            "FAT_FATURA = ? AND FAT_REFATURA = ?"),
                             {m_codigo, m_fatura, m_refatura});
    if (!f.next())
        return false;
    m_linhaFatura = f.record();
    // The subgroup counts as migrated only when SBG_MIGR_NTV, trimmed, is exactly "S". A value of
    // "s" or "N", or a null, counts as not migrated.
    m_migrado = m_parametro.value(QStringLiteral("SBG_MIGR_NTV")).toString().trimmed() ==
                QLatin1String("S");
    return true;
}

QString InvoiceViewer::fat(const char* column) const {
    return formato::texto(m_linhaFatura.value(QLatin1String(column)));
}

QString InvoiceViewer::dinheiro(const char* column) const {
    // The value goes through double and Money::fromDouble, so a null column is formatted as 0.
    return formato::valor(Money::fromDouble(m_linhaFatura.value(QLatin1String(column)).toDouble()));
}

QString InvoiceViewer::data(const char* column) const {
    return formato::data(fat(column));
}

QString InvoiceViewer::codigoExibido() const {
    const QString code = formato::texto(m_linhaFatura.value(QStringLiteral("FAT_CODSBG")));
    return m_migrado ? formato::codigoFinanceiro(code) : formato::codigoPadrao(code);
}

QString InvoiceViewer::faturaExibida() const {
    // Uses the numbers given to the constructor, not the FATURA row. Fatura 1234 with refatura 0
    // gives "1234/0".
    return QStringLiteral("%1/%2").arg(m_fatura).arg(m_refatura);
}

QString InvoiceViewer::nomeSubgrupo() const {
    return formato::texto(m_parametro.value(QStringLiteral("SBG_NOME")));
}

QString InvoiceViewer::emissao() const {
    return data("FAT_DTEMISS");
}

QString InvoiceViewer::vencimento() const {
    return data("FAT_DTVENCTO");
}

QString InvoiceViewer::valorTotal() const {
    return dinheiro("FAT_VL_TOTAL");
}

QList<CampoVisto> InvoiceViewer::totalizacao() const {
    return {
        {QStringLiteral("Incluídos   :"), fat("FAT_VIDAS_INCL")},
        {QStringLiteral("Alterados   :"), fat("FAT_VIDAS_ALTER")},
        {QStringLiteral("Excluídos  :"), fat("FAT_VIDAS_EXCL")},
        {QStringLiteral("Total Vidas:"), fat("FAT_VIDAS_TOT")},
        {QStringLiteral("Prêmio VG    :"), dinheiro("FAT_PREMIO_VG")},
        {QStringLiteral("Prêmio AP    :"), dinheiro("FAT_PREMIO_AP")},
        {QStringLiteral("Prêmio Total :"), dinheiro("FAT_PREMIO_TOT")},
        {QStringLiteral("Valor Fatura  :"), dinheiro("FAT_VL_TOTAL")},
        {QStringLiteral("Acerto Dev:"), dinheiro("FAT_ACERTO_DEVOL")},
        {QStringLiteral("Acerto Cob:"), dinheiro("FAT_ACERTO_COBR")},
        {QStringLiteral("Pro-labore :"), dinheiro("FAT_PRO_LABORE")},
        {QStringLiteral("Ret.Imp.    :"), dinheiro("FAT_RET_IMPOSTO")},
        {QStringLiteral("Forma Emissão  :"), fat("FAT_EMISSAO")},
        {QStringLiteral("Ordem Emissão :"), fat("FAT_AGRUP")},
        {QStringLiteral("Início Vigência :"), data("FAT_DTINICVIG")},
        {QStringLiteral("Térm.Vigência  :"), data("FAT_DTTERMVIG")},
        {m_migrado ? QStringLiteral("Apol/Grupo:") : QStringLiteral("Empresa     :"),
         codigoExibido()},
        {QStringLiteral("N.Fatura     :"), faturaExibida()},
        {QStringLiteral("Emissão      :"), emissao()},
        {QStringLiteral("Vencimento :"), vencimento()},
    };
}

QList<Exibir> InvoiceViewer::opcoes() const {
    QList<Exibir> out;
    for (const OpcaoExibir& o : kOpcoes) {
        if (m_migrado || o.filtroPadrao)
            out << o.e;
    }
    return out;
}

QStringList InvoiceViewer::titulos() const {
    // Seven fixed captions, then the six coverage names from SBG_COBERT_1 to SBG_COBERT_6, then
    // three premiums, for sixteen in all. This matches kColunas, larguras and tiposDasColunas.
    // When not migrated, column 1's caption is a blank.
    QStringList t = {QStringLiteral("Mov"),
                     m_migrado ? QStringLiteral("TP") : QStringLiteral(" "),
                     QStringLiteral("Certificado"),
                     QStringLiteral("Segurado"),
                     QStringLiteral("Nascimento"),
                     QStringLiteral("Inclusão"),
                     m_migrado ? QStringLiteral("QM") : QStringLiteral("Alteração")};
    for (int i = 1; i <= 6; ++i)
        t << formato::texto(m_parametro.value(QStringLiteral("SBG_COBERT_%1").arg(i)));
    t << QStringLiteral("Prêmio AP") << QStringLiteral("Prêmio VG") << QStringLiteral("Pr.Total");
    return t;
}

std::vector<ColumnKind> InvoiceViewer::tiposDasColunas() const {
    using K = ColumnKind;
    // Inclusão and Alteração are month and year, QM a code: text.
    std::vector<ColumnKind> t = {K::Text, K::Text, K::Text, K::Text, K::Date, K::Text, K::Text};
    // 7 + 6 + 3 gives sixteen kinds, in the captions' order.
    t.insert(t.end(), 6, K::Integer);
    t.insert(t.end(), 3, K::Amount);
    return t;
}

QString InvoiceViewer::nomeDaLista() const {
    return QStringLiteral("Fatura %1-%2").arg(m_fatura).arg(m_refatura);
}

QList<int> InvoiceViewer::larguras() const {
    // When not migrated, column 1 gets a width of 0, which hides the TP column.
    return {400,
            m_migrado ? 400 : 0,
            1100,
            3000,
            1000,
            800,
            m_migrado ? 350 : 800,
            900,
            900,
            900,
            900,
            900,
            900,
            900,
            900,
            900};
}

ConsultaVidas InvoiceViewer::consulta(Exibir e, const QString& prefixo) const {
    ConsultaVidas c;
    // The selected columns follow the sixteen grid columns, so celulas reads value i as column i.
    // The seventh column is VIDA_QM when migrated and VIDA_MA_ALTER otherwise.
    c.sql = QStringLiteral(
                "SELECT VIDA_TPMOV, VIDA_TP_MOV_ULT, VIDA_CERTIFIC, VIDA_NOME, VIDA_DTNASC, "
                "VIDA_MA_INCL, %1, VIDA_CAP_COBERT_1, VIDA_CAP_COBERT_2, VIDA_CAP_COBERT_3, "
                "VIDA_CAP_COBERT_4, VIDA_CAP_COBERT_5, VIDA_CAP_COBERT_6, VIDA_PREMIO_AP, "
                "VIDA_PREMIO_VG, VIDA_PREMIO_TOTAL FROM VIDAS "
                "WHERE VIDA_CODSBG = ? AND VIDA_FATURA = ? AND VIDA_REFAT = ?")
                .arg(m_migrado ? QStringLiteral("VIDA_QM") : QStringLiteral("VIDA_MA_ALTER"));
    // Bound values must follow the placeholders: the three keys first, then the prefix. The option
    // filter and ORDER BY are appended later and bind nothing.
    c.valores << m_codigo << m_fatura << m_refatura;
    if (!prefixo.isEmpty()) {
        // The same fold is applied in SQL to the name and in C++ to the prefix, so both sides
        // compare in one form. ESCAPE names the backslash as the escape character for the pattern
        // that prefixoLike builds.
        c.sql += QStringLiteral(" AND %1(VIDA_NOME) LIKE ? ESCAPE '\\'")
                     .arg(QLatin1String(collation::kSqlFold));
        c.valores << MovementQuery::prefixoLike(collation::fold(prefixo));
    }
    const OpcaoExibir& o = opcao(e);
    const char* filtro = m_migrado ? o.filtroMigrado : o.filtroPadrao;
    if (filtro)
        c.sql += QLatin1String(filtro);
    // The Portuguese order (folded name, then the exact text) with the fold
    // taken once per row: a collation would fold both names at every one of
    // a large invoice's comparisons.
    c.sql += QStringLiteral(" ORDER BY VIDA_TPMOV, %1(VIDA_NOME), VIDA_NOME, VIDA_SEQ_MOV")
                 .arg(QLatin1String(collation::kSqlFold));
    return c;
}

QStringList InvoiceViewer::celulas(const QVariantList& v) const {
    QStringList out;
    out.reserve(kColunas);
    const auto texto = [&v](int i) { return formato::texto(v.value(i)); };
    const auto valor = [&v](int i) {
        return formato::valor(Money::fromDouble(v.value(i).toDouble()));
    };
    out << texto(0);
    // Migrated rows show the letter for VIDA_TP_MOV_ULT, which is value 1. Other subgroups show a
    // blank, matching the blank caption.
    out << (m_migrado ? letraMovimento(v.value(1).toLongLong()) : QStringLiteral(" "));
    out << (m_migrado ? formato::certificadoFinanceiro(texto(2)) : texto(2));
    // Only the birth date goes through formato::data. The inclusion month and column 6 stay as the
    // database holds them.
    out << texto(3) << formato::data(texto(4)) << texto(5) << texto(6);
    // Values 7 to 12 are the six coverage capitals, kept as text. Values 13 to 15 are the AP, VG
    // and total premiums, formatted as amounts.
    for (int i = 7; i <= 12; ++i)
        out << texto(i);
    for (int i = 13; i <= 15; ++i)
        out << valor(i);
    return out;
}

}  // namespace quorvel::documents
