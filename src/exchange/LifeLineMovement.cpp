#include "exchange/LifeLineMovement.h"

#include "common/Dates.h"
#include "exchange/ReceivedValues.h"
#include "exchange/Reconciliation.h"

namespace quorvel::exchange {

namespace {

qint64 numero(const QString& text) {
    return valores::numero(text).toLongLong();
}

QDate data(const QString& text) {
    return dates::fromIso(valores::data(text).toString());
}

// The CPF carried in 15 columns, as its 11 digits (the same reading as the
// billed lives, so that the identifications meet at the next invoice).
qint64 cpf11(const QString& cpf) {
    return numero(cpf.trimmed().rightJustified(15, QLatin1Char('0')).right(11));
}

int tipoPeloCertificado(const QString& codseg) {
    const QString t = codseg.trimmed();
    if (t.isEmpty())
        return 2;
    return QStringLiteral("02468").contains(t.back()) ? 1 : 2;
}

}  // namespace

MovimentoValores movimentoDaLinha(const CPY_Vida& r, Variant variant, const Parametros& p,
                                  QDate today) {
    const auto f = [&](const char* name) { return r.value(QLatin1String(name)); };
    const bool curto = variant == Variant::Short;
    MovimentoValores m;
    m.MOV_CPF = cpf11(f("CPF"));
    m.MOV_PIS = numero(f("PIS"));
    m.MOV_MATRICULA = numero(f("MATRICULA"));
    m.MOV_IDENT = identificacaoPorTipo(p.SBG_TPIDENT, m.MOV_CPF, m.MOV_MATRICULA, m.MOV_PIS);
    m.MOV_TIPO = curto ? tipoPeloCertificado(f("CODSEG")) : int(numero(f("DIGSEG")));
    m.MOV_NOME = f("NOMESEG");
    m.MOV_DTNASC = data(f("DTNAS"));
    m.MOV_SEXO = int(numero(f("SEXO")));
    m.MOV_ESTCIVIL = int(numero(f("ESTCIVIL")));
    m.MOV_TPMOV = 0;
    m.MOV_DTMOV = today;

    const qint64 capital = numero(f("CAP_COBERT_1"));
    const Money premio = Money::fromCents(numero(f("PR_TOTAL")));
    const Money salario = Money::fromCents(numero(f("SALARIO")));
    // The line's value type 1 is always capital over the multiple, whatever
    // the system; the billed salary stands in for a multiple of 0.
    Parametros regra = p;
    regra.SBG_MIGR_NTV = QStringLiteral("N");
    m.MOV_VALOR = valorDoMovimento(regra, capital, premio, salario);

    m.MOV_DOCTO_NUM = f("NUM_DOC");
    m.MOV_DOCTO_ORGAO = f("ORGAO_DOC");
    m.MOV_DOCTO_UF = f("UF_DOC");
    const QDate emissao = data(f("EMISS_DOC"));
    m.MOV_DOCTO_EMISS = emissao.isValid() ? dates::toScreen(emissao) : QStringLiteral("00/00/0000");
    m.MOV_CERTIFIC = curto ? f("CODSEG") + f("DIGSEG") : f("CODSEG");
    m.MOV_FLAG_PROPOSTA = QStringLiteral("S");
    m.MOV_IDTITCONJ = numero(f("IDTITCONJ"));
    // A spouse is kept under its titular's identification when the line
    // gives it (long layout).
    if (m.MOV_TIPO == 2 && m.MOV_IDTITCONJ != 0)
        m.MOV_IDENT = m.MOV_IDTITCONJ;
    m.MOV_CAPITAL_ANT = capital;
    m.MOV_PREMIO_ANT = premio;
    m.MOV_ADMISSAO = data(f("ADMISSAO"));
    m.MOV_CERTIFIC_TIT = 0;
    return m;
}

}  // namespace quorvel::exchange
