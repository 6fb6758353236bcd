/*
 * Prints one invoice payment slip: a receipt part above a dotted cut line and a compensation part
 * below, drawn from fixed tables of rules, labels and value positions. IMPR_BOLETO loads the
 * PARAMETRO and FATURA rows and checks the bar code digits. It then draws the frame and labels
 * (mascara), fills in the values (valores) and draws the bar code last. campo reads a column from
 * whichever row its prefix names. Any Error aborts the page and is raised again under this form's
 * source.
 */
#include "documents/IMPRIME_BOLETO.h"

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

const QString kSource = QStringLiteral("Classe Imprime Boleto -IMPR_BOLETO");
// Compared with the trimmed FAT_COD_BANCO to decide whether the two transfer-code texts are
// printed.
const QString kBanco7744 = QStringLiteral("409-0");

// These are the left and right ends of every full-width rule, and they are also passed to
// boleto::moldura as the frame's extent.
constexpr int kEsquerda = 390, kDireita = 9945;
constexpr LineStyle kGrossa = LineStyle::Thick;
constexpr LineStyle kPontilhada = LineStyle::Dotted;

// The frame, as drawn on the page.
constexpr Regua kMoldura[] = {
    // bank header boxes: receipt, compensation part
    {2790, 483, 2790, 987},
    {3690, 483, 3690, 987},
    {2790, 3047, 2790, 3631},
    {3690, 3047, 3690, 3631},
    // receipt rows
    {kEsquerda, 987, kDireita, 987},
    {kEsquerda, 1456, kDireita, 1456},
    {kEsquerda, 1914, kDireita, 1914},
    {kEsquerda, 2544, kDireita, 2544},
    {5190, 987, 5190, 1914},
    {6990, 987, 6990, 1914},
    {8490, 987, 8490, 1914},
    // first cut line
    {kEsquerda, 2864, kDireita, 2864, kPontilhada},
    // compensation rows
    {kEsquerda, 3631, kDireita, 3631},
    {kEsquerda, 4078, kDireita, 4078},
    {kEsquerda, 4501, kDireita, 4501},
    {kEsquerda, 4982, kDireita, 4982},
    {kEsquerda, 5394, kDireita, 5394},
    {kEsquerda, 7203, kDireita, 7203},
    // right column
    {7590, 3631, 7590, 7203},
    {8715, 3631, 8715, 4078},
    {7590, 5852, kDireita, 5852},
    {7590, 6333, kDireita, 6333},
    {7590, 6745, kDireita, 6745},
    // document row
    {1425, 4501, 1425, 4982},
    {4710, 4501, 4710, 4982},
    {5565, 4501, 5565, 4982},
    {6390, 4501, 6390, 4982},
    // bank-use row
    {2280, 4982, 2280, 5394},
    {3270, 4982, 3270, 5394},
    {4215, 4982, 4215, 5394},
    {5400, 4982, 5400, 5394},
    // end of the compensation part
    {kEsquerda, 8147, kDireita, 8147, kGrossa},
};
// Handed to boleto::moldura together with the dotted style; it lies below the thick rule at 8147
// that ends the compensation part.
constexpr int kCorte = 8954;

