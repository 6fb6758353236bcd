/*
 * Prints a landscape listing of movement rows. imprimir starts the shared line position past the
 * last row, so the first row brings a header, and after that a header comes whenever the position
 * passes kUltima. cabecalho breaks the page after the first and prints the title, date, page
 * number and column titles. linha prints one row at fixed column positions. The value is
 * right-aligned to direitaValor, and its proposal mark is placed at marca. EstadoImpressao carries
 * the line position, page counter and rows per page between these calls.
 */
#include "documents/RelacaoMovimento.h"

#include <algorithm>

#include "common/Dates.h"
#include "common/Error.h"
#include "common/Formats.h"
#include "common/UserInteraction.h"
#include "documents/Artwork.h"
#include "documents/TextosLinha.h"
#include "movement/MovimentoValores.h"

namespace quorvel::documents {

namespace {

const QString kSourceCabecalho = QStringLiteral("Form Imprimir - Cabeçalho");

constexpr int kInicio = 1680;
constexpr int kUltima = 9600;  // a row below it starts a page
constexpr int kPasso = 240;
// The value column ends at 16000 and the mark starts at 16050, unless the
// mark "**" would then pass the printable width: both move left as far as
// it needs.
constexpr int kDireitaValor = 16000;
constexpr int kMarca = 16050;
constexpr int kFolgaMarca = 12;
constexpr int kLinhasPorPausa = 500;

struct Coluna {
    int x;
    const char* titulo;
};

constexpr Coluna kColunas[] = {
    {240, "Identif"}, {1680, "Tp"},       {2040, "Nome"},     {4680, "Dt.Nasc"},
    {5640, "Sexo"},   {6120, "Est.Civ."}, {7000, "Mov"},      {7500, "Documento"},
    {10500, "CPF"},   {11800, "PIS"},     {13200, "Matríc."}, {14000, "Certificado"},
};

}  // namespace

// Unknown codes give an empty label, so the value column then has no title.
QString rotuloValor(int tpvalor) {
    switch (tpvalor) {
        case 1:
            return QStringLiteral("Salário");
        case 2:
            return QStringLiteral("Prêmio");
        case 3:
            return QStringLiteral("Capital");
        case 4:
            return QStringLiteral("Prêmio c/IOF");
        default:
            return {};
    }
}

RelacaoMovimento::RelacaoMovimento(Page& page, EstadoImpressao& estado, const Parametros& p,
                                   QString titulo, QDate hoje)
    : m_page(page),
      m_estado(estado),
      m_p(p),
      m_titulo(std::move(titulo)),
      m_hoje(hoje),
      m_rotuloValor(rotuloValor(p.SBG_TPVALOR)) {}

void RelacaoMovimento::imprimir(const std::vector<MovimentoValores>& linhas) {
    m_page.setOrientation(Orientation::Landscape);
    // 12000 is above kUltima (9600), so the first row triggers the header.
    m_estado.linhaAtual = 12000;
    int feitas = 0;
    for (const MovimentoValores& v : linhas) {
        // Rows fall at 1680, 1920 and on up to 9600 inclusive, which is (9600 − 1680) / 240 + 1 =
        // 34 rows per page.
        if (m_estado.linhaAtual > kUltima)
            cabecalho();
        linha(v);
        m_estado.linhaAtual += kPasso;
        ++m_estado.linhasNaPagina;
        // feitas advances only when m_ui is set; progress is reported at rows 500, 1000 and so on.
        if (m_ui && ++feitas % kLinhasPorPausa == 0) {
            m_ui->progressSet(feitas);
            m_ui->keepAlive();
        }
    }
}

void RelacaoMovimento::cabecalho() {
    try {
        // While the counter is 1 or below, the header goes on the page the document opens with,
        // because Page ignores a break before anything is drawn.
        if (m_estado.contadorPagina > 1)
            m_page.newPage();
        m_page.setFontName(QStringLiteral("Arial Narrow"));
        m_page.setFontSize(12);
        m_page.setBold(true);
        m_page.image(200, 200, kLogoFabricante.width(), kLogoFabricante.height(), makerLogo());
        m_page.Imprime_Em(720, 4000, m_titulo);
        // The text is right-aligned to the printable width, so the leading spaces only add to its
        // width on the left.
        m_estado.texto = QString(15, QLatin1Char(' ')) + QStringLiteral("Data: ") +
                         dates::toScreen(m_hoje) + QStringLiteral("   Página: ") +
                         QString::number(m_estado.contadorPagina);
        m_page.rightAligned(m_page.printableWidth(), 720, m_estado.texto);

        m_page.setFontSize(8);
        for (const Coluna& c : kColunas)
            m_page.Imprime_Em(1440, c.x, QString::fromUtf8(c.titulo));
        // The title shares the value column's right edge, so it lines up with the values below.
        m_page.rightAligned(direitaValor(), 1440, m_rotuloValor);
        m_page.setBold(false);
        ++m_estado.contadorPagina;
        m_estado.linhaAtual = kInicio;
        m_estado.linhasNaPagina = 0;
    } catch (const Error& e) {
        // Only quorvel::Error is relabelled with the header's source; other exceptions pass
        // through unchanged.
        throw e.relabelled(kSourceCabecalho);
    }
}

void RelacaoMovimento::linha(const MovimentoValores& v) {
    // The flag is true only when SBG_MIGR_NTV is exactly "S".
    const TextosLinha t = TextosLinha::de(v, m_p.SBG_MIGR_NTV == QLatin1String("S"));
    m_page.setFontName(QStringLiteral("Courier New"));
    m_page.setFontSize(7);
    m_page.setBold(false);
    const QString valores[] = {
        QString::number(v.MOV_IDENT),
        t.tipo,
        v.MOV_NOME.trimmed(),
        dates::toScreen(v.MOV_DTNASC),
        t.sexo,
        t.estadoCivil,
        t.movimento,
        t.documento,
        t.cpf,
        QString::number(v.MOV_PIS),
        QString::number(v.MOV_MATRICULA),
        v.MOV_CERTIFIC.trimmed(),
    };
    const int y = m_estado.linhaAtual;
    for (std::size_t i = 0; i < std::size(kColunas); ++i) {
        // Empty fields are skipped rather than drawn.
        if (!valores[i].isEmpty())
            m_page.Imprime_Em(y, kColunas[i].x, valores[i]);
    }
    const QString valor =
        m_p.SBG_TPVALOR == 3 ? formats::wholeOfMoney(v.MOV_VALOR) : formats::money(v.MOV_VALOR);
    m_page.rightAligned(direitaValor(), y, valor);
    const QString flag = v.MOV_FLAG_PROPOSTA.trimmed();
    // Only "X" and "N", after trimming, get a mark; any other flag leaves the mark column empty.
    if (flag == QLatin1String("X"))
        m_page.Imprime_Em(y, marca(), QStringLiteral("**"));
    else if (flag == QLatin1String("N"))
        m_page.Imprime_Em(y, marca(), QStringLiteral("*"));
}

int RelacaoMovimento::marca() {
    // The mark is measured in the row font, and the caller's font is restored afterwards, so
    // calling this from the header leaves Arial Narrow 8 bold in place.
    const PrintFont antes = m_page.font();
    m_page.setFontName(QStringLiteral("Courier New"));
    m_page.setFontSize(7);
    m_page.setBold(false);
    const int x =
        std::min(kMarca, m_page.printableWidth() - m_page.textWidth(QStringLiteral("**")));
    m_page.setFontName(antes.face);
    m_page.setFontSize(antes.points);
    m_page.setBold(antes.bold);
    return x;
}

int RelacaoMovimento::direitaValor() {
    // With the mark at 16050 this gives min(16000, 16038) = 16000; with the mark pushed to 15900
    // it gives 15888.
    return std::min(kDireitaValor, marca() - kFolgaMarca);
}

}  // namespace quorvel::documents
