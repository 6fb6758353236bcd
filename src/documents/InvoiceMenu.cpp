/*
 * Keeps the screen "Fatura" as plain state. abrir loads the subgroup's FATURA rows into m_itens.
 * escolher, or a list of one, sets m_escolhida. ok checks the choice and records the slip flag.
 * The text, export, suffix and entrada methods all read the chosen index, where -1 means nothing
 * chosen, so they give empty or partial results until abrir and a choice have run. The connection,
 * the subgroup code and the user messages all come through the session m_s.
 */
#include "documents/InvoiceMenu.h"

#include "common/Dates.h"
#include "database/Database.h"
#include "documents/Boletos.h"
#include "session/Sessao.h"

namespace quorvel::documents {

QString tituloDaOpcao(OpcaoFatura o) {
    switch (o) {
        case OpcaoFatura::Visualizar:
            return QStringLiteral("Visualizar Fatura");
        case OpcaoFatura::Boleto:
            return QStringLiteral("Imprimir Ficha Compensação");
        case OpcaoFatura::Demonstrativo:
            return QStringLiteral("Imprimir Demonstrativo Fatura");
        case OpcaoFatura::Resumido:
            return QStringLiteral("Imprimir Demonstrativo Fatura Resumido");
        case OpcaoFatura::Pdf:
            return QStringLiteral("Salvar Arquivo Formato PDF");
        case OpcaoFatura::Conferir:
            return QStringLiteral("Conferência da Fatura");
        case OpcaoFatura::Nenhuma:
            break;
    }
    // Nenhuma, and any value the switch does not list, gets an empty title.
    return QString();
}

QString textoDoItem(const ItemFatura& item) {
    return IMPRIME_FATURA::textoFatura(item.fatura, item.refatura) +
           QStringLiteral(" vigência %1 à %2")
               .arg(dates::toScreen(item.inicio), dates::toScreen(item.termino));
}

InvoiceMenu::InvoiceMenu(Sessao& s) : m_s(s) {}

void InvoiceMenu::abrir() {
    // All three members are reset before the query, so a reopened screen starts with nothing
    // chosen and no flag from an earlier invoice.
    m_itens.clear();
    m_escolhida = -1;
    m_flag.clear();
    ResultSet r = m_s.Conexao.query(
        QStringLiteral("SELECT FAT_FATURA, FAT_REFATURA, FAT_DTINICVIG, FAT_DTTERMVIG FROM FATURA "
                       "WHERE FAT_CODSBG = ? ORDER BY FAT_DTINICVIG DESC, FAT_FATURA DESC, "
                       "FAT_REFATURA DESC"),
        {m_s.CodSubgrupo});
    while (r.next()) {
        m_itens.append(
            {r.integer(QStringLiteral("FAT_FATURA")), r.integer(QStringLiteral("FAT_REFATURA")),
             r.date(QStringLiteral("FAT_DTINICVIG")), r.date(QStringLiteral("FAT_DTTERMVIG"))});
    }
    // A single invoice is chosen at once. With two or more the user must pick one. With none, ok
    // refuses before it looks at the choice.
    if (m_itens.size() == 1)
        m_escolhida = 0;
}

QStringList InvoiceMenu::textos() const {
    QStringList out;
    for (const ItemFatura& i : m_itens)
        out << textoDoItem(i);
    return out;
}

ExportList InvoiceMenu::exportacao() const {
    ExportList l;
    l.name = QStringLiteral("Faturas");
    l.columns = {{QStringLiteral("Fatura"), ColumnKind::Text},
                 {QStringLiteral("Início"), ColumnKind::Date},
                 {QStringLiteral("Término"), ColumnKind::Date}};
    l.rows = m_itens.size();
    // The cell reads m_itens through this at each call, while rows is fixed here. The list is
    // therefore good only while this menu lives and abrir has not refilled it.
    l.cell = [this](qsizetype row, int column) -> QVariant {
        const ItemFatura& i = m_itens.at(row);
        if (column == 0)
            return IMPRIME_FATURA::textoFatura(i.fatura, i.refatura);
        // Column 1 gives the start date and any other column the end date. With three columns
        // declared, 2 is the only other.
        return column == 1 ? i.inicio : i.termino;
    };
    return l;
}

void InvoiceMenu::escolher(int indice) {
    // Any index outside the list, -1 included, means nothing chosen. For example, with 3 invoices
    // an index of 3 becomes -1 and the warning shows.
    m_escolhida = indice >= 0 && indice < m_itens.size() ? indice : -1;
    if (m_escolhida < 0)
        m_s.ui.message(QStringLiteral("Selecione a fatura desejada"), Icon::Warning, kTitle);
}

QString InvoiceMenu::textoExibido() const {
    if (m_escolhida < 0)
        return QString();
    const ItemFatura& i = m_itens.at(m_escolhida);
    return IMPRIME_FATURA::textoFatura(i.fatura, i.refatura);
}

QString InvoiceMenu::sufixoVigencia() const {
    if (m_escolhida < 0)
        return QString();
    // Uses dates::toFile rather than toScreen, so the date matches the PDF names and not the list
    // text.
    return QStringLiteral(" vigência ") + dates::toFile(m_itens.at(m_escolhida).inicio);
}

// The refusals come in a fixed order: no option, an empty list, no choice, then the invoice gone
// from FATURA. Each one shows its own warning and returns Nada.
InvoiceMenu::Acao InvoiceMenu::ok(OpcaoFatura o) {
    if (o == OpcaoFatura::Nenhuma) {
        m_s.ui.message(QStringLiteral("Selecione a opção desejada"), Icon::Warning, kTitle);
        return Acao::Nada;
    }
    if (m_itens.isEmpty()) {
        // Nothing to choose from: asking for a choice would send the clerk
        // looking for a list that is empty.
        m_s.ui.message(QStringLiteral("Não há fatura recebida para este subgrupo"), Icon::Warning,
                       kTitle);
        return Acao::Nada;
    }
    if (m_escolhida < 0) {
        m_s.ui.message(QStringLiteral("Selecione a Fatura desejada"), Icon::Warning, kTitle);
        return Acao::Nada;
    }
    const EntradaFatura e = entrada();
    // Checks the chosen invoice again, because the list was read at abrir and the row may have
    // changed since.
    if (!m_s.Conexao.exists(QStringLiteral("SELECT 1 FROM FATURA WHERE FAT_CODSBG = ? AND "
                                           "FAT_FATURA = ? AND FAT_REFATURA = ?"),
                            {e.codigo, e.fatura, e.refatura})) {
        m_s.ui.message(QStringLiteral("Fatura/boleto não encontrado"), Icon::None, kTitle);
        return Acao::Nada;
    }
    // The flag is set for every option that gets past the checks, and before Visualizar and
    // Conferir return. flag() therefore reflects the last invoice that passed.
    m_flag =
        situacaoBoleto(m_s.Conexao, e).disponivel ? QStringLiteral("SIM") : QStringLiteral("NAO");
    if (o == OpcaoFatura::Visualizar)
        return Acao::Visualizar;
    if (o == OpcaoFatura::Conferir)
        return Acao::Conferir;
    // Only the slip is refused on NAO. The statements and the PDF still go ahead, carrying the
    // flag.
    if (o == OpcaoFatura::Boleto && m_flag == QLatin1String("NAO")) {
        m_s.ui.message(QStringLiteral("Boleto impresso por outra filial"), Icon::Warning, kTitle);
        return Acao::Nada;
    }
    return Acao::Imprimir;
}

EntradaFatura InvoiceMenu::entrada(bool resumido) const {
    EntradaFatura e;
    e.codigo = m_s.CodSubgrupo;
    // With nothing chosen only the code and resumido are set, and fatura and refatura keep
    // EntradaFatura's own defaults.
    if (m_escolhida >= 0) {
        e.fatura = m_itens.at(m_escolhida).fatura;
        e.refatura = m_itens.at(m_escolhida).refatura;
    }
    e.resumido = resumido;
    return e;
}

void InvoiceMenu::voltar() {
    // Only the choice is cleared. The list and the flag stay until the next abrir or ok.
    m_escolhida = -1;
}

}  // namespace quorvel::documents
