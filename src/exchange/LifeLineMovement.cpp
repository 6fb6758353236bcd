/*
 * Turns one received life line into the values of a movement row. Each field is read through the
 * type-5 layout constants and converted to a number, a date or money. The short and long variants
 * differ in where the life's type and certificate come from. A few fields take fixed values: code
 * 0, today's date and the proposal flag S.
 */
#include "exchange/LifeLineMovement.h"

#include "common/Dates.h"
#include "exchange/ReceivedValues.h"
#include "exchange/Reconciliation.h"

namespace quorvel::exchange {

namespace {

// The field's digits as a whole number, through valores::numero.
qint64 numero(const QString& text) {
    return valores::numero(text).toLongLong();
}

QDate data(const QString& text) {
    return dates::fromIso(valores::data(text).toString());
}

}  // namespace

MovimentoValores movimentoDaLinha(const CPY_Vida& r, Variant variant, const Parametros& p,
                                  QDate today) {
    namespace t5 = recebido::tipo5;
    const bool curto = variant == Variant::Short;
    MovimentoValores m;
    m.MOV_CPF = numero(valores::cpf11(r.value(t5::CPF)));
    m.MOV_PIS = numero(r.value(t5::PIS));
    m.MOV_MATRICULA = numero(r.value(t5::MATRICULA));
    m.MOV_IDENT = identificacaoPorTipo(p.SBG_TPIDENT, m.MOV_CPF, m.MOV_MATRICULA, m.MOV_PIS);
    // A short line has no type digit of its own, so the type is told from the certificate; a long
    // line gives it in DIGSEG.
    m.MOV_TIPO = curto ? valores::tipoPeloCertificado(r.value(t5::CODSEG))
                       : int(numero(r.value(t5::DIGSEG)));
    m.MOV_NOME = r.value(t5::NOMESEG);
    m.MOV_DTNASC = data(r.value(t5::DTNAS));
    m.MOV_SEXO = int(numero(r.value(t5::SEXO)));
    m.MOV_ESTCIVIL = int(numero(r.value(t5::ESTCIVIL)));
    // Code 0 keeps the life out of the pre-validation's movement set, which leaves MOV_TPMOV 0
    // out.
    m.MOV_TPMOV = 0;
    m.MOV_DTMOV = today;

    // The capital is the first numbered coverage field; premium and salary arrive as cents.
    const qint64 capital = numero(r.value(recebido::numerado(t5::CAP_COBERT, 1)));
    const Money premio = Money::fromCents(numero(r.value(t5::PR_TOTAL)));
    const Money salario = Money::fromCents(numero(r.value(t5::longo::SALARIO)));
    // The line's value type 1 is always capital over the multiple, whatever
    // the system; the billed salary stands in for a multiple of 0.
    Parametros regra = p;
    regra.SBG_MIGR_NTV = QStringLiteral("N");
    m.MOV_VALOR = valorDoMovimento(regra, capital, premio, salario);

    m.MOV_DOCTO_NUM = r.value(t5::NUM_DOC);
    m.MOV_DOCTO_ORGAO = r.value(t5::ORGAO_DOC);
    m.MOV_DOCTO_UF = r.value(t5::UF_DOC);
    const QDate emissao = data(r.value(t5::EMISS_DOC));
    // An empty or unreadable emission date is stored as zeros in screen form.
    m.MOV_DOCTO_EMISS = emissao.isValid() ? dates::toScreen(emissao) : QStringLiteral("00/00/0000");
    // In a short line the certificate is the code with its digit appended; a long line gives it
    // whole in CODSEG.
    m.MOV_CERTIFIC = curto ? r.value(t5::CODSEG) + r.value(t5::DIGSEG) : r.value(t5::CODSEG);
    m.MOV_FLAG_PROPOSTA = QStringLiteral("S");
    m.MOV_IDTITCONJ = numero(r.value(t5::longo::IDTITCONJ));
    // A spouse is kept under its titular's identification when the line
    // gives it (long layout).
    if (m.MOV_TIPO == 2 && m.MOV_IDTITCONJ != 0)
        m.MOV_IDENT = m.MOV_IDTITCONJ;
    // The received capital and premium become the previous values that later alterations are
    // compared with, through MOV_CAPITAL_ANT and MOV_PREMIO_ANT.
    m.MOV_CAPITAL_ANT = capital;
    m.MOV_PREMIO_ANT = premio;
    m.MOV_ADMISSAO = data(r.value(t5::longo::ADMISSAO));
    m.MOV_CERTIFIC_TIT = 0;
    return m;
}

}  // namespace quorvel::exchange