// Each label is given as x, y and text; the one entry with a fourth field carries its own size.
constexpr Rotulo kRotulos[] = {
    {600, 1000, "Cedente"},
    {5250, 1000, "Agencia/Código Cedente"},
    {7030, 1000, "Parcela"},
    {8550, 1000, "Vencimento"},
    {600, 1480, "Sacado"},
    {5250, 1480, "Empresa"},
    {7030, 1480, "N.Documento/Certificado"},
    {8550, 1480, "Valor do Documento"},
    // 30 twips up: at 2400 the rule at 2544 strikes it.
    {6800, 2370, "Autenticação Mecânica / FICHA DE COMPENSAÇÃO", 8},
    {550, 3670, "Local de Pagamento"},
    {7640, 3670, "Parcela"},
    {8770, 3670, "Vencimento"},
    {550, 4110, "Cedente"},
    {7640, 4110, "Agência/Código cedente"},
    {560, 4550, "Data de Emissão"},
    {1530, 4550, "Número do Documento"},
    {4790, 4550, "Espécie Doc."},
    {5680, 4550, "Aceite"},
    {6450, 4550, "Data Processamento"},
    {7620, 4550, "Nosso número/Código cedente"},
    {550, 5020, "Uso do Banco"},
    {2350, 5020, "Carteira"},
    {3350, 5020, "Espécie"},
    {4260, 5020, "Quantidade"},
    {5460, 5020, "Valor"},
    {7620, 5020, "(=)Valor Documento"},
    {550, 5440, "Instruções (texto de responsabilidade do cedente)"},
    {7620, 5440, "(-)Desconto/Abatimento"},
    {7620, 5900, "(-)Outras Deduções"},
    {7620, 6380, "(+)Multa/Mora"},
    {550, 6670, "Unidade Cedente"},
    {7620, 6790, "(=)Valor Cobrado"},
    {550, 7250, "Sacado"},
    // 30 twips up: at 8020 the thick rule at 8147 strikes it.
    {550, 7990, "Sacador/Avalista"},
    {7500, 8220, "Autenticação Mecânica / FICHA DE COMPENSAÇÃO"},
};

// How a value is printed.
enum class Forma { Texto, Data, Valor, SeisDigitos, Cep };

// A value of the FATURA or PARAMETRO row (by its column's prefix), bold
// Arial; RIGHT: ending at X. A value with a FIT is printed smaller when
// wider than that; one with a LEFT is moved right to start there at the
// earliest (a wide amount keeps off its box's rule).
struct Valor {
    // In twips. X is the left end, or the right end when direita is set.
    int x, y;
    // The font size in points, set before the value is measured or printed.
    double tamanho;
    // A column name; campo picks the PARAMETRO or FATURA row from its prefix.
    const char* coluna;
    Forma forma = Forma::Texto;
    bool direita = false;
    // The width in twips to shrink the text into, where 0 means no limit. For example, the first
    // bank code gets 3690 - 2810 - 40 = 840, which is the inside of its header box less 40.
    int caber = 0;
    // For right-aligned values, the earliest x the text may start at, where 0 means no limit. For
    // example, 8490 + 30 keeps the amount 30 twips clear of the rule at x 8490.
    int esquerda = 0;
};

