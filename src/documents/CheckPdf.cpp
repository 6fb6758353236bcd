/*
 * Lays out the invoice check as a paged PDF. Impressao keeps a vertical cursor (m_y) on a Page.
 * linha wraps header texts between words. quadro sizes each table's columns from its texts,
 * shrinks text columns when the table would overflow, and prints rows with the title and column
 * headings repeated on each new page. imprimirConferencia feeds it the header lines, notices and
 * tables in order. gravarPdfDaConferencia draws the file through ArquivosPdf and gives the placed
 * path.
 */
#include "documents/CheckPdf.h"

#include <algorithm>

#include "common/Paths.h"
#include "documents/Page.h"
#include "documents/PdfDevice.h"
#include "documents/PdfFiles.h"

namespace quorvel::documents {

namespace {

const QString kArial = QStringLiteral("Arial");
const QString kOrigemPdf = QStringLiteral("Conferência da Fatura - PDF");

constexpr double kCorpo = 7;
// Sizes are in page units; a table row advances 200.
constexpr int kPasso = 200;  // one row
constexpr int kFolga = 100;  // between columns
constexpr int kAntesDoQuadro = 160;

// TEXT cut with "..." until it fits WIDTH.
QString caber(Page& page, const QString& text, int width) {
    // Characters are dropped from the end until text plus "..." fits. When even "..." is too wide
    // the result is "..." alone.
    if (page.textWidth(text) <= width)
        return text;
    QString t = text;
    while (!t.isEmpty() && page.textWidth(t + QStringLiteral("...")) > width)
        t.chop(1);
    return t + QStringLiteral("...");
}

// Holds the cursor and the current table's column layout. quadro sets the layout, and cabecalho
// and celula read it, so they only work after quadro has started a table.
class Impressao {
public:
    Impressao(Page& page)
        : m_page(page), m_largura(page.printableWidth()), m_altura(page.printableHeight()) {}

    // TEXT on as many lines as it needs, broken between words.
    void linha(const QString& text, double pontos, bool negrito) {
        fonte(pontos, negrito);
        QStringList linhas;
        QString atual;
        // Text that fits stays whole; otherwise it is split at spaces, and a single word wider
        // than the page is cut by caber.
        const QStringList palavras = m_page.textWidth(text) <= m_largura
                                         ? QStringList{text}
                                         : text.split(u' ', Qt::SkipEmptyParts);
        for (const QString& palavra : palavras) {
            const QString junto = atual.isEmpty() ? palavra : atual + u' ' + palavra;
            // A word starts a new line only when the line already has text, so no line is ever
            // empty.
            if (!atual.isEmpty() && m_page.textWidth(junto) > m_largura) {
                linhas << atual;
                atual = palavra;
            } else {
                atual = junto;
            }
        }
        linhas << atual;
        for (const QString& l : linhas) {
            // Line height is the point size times 20 plus 80: 8 points take 240, 12 points take
            // 320.
            espaco(int(pontos * 20) + 80);
            m_page.Imprime_Em(m_y, 0, caber(m_page, l, m_largura));
            m_y += int(pontos * 20) + 80;
        }
    }

    void quadro(const Quadro& q) {
        m_y += kAntesDoQuadro;
        // Each column as wide as its widest text, the text columns cut back
        // when the table would not fit the page's width.
        fonte(kCorpo, true);
        const int n = int(q.colunas.size());
        std::vector<int> larguras(size_t(n), 0);
        for (int c = 0; c < n; ++c)
            larguras[size_t(c)] = m_page.textWidth(q.colunas.at(c));
        fonte(kCorpo, false);
        for (int r = 0; r < q.linhas.size(); ++r) {
            for (int c = 0; c < n; ++c)
                larguras[size_t(c)] =
                    std::max(larguras[size_t(c)], m_page.textWidth(q.texto(r, c)));
        }
        int total = 0;
        for (int w : larguras)
            total += w + kFolga;
        // Example: with a total of 12000, a width of 10000 and a widest text column of 3000, the
        // cut is min(2000, 2400) = 2000, so the table fits. Columns never go below 600, so a table
        // can still overflow once every text column is at 600.
        while (total > m_largura) {
            int maior = -1;
            for (int c = 0; c < n; ++c) {
                if (q.tipos.at(c) == TipoColuna::Texto &&
                    (maior < 0 || larguras[size_t(c)] > larguras[size_t(maior)]))
                    maior = c;
            }
            // Numeric columns are never narrowed; their texts would otherwise be cut.
            if (maior < 0 || larguras[size_t(maior)] <= 600)
                break;
            const int corte = std::min(total - m_largura, larguras[size_t(maior)] - 600);
            larguras[size_t(maior)] -= std::max(corte, 1);
            total -= std::max(corte, 1);
        }
        // Each column's left edge is the sum of the widths and gaps before it.
        m_colunas.assign(size_t(n), 0);
        int x = 0;
        for (int c = 0; c < n; ++c) {
            m_colunas[size_t(c)] = x;
            x += larguras[size_t(c)] + kFolga;
        }
        m_larguras = larguras;
        m_quadro = &q;
        cabecalho(false);
        for (int r = 0; r < q.linhas.size(); ++r) {
            // A row that would pass the page bottom starts a new page whose first lines are the
            // table's title and headings.
            if (m_y + kPasso > m_altura) {
                m_page.newPage();
                m_y = 0;
                cabecalho(true);
            }
            fonte(kCorpo, false);
            for (int c = 0; c < n; ++c)
                celula(c, q.texto(r, c));
            m_y += kPasso;
        }
    }

private:
    void fonte(double pontos, bool negrito) {
        m_page.setFontName(kArial);
        m_page.setFontSize(pontos);
        m_page.setBold(negrito);
    }

