/*
 * Prints one health declaration page for a life on a Page. imprimir sets portrait, draws the fixed
 * mask (header, frames, labels, notice, questionnaire, beneficiaries, signatures) and then the
 * life's values, and only then starts a new page. The migrated flag, read once from SBG_MIGR_NTV,
 * selects one of two layouts. Migrated subgroups get the insurer's header lines and questionnaire;
 * the others get the maker's logo and questionnaire. The texts live in constexpr tables of twip
 * coordinates printed by small helpers, and each block sets its own face, size and weight before
 * printing.
 */
#include "documents/DeclaracaoSaude.h"

#include "common/Dates.h"
#include "common/Error.h"
#include "common/Formats.h"
#include "documents/Artwork.h"
#include "documents/DeclarationFrames.h"
#include "documents/Page.h"
#include "documents/TextosLinha.h"
#include "movement/MovimentoValores.h"
#include "movement/ValidationRules.h"

namespace quorvel::documents {

namespace {

// The label given to any Error thrown while the page is drawn or filled, so the report names this
// form.
const QString kSourceMascara = QStringLiteral("Form Imprimir - Máscara DSA");

// A text at (X, Y).
struct Texto {
    // Twips: x is the column and y the row. Imprime_Em takes them in the order (y, x).
    int x, y;
    const char* texto;
};

// A question: its number and text, and a continuation line (0: none).
struct Questao {
    const char* item;
    int y;
    const char* texto;
    // Read only when continuacao is non-null, so entries without a continuation carry 0 and
    // nullptr.
    int yContinuacao;
    const char* continuacao;
};

// These labels, at y 1700, fall inside the yellow band (1674 to 1882). Their values print below it
// at 2050, at the same x except the productive unit (label at 1600, value at 2000).
constexpr Texto kRotulosSubgrupo[] = {
    {100, 1700, "COD.MOV."},
    {1600, 1700, "UNIDADE PRODUTIVA"},
    {3300, 1700, "CÓDIGO SUBGRUPO"},
    {5000, 1700, "NOME DO SUBGRUPO"},
};

// Two rows of labels, at 2550 and 3100. valores prints the matching values 300 twips lower, at
// 2850 and 3400.
constexpr Texto kRotulosProponente[] = {
    {100, 2550, "NOME COMPLETO"},   {5000, 2550, "DOCUMENTO"},
    {8750, 2550, "MATRÍCULA"},      {9800, 2550, "INÍCIO VIGÊNCIA"},
    {100, 3100, "DATA NASCIMENTO"}, {2000, 3100, "CPF"},
    {4250, 3100, "SEXO"},           {5000, 3100, "EST.CIVIL"},
    {7000, 3100, "CAPITAL"},        {8750, 3100, "CERTIFICADO"},
};

constexpr Texto kAviso[] = {
    {300, 3900,
     "ESTA DECLARAÇÃO É OBRIGATÓRIA E DEVERÁ SER PREENCHIDA DE PRÓPRIO PUNHO PELO PROPONENTE, EM "
     "CASOS DE SEGUROS "},
    {300, 4100,
     "NOVOS E DE ALTERAÇÃO DE CAPITAIS, OBSERVADOS OS LIMITES DE CAPITAIS PARA A COBERTURA DE "
     "MORTE NELA CONSTANTES. O "},
    {300, 4300,
     "NÃO CUMPRIMENTO DESTAS EXIGÊNCIAS IMPLICARÁ NA NÃO ACEITAÇÃO DA PROPOSTA SE SEGURO. RESPONDA "
     "AS PERGUNTAS "},
    {300, 4500,
     "ABAIXO, ESCREVENDO POR EXTENSO \"SIM\" OU \"NÃO\" E TODOS OS COMPLEMENTOS DE INFORMACÕES "
     "SOLICITADAS."},
    {300, 4700, "USE O VERSO SE NECESSÁRIO."},
};

// The table heading sits at 5050, just under the table's top rule at 4994. The two answer columns
// start past the rules at 8471 and 9881.
constexpr Texto kCabecalhoQuestoes[] = {
    {400, 5050, "ITEM"},
    {8700, 5050, "PRINCIPAL"},
    {10100, 5050, "CÔNJUGE"},
};

// Row numbers 1 to 5 each fall between two rules of the grid: 12000 between 11845 and 12233, and
// so on down to 13500 between 13367 and 13740.
constexpr Texto kCabecalhoBeneficiarios[] = {
    {2800, 11500, "BENEFICIÁRIOS"},
    {6750, 11500, "DATA DE NASCIMENTO"},
    {9200, 11500, "GRAU DE PARENTESCO"},
    {500, 12000, "1"},
    {500, 12400, "2"},
    {500, 12800, "3"},
    {500, 13150, "4"},
    {500, 13500, "5"},
};

constexpr Texto kDeclaracao[] = {
    {500, 14000,
     "Declaro para os devidos fins e efeitos, que as informações prestadas são verdadeiras e "
     "completas, estando ciente de que, de acordo com o artigo 1.444 do Código"},
    {500, 14200,
     "Civil Brasileiro, se omiti circunstâncias ou informações que possam influir na aceitação da "
     "proposta ou na taxa do prêmio individual, perderei o direito ao valor do"},
    {500, 14400, "seguro."},
};

// Fourteen questions, one per table row. Each y lies just below a row rule (5500 under 5412,
// through 10900 under 10800), and a continuation line sits 150 lower.
constexpr Questao kFabricante[] = {
    {"1", 5500,
     "Encontra-se atualmente em plena atividade de trabalho? Em caso negativo especifique o "
     "motivo.",
     0, nullptr},
    {"2", 5900,
     "É tripulante profissional ou amador de qualquer aeronave, ou paraquedismo ou voô? Pratica "
     "competições desportivas? ",
     6050, "Esclareça se amador ou profissional."},
    {"3", 6350,
     "É portador de alguma moléstia que o obrigue a consultar médicos ou fazer exames "
     "periódicamente? Esclareça.",
     0, nullptr},
    {"4", 6750,
     "Já foi submetido a tratamento médico em regime hospitalar? Qual(is) o(s) diagnóstico(s), "
     "hospital e período de internação?",
     0, nullptr},
    {"5", 7170,
     "Já foi submetido à alguma intervenção cirúrgica, inclusive biópsia? Qual(IS)? Quando? ", 0,
     nullptr},
    {"6", 7570,
     "Já foi submetido a tratamento com radioterapia, quimioterapia ou outros tratamentos em "
     "período prolongado? Quando? ",
     0, nullptr},
    {"7", 7950,
     "Tem alguma deficiência de orgão dos sentidos (Visão ou Audição) ou defeitos físicos em "
     "membros e órgãos? ",
     8100, "Cite-os indicando o grau de redução funcional."},
    {"8", 8400,
     "Já teve alguma proposta de seguro de vida, de acidentes pessoais ou de planos de saúde "
     "recusada? ",
     8550, "Caso afirmativo especifique qual seguradora, quando e qual o motivo. "},
    // Items 9 and 13 sit 30 twips higher: at 9000 and 10650 their second
    // lines cross the row's rule.
    {"9", 8820,
     "Tem atualmente alguma proposta de seguro pendente de aceitação em qualquer seguradora? ",
     8970,
     "Caso afirmativo especifique qual seguradora e qual o limite máximo de "
     "responsabilidade."},
    {"10", 9250,
     "Já recebeu indenização por acidente ou doença? Em caso afirmativo, cite a seguradora, "
     "motivo e data da indenização. ",
     0, nullptr},
    // The continuation one line below the question (only 100 twips down
    // it would overprint it).
    {"11", 9650,
     "Tem outro(s) seguro(s) de vida em grupo ou acidentes pessoais em vigor nesta data? ", 9800,
     "Em caso afirmativo, cite a(s) seguradora(s), data de contratação e limite(s) máximo(s) de "
     "responsabilidade."},
    {"12", 10100,
     "Faz uso rotineiro de algum tipo de medicamento? Caso afirmativo, especifique o motivo e qual "
     "o medicamento.",
     0, nullptr},
    {"13", 10470,
     "Já realizou exames laboratoriais complementares para detecção de doenças, tais como: "
     "diabetes, câncer, AIDS, renais, hepáticas?",
     10620, "Caso afirmativo, mencionar o resultado e anexar cópia dos exames."},
    {"14", 10900,
     "Já foi submetido a exames complementares especializados, tais como: teste ergométrico, "
     "cateterismo, tomografia computadorizada",
     11050, "ou outros. Caso afirmativo, esclareça ou anexe cópia dos exames."},
};

// The first six rows hold the health questions. The seventh row (7890 to 8307) is left for the
// "DECLARAÇÃO DE ATIVIDADE" heading that questionarioSeguradora prints at 7950.
constexpr Questao kSaudeSeguradora[] = {
    {"1", 5500,
     "Encontra-se atualmente em plena atividade de trabalho? Em caso negativo especifique o "
     "motivo.Exemplos:aposentado por tempo ",
     5650, " de serviço, aposentado por doença, desempregado, etc"},
    {"2", 5900,
     "Tem alguma deficiência de órgãos dos sentidos(Visão ou Audição) ou defeitos fisicos em "
     "membros ou órgãos? Cite-os, indicando",
     6050, " o grau de redução funcional."},
    {"3", 6350, "Encontra-se atualmente em perfeita condições de saúde?", 0, nullptr},
    {"4", 6750,
     "Faz uso rotineiro de algum tipo de medicamento? Caso afirmativo, especifique qual o motivo "
     "e qual o medicamento",
     0, nullptr},
    {"5", 7120,
     "É ou foi portador de alguma moléstia, que o tenha obrigado a consultar médicos e/ou "
     "realizar exames complementares  ",
     7280,
     "inclusive biopsia e/ou punção? Exemplo:problemas cardiológicos,pulmonares,diabetes,"
     "hipertensão,etc. Cite-as ? "},
    {"6", 7550,
     "Sofre ou sofreu de alguma moléstia que o tenha obrigado a hospitalizar-se para tratamento "
     "clínico e/ou ",
     7700,
     "cirurgico, ou afastar-se de suas atividades normais de trabalho? Indique as moléstias "
     "e detalhes."},
};

// Numbering resumes at 7 below that heading, in the rows starting at 8307 and 8725; the rows below
// 9143 stay blank in this layout.
constexpr Questao kAtividadeSeguradora[] = {
    {"7", 8400, "Pratica algum esporte? Qual a frequência? Esclareça se é Amador ou Profissional ",
     0, nullptr},
    {"8", 8800,
     "Tem outro(s) seguro(s) de vida em grupo ou acidentes pessoais em vigor nesta data? ", 8950,
     "Em caso afirmativo, cite a(s) seguradora(s), data de contratação e limite(s) máximo(s) de "
     "responsabilidade."},
};

// Each text prints in the page's current font, so callers choose the face first.
template <std::size_t N>
void textos(Page& page, const Texto (&t)[N]) {
    for (const Texto& x : t)
        page.Imprime_Em(x.y, x.x, QString::fromUtf8(x.texto));
}

template <std::size_t N>
void questoes(Page& page, const Questao (&q)[N]) {
    // The item number at x 500 and the text at x 1000 sit on either side of the table's first
    // column rule at 945.
    for (const Questao& x : q) {
        page.Imprime_Em(x.y, 500, QString::fromUtf8(x.item));
        page.Imprime_Em(x.y, 1000, QString::fromUtf8(x.texto));
        if (x.continuacao)
            page.Imprime_Em(x.yContinuacao, 1000, QString::fromUtf8(x.continuacao));
    }
}

// Face, size and weight are set together so that nothing carries over from the previous block.
void fonte(Page& page, const char* face, double pontos, bool negrito) {
    page.setFontName(QString::fromUtf8(face));
    page.setFontSize(pontos);
    page.setBold(negrito);
}

}  // namespace

QString capitalDeclaracao(const Parametros& p, const MovimentoValores& v, const QDate& hoje) {
    switch (p.SBG_TPVALOR) {
        case 1:
            // The age is taken at HOJE, the day the document is made, so the same life can fall
            // into another age tier on a different day.
            return formats::whole(
                Capital_Do_Salario(p, v.MOV_VALOR, Calcula_Idade(v.MOV_DTNASC, hoje)));
        case 3:
            return formats::wholeOfMoney(v.MOV_VALOR);
        default:
            // An empty text makes valores skip the CAPITAL field, leaving its box blank.
            return {};
    }
}

DeclaracaoSaude::DeclaracaoSaude(Page& page, const Parametros& p, QString codigo, QDate hoje,
                                 LinhasEmpresa empresa)
    : m_page(page),
      m_p(p),
      m_codigo(std::move(codigo)),
      m_hoje(hoje),
      m_empresa(std::move(empresa)),
      m_migrado(p.SBG_MIGR_NTV == QLatin1String("S")) {}

void DeclaracaoSaude::imprimir(const MovimentoValores& v) {
    try {
        m_page.setOrientation(Orientation::Portrait);
        mascara();
        valores(v);
    } catch (const Error& e) {
        // Failures from either stage are rethrown under this form's label, and newPage is then
        // skipped.
        throw e.relabelled(kSourceMascara);
    }
    m_page.newPage();
}

void DeclaracaoSaude::cabecalhoSeguradora() {
    // One face on every page, whatever the last page ended with.
    fonte(m_page, "Arial", 7, false);
    m_page.Imprime_Em(500, 100, QStringLiteral("Nortavia Seguros de Vida e Previdência"));
    // These values come from the settings through LinhasEmpresa; a key absent from the file prints
    // its placeholder default.
    m_page.Imprime_Em(650, 100, QStringLiteral("CNPJ ") + m_empresa.seguradoraCnpj);
    m_page.Imprime_Em(800, 100, QStringLiteral("Processo SUSEP VG ") + m_empresa.processoSusepVG);
    m_page.Imprime_Em(950, 100, QStringLiteral("Processo SUSEP AP ") + m_empresa.processoSusepAP);
}

void DeclaracaoSaude::mascara() {
    if (m_migrado)
        cabecalhoSeguradora();
    fonte(m_page, "Arial", 12, true);
    m_page.Imprime_Em(800, 3900, QStringLiteral("DECLARAÇÃO DE SAÚDE E ATIVIDADE"));
    // Only the maker's layout carries the maker's logo, sized from kLogoFabricante. The insurer's
    // logo is drawn at 9150, 200 in both layouts.
    if (!m_migrado)
        m_page.image(200, 240, kLogoFabricante.width(), kLogoFabricante.height(), makerLogo());
    m_page.image(9150, 200, 1800, 800, insurerLogo());
    // Both frames are drawn before any label, so the band's yellow fill lies under the texts
    // printed on it.
    molduraCorpoDeclaracao(m_page);
    molduraCabecalhoDeclaracao(m_page);

    fonte(m_page, "Arial Narrow", 8, false);
    textos(m_page, kRotulosSubgrupo);
    // Only size and weight change, so this heading keeps Arial Narrow, at 10 points bold.
    m_page.setFontSize(10);
    m_page.setBold(true);
    m_page.Imprime_Em(2300, 100, QStringLiteral("DADOS DO PROPONENTE"));
    fonte(m_page, "Arial Narrow", 8, false);
    textos(m_page, kRotulosProponente);
    fonte(m_page, "Arial", 8, false);
    textos(m_page, kAviso);
    // Arial 8 turns bold for the table heading; questionarioFabricante prints its own heading in
    // that same state.
    m_page.setBold(true);
    textos(m_page, kCabecalhoQuestoes);

    if (m_migrado)
        questionarioSeguradora();
    else
        questionarioFabricante();

    fonte(m_page, "Arial Narrow", 8, true);
    textos(m_page, kCabecalhoBeneficiarios);
    fonte(m_page, "Times New Roman", 8, false);
    textos(m_page, kDeclaracao);
    m_page.setBold(true);
    // 55 underscores and a space, printed at x 500 and x 6000 for place and date and for the
    // signature, with their captions 200 twips lower.
    const QString assinatura = QString(55, QLatin1Char('_')) + QLatin1Char(' ');
    m_page.Imprime_Em(14700, 500, assinatura);
    m_page.Imprime_Em(14700, 6000, assinatura);
    m_page.Imprime_Em(14900, 2400, QStringLiteral("LOCAL E DATA"));
    m_page.Imprime_Em(14900, 7000, QStringLiteral("ASSINATURA DO PROPONENTE"));
    // The broker's code and name, near the foot of the declaration box (13845 to 15591).
    m_page.Imprime_Em(15400, 500,
                      QStringLiteral("Corretor: ") + QString::number(m_p.SBG_CORRETOR_COD) +
                          QStringLiteral(" - ") + m_p.SBG_CORRETOR_NOME);
}

void DeclaracaoSaude::questionarioFabricante() {
    // Still the bold face of the question table's heading.
    m_page.Imprime_Em(5050, 3500, QStringLiteral("DESCRIÇÃO DOS ITENS"));
    // The maker's questions print in regular Times at 7 points, after the bold heading.
    fonte(m_page, "Times New Roman", 7, false);
    questoes(m_page, kFabricante);
}

void DeclaracaoSaude::questionarioSeguradora() {
    // The insurer's questionnaire puts a Times 8 bold heading over each block and returns to 7
    // regular for the questions.
    fonte(m_page, "Times New Roman", 8, true);
    m_page.Imprime_Em(5050, 3500, QStringLiteral("DECLARAÇÃO DE SAÚDE"));
    fonte(m_page, "Times New Roman", 7, false);
    questoes(m_page, kSaudeSeguradora);
    fonte(m_page, "Times New Roman", 8, true);
    m_page.Imprime_Em(7950, 3000, QStringLiteral("DECLARAÇÃO DE ATIVIDADE"));
    fonte(m_page, "Times New Roman", 7, false);
    questoes(m_page, kAtividadeSeguradora);
}

void DeclaracaoSaude::valores(const MovimentoValores& v) {
    // The movement, CPF, sex and marital status texts come from TextosLinha, built with the same
    // migrated flag as the layout.
    const TextosLinha t = TextosLinha::de(v, m_migrado);
    fonte(m_page, "Arial Narrow", 8, true);
    // Each value sits 300 twips under its label (1700 to 2050, 2550 to 2850, 3100 to 3400). A few
    // are shifted right of their label: the unit to 2000, the birth date to 250 and the start date
    // to 9850.
    const std::pair<QPoint, QString> campos[] = {
        {{100, 2050}, t.movimento},
        {{2000, 2050}, QString::number(m_p.SBG_UP_COD)},
        {{3300, 2050}, m_codigo},
        {{5000, 2050}, m_p.SBG_NOME},
        {{100, 2850}, v.MOV_NOME},
        {{5000, 2850},
         v.MOV_DOCTO_NUM + QLatin1Char(' ') + v.MOV_DOCTO_ORGAO.trimmed() + QLatin1Char(' ') +
             v.MOV_DOCTO_UF + QLatin1Char(' ') + v.MOV_DOCTO_EMISS.trimmed()},
        {{8750, 2850}, QString::number(v.MOV_MATRICULA)},
        {{9850, 2850}, dates::toScreen(m_p.SBG_INICVIG)},
        {{250, 3400}, dates::toScreen(v.MOV_DTNASC)},
        {{2000, 3400}, t.cpf},
        {{4250, 3400}, t.sexo},
        {{5000, 3400}, t.estadoCivil},
        {{7000, 3400}, capitalDeclaracao(m_p, v, m_hoje)},
        {{8750, 3400}, textoCertificado(v.MOV_CERTIFIC)},
    };
    // Empty texts are skipped, such as the capital of a premium subgroup, so their boxes stay
    // blank for the insured to fill in.
    for (const auto& [at, texto] : campos) {
        if (!texto.isEmpty())
            m_page.Imprime_Em(at.y(), at.x(), texto);
    }
}

}  // namespace quorvel::documents