// Several values sit a few twips off their given line: there a rule below
// would strike them (README, "Printed documents").
constexpr Valor kValores[] = {
    {2810, 470, 16, db::FAT_COD_BANCO, Forma::Texto, false, 3690 - 2810 - 40},
    {3800, 470, 14, db::FAT_NOME_BANCO},
    {5500, 1200, 9, db::FAT_AGENCIA},
    {7250, 1200, 9, db::FAT_PARCELA},
    {8800, 1200, 9, db::FAT_DTVENCTO, Forma::Data},
    {800, 1700, 9, db::SBG_NOME},
    {7250, 1700, 9, db::FAT_SUBGRUPO, Forma::SeisDigitos},
    {9730, 1640, 12, db::FAT_VALOR, Forma::Valor, true, 0, 8490 + 30},
    {800, 3300, 14, db::FAT_NOME_BANCO},
    {2800, 3280, 18, db::FAT_COD_BANCO, Forma::Texto, false, 3690 - 2800 - 40},
    {3850, 3400, 12, db::FAT_BARRAS, Forma::Texto, false, kDireita - 3850 - 40},
    {1500, 3720, 8, db::FAT_LOCPGTO_1},
    {1500, 3920, 8, db::FAT_LOCPGTO_2},
    {7600, 3920, 8, db::FAT_PARCELA},
    {9800, 3920, 8, db::FAT_DTVENCTO, Forma::Data, true},
    {9800, 4320, 8, db::FAT_AGENCIA, Forma::Texto, true},
    {600, 4800, 8, db::FAT_DTEMISS, Forma::Data},
    {3300, 4800, 8, db::FAT_NUMDOCTO},
    {5850, 4800, 8, db::FAT_ACEITE},
    {9800, 4800, 8, db::FAT_CEDENTE, Forma::Texto, true},
    {2500, 5210, 8, db::FAT_CARTEIRA},
    {3500, 5210, 8, db::FAT_MOEDA},
    {4500, 5210, 8, db::FAT_QTDE},
    {9800, 5170, 10, db::FAT_VALOR, Forma::Valor, true, 0, 7590 + 30},
    {1500, 5900, 8, db::FAT_DESCR_1},
    {1500, 6050, 8, db::FAT_DESCR_2},
    {1500, 6200, 8, db::FAT_DESCR_3},
    {1500, 6350, 8, db::FAT_DESCR_4},
    {9800, 6970, 10, db::FAT_VALOR, Forma::Valor, true, 0, 7590 + 30},
    {1000, 7480, 8, db::SBG_NOME},
    {5000, 7480, 8, db::SBG_UP_COD},
    {6000, 7480, 8, db::SBG_CORRETOR_COD},
    {1000, 7680, 8, db::SBG_ENDERECO},
    {5000, 7680, 8, db::SBG_BAIRRO},
    {1000, 7860, 8, db::SBG_CEP, Forma::Cep},
    {2500, 7860, 8, db::SBG_CIDADE},
    {5000, 7860, 8, db::SBG_ESTADO},
};

}  // namespace

// Keeps references to the session and the page, so both must outlive this printer.
IMPRIME_BOLETO::IMPRIME_BOLETO(Sessao& s, Page& page, EntradaFatura entrada)
    : m_sessao(s), m_page(page), m_entrada(std::move(entrada)) {}

// Only valid after carregar has filled m_parametro and m_fatura.
QString IMPRIME_BOLETO::campo(const char* column) const {
    return linhas::campo(m_parametro, m_fatura, column);
}

// Fills the two rows that campo and valores read; this runs before anything is drawn.
void IMPRIME_BOLETO::carregar() {
    m_parametro = linhas::parametro(m_sessao.Conexao, m_entrada.codigo, kSource);
    m_fatura = linhas::fatura(m_sessao.Conexao, m_entrada, kSource);
}

bool IMPRIME_BOLETO::IMPR_BOLETO(bool disponivel) {
    try {
        // The flag is checked before carregar, so a slip printed elsewhere costs no database read.
        if (!disponivel) {
            m_sessao.ui.message(QStringLiteral("Boleto impresso por outra filial"));
            return false;
        }
        carregar();
        // The digits are taken and checked before any drawing, so a bad code fails with nothing on
        // the page.
        const QString digitos = boleto::digitos(campo(db::FAT_COD_BARRAS), kSource);
        // desenha is false for an odd count: 44 digits give true and 43 give false. Here it is
        // only passed to conferir.
        const bool desenha = digitos.size() % 2 == 0;
        boleto::conferir(m_sessao, digitos, campo(db::FAT_BARRAS),
                         IMPRIME_FATURA::textoFatura(m_entrada.fatura, m_entrada.refatura), kTitle,
                         desenha);
        // The frame and labels are drawn first, then the values, which set their own font and
        // weight after the labels' Arial Narrow.
        mascara();
        valores();
        // 40 twips below the given 8150, clear of the thick rule above.
        boleto::codigoDeBarras(m_page, m_sessao.ui, 1000, 8190, digitos, kTitle);
        return true;
    } catch (const Error& e) {
        // The page is aborted before the error is raised again, so the partly drawn page is not
        // left for the caller to end.
        m_page.abort();
        // The caller always sees this form's source, whichever helper raised the error.
        throw e.relabelled(kSource);
    }
}