    void espaco(int altura) {
        if (m_y + altura > m_altura) {
            m_page.newPage();
            m_y = 0;
        }
    }

    void cabecalho(bool continuacao) {
        // Reserves 660: title 240, headings 200 and rule 20, plus one row of 200. This keeps
        // headings from being left at a page bottom with no row under them.
        espaco(3 * kPasso + 60);
        fonte(9, true);
        m_page.Imprime_Em(
            m_y, 0,
            m_quadro->titulo + (continuacao ? QStringLiteral(" (continuação)") : QString()));
        m_y += kPasso + 40;
        fonte(kCorpo, true);
        for (int c = 0; c < int(m_quadro->colunas.size()); ++c)
            celula(c, m_quadro->colunas.at(c));
        m_y += kPasso;
        // The rule spans from the first column to the right edge of the last, 20 above the cursor,
        // and the cursor then moves 20 more.
        m_page.line(0, m_y - 20, m_colunas.back() + m_larguras.back(), m_y - 20);
        m_y += 20;
    }

    void celula(int c, const QString& text) {
        const int largura = m_larguras[size_t(c)];
        const QString t = caber(m_page, text, largura);
        const TipoColuna tipo = m_quadro->tipos.at(c);
        // Integer and money columns end at their column's right edge; every other type starts at
        // its left edge.
        if (tipo == TipoColuna::Inteiro || tipo == TipoColuna::Dinheiro)
            m_page.rightAligned(m_colunas[size_t(c)] + largura, m_y, t);
        else
            m_page.Imprime_Em(m_y, m_colunas[size_t(c)], t);
    }

    Page& m_page;
    int m_largura;
    int m_altura;
    // Distance from the top of the current page; it returns to 0 on each new page.
    int m_y = 0;
    const Quadro* m_quadro = nullptr;
    std::vector<int> m_colunas;
    std::vector<int> m_larguras;
};

}  // namespace

void imprimirConferencia(Page& page, const Conferencia& c, QDate hoje) {
    Impressao p(page);
    p.linha(QStringLiteral("Conferência da Fatura ") + textoDaFatura(c.fatura), 12, true);
    p.linha(QStringLiteral("Subgrupo ") + c.codigoExibido + QStringLiteral("  ") + c.nomeSubgrupo,
            8, false);
    p.linha(QStringLiteral("Fatura anterior: ") +
                (c.temAnterior ? textoDaFatura(c.anterior) : QStringLiteral("(nenhuma)")) +
                QStringLiteral("    Arquivo enviado: ") +
                (c.copia.isEmpty() ? QStringLiteral("(não encontrado)") : c.copia),
            8, false);
    p.linha(QStringLiteral("Totais: ") + (c.totaisConferem ? kConfere : kNaoConfere) +
                QStringLiteral("    Emitido em ") + hoje.toString(QStringLiteral("dd/MM/yyyy")),
            8, true);
    for (const QString& a : c.avisos)
        p.linha(a, 8, false);
    for (const Quadro* q : c.quadros())
        p.quadro(*q);
}

QString nomeDoPdfDaConferencia(const QString& code, const Conferencia& c) {
    return QStringLiteral("Conferencia %1 n.%2 %3.PDF")
        .arg(code)
        .arg(c.fatura.fatura)
        .arg(c.fatura.refatura);
}

QString gravarPdfDaConferencia(const Paths& paths, const QString& code, const Conferencia& c,
                               QDate hoje) {
    ArquivosPdf arquivos(paths, kOrigemPdf);
    arquivos.desenhar(nomeDoPdfDaConferencia(code, c), kOrigemPdf, [&](PdfDevice& device) {
        Page page(device);
        imprimirConferencia(page, c, hoje);
        return page.end() ? ArquivosPdf::Desenho::Completo : ArquivosPdf::Desenho::Incompleto;
    });
    // An empty string when the list of placed files is empty.
    return arquivos.colocar().value(0);
}

}  // namespace quorvel::documents
