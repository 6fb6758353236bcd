/*
 * Converts each line of a client's own import layout (positions, widths and literals held in
 * LayoutProprio) into a standard movement record. Every field is validated, and each failure adds
 * one error-kind bit. A line with no bits is rewritten in the current standard layout.
 * ConversaoPropria carries state from line to line: after a birth-date error the document rule is
 * no longer applied, and once any line has errors no later line reaches the output.
 * validarArquivoProprio joins the accepted lines with CRLF. gravarArquivoProprio saves the result
 * under the 11-digit subgroup code.
 */
#include "import/ClientLayout.h"

#include <QSaveFile>

#include "common/Clock.h"
#include "common/DurableFile.h"
#include "common/Paths.h"
#include "import/ImportText.h"
#include "import/LeitorDeLinhas.h"
#include "import/StandardLayout.h"
#include "movement/ValidationRules.h"
#include "session/Parametros.h"

namespace quorvel::importacao {

namespace {

// The emission-date text meaning "none"; step 12 compares against it to decide whether a document
// is kept.
const QString kSemEmissao = QStringLiteral("00/00/0000");
// Matches the send layout's 13-character VALOR_TXT, which holds whole cents.
constexpr qint64 kMaiorValor = 9999999999999;  // 13 digits of hundredths

// A two-digit year above the current year's last two digits goes to 19xx, any other to 20xx, and
// non-digits get "19". With anoAtual 2024: "30" gives "1930", "24" gives "2024", "05" gives
// "2005".
QString ano(const QString& aa, int anoAtual) {
    const bool passado = soDigitos(aa) && aa.toInt() > anoAtual % 100;
    return (passado || !soDigitos(aa) ? QStringLiteral("19") : QStringLiteral("20")) + aa;
}

// Takes a lowercase Portuguese or English three-letter month, compared exactly, and returns it as
// two digits ("fev" or "feb" gives "02"). Any other text gives an empty month.
QString mes(const QString& nome) {
    static const char* const kMeses[12][2] = {{"jan", "jan"}, {"fev", "feb"}, {"mar", "mar"},
                                              {"abr", "apr"}, {"mai", "may"}, {"jun", "jun"},
                                              {"jul", "jul"}, {"ago", "aug"}, {"set", "sep"},
                                              {"out", "oct"}, {"nov", "nov"}, {"dez", "dec"}};
    for (int i = 0; i < 12; ++i) {
        if (nome == QLatin1String(kMeses[i][0]) || nome == QLatin1String(kMeses[i][1]))
            return QString::number(i + 1).rightJustified(2, QLatin1Char('0'));
    }
    return {};
}

QString data(const QString& dia, const QString& mesTexto, const QString& anoTexto) {
    return dia + QLatin1Char('/') + mesTexto + QLatin1Char('/') + anoTexto;
}

// Removes every occurrence of each listed character, wherever it appears.
QString semPontuacao(QString s, const char* chars) {
    for (const char* c = chars; *c; ++c)
        s.remove(QLatin1Char(*c));
    return s;
}

// The file's text equals LITERAL (blanks around it aside); an empty literal
// matches nothing.
bool igual(const QString& valor, const QString& literal) {
    const QString lit = semBrancos(literal);
    return !lit.isEmpty() && valor == lit;
}

// The digits are padded to 11 before the check, so a CPF written without its leading zeros still
// validates.
bool cpfValido(const QString& digitos) {
    QString cpf = comZeros(digitos, 11);
    return Valida_CPF(cpf);
}

// Matches the layout's literals in a fixed order; anything unmatched, an empty field included,
// falls to the last code. With SBG_MIGR_NTV "N", divorced is 5 and other is 6. Otherwise divorced
// shares 4 with desquitado and other is 5.
QString estadoCivil(const QString& v, const LayoutProprio& l, const Parametros& p) {
    const bool nativo = p.SBG_MIGR_NTV == QStringLiteral("N");
    if (igual(v, l.LAY_LIT_SOLTEIRO))
        return QStringLiteral("1");
    if (igual(v, l.LAY_LIT_CASADO))
        return QStringLiteral("2");
    if (igual(v, l.LAY_LIT_VIUVO))
        return QStringLiteral("3");
    if (igual(v, l.LAY_LIT_DESQUITADO))
        return QStringLiteral("4");
    if (igual(v, l.LAY_LIT_DIVORCIADO))
        return nativo ? QStringLiteral("5") : QStringLiteral("4");
    return nativo ? QStringLiteral("6") : QStringLiteral("5");
}

// Hundredths of the digits V divided by DIVISOR; -1 when over 13 digits.
qint64 centesimos(const QString& digitos, qint64 divisor) {
    // More than 18 significant digits could overflow toLongLong, so such input is rejected before
    // conversion.
    if (digitosSignificativos(digitos) > 18)
        return -1;
    const qint64 v = digitos.toLongLong();
    qint64 c;
    // Divisors of 1, 10 or 100 scale up, with an overflow check before the multiply. Two decimals,
    // "12345": k=1, 12345 hundredths. No decimals, "150": k=100, 15000. Larger divisors round half
    // away: three decimals, "12345" divided by 10 gives 1235.
    if (divisor <= 100) {
        const qint64 k = 100 / divisor;
        if (v > kMaiorValor / k)
            return -1;
        c = v * k;
    } else {
        c = divRoundHalfAway(v, divisor / 100);
    }
    return c > kMaiorValor ? -1 : c;
}

// The document number in the entry screen's 13-character form.
QString formaDoDocumento(const QString& numero) {
    // Pads the first 12 characters to 12, then adds the 13th or a space: "1234567" becomes
    // "1234567" plus six blanks, a space, 13 characters in all. Characters past the 13th are
    // dropped here; step 12 flags them separately.
    if (numero.isEmpty())
        return {};
    return numero.left(12).leftJustified(12, QLatin1Char(' ')) +
           (numero.size() > 12 ? numero.at(12) : QLatin1Char(' '));
}

}  // namespace

// Turns the client's date format code into dd/mm/yyyy text. Code 1 "31121990" and code 2
// "19901231" both give "31/12/1990". Code 4 reads positions 0-3, 5-6 and 8-9 whatever the
// separators. Codes 9 and 10 read a month name. Any other code returns the text unchanged.
QString converterData(const QString& t, int codigo, int anoAtual) {
    switch (codigo) {
        case 1:
            return data(t.mid(0, 2), t.mid(2, 2), t.mid(4, 4));
        case 2:
            return data(t.mid(6, 2), t.mid(4, 2), t.mid(0, 4));
        case 4:
            return data(t.mid(8, 2), t.mid(5, 2), t.mid(0, 4));
        case 5:
            return data(t.mid(0, 2), t.mid(2, 2), ano(t.mid(4, 2), anoAtual));
        case 6:
            return data(t.mid(4, 2), t.mid(2, 2), ano(t.mid(0, 2), anoAtual));
        case 7:
            return data(t.mid(0, 2), t.mid(3, 2), ano(t.mid(6, 2), anoAtual));
        case 8:
            return data(t.mid(6, 2), t.mid(3, 2), ano(t.mid(0, 2), anoAtual));
        case 9:
            return data(t.mid(0, 2), mes(t.mid(3, 3)), t.mid(7, 4));
        case 10:
            return data(t.mid(0, 2), mes(t.mid(3, 3)), ano(t.mid(7, 2), anoAtual));
        default:
            return t;
    }
}

// 1 to 5 decimals give 10 to 100000; any other count gives 1, so the digits are read as whole
// units.
qint64 divisorDecimais(int decimais) {
    static constexpr qint64 kDivisores[] = {10, 100, 1000, 10000, 100000};
    return decimais >= 1 && decimais <= 5 ? kDivisores[decimais - 1] : 1;
}

// The last column any configured field reaches, where a width of 0 counts as absent. It is capped
// at the reader's longest line and passed to registrosJuntos as the record's end.
int fimDoRegistro(const LayoutProprio& l, int tpident) {
    // Computed in qint64 so that a large position plus width from the layout cannot overflow int.
    const auto ultima = [](int pos, int tam) { return tam > 0 ? qint64(pos) + tam - 1 : 0; };
    const qint64 fins[] = {
        ultima(l.LAY_POS_TPMOV, l.LAY_TAM_TPMOV),
        ultima(l.LAY_POS_TIPSEG, l.LAY_TAM_TIPSEG),
        ultima(l.LAY_POS_NOMSEG, l.LAY_TAM_NOMSEG),
        ultima(l.LAY_POS_DATNAS, l.LAY_TAM_DATNAS),
        ultima(l.LAY_POS_SEXO, l.LAY_TAM_SEXO),
        ultima(l.LAY_POS_ESTCV, l.LAY_TAM_ESTCV),
        ultima(l.LAY_POS_CPF, l.LAY_TAM_CPF),
        ultima(l.LAY_POS_MATR, l.LAY_TAM_MATR),
        ultima(l.LAY_POS_PIS, l.LAY_TAM_PIS),
        ultima(l.LAY_POS_RG, l.LAY_TAM_RG),
        ultima(l.LAY_POS_ORGEMI, l.LAY_TAM_ORGEMI),
        ultima(l.LAY_POS_DATEMI, l.LAY_TAM_DATEMI),
        ultima(l.LAY_POS_UFEMI, l.LAY_TAM_UFEMI),
        ultima(l.LAY_POS_VALOR, l.LAY_TAM_VALOR),
        l.LAY_POS_TITCJ > 0 ? ultima(l.LAY_POS_TITCJ, larguraDaIdentificacao(l, tpident)) : 0,
    };
    qint64 fim = 0;
    for (qint64 f : fins)
        fim = qMax(fim, f);
    return int(qMin<qint64>(fim, LeitorDeLinhas::kMaiorLinha));
}

// Every step runs even after a failure, so one line reports all its errors. res.falha adds the
// step's bit, and the line is written only when no bit is set.
LinhaPropria converterLinhaPropria(const QByteArray& linha, const LayoutProprio& l,
                                   const Parametros& p, const Clock& clock, bool validarDocumento,
                                   const LinhaLida& lida, const TitularPresente& presente) {
    LinhaPropria out;
    RegistroImportacao& r = out.registro;
    r.numeroDaLinha = lida.numero;
    ResultadoValidacao res;
    const int anoAtual = clock.today().year();
    // A field of width 0 is absent and takes its default.
    const auto ler = [&linha](int pos, int tam, const QString& ausente) {
        return tam > 0 ? campo(linha, pos, tam) : ausente;
    };

    const bool temTipoMov = l.LAY_TAM_TPMOV > 0;
    const bool temTipSeg = l.LAY_TAM_TIPSEG > 0;
    // With no column for them, the movement type defaults to "0" and the insured type to "1".
    const QString tpmov = ler(l.LAY_POS_TPMOV, l.LAY_TAM_TPMOV, QStringLiteral("0"));
    const QString tipseg = ler(l.LAY_POS_TIPSEG, l.LAY_TAM_TIPSEG, QStringLiteral("1"));
    // Apostrophes are removed before trimming, so they never reach the record.
    const QString nome =
        semBrancos(ler(l.LAY_POS_NOMSEG, l.LAY_TAM_NOMSEG, {}).remove(QLatin1Char('\'')));
    const QString nasc = ler(l.LAY_POS_DATNAS, l.LAY_TAM_DATNAS, {});
    const QString sexo = ler(l.LAY_POS_SEXO, l.LAY_TAM_SEXO, {});
    const QString estcv = ler(l.LAY_POS_ESTCV, l.LAY_TAM_ESTCV, {});
    const QString cpf = ler(l.LAY_POS_CPF, l.LAY_TAM_CPF, {});
    const QString matr = ler(l.LAY_POS_MATR, l.LAY_TAM_MATR, QStringLiteral("0"));
    const QString pis = ler(l.LAY_POS_PIS, l.LAY_TAM_PIS, QStringLiteral("0"));
    const QString rg = ler(l.LAY_POS_RG, l.LAY_TAM_RG, {});
    const QString orgao = ler(l.LAY_POS_ORGEMI, l.LAY_TAM_ORGEMI, {});
    const QString uf = ler(l.LAY_POS_UFEMI, l.LAY_TAM_UFEMI, {});
    const bool temEmissao = l.LAY_TAM_DATEMI > 0;
    const QString emissao = ler(l.LAY_POS_DATEMI, l.LAY_TAM_DATEMI, kSemEmissao);
    const bool temValor = l.LAY_TAM_VALOR > 0;
    const QString valor = ler(l.LAY_POS_VALOR, l.LAY_TAM_VALOR, {});
    const int tamIdent = larguraDaIdentificacao(l, p.SBG_TPIDENT);
    const QString ident = p.SBG_TPIDENT == 1   ? cpf
                          : p.SBG_TPIDENT == 2 ? matr
                          : p.SBG_TPIDENT == 3 ? pis
                                               : QString();
    // A layout with no titular column reads as "0"; otherwise the column's width follows the
    // identification type.
    const QString titcj =
        l.LAY_POS_TITCJ == 0 ? QStringLiteral("0") : campo(linha, l.LAY_POS_TITCJ, tamIdent);

    // The line is invalid when the reader found it too long, when it holds a control byte, or when
    // registrosJuntos reports for the record's end.
    r.linhaInvalida = lida.longa || temByteDeControle(linha) ||
                      registrosJuntos(linha, fimDoRegistro(l, p.SBG_TPIDENT));
    if (r.linhaInvalida)
        res.falha(r, Linha, kErroLinha);
    // A number or a date the line ends inside would be read short.
    const struct {
        int pos, tam;
        const char16_t* rotulo;
    } numericos[] = {
        {l.LAY_POS_DATNAS, l.LAY_TAM_DATNAS, u"Data de Nascimento"},
        {l.LAY_POS_CPF, l.LAY_TAM_CPF, u"CPF"},
        {l.LAY_POS_MATR, l.LAY_TAM_MATR, u"Matrícula"},
        {l.LAY_POS_PIS, l.LAY_TAM_PIS, u"PIS"},
        {l.LAY_POS_DATEMI, l.LAY_TAM_DATEMI, u"Data de Emissão"},
        {l.LAY_POS_VALOR, l.LAY_TAM_VALOR, u"Valor"},
        {l.LAY_POS_TITCJ, l.LAY_POS_TITCJ > 0 ? tamIdent : 0, u"Id.Titular/Conjuge"},
    };
    // Only the first cut field is recorded and reported.
    for (const auto& c : numericos) {
        if (c.tam > 0 && campoCortado(linha, c.pos, c.tam)) {
            r.cortadoEm = QString::fromUtf16(c.rotulo);
            res.falha(r, Linha, textoDoCorte(lida.numero, r.cortadoEm));
            break;
        }
    }

    // 1. Movement type.
    if (!temTipoMov) {
        r.tipoMovimento = QStringLiteral("0");
    } else if (igual(tpmov, l.LAY_LIT_INCLUSAO)) {
        r.tipoMovimento = QStringLiteral("1");
    } else if (igual(tpmov, l.LAY_LIT_ALTERACAO)) {
        r.tipoMovimento = QStringLiteral("2");
    } else if (igual(tpmov, l.LAY_LIT_EXCLUSAO)) {
        r.tipoMovimento = QStringLiteral("3");
    } else if (tpmov == QStringLiteral("0")) {
        r.tipoMovimento = tpmov;
    } else {
        r.tipoMovimento = tpmov;
        res.falha(r, TipoMovimento, u"Tip.Mov / ");
    }

    // 2. Identification.
    const QString id = semPontuacao(ident, ".-");
    if (!soDigitos(id) || digitosSignificativos(id) > 14 || (p.SBG_TPIDENT == 1 && !cpfValido(id)))
        res.falha(r, Identificacao, u"Identif / ");
    // Valid digits are padded to 14; anything else is kept as read for the report.
    r.MOV_IDENT = soDigitos(id) ? comZeros(id, 14) : id;

    // 3, 4. Titular or spouse.
    if (p.SBG_TIPO_CONJ != 2 && !igual(tipseg, l.LAY_LIT_TITULAR))
        res.falha(r, TipoTitularConjuge, u"Conjuge. / ");
    if (!temTipSeg) {
        r.MOV_TIPO = QStringLiteral("1");
    } else if (igual(tipseg, l.LAY_LIT_TITULAR)) {
        r.MOV_TIPO = QStringLiteral("1");
    } else if (igual(tipseg, l.LAY_LIT_CONJUGE)) {
        r.MOV_TIPO = QStringLiteral("2");
    } else {
        r.MOV_TIPO = tipseg;
        res.falha(r, TipoTitularConjuge, u"Ident.Tit. / ");
    }

    // 5. Name, as the converted line holds it.
    if (nome.isEmpty())
        res.falha(r, Nome, u"Nome / ");
    // Cut to 30 characters, the width of NOME_TXT.
    r.MOV_NOME = semBrancos(nome.left(30));

    // 6. Birth date: an absent field is never converted.
    r.MOV_DTNASC = nasc.isEmpty() ? nasc : converterData(nasc, l.LAY_FOR_DATNAS, anoAtual);
    // A future date fails as well as an impossible one.
    const QDate nascimento = dataExata(r.MOV_DTNASC);
    if (!nascimento.isValid() || nascimento > clock.today())
        res.falha(r, DataNascimento, u"Data Nasc. / ");

    // 7. Civil status: never an error.
    r.MOV_ESTCIVIL = estadoCivil(estcv, l, p);

    // 8. Sex.
    if (igual(sexo, l.LAY_LIT_MASCULINO)) {
        r.MOV_SEXO = QStringLiteral("1");
    } else if (igual(sexo, l.LAY_LIT_FEMININO)) {
        r.MOV_SEXO = QStringLiteral("2");
    } else {
        r.MOV_SEXO = sexo;
        res.falha(r, Sexo, u"Sexo / ");
    }

    // 9. CPF.
    const QString cpfDig = semPontuacao(cpf, ".-");
    const bool cpfOk = soDigitos(cpfDig) && cpfValido(cpfDig);
    if (!cpfOk)
        res.falha(r, CPF, u"Cpf / ");
    // Validation pads the CPF to 11 digits, but the record stores 12, the width of CPF_TXT.
    r.MOV_CPF = cpfOk ? comZeros(cpfDig, 12) : cpfDig;

    // 10. Matrícula: more than 7 digits cannot be sent whole.
    const QString matrDig = semPontuacao(matr, ".-");
    // Seven digits is the width of MATRICULA_TXT.
    const bool matrNum = soDigitos(matrDig) && digitosSignificativos(matrDig) <= 7;
    if (!matrNum)
        res.falha(r, Matricula, u"Matric / ");
    else if (p.SBG_TPIDENT == 2 && ehZero(matrDig))
        res.falha(r, Matricula, u"Matr / ");
    r.MOV_MATRICULA = matrNum ? comZeros(matrDig, 7) : matrDig;

    // 11. PIS.
    const QString pisDig = semPontuacao(pis, ".-");
    const bool pisNum = soDigitos(pisDig) && digitosSignificativos(pisDig) <= 14;
    // Fails when not numeric, zero under PIS identification, or nonzero with fewer than 8
    // characters. Leading zeros count toward the 8.
    if (!pisNum || (p.SBG_TPIDENT == 3 && ehZero(pisDig)) || (!ehZero(pisDig) && pisDig.size() < 8))
        res.falha(r, PIS, u"Pis / ");
    r.MOV_PIS = pisNum ? comZeros(pisDig, 14) : pisDig;

    // 12. Identity document. More than 13 characters cannot be sent: no
    // document, like one that fails the rule.
    const QString numero = semBrancos(semPontuacao(rg, ".-"));
    r.MOV_DOCTO_NUM = formaDoDocumento(numero);
    r.MOV_DOCTO_ORGAO = semBrancos(orgao.left(6));
    r.MOV_DOCTO_UF = semBrancos(uf.left(2));
    r.MOV_DOCTO_EMISS =
        temEmissao ? converterData(emissao, l.LAY_FOR_DATEMI, anoAtual) : kSemEmissao;
    r.documentoMalFormado = numero.size() > 13;
    if (validarDocumento)
        aplicarRegraDoDocumento(r, p, clock);
    // An over-long number or an unreadable emission date does not fail the line. All four document
    // fields are cleared, the flag is reset, and the line goes on without a document.
    if (r.documentoMalFormado ||
        (r.MOV_DOCTO_EMISS != kSemEmissao && !dataExata(r.MOV_DOCTO_EMISS).isValid())) {
        r.MOV_DOCTO_NUM.clear();
        r.MOV_DOCTO_ORGAO.clear();
        r.MOV_DOCTO_UF.clear();
        r.MOV_DOCTO_EMISS = kSemEmissao;
        r.documentoMalFormado = false;
    }

    // 13. Value; an absent one is the minimum capital, in whole units.
    qint64 cent = -1;
    if (!temValor) {
        // An absent value is taken as the minimum capital in whole units, but only when that is
        // positive and fits in 13 digits of hundredths. Otherwise cent stays -1 and fails.
        if (p.SBG_CAPMIN > 0 && p.SBG_CAPMIN <= kMaiorValor / 100)
            cent = p.SBG_CAPMIN * 100;
    } else {
        // Separators are removed, so LAY_DEC_VALOR alone fixes the decimals: "1.234,56" with 2
        // decimals gives 123456 hundredths.
        const QString v = semPontuacao(valor, ".,");
        if (soDigitos(v))
            cent = centesimos(v, divisorDecimais(l.LAY_DEC_VALOR));
    }
    if (cent > 0)
        r.MOV_VALOR = valorDoArquivo(cent, p);
    // A value that valorDoMovimento-style conversion turns into zero Money also fails.
    if (cent <= 0 || r.MOV_VALOR == Money())
        res.falha(r, Valor, u"Valor / ");
    // Never negative, so the line writer always gets zero or the parsed hundredths.
    out.centesimos = cent > 0 ? cent : 0;

    // 14. Titular's identification: a spouse's must name its titular.
    const QString tit = semPontuacao(titcj, ".-");
    // A titular's titular identification is 14 zeros, whatever the column holds.
    if (r.MOV_TIPO == QStringLiteral("1")) {
        r.MOV_IDTITCONJ = QString(14, QLatin1Char('0'));
    } else if (tit.isEmpty()) {
        r.MOV_IDTITCONJ = tit;
        res.falha(r, IdTitularConjuge, u"Id.Tit.Conj / ");
    } else {
        r.MOV_IDTITCONJ =
            soDigitos(tit) && digitosSignificativos(tit) <= 14 ? comZeros(tit, 14) : tit;
        validarTitularDoConjuge(r, p, presente, res);
    }

    r.MOV_DTMOV = dataDoMovimento(r.tipoMovimento, p, clock);
    out.tipos = res.tipos;
    if (out.tipos == 0)
        out.linha = escreverLinhaAtual(r, out.centesimos);
    return out;
}

ConversaoPropria::ConversaoPropria(const LayoutProprio& layout, const Parametros& p,
                                   const Clock& clock)
    : m_layout(layout), m_p(p), m_clock(clock) {}

LinhaPropria ConversaoPropria::linha(const QByteArray& linha, const LinhaLida& lida,
                                     const TitularPresente& presente) {
    LinhaPropria l =
        converterLinhaPropria(linha, m_layout, m_p, m_clock, m_validarDocumento, lida, presente);
    // After the first birth-date error, the document rule is not applied to any later line of this
    // conversion.
    if (l.tipos & DataNascimento)
        m_validarDocumento = false;
    // After the first record with errors no line goes to the file.
    l.noArquivo = l.tipos == 0 && m_resultado.tipos == 0;
    m_resultado.tipos |= l.tipos;
    m_resultado.registra(l.registro);
    return l;
}

ResultadoProprio validarArquivoProprio(const QByteArray& arquivo, const LayoutProprio& layout,
                                       const Parametros& p, const Clock& clock,
                                       const Andamento& andamento) {
    ResultadoProprio out;
    ConversaoPropria conversao(layout, p, clock);
    porLinha(arquivo, andamento, [&](const QByteArray& linha, const LinhaLida& lida) {
        const LinhaPropria l = conversao.linha(linha, lida);
        if (l.noArquivo) {
            out.convertido += l.linha;
            out.convertido += "\r\n";
        }
    });
    out.validacao = conversao.resultado();
    return out;
}

// The titular column is as wide as the identification column it refers to. An unknown type gives
// 0.
int larguraDaIdentificacao(const LayoutProprio& l, int tpident) {
    switch (tpident) {
        case 1:
            return l.LAY_TAM_CPF;
        case 2:
            return l.LAY_TAM_MATR;
        case 3:
            return l.LAY_TAM_PIS;
        default:
            return 0;
    }
}

QString caminhoArquivoProprio(const Paths& paths, const QString& codigo) {
    // Only an 11-digit code names a file; for any other code the path is empty and
    // gravarArquivoProprio returns false.
    if (codigo.size() != 11 || !soDigitos(codigo))
        return {};
    return paths.file(QStringLiteral("LAYOUT_PROPRIO_") + codigo + QStringLiteral(".txt"));
}

bool gravarArquivoProprio(const Paths& paths, const QString& codigo, const QByteArray& conteudo) {
    const QString caminho = caminhoArquivoProprio(paths, codigo);
    if (caminho.isEmpty())
        return false;
    // QSaveFile writes to a temporary file and replaces the target only on commit. A failed open
    // or a short write returns without committing, so an existing file is left as it was.
    QSaveFile f(caminho);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (f.write(conteudo) != conteudo.size())
        return false;
    return commitDurably(f);
}

}  // namespace quorvel::importacao
