/*
 * Prints a multi-page invoice statement: framed pages with a header, one line per insured life
 * grouped by movement type, group headings, a coverage and premium totals line, and a closing box
 * of invoice totals and notices. IMPR_FATURA loads the PARAMETRO and FATURA rows and decides
 * between the standard and the financial layout. It then streams VIDAS rows through imprimirVidas,
 * which opens pages, breaks groups and prints the lines. Position and line counts live in the
 * shared EstadoImpressao, where kSemPagina means no page has started yet. Unlike the slips, this
 * class ends the document itself.
 */
#include "documents/IMPRIME_FATURA.h"

#include "common/Collation.h"
#include "common/Error.h"
#include "common/UserInteraction.h"
#include "database/Database.h"
#include "database/SchemaNames.h"
#include "documents/Artwork.h"
#include "documents/InvoiceRows.h"
#include "documents/MovementLetter.h"
#include "documents/StatementFormats.h"

namespace quorvel::documents {

namespace {

const QString kSource = QStringLiteral("Classe Imprime Fatura -IMPR_FATURA");
const QString kArial = QStringLiteral("Arial");
const QString kTahoma = QStringLiteral("Tahoma");

constexpr int kMaxLinhasVidas = 60;   // more starts a page before a life
constexpr int kMaxLinhasGrupo = 55;   // ... before a heading
constexpr int kMaxLinhasQuadro = 50;  // ... before the totals box
// The line count that means no page is open. iniciarPagina skips newPage for it, and because it
// exceeds every threshold, the first row opens a page.
constexpr int kSemPagina = 90;
// The vertical step between printed lines, in twips.
constexpr int kPasso = 200;

// Right edges of the six coverage columns and the three premium columns,
// and the rules on their left: a value wider than its place starts past its
// rule instead of on it.
constexpr int kColCobertura[6] = {5450, 6150, 6800, 7500, 8150, 8650};
constexpr int kColPremio[3] = {9350, 10050, 10700};
// For example, the first coverage value ends at 5450 and starts no earlier than 4905 + 25 = 4930.
constexpr int kReguaCobertura[6] = {4905, 5505, 6180, 6855, 7530, 8160};
constexpr int kReguaPremio[3] = {8730, 9390, 10095};
// The gap kept between a column's rule and a value pushed right of it.
constexpr int kFolgaRegua = 25;
// Between a label and its value.
constexpr int kFolgaRotulo = 60;
// The frame's bottom: the totals line starts a page rather than cross it.
constexpr int kFundoMoldura = 15700;
// The height reserved for the totals line when checking it against the frame's bottom.
constexpr int kAlturaTotais = 200;

// The labels in this file are UTF-8 literals, so the accents survive only through this conversion.
QString s(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// A fixed label and its text in each layout (nullptr: not printed there).
struct Rotulo {
    // Given as y first, the same order Imprime_Em takes.
    int y, x;
    // The text for the standard layout; nullptr leaves the place empty.
    const char* padrao;
    const char* financeiro;
};

// The header's labels, size 8 ("Código:"/"Apol/Gr:" at 7000, 900 depends on
// the migration alone and is printed apart).
constexpr Rotulo kRotulosCabecalho[] = {
    {900, 600, "Empresa :", "Empresa :"},       {1150, 600, "Endereço:", "Endereço:"},
    {1150, 7000, "Bairro:", "Bairro:"},         {1400, 600, "Cidade  :", "Cidade  :"},
    {1400, 4250, "Estado:", "Estado:"},         {1400, 7000, "CEP:", "CEP:"},
    {1650, 600, "CGC/CPF :", "CGC/CPF :"},      {1650, 4250, "Tipo de Fatura:", "FCA Quitada:"},
    {1650, 8650, nullptr, "Lanc.Financ:"},      {1900, 600, "Corretor:", "EV/EA/AA:"},
    {1900, 7000, "Código:", nullptr},           {1900, 8650, "Emissão:", "Emissão:"},
    {2150, 600, "Nome U.P:", "Estipulante:"},   {2150, 7000, "U.P.:", "UOP:"},
    {2150, 8650, "Vencimento:", "Vencimento:"}, {2400, 8650, "Vr.Fatura:", "Vr.Fatura:"},
};

// The column group titles (size 8) and the column headings (size 6).
constexpr Rotulo kTitulosColunas[] = {
    {2700, 2200, "Identificação", "Identificação"},
    {2700, 6250, "Coberturas", "Coberturas"},
    {2700, 9400, "Prêmios", "Prêmios"},
};
constexpr Rotulo kCabecalhosColunas[] = {
    {3000, 3700, "D A T A S", "D A T A S"},
    {3000, 9500, "VALOR", "VALOR"},
    {3150, 500, "Certificado", "Certificado"},
    {3150, 1350, "Segurado", "Segurado"},
    {3150, 3300, "Nascim.", "Nascim."},
    {3150, 4000, "Inclusão", "Inclusão"},
    {3150, 4550, "Alter.", "  QM  "},
    {3150, 9000, "AP", "AP"},
    {3150, 9600, "VG/SA", "VG/SA"},
    {3150, 10200, "TOTAL", "TOTAL"},
};

// The totals box's labels, size 8.
constexpr Rotulo kRotulosQuadro[] = {
    {13850, 600, "Incluídos:", "Incluídos:"},
    {13850, 3150, "Alterados:", "Alterados:"},
    {13850, 5600, "Excluídos:", "Excluídos:"},
    {13850, 8500, "Início Vigência: ", "Início Vigência: "},
    {14050, 600, "Emissão:", "Emissão:"},
    {14050, 3150, "Vencimento:", "Vencimento:"},
    {14050, 5600, "No.Vidas:", "No.Vidas:"},
    {14050, 8500, "Térm. Vigência: ", "Térm. Vigência: "},
    {14250, 600, "Prêmio VG:", "Prêmio VG:"},
    {14250, 3150, "Prêmio AP:", "Prêmio AP:"},
    {14250, 5600, "Prêmio Total:", "Prêmio Total:"},
    {14250, 8500, "Forma Emissão: ", "Forma Emissão: "},
    {14450, 600, "Empresa:", "Prêmio Liq.:"},
    {14450, 3150, "No.Fatura:", "Valor IOF :"},
    {14450, 5600, "Valor Fatura:", "Valor Fatura:"},
    {14450, 8500, "Ordem Emissão: ", "Ordem Emissão: "},
    {14650, 600, nullptr, "Ret.Imposto:"},
    {14650, 3150, nullptr, "Pro-Labore:"},
    {14650, 5600, nullptr, "Acerto Cobr:"},
    {14650, 8500, nullptr, "Acerto Devol: "},
};

// Prints each label the current layout names, in the page's current font and size, so the caller
// sets the size before each call.
template <std::size_t N>
void imprimirRotulos(Page& page, bool financeiro, const Rotulo (&rotulos)[N]) {
    for (const Rotulo& r : rotulos) {
        if (const char* t = financeiro ? r.financeiro : r.padrao)
            page.Imprime_Em(r.y, r.x, s(t));
    }
}

}  // namespace

// A single instance is reused for every VIDAS row, and each field is overwritten before the row is
// printed.
struct IMPRIME_FATURA::Vida {
    // The movement type: the first sort key and the group break. Types 1 to 6 get headings, and 7
    // prints the totals.
    int tpmov = 0;
    QString certificado;
    // Only used for type 6, where letraMovimento turns it into the letter printed before the name.
    qint64 tpMovUlt = 0;
    QString nome;
    QString nascimento;
    QString inclusao;
    qint64 qm = 0;
    QString alteracao;
    qint64 capital[6] = {};
    // The AP, VG and total premiums, taken from query columns 14 to 16, in the order of the three
    // premium columns.
    Money premio[3];
};

// The database, page and print state are held by reference and must outlive this printer.
IMPRIME_FATURA::IMPRIME_FATURA(Database& db, Page& page, EstadoImpressao& estado,
                               EntradaFatura entrada, LinhasEmpresa empresa)
    : m_db(db),
      m_page(page),
      m_estado(estado),
      m_entrada(std::move(entrada)),
      m_empresa(std::move(empresa)) {}

// The invoice number is zero-padded to six digits, then a dot and the refatura, so 1234 and 2 give
// "001234.2".
QString IMPRIME_FATURA::textoFatura(qint64 fatura, qint64 refatura) {
    return QStringLiteral("%1.%2").arg(fatura, 6, 10, QLatin1Char('0')).arg(refatura);
}

// sbg reads PARAMETRO and fat reads FATURA, both as text. fatMoney and fatInt read FATURA through
// QVariant, which gives 0 for a missing or non-numeric value.
QString IMPRIME_FATURA::sbg(const char* column) const {
    return formato::texto(m_parametro.value(QLatin1String(column)));
}
QString IMPRIME_FATURA::fat(const char* column) const {
    return formato::texto(m_fatura.value(QLatin1String(column)));
}
Money IMPRIME_FATURA::fatMoney(const char* column) const {
    return Money::fromDouble(m_fatura.value(QLatin1String(column)).toDouble());
}
qint64 IMPRIME_FATURA::fatInt(const char* column) const {
    return m_fatura.value(QLatin1String(column)).toLongLong();
}

namespace {

// Only "S" after trimming counts as migrated; a null or any other value does not.
bool ehMigrado(const QSqlRecord& parametro) {
    return formato::texto(parametro.value(QLatin1String(db::SBG_MIGR_NTV))).trimmed() ==
           QStringLiteral("S");
}

// The financial layout needs both a migrated group and a non-blank FAT_LANC_FINANC.
bool ehFinanceiro(const QSqlRecord& parametro, const QSqlRecord& fatura) {
    return ehMigrado(parametro) &&
           !formato::texto(fatura.value(QLatin1String(db::FAT_LANC_FINANC))).trimmed().isEmpty();
}

}  // namespace

// Loads both rows itself, so callers can learn the layout without building a printer.
bool IMPRIME_FATURA::layoutFinanceiro(Database& db, const EntradaFatura& entrada) {
    return ehFinanceiro(linhas::parametro(db, entrada.codigo, kSource),
                        linhas::fatura(db, entrada, kSource));
}

// Reads the company lines from SETTINGSFILE and returns their exemplosNaFatura for the layout this
// invoice will use.
QStringList IMPRIME_FATURA::exemplos(Database& db, const QString& settingsFile,
                                     const EntradaFatura& entrada) {
    return LinhasEmpresa::ler(settingsFile).exemplosNaFatura(layoutFinanceiro(db, entrada));
}

// Sets the two flags that every later step reads, so it must run before any drawing.
void IMPRIME_FATURA::carregar() {
    m_parametro = linhas::parametro(m_db, m_entrada.codigo, kSource);
    m_fatura = linhas::fatura(m_db, m_entrada, kSource);
    m_migrado = ehMigrado(m_parametro);
    m_financeiro = ehFinanceiro(m_parametro, m_fatura);
}

bool IMPRIME_FATURA::IMPR_FATURA() {
    try {
        carregar();
        // Reset on each call, so the group sequence starts fresh with type 0.
        m_tpmovant = 0;
        m_totalizado = false;
        imprimirVidas();
        // The end-of-list group break.
        if (m_estado.linhasNaPagina == kSemPagina) {
            // No lives: the statement still opens on its page.
            iniciarPagina();
            m_page.setFontName(kTahoma);
            m_page.setFontSize(5);
        }
        // Once: a type above 7 comes after the excluded, whose break printed it.
        if (m_tpmovant != 7 && !m_totalizado)
            totalizar(false);
        m_page.setFontName(kArial);
        // The totals box and the notices are printed last, on the current page or a new one.
        totalFatura();
        avisos();
        // Ends the document here and returns its result, unlike the slips, which leave the page
        // open.
        return m_page.end();
    } catch (const Error& e) {
        m_page.abort();
        throw e.relabelled(kSource);
    }
}

void IMPRIME_FATURA::imprimirVidas() {
    using namespace db;
    // Rows are sorted by type first, so each group arrives whole, then by name under
    // collation::kSqlCollation, then by movement sequence.
    const QString sql =
        QStringLiteral(
            "SELECT VIDA_TPMOV, VIDA_CERTIFIC, VIDA_TP_MOV_ULT, VIDA_NOME, VIDA_DTNASC, "
            "VIDA_MA_INCL, VIDA_QM, VIDA_MA_ALTER, VIDA_CAP_COBERT_1, VIDA_CAP_COBERT_2, "
            "VIDA_CAP_COBERT_3, VIDA_CAP_COBERT_4, VIDA_CAP_COBERT_5, VIDA_CAP_COBERT_6, "
            "VIDA_PREMIO_AP, VIDA_PREMIO_VG, VIDA_PREMIO_TOTAL FROM VIDAS "
            "WHERE VIDA_CODSBG = ? AND VIDA_FATURA = ? AND VIDA_REFAT = ? "
            "ORDER BY VIDA_TPMOV, VIDA_NOME COLLATE %1, VIDA_SEQ_MOV, VIDA_TP_MOV_ULT")
            .arg(QLatin1String(collation::kSqlCollation));
    Vida v;
    // Counts rows so that every 500th one calls keepAlive when a UI is attached.
    int linhas = 0;
    m_db.forEachRow(sql, {m_entrada.codigo, m_entrada.fatura, m_entrada.refatura},
                    [&](const Row& r) {
                        v.tpmov = int(r.integer(0));
                        v.certificado = formato::texto(r.value(1));
                        v.tpMovUlt = r.integer(2);
                        v.nome = r.text(3);
                        v.nascimento = formato::data(r.text(4));
                        v.inclusao = r.text(5);
                        v.qm = r.integer(6);
                        v.alteracao = r.text(7);
                        for (int i = 0; i < 6; ++i)
                            v.capital[i] = r.integer(8 + i);
                        for (int i = 0; i < 3; ++i)
                            v.premio[i] = r.money(14 + i);

                        // Checked before the group break, which has its own lower threshold of 55,
                        // so a heading that arrives after 56 to 60 lines also opens a page.
                        if (m_estado.linhasNaPagina > kMaxLinhasVidas) {
                            iniciarPagina();
                            m_page.setFontName(kTahoma);
                            m_page.setFontSize(5);
                        }
                        // A first row of type 0 matches the initial m_tpmovant and gets no
                        // heading.
                        if (v.tpmov != m_tpmovant)
                            quebraDeGrupo(v.tpmov, true);
                        // In summary mode, type 0 lives are read and counted but not printed.
                        if (!(m_entrada.resumido && v.tpmov == 0))
                            linhaVida(v);
                        if (m_ui && ++linhas % 500 == 0)
                            m_ui->keepAlive();
                    });
}

void IMPRIME_FATURA::iniciarPagina() {
    // The document already starts on a page, so only later pages need newPage.
    if (m_estado.linhasNaPagina != kSemPagina)
        m_page.newPage();
    // mascara resets linhasNaPagina to 0, so the sentinel check above must come first.
    mascara();
    cabecalho();
    m_page.setFontSize(6);
    // Lives start at y 3500, just below the heading rule at 3340.
    m_estado.linhaAtual = 3500;
}

void IMPRIME_FATURA::mascara() {
    Page& p = m_page;
    // The page frame, drawn as its rules.
    constexpr int kLeft = 390, kRight = 10785, kTop = 770, kBottom = 15700;
    p.rectangle(kLeft, kTop, kRight, kBottom);
    p.line(kLeft, 2625, kRight, 2625, LineStyle::Double);
    p.line(kLeft, 2995, kRight, 2995);
    p.line(kLeft, 3340, kRight, 3340);
    p.line(3180, 3135, 4875, 3135);
    p.line(8730, 3135, kRight, 3135);
    // Solid rules split identification from coverages and coverages from premiums; the dotted ones
    // below separate the columns inside each.
    for (int x : {4905, 8730})
        p.line(x, 2625, x, kBottom);
    for (int x : {1245, 3195, 5505, 6180, 6855, 7530, 8160})
        p.line(x, 2995, x, kBottom, LineStyle::Dotted);
    for (int x : {3930, 4485, 9390, 10095})
        p.line(x, 3135, x, kBottom, LineStyle::Dotted);
    // The maker logo appears only for groups that are not migrated; the insurer logo is always
    // drawn.
    if (!m_migrado)
        p.image(350, 50, 2200, 700, makerLogo());
    p.image(9100, 1, 1700, 700, insurerLogo());

    p.setFontName(kArial);
    p.setBold(true);
    p.setFontSize(16);
    p.Imprime_Em(300, 3500, QStringLiteral("FATURA"));
    p.setBold(false);
    p.setFontSize(10);
    // The line count restarts with each frame, while the page counter is never reset here, so
    // numbering runs on for as long as the same EstadoImpressao is used.
    m_estado.linhasNaPagina = 0;
    ++m_estado.contadorPagina;
    p.Imprime_Em(350, 7000, s("Página: ") + QString::number(m_estado.contadorPagina));

    p.setFontSize(8);
    imprimirRotulos(p, m_financeiro, kRotulosCabecalho);
    p.Imprime_Em(900, 7000, m_migrado ? QStringLiteral("Apol/Gr:") : s("Código:"));
    imprimirRotulos(p, m_financeiro, kTitulosColunas);
    p.setFontSize(6);
    imprimirRotulos(p, m_financeiro, kCabecalhosColunas);
}

void IMPRIME_FATURA::cabecalho() {
    using namespace db;
    Page& p = m_page;
    const bool fin = m_financeiro;
    p.setFontName(kArial);
    p.setBold(false);
    p.setFontSize(16);
    p.Imprime_Em(300, 5000, textoFatura(m_entrada.fatura, m_entrada.refatura));

    p.setFontSize(8);
    const QString codigo = sbg(SBG_CODSBG);
    p.Imprime_Em(900, 1500, sbg(SBG_NOME));
    // The same code is formatted differently in each layout.
    p.Imprime_Em(900, 7700,
                 fin ? formato::codigoFinanceiro(codigo) : formato::codigoPadrao(codigo));
    p.Imprime_Em(1150, 1500, sbg(SBG_ENDERECO));
    p.Imprime_Em(1150, 7700, sbg(SBG_BAIRRO));
    p.Imprime_Em(1400, 1500, sbg(SBG_CIDADE));
    p.Imprime_Em(1400, 5000, sbg(SBG_ESTADO));
    p.Imprime_Em(1400, 7700, formato::cep(sbg(SBG_CEP)));
    p.Imprime_Em(1650, 1500, formato::cgc(sbg(SBG_CGC)));
    if (fin) {
        p.Imprime_Em(1650, 5500, fat(FAT_NUMERO_FAC));
        p.Imprime_Em(1650, 9700, fat(FAT_LANC_FINANC));
        p.Imprime_Em(1900, 1500,
                     sbg(SBG_ESTR_VENDA) + QLatin1Char('/') + sbg(SBG_ESTR_APOIO) +
                         QLatin1Char('/') + sbg(SBG_ACAO_APOIO));
        p.Imprime_Em(2150, 1500, sbg(SBG_NOME_ESTIP));
        p.Imprime_Em(2150, 7700, sbg(SBG_COD_UNID_EMIS));
    } else {
        p.Imprime_Em(
            1650, 5500,
            m_entrada.refatura != 0 ? QStringLiteral("REFATURA") : QStringLiteral("FATURA"));
        p.Imprime_Em(1900, 1500, sbg(SBG_CORRETOR_NOME));
        p.Imprime_Em(1900, 7700, formato::corretor(sbg(SBG_CORRETOR_COD)));
        p.Imprime_Em(2150, 1500, sbg(SBG_UP_NOME));
        p.Imprime_Em(2150, 7700, formato::up(sbg(SBG_UP_COD)));
    }
    p.Imprime_Em(1900, 9700, formato::data(fat(FAT_DTEMISS)));
    p.Imprime_Em(2150, 9700, formato::data(fat(FAT_DTVENCTO)));
    // Ends at x 10000 and starts no earlier than the end of "Vr.Fatura:" (at 8650, measured at
    // size 8) plus 60.
    p.rightAlignedFrom(10000, 2400, formato::valor(fatMoney(FAT_VL_TOTAL)),
                       8650 + p.textWidth(QStringLiteral("Vr.Fatura:")) + kFolgaRotulo);

    // The financial layout heads the six coverage columns with fixed abbreviations; the standard
    // one uses the group's own coverage names from PARAMETRO.
    static const char* const kFixas[6] = {"MN", "MA", "IP", "DMH", "DIT", "MAJ"};
    static const char* const kCobert[6] = {SBG_COBERT_1, SBG_COBERT_2, SBG_COBERT_3,
                                           SBG_COBERT_4, SBG_COBERT_5, SBG_COBERT_6};
    for (int i = 0; i < 6; ++i)
        p.rightAlignedFrom(kColCobertura[i], 3150,
                           fin ? QString::fromLatin1(kFixas[i]) : sbg(kCobert[i]),
                           kReguaCobertura[i] + kFolgaRegua);
}

// Any other type, such as 0 or one above 7, gets an empty heading.
QString IMPRIME_FATURA::cabecalhoGrupo(int tipo) const {
    switch (tipo) {
        case 1:
            return s("INCLUÍDOS");
        case 2:
            return QStringLiteral("ALTERADOS");
        case 3:
            return m_financeiro ? QStringLiteral("REABILITADOS")
                                : s("COBRANCA DE PRÊMIOS POR INCLUSÕES RETROATIVAS");
        // The standard layout names no heading for 4 to 6; the financial one's
        // serve both.
        case 4:
            return QStringLiteral("ALT.C/RETRO");
        case 5:
            return QStringLiteral("EXCL.C/RETRO");
        case 6:
            return QStringLiteral("MOV.DIVERSAS");
        default:
            return {};
    }
}

// The type is recorded first so that IMPR_FATURA's end-of-list check sees the last group. Type 7
// prints totals instead of a heading.
void IMPRIME_FATURA::quebraDeGrupo(int tipo, bool seguem) {
    m_tpmovant = tipo;
    if (tipo == 7) {
        totalizar(seguem);
        return;
    }
    if (m_estado.linhasNaPagina > kMaxLinhasGrupo) {
        iniciarPagina();
        m_page.setFontName(kTahoma);
        m_page.setFontSize(5);
    }
    // One step before and one after, and the heading counts as three lines toward the page
    // thresholds.
    m_estado.linhaAtual += kPasso;
    m_page.setFontSize(8);
    m_estado.texto = cabecalhoGrupo(tipo);
    m_page.textOnWhite(m_estado.linhaAtual, 1300, m_estado.texto);
    m_page.setFontSize(5);
    m_estado.linhasNaPagina += 3;
    m_estado.linhaAtual += kPasso;
}

// seguem means more rows follow, so the excluded heading is printed after the totals.
void IMPRIME_FATURA::totalizar(bool seguem) {
    using namespace db;
    Page& p = m_page;
    // Marks the totals as printed so that IMPR_FATURA does not print them a second time.
    m_totalizado = true;
    m_estado.linhaAtual += kPasso;
    // After a full page the line would fall below the frame: it opens the
    // next page instead.
    if (m_estado.linhaAtual + kAlturaTotais > kFundoMoldura) {
        iniciarPagina();
        p.setFontName(kTahoma);
        m_estado.linhaAtual += kPasso;
    }
    p.setFontSize(8);
    p.textOnWhite(m_estado.linhaAtual, 500,
                  QStringLiteral("******* TOTAIS DE COBERTURAS E PREMIOS"));
    p.setFontSize(5);
    static const char* const kCap[6] = {FAT_CAP_COBERT_1, FAT_CAP_COBERT_2, FAT_CAP_COBERT_3,
                                        FAT_CAP_COBERT_4, FAT_CAP_COBERT_5, FAT_CAP_COBERT_6};
    for (int i = 0; i < 6; ++i)
        p.rightAlignedFrom(kColCobertura[i], m_estado.linhaAtual, formato::capital(fatInt(kCap[i])),
                           kReguaCobertura[i] + kFolgaRegua);
    static const char* const kPremio[3] = {FAT_PREMIO_AP, FAT_PREMIO_VG, FAT_PREMIO_TOT};
    for (int i = 0; i < 3; ++i)
        p.rightAlignedFrom(kColPremio[i], m_estado.linhaAtual, formato::valor(fatMoney(kPremio[i])),
                           kReguaPremio[i] + kFolgaRegua);
    m_estado.linhasNaPagina += 3;
    m_estado.linhaAtual += 2 * kPasso;
    if (seguem) {
        // The excluded heading is printed with plain Imprime_Em, not on white like the other
        // headings.
        if (m_estado.linhasNaPagina > kMaxLinhasGrupo) {
            iniciarPagina();
            p.setFontName(kTahoma);
        }
        p.setFontSize(8);
        m_estado.texto = s("EXCLUÍDOS");
        p.Imprime_Em(m_estado.linhaAtual, 1300, m_estado.texto);
        m_estado.linhasNaPagina += 3;
    }
    // Leaves size 5 set for the life lines that follow.
    p.setFontSize(5);
    m_estado.linhaAtual += kPasso;
}

void IMPRIME_FATURA::linhaVida(const Vida& v) {
    Page& p = m_page;
    const int y = m_estado.linhaAtual;
    // The financial layout right-aligns the certificate to end at x 1000; the standard one prints
    // it from x 500.
    if (m_financeiro)
        p.rightAligned(1000, y, formato::certificadoFinanceiro(v.certificado));
    else
        p.Imprime_Em(y, 500, formato::certificadoPadrao(v.certificado));
    if (v.tpmov == 6)
        p.Imprime_Em(y, 1150, letraMovimento(v.tpMovUlt));
    // Only the first 25 characters of the name are printed.
    p.Imprime_Em(y, 1300, v.nome.left(25));
    p.Imprime_Em(y, 3300, v.nascimento);
    p.Imprime_Em(y, 4000, v.inclusao);
    // This matches the column heading, which reads "QM" in the financial layout and "Alter." in
    // the standard one.
    if (m_financeiro)
        p.Imprime_Em(y, 4650, formato::meses(v.qm));
    else
        p.Imprime_Em(y, 4500, v.alteracao);
    for (int i = 0; i < 6; ++i)
        p.rightAlignedFrom(kColCobertura[i], y, formato::capital(v.capital[i]),
                           kReguaCobertura[i] + kFolgaRegua);
    for (int i = 0; i < 3; ++i)
        p.rightAlignedFrom(kColPremio[i], y, formato::valor(v.premio[i]),
                           kReguaPremio[i] + kFolgaRegua);
    // Each life counts as one line on the page and moves one step down.
    ++m_estado.linhasNaPagina;
    m_estado.linhaAtual += kPasso;
}

void IMPRIME_FATURA::totalFatura() {
    using namespace db;
    Page& p = m_page;
    const bool fin = m_financeiro;
    // mascara sets Arial, so the box keeps that font whether or not a page opens here.
    if (m_estado.linhasNaPagina > kMaxLinhasQuadro)
        iniciarPagina();
    // The box is opaque: everything of the frame below its top is covered.
    p.fill(275, 13500, 12275, std::max(13500 + 1, p.printableHeight()), Qt::white);
    p.rectangle(395, 13500, 10790, 15650);
    p.line(395, 14860, 10790, 14860);

    p.setFontSize(8);
    imprimirRotulos(p, fin, kRotulosQuadro);

    p.Imprime_Em(13850, 1500, fat(FAT_VIDAS_INCL));
    p.Imprime_Em(13850, 4300, fat(FAT_VIDAS_ALTER));
    p.Imprime_Em(13850, 6600, fat(FAT_VIDAS_EXCL));
    p.Imprime_Em(13850, 9700, formato::data(fat(FAT_DTINICVIG)));
    p.Imprime_Em(14050, 1500, formato::data(fat(FAT_DTEMISS)));
    p.Imprime_Em(14050, 4300, formato::data(fat(FAT_DTVENCTO)));
    p.Imprime_Em(14050, 6600, fat(FAT_VIDAS_TOT));
    p.Imprime_Em(14050, 9700, formato::data(fat(FAT_DTTERMVIG)));
    // Amounts go through quadroValor so that they never start over their labels.
    const auto valor = [&](int x, int y, const char* column) {
        quadroValor(x, y, formato::valor(fatMoney(column)));
    };
    valor(2100, 14250, FAT_PREMIO_VG);
    valor(4700, 14250, FAT_PREMIO_AP);
    valor(7300, 14250, FAT_PREMIO_TOT);
    p.Imprime_Em(14250, 9700, fat(FAT_EMISSAO));
    if (fin) {
        valor(2100, 14450, FAT_PG_ANTECIP);
        valor(4700, 14450, FAT_IOF);
    } else {
        // In the standard layout, these places hold the group code and the invoice number.
        p.Imprime_Em(14450, 1500, formato::codigoPadrao(sbg(SBG_CODSBG)));
        p.Imprime_Em(14450, 4300, textoFatura(m_entrada.fatura, m_entrada.refatura));
    }
    valor(7300, 14450, FAT_VL_TOTAL);
    p.Imprime_Em(14450, 9700, fat(FAT_AGRUP));
    if (fin) {
        valor(2100, 14650, FAT_RET_IMPOSTO);
        valor(4700, 14650, FAT_PRO_LABORE);
        valor(7300, 14650, FAT_ACERTO_COBR);
        valor(10000, 14650, FAT_ACERTO_DEVOL);
    }

    if (fin)
        p.Imprime_Em(14900, 1000, m_empresa.linhaSeguradora());
    else
        p.Imprime_Em(14900, 2250, m_empresa.linhaFabricante());
}

// For example, at y 14250 and x 4700, the labels at 600 and 3150 lie left of x, so fim is 3150 +
// width("Prêmio AP:") + 60.
void IMPRIME_FATURA::quadroValor(int x, int y, const QString& text) {
    // The label on the same line whose column holds X: a value never starts
    // before the label's end.
    int fim = 0;
    for (const Rotulo& r : kRotulosQuadro) {
        const char* t = m_financeiro ? r.financeiro : r.padrao;
        // Only labels on the same row and left of x count, and places with no text in this layout
        // are skipped.
        if (t && r.y == y && r.x < x)
            fim = std::max(fim, r.x + m_page.textWidth(s(t)) + kFolgaRotulo);
    }
    m_page.rightAlignedFrom(x, y, text, fim);
}

void IMPRIME_FATURA::caberNoQuadro(const QString& text) {
    // A notice with a long renewal text would run off the page at its size:
    // it is printed smaller, at its place, until it fits in the box.
    constexpr int kLargura = 10790 - 600 - 45;
    m_page.shrinkToFit(text, kLargura, 5);
}

void IMPRIME_FATURA::avisos() {
    using namespace db;
    Page& p = m_page;
    // Starts as a single space, so with no IOF notice, a renewal text still follows that space.
    QString aviso = QStringLiteral(" ");
    // A flag of 1 or 2 picks the IOF text; any other value leaves only the space.
    const qint64 flag = fatInt(FAT_FLAG_IOF);
    if (flag == 1)
        aviso = s("ATENÇÃO: Prêmios individuais com IOF, artigo 1 Decreto N. 5172.");
    else if (flag == 2)
        aviso = s("ATENÇÃO: Acrescimo de IOF (R$ ") + formato::decimal(fatMoney(FAT_IOF)) +
                s(") na Ficha de Compensação, artigo 1 Decreto N.5172.");
    const QString renov = fat(FAT_LIT_RENOV);
    if (!renov.isEmpty())
        aviso += renov;
    // Kept in the shared state as the last text printed.
    m_estado.texto = aviso;
    // The SIAPE lines appear only in the financial layout with a non-zero FAT_SIAPE; there the
    // notice is bold at size 6, otherwise regular at size 10.
    if (m_financeiro && fatMoney(FAT_SIAPE) != Money()) {
        p.setFontSize(6);
        p.setBold(true);
        caberNoQuadro(aviso);
        p.Imprime_Em(15100, 600, aviso);
        p.Imprime_Em(15250, 600,
                     s("Devolução de R$ 1,25 por segurado principal referente ao desconto SIAPE, "
                       "de acordo com Decreto Lei nº 4961."));
    } else {
        p.setFontSize(10);
        p.setBold(false);
        caberNoQuadro(aviso);
        p.Imprime_Em(15100, 600, aviso);
    }
    // The key line is always printed last, regular at size 6.
    p.setBold(false);
    p.setFontSize(6);
    p.Imprime_Em(
        15450, 600,
        s("QM=quantidade de meses   I=Inclusão   A=Alteração   E=Exclusão   R=Reabilitação"));
}

}  // namespace quorvel::documents
