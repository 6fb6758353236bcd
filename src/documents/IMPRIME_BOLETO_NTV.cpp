/*
 * Prints the life-company payment slip. It has the same two-part layout as the invoice slip but is
 * wider, and its values come from the invoice's first BOLETO row, printed as stored.
 * IMPR_BOLETO_NTV loads PARAMETRO and that BOLETO row, and gives false with a message when there
 * is no slip row. Otherwise it checks the bar code digits, then draws the frame and labels, the
 * values and the bar code, in that order. Errors abort the page and are raised again under this
 * form's source.
 */
#include "documents/IMPRIME_BOLETO_NTV.h"

#include "common/Error.h"
#include "common/UserInteraction.h"
#include "database/Database.h"
#include "database/SchemaNames.h"
#include "documents/Artwork.h"
#include "documents/BoletoComum.h"
#include "documents/InvoiceRows.h"
#include "documents/StatementFormats.h"
#include "session/Sessao.h"

namespace quorvel::documents {

namespace {

using boleto::Regua;
using boleto::Rotulo;

const QString kSource = QStringLiteral("Classe Imprime BOLETO_NTV -IMPR_BOLETO_NTV");
// Printed twice: in the receipt's Cedente row and beside the compensation part's Cedente label.
const QString kNortavia = QStringLiteral("Nortavia Seguros de Vida e Previdência S/A");

// The frame runs to X 12073, past A4's printable width: those rules end at
// the page's edge.
constexpr int kEsquerda = 509, kDireita = 12073, kCurta = 12055;
// The style of the first cut line, which is also handed to boleto::moldura.
constexpr LineStyle kTracejada = LineStyle::Dashed;

constexpr Regua kMoldura[] = {
    // bank header boxes: receipt, compensation part
    {3414, 208, 3414, 737},
    {4503, 208, 4503, 737},
    {3359, 2733, 3359, 3286},
    {4448, 2733, 4448, 3286},
    // receipt rows
    {kEsquerda, 737, kDireita, 737},
    {kEsquerda, 1230, kDireita, 1230},
    {kEsquerda, 1711, kDireita, 1711},
    {kEsquerda, 2372, kDireita, 2372},
    {6318, 737, 6318, 1711},
    {9813, 737, 9813, 1711},
    {8569, 737, 8569, 1230},
    {8333, 1230, 8333, 1711},
    // first cut line
    {kEsquerda, 2661, kDireita, 2661, kTracejada},
    // compensation rows
    {kEsquerda, 3286, kDireita, 3286},
    {kEsquerda, 3719, kDireita, 3719},
    {kEsquerda, 4116, kDireita, 4116},
    {kEsquerda, 4536, kDireita, 4536},
    {kEsquerda, 4897, kDireita, 4897},
    {kEsquerda, 6773, kDireita, 6773},
    // right column
    {9168, 3286, 9168, 6773},
    {9967, 3286, 9967, 3719},
    {9168, 5270, kCurta, 5270},
    {9168, 5607, kCurta, 5607},
    {9168, 5979, kCurta, 5979},
    {9168, 6364, kCurta, 6364},
    // document row
    {1707, 4116, 1707, 4536},
    {5683, 4116, 5683, 4536},
    {6718, 4116, 6718, 4536},
    {7716, 4116, 7716, 4536},
    // bank-use row
    {2742, 4536, 2742, 4897},
    {3940, 4536, 3940, 4897},
    {5084, 4536, 5084, 4897},
    {6518, 4536, 6518, 4897},
    // end of the compensation part
    {kEsquerda, 7645, kDireita, 7645, LineStyle::Thick},
};
// Handed to boleto::moldura with the dashed style; it lies below the thick rule at 7645.
constexpr int kCorte = 8504;

constexpr Rotulo kRotulos[] = {
    {500, 790, "Cedente"},
    {6350, 790, "Agência/Código Cedente"},
    {9850, 790, "Vencimento"},
    {500, 1250, "Sacado"},
    {6350, 1250, "Empresa"},
    {8390, 1250, "N.Documento/Certificado"},
    {9860, 1250, "Valor do Documento"},
    {8350, 2390, "Autenticação Mecânica / FICHA DE COMPENSAÇÃO", 7},
    {500, 3300, "Local de Pagamento"},
    {10000, 3320, "Vencimento"},
    // The labels of these two rows sit 40 twips lower than given: at 3700
    // and 4100 the rules at 3719 and 4116 strike them.
    {500, 3740, "Cedente"},
    {9200, 3740, "Agência/Código cedente"},
    {500, 4140, "Data de Emissão"},
    {1750, 4140, "Número do Documento"},
    {5740, 4140, "Espécie Doc."},
    {6790, 4140, "Aceite"},
    {7790, 4140, "Data Processamento"},
    {9200, 4140, "Nosso número/Código cedente"},
    {500, 4550, "Uso do Banco"},
    {2760, 4550, "Carteira"},
    {3960, 4550, "Espécie"},
    {5150, 4550, "Quantidade"},
    {6550, 4550, "Valor"},
    {9200, 4550, "(=)Valor Documento"},
    {500, 4890, "Instruções (texto de responsabilidade do cedente)"},
    {9200, 4890, "(-)Desconto/Abatimento"},
    {9200, 5260, "(-)Outras Deduções"},
    {9200, 5600, "(+)Multa/Mora"},
    {9200, 6000, "(+)Outros Acréscimos"},
    {9200, 6360, "(=)Valor Cobrado"},
    {500, 6800, "Sacado"},
    {500, 7450, "Sacador/Avalista"},
    // Below the thick rule at 7645, which strikes it at 7650.
    {8600, 7690, "Autenticação Mecânica / FICHA DE COMPENSAÇÃO"},
};

// A value of the BOLETO or PARAMETRO row (by its column's prefix), printed
// as stored, regular Arial 8; RIGHT: ending at X.
struct Valor {
    // In twips. With direita set, x is the right end.
    int x, y;
    // campo picks PARAMETRO or BOLETO from the column's prefix.
    const char* coluna;
    bool direita = false;
};

// The right end of every right-aligned value in the compensation column, left of the short rules
// that end at 12055.
constexpr int kDireitaValores = 11000;

// Values are printed exactly as campo returns them, with no date or amount formatting, unlike the
// invoice slip.
constexpr Valor kValores[] = {
    {6400, 1000, db::BOL_CEDENTE},
    {9850, 1000, db::BOL_DTVENCTO},
    {500, 1500, db::SBG_NOME},
    {6350, 1500, db::BOL_NUMDOCTO},
    {8400, 1500, db::BOL_NUMREFCLI},
    {9860, 1500, db::BOL_VAL_TOTAL},
    // Beside their label, as on the invoice slip: at X 500 the second line
    // fell on "Cedente" and the rule below.
    {1600, 3330, db::BOL_LOCPGTO_1},
    {1600, 3520, db::BOL_LOCPGTO_2},
    {kDireitaValores, 3500, db::BOL_DTVENCTO, true},
    {kDireitaValores, 3900, db::BOL_CEDENTE, true},
    {500, 4300, db::BOL_DTEMISS},
    {5740, 4300, db::BOL_ESPECIE},
    {6790, 4300, db::BOL_ACEITE},
    {7790, 4300, db::BOL_DTPROC},
    {kDireitaValores, 4300, db::BOL_NUMDOCTO, true},
    {500, 4700, db::BOL_BAIXA_BCO},
    {2780, 4700, db::BOL_CARTEIRA},
    {3960, 4700, db::BOL_MOEDA},
    {5150, 4700, db::BOL_QTDE},
    {6550, 4700, db::BOL_VAL_MOEDA},
    {kDireitaValores, 4700, db::BOL_VAL_DOCTO, true},
    {kDireitaValores, 5055, db::BOL_VAL_DESC, true},
    {kDireitaValores, 5450, db::BOL_VAL_DEDUCAO, true},
    {kDireitaValores, 5800, db::BOL_VAL_MULTA, true},
    {kDireitaValores, 6200, db::BOL_VAL_ACRES, true},
    {kDireitaValores, 6500, db::BOL_VAL_TOTAL, true},
    {900, 6820, db::SBG_NOME},
    {900, 7000, db::SBG_ENDERECO},
    {2500, 7180, db::SBG_CIDADE},
    {5000, 7180, db::SBG_ESTADO},
    {10000, 7180, db::BOL_BAIXA_BCO},
    {6000, 7450, db::BOL_PRODUTO},
};

// Nine instruction columns, printed one below another 150 twips apart from y 5300.
constexpr const char* kInstrucoes[9] = {db::BOL_DESCR_1, db::BOL_DESCR_2, db::BOL_DESCR_3,
                                        db::BOL_DESCR_4, db::BOL_DESCR_5, db::BOL_DESCR_6,
                                        db::BOL_DESCR_7, db::BOL_DESCR_8, db::BOL_DESCR_9};

}  // namespace

// The session and page are held by reference and must outlive this printer.
IMPRIME_BOLETO_NTV::IMPRIME_BOLETO_NTV(Sessao& s, Page& page, EntradaFatura entrada, QString banco)
    : m_sessao(s), m_page(page), m_entrada(std::move(entrada)), m_banco(std::move(banco)) {}

// A function-local static, built once and shared by every instance and by callers that use it as a
// message title.
const QString& IMPRIME_BOLETO_NTV::titulo() {
    static const QString t = QStringLiteral("Nortavia - Movimentação Eletrônica de Segurados");
    return t;
}

QString IMPRIME_BOLETO_NTV::campo(const char* column) const {
    return linhas::campo(m_parametro, m_boleto, column);
}

// PARAMETRO is read first, so a failure there comes before the BOLETO query runs.
bool IMPRIME_BOLETO_NTV::carregar() {
    Database& db = m_sessao.Conexao;
    m_parametro = linhas::parametro(db, m_entrada.codigo, kSource);
    // Only the invoice's first slip is printed.
    ResultSet b = db.query(QStringLiteral("SELECT * FROM BOLETO WHERE BOL_CODSBG = ? AND "
                                          "BOL_FATURA = ? AND BOL_REFATURA = ? ORDER BY rowid "
                                          "LIMIT 1"),
                           {m_entrada.codigo, m_entrada.fatura, m_entrada.refatura});
    // With no row, m_boleto stays as it was and the caller reports and stops.
    if (!b.next())
        return false;
    m_boleto = b.record();
    return true;
}

bool IMPRIME_BOLETO_NTV::IMPR_BOLETO_NTV() {
    try {
        if (!carregar()) {
            // Nothing has been drawn yet, so no abort is needed on this path.
            m_sessao.ui.message(QStringLiteral("Boleto impresso por outro grupo"), Icon::None);
            return false;
        }
        // Held for the rest of the try block, so it ends on return and on throw alike.
        const BusyScope busy(m_sessao.ui);
        const QString digitos = boleto::digitos(campo(db::BOL_COD_BARRAS), kSource);
        // Odd counts give false: 44 digits give true and 43 give false. Here it is only passed to
        // conferir.
        const bool desenha = digitos.size() % 2 == 0;
        boleto::conferir(m_sessao, digitos, campo(db::BOL_BARRAS),
                         IMPRIME_FATURA::textoFatura(m_entrada.fatura, m_entrada.refatura),
                         titulo(), desenha);
        mascara();
        valores();
        // The bar code starts at y 7700, just below the thick rule at 7645.
        boleto::codigoDeBarras(m_page, m_sessao.ui, 1000, 7700, digitos, titulo());
        return true;
    } catch (const Error& e) {
        m_page.abort();
        throw e.relabelled(kSource);
    }
}

void IMPRIME_BOLETO_NTV::mascara() {
    Page& p = m_page;
    // The right x returned here is used by both scissors marks below.
    const int direita = boleto::moldura(p, kMoldura, kEsquerda, kDireita, kCorte, kTracejada);
    boleto::logo(p, 600, 150, 2150, 500, insurerLogo());
    p.setFontName(QStringLiteral("Arial Narrow"));
    p.setBold(true);
    p.setFontSize(10);
    // Imprime_Em takes y first, so this text is printed at x 7000, y 400.
    p.Imprime_Em(400, 7000, QStringLiteral("RECIBO DO SACADO"));
    p.setBold(false);
    boleto::rotulos(p, kRotulos);
    boleto::corteAqui(p, 10730, 2750, direita);
    // The lower mark gets the start that inicioTesoura derives from the frame's right x.
    boleto::corteAqui(p, 10720, 8550, boleto::inicioTesoura(direita));
}

void IMPRIME_BOLETO_NTV::valores() {
    Page& p = m_page;
    p.setFontName(QStringLiteral("Arial"));
    // The bank header and the first company name are bold.
    p.setBold(true);
    // The bank code goes in the receipt header at x 3540, between the header box rules at 3414 and
    // 4503.
    p.setFontSize(15);
    p.Imprime_Em(380, 3540, campo(db::BOL_COD_BANCO));
    p.setFontSize(14);
    // The bank name from the setting goes right of that box, at x 4800.
    p.Imprime_Em(380, 4800, m_banco);
    p.setFontSize(8);
    p.Imprime_Em(1000, 500, kNortavia);

    p.setBold(false);
    // Table values are regular; right-aligned ones end at kDireitaValores.
    for (const Valor& v : kValores) {
        if (v.direita)
            p.rightAligned(v.x, v.y, campo(v.coluna));
        else
            p.Imprime_Em(v.y, v.x, campo(v.coluna));
    }
    p.Imprime_Em(3900, 500, kNortavia);
    // Built from the group code and the endorsement, instalment and instalment-total columns.
    p.Imprime_Em(4300, 1750,
                 formato::documentoNtv(m_entrada.codigo, campo(db::BOL_ENDOSSO),
                                       campo(db::BOL_PARCELA), campo(db::BOL_PARCELA_TOT)));
    p.Imprime_Em(5150, 500,
                 QStringLiteral("Não aceitar valores diferentes dos impressos ou rasurados"));
    // For example, the ninth line (i = 8) lands at 5300 + 1200 = 6500, above the rule at 6773.
    for (int i = 0; i < 9; ++i)
        p.Imprime_Em(5300 + 150 * i, 500, campo(kInstrucoes[i]));
    // Printed beside the city, on the same y 7180 row as the table's address values.
    p.Imprime_Em(7180, 900, formato::cepTexto(campo(db::SBG_CEP)));
    p.Imprime_Em(7450, 1500, QStringLiteral("EST. APOIO  ") + campo(db::SBG_ESTR_APOIO));
    p.Imprime_Em(7450, 3500, QStringLiteral("EST. VENDA  ") + campo(db::SBG_ESTR_VENDA));

    // The compensation part's bank header: the name bold again, the code
    // and the typed line regular.
    p.setBold(true);
    p.setFontSize(14);
    p.Imprime_Em(3000, 500, m_banco);
    p.setBold(false);
    // The compensation part's code is regular at 17 points, while the receipt's is bold at 15.
    p.setFontSize(17);
    // 40 twips up: at 2990 the rule at 3286 cuts the code's foot.
    p.Imprime_Em(2950, 3440, campo(db::BOL_COD_BANCO));
    p.setFontSize(11);
    const QString linha = campo(db::BOL_BARRAS);
    // The room runs from x 4460 to the smaller of the frame's right end and the printable width,
    // less 40. For example, a printable width of 11500 gives 7000, and any width of 12073 or more
    // gives 7573. Shrinking starts from size 11.
    p.shrinkToFit(linha, std::min(kDireita, p.printableWidth()) - 4460 - 40, 6);
    p.Imprime_Em(3000, 4460, linha);
}

}  // namespace quorvel::documents