void IMPRIME_BOLETO::mascara() {
    Page& p = m_page;
    // The right x returned here is used by both scissors marks below.
    const int direita = boleto::moldura(p, kMoldura, kEsquerda, kDireita, kCorte, kPontilhada);
    boleto::logo(p, 550, 300, 2150, 650, makerLogo());
    boleto::logo(p, 8450, 300, 1700, 650, insurerLogo());
    p.setFontName(QStringLiteral("Arial Narrow"));
    p.setBold(true);
    p.setFontSize(10);
    // Imprime_Em takes y first and then x, so this text is printed at x 6000, y 465.
    p.Imprime_Em(465, 6000, QStringLiteral("RECIBO DO SACADO"));
    p.setBold(false);
    boleto::rotulos(p, kRotulos);
    // The upper mark sits beside the dotted line at 2864. The lower one, beside kCorte, gets the
    // start that inicioTesoura derives from the same right x.
    boleto::corteAqui(p, 9500, 2900, direita);
    boleto::corteAqui(p, 9500, 9000, boleto::inicioTesoura(direita));
}

void IMPRIME_BOLETO::valores() {
    Page& p = m_page;
    // Every value is bold Arial; only the size changes from one entry to the next.
    p.setFontName(QStringLiteral("Arial"));
    p.setBold(true);
    for (const Valor& v : kValores) {
        const QString bruto = campo(v.coluna);
        QString texto;
        switch (v.forma) {
            case Forma::Texto:
                texto = bruto;
                break;
            case Forma::Data:
                texto = formato::data(bruto);
                break;
            case Forma::Valor:
                texto = formato::valor(
                    Money::fromDouble(m_fatura.value(QLatin1String(v.coluna)).toDouble()));
                break;
            case Forma::SeisDigitos:
                texto = formato::seisDigitos(bruto);
                break;
            case Forma::Cep:
                texto = formato::cepNumero(bruto);
                break;
        }
        // The size is set before shrinkToFit, so any shrinking starts from the entry's own size;
        // the next entry sets its size afresh.
        p.setFontSize(v.tamanho);
        if (v.caber > 0)
            p.shrinkToFit(texto, v.caber, 6);
        // A right-aligned value ends at x. When esquerda is non-zero, a wide text is pushed right
        // so that it starts at esquerda at the earliest.
        if (v.direita)
            p.rightAlignedFrom(v.x, v.y, texto, v.esquerda);
        else
            p.Imprime_Em(v.y, v.x, texto);
    }

    // The fixed texts.
    p.setFontSize(9);
    // The loop leaves the last entry's size set, so each fixed text sets its size explicitly.
    p.Imprime_Em(1200, 800, QStringLiteral("TREVALINOS S/A"));
    p.setFontSize(8);
    p.Imprime_Em(4320, 1500, QStringLiteral("TREVALINOS S/A"));
    p.Imprime_Em(5750, 1500,
                 QStringLiteral("Não aceitar valores diferentes dos impressos ou rasurados"));
    p.Imprime_Em(
        6900, 2700,
        QStringLiteral("FATURA N.%1/%2").arg(campo(db::FAT_FATURA), campo(db::FAT_REFATURA)));
    p.setFontSize(9);
    p.Imprime_Em(
        1700, 5500,
        QStringLiteral("FAT.N. %1/%2").arg(campo(db::FAT_FATURA), campo(db::FAT_REFATURA)));
    // Bank 409-0 alone carries the transfer code.
    if (campo(db::FAT_COD_BANCO).trimmed() == kBanco7744) {
        p.setFontSize(8);
        // This text is printed at x 5210, y 1000, in the receipt's first row.
        p.Imprime_Em(5210, 1000, QStringLiteral("7744-5"));
        p.Imprime_Em(7760, 7800, QStringLiteral("COD.TRANS. CVT: 7744-5"));
    }
}

}  // namespace quorvel::documents
