/*
 * Turns lines of the insurer's two standard HR layouts into RegistroImportacao records, checks
 * them and writes records back as fixed-width lines. A reader first marks the line unfit and names
 * its first cut numeric field, and only then parses the value, because that parse throws only for
 * a line still fit. validarRegistroPadrao collects every failing rule into the result instead of
 * stopping at the first one, applies the document rule and registers the record. The writers start
 * from a blank LinhaFixa and place each field at its 1-based column, refusing any field that does
 * not fit.
 */
#include "import/StandardLayout.h"

#include <cstring>

#include "common/Clock.h"
#include "common/Cp1252.h"
#include "common/Error.h"
#include "import/ImportText.h"
#include "movement/ValidationRules.h"
#include "session/Parametros.h"

namespace quorvel::importacao {

namespace d = exchange::envio::detalhe;

namespace {

// This is both the blank emission date and the value the document rule gives a dropped document;
// the previous layout, which has no emission column, always gets it.
const QString kSemEmissao = QStringLiteral("00/00/0000");

QString ler(const QByteArray& linha, const exchange::Campo& c) {
    return campo(linha, c.coluna, c.largura);
}

// DDMMAAAA into "DD/MM/AAAA" unless empty or the number 0.
QString dataDoArquivo(const QString& t) {
    if (t.isEmpty() || (soDigitos(t) && ehZero(t)))
        return t;
    // Example: "15031980" gives "15/03/1980"; no check here ensures the result is a real date.
    return t.mid(0, 2) + QLatin1Char('/') + t.mid(2, 2) + QLatin1Char('/') + t.mid(4, 4);
}

QString emissaoDoArquivo(const QString& t) {
    // Only the literal eight zeros become kSemEmissao; any other zero form is returned as
    // dataDoArquivo gives it.
    if (t == QStringLiteral("00000000"))
        return kSemEmissao;
    return dataDoArquivo(t);
}

// Hundredths of a value field; an unfit line reads whatever is not digits
// as 0, since its error is already the line's.
qint64 centesimosDoArquivo(const QString& t, const RegistroImportacao& r) {
    if (soDigitos(t))
        return t.toLongLong();  // at most 13 digits
    // Example: a value "12A" on a fit line throws with the person's name, while on a line already
    // unfit or cut it reads as 0, so the line reports its own error instead of ending the pass.
    if (r.linhaInvalida || !r.cortadoEm.isEmpty())
        return 0;
    throw Error::user(QString::fromUtf16(kOrigemMonta),
                      QStringLiteral("Valor não numérico \"%1\" - %2").arg(t, r.MOV_NOME));
}

// Blanks freed by a removed apostrophe go too, so that the name reads back
// the same from a written line.
QString semApostrofos(QString s) {
    return semBrancos(s.remove(QLatin1Char('\'')));
}

bool linhaAtualInvalida(const QByteArray& linha) {
    if (temByteDeControle(linha))
        return true;
    qsizetype n = linha.size();
    // Trailing blanks don't count, so a line padded with spaces past kLinhaCurta is still fit; any
    // other byte beyond that width makes it unfit.
    while (n > 0 && linha.at(n - 1) == ' ')
        --n;
    return n > exchange::envio::kLinhaCurta;
}

// The line's own form of a CPF check: the number in 11 digits.
bool cpfValido(const QString& digitos) {
    // The digits are padded to 11 before the check, so "1234" is checked as "00000001234".
    QString cpf = comZeros(digitos, 11);
    return Valida_CPF(cpf);
}

// The number and date fields of each layout, with the label a line cut
// inside them is named by.
struct CampoNumerico {
    const exchange::Campo* campo;
    const char16_t* rotulo;
};
// Order matters: cortadoEm names only the first field in this list that the line cuts.
const CampoNumerico kNumericosAtual[] = {
    {&d::IDENT_TXT, u"Identificação"},
    {&d::DTNASC_TXT, u"Data de Nascimento"},
    {&d::CPF_TXT, u"CPF"},
    {&d::MATRICULA_TXT, u"Matrícula"},
    {&d::PIS_TXT, u"PIS"},
    {&d::EMISS_TXT, u"Data de Emissão"},
    {&d::VALOR_TXT, u"Valor"},
    {&d::ID_TIT_CONJ_TXT, u"Id.Titular/Conjuge"},
};
const CampoNumerico kNumericosAnterior[] = {
    {&anterior::MATRICULA, u"Matrícula"},
    {&anterior::DTNASC, u"Data de Nascimento"},
    {&anterior::VALOR, u"Valor"},
    {&anterior::CPF, u"CPF"},
};

template <size_t N>
QString cortadoEm(const QByteArray& linha, const CampoNumerico (&campos)[N]) {
    for (const CampoNumerico& c : campos) {
        if (campoCortado(linha, c.campo->coluna, c.campo->largura))
            return QString::fromUtf16(c.rotulo);
    }
    return {};
}

class LinhaFixa {
public:
    // A new line is all blanks, so a field that is never written, and the unused tail of a shorter
    // text, stay blank.
    explicit LinhaFixa(int largura) : m_bytes(largura, ' ') {}
    void put(const exchange::Campo& c, const QString& texto, const char* rotulo) {
        const QByteArray b = cp1252::encode(texto);
        // An empty encoding of a non-empty text is refused as well as an overlong one, so a value
        // can never vanish silently from the line.
        if (b.size() > c.largura || (b.isEmpty() && !texto.isEmpty())) {
            throw Error::user(QStringLiteral("Linha do arquivo RH"),
                              QStringLiteral("%1 não cabe em %2 posições: \"%3\"")
                                  .arg(QString::fromUtf8(rotulo))
                                  .arg(c.largura)
                                  .arg(texto));
        }
        // Columns count from 1, and the text is copied left-aligned over the blanks.
        std::memcpy(m_bytes.data() + c.coluna - 1, b.constData(), size_t(b.size()));
    }
    void data(const exchange::Campo& c, const QString& texto, const char* rotulo) {
        if (texto.size() != 10)
            put(c, texto + QStringLiteral("??"), rotulo);  // refused: not a date
        // A date arrives in the 10-character dd/MM/yyyy form; "15/03/1980" is written as
        // "15031980".
        put(c, texto.mid(0, 2) + texto.mid(3, 2) + texto.mid(6, 4), rotulo);
    }
    const QByteArray& bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

}  // namespace

LayoutPadrao layoutDaValidacao(int tpimport) {
    // Example: SBG_TPIMPORT 2 is validated in the previous layout, but layoutDaImportacao imports
    // it in the current one.
    return tpimport == 1 ? LayoutPadrao::Atual : LayoutPadrao::Anterior;
}

LayoutPadrao layoutDaImportacao(int tpimport) {
    return tpimport == 3 ? LayoutPadrao::Anterior : LayoutPadrao::Atual;
}

RegistroImportacao lerLinhaAtual(const QByteArray& linha, const Parametros& p, const Clock& clock,
                                 bool longa) {
    RegistroImportacao r;
    // A line the reader had to cut is unfit, whatever its kept bytes hold.
    r.linhaInvalida = longa || linhaAtualInvalida(linha);
    r.cortadoEm = cortadoEm(linha, kNumericosAtual);
    r.tipoMovimento = ler(linha, d::TIPMOV_TXT);
    r.MOV_IDENT = ler(linha, d::IDENT_TXT);
    r.MOV_TIPO = ler(linha, d::TITCONJ_TXT);
    r.MOV_NOME = semApostrofos(ler(linha, d::NOME_TXT));
    r.MOV_DTNASC = dataDoArquivo(ler(linha, d::DTNASC_TXT));
    r.MOV_SEXO = ler(linha, d::SEXO_TXT);
    r.MOV_ESTCIVIL = ler(linha, d::ESTCIVIL_TXT);
    r.MOV_CPF = ler(linha, d::CPF_TXT);
    r.MOV_MATRICULA = ler(linha, d::MATRICULA_TXT);
    r.MOV_PIS = ler(linha, d::PIS_TXT);
    // Twelve characters, a blank, the check character: held in the entry
    // screen's 13-character form.
    const QString doc = ler(linha, d::NUMDOC_TXT);
    if (!doc.isEmpty()) {
        const QString full = doc.leftJustified(d::NUMDOC_TXT.largura, QLatin1Char(' '));
        // Example: "123456789012 X" becomes "123456789012X". Anything but a blank in the 13th
        // position marks the document malformed, and aplicarRegraDoDocumento then drops it when
        // the birth date is valid.
        r.MOV_DOCTO_NUM = full.left(12) + full.at(13);
        r.documentoMalFormado = full.at(12) != QLatin1Char(' ');
    }
    r.MOV_DOCTO_ORGAO = ler(linha, d::ORGAO_TXT);
    r.MOV_DOCTO_UF = ler(linha, d::UF_TXT);
    r.MOV_DOCTO_EMISS = emissaoDoArquivo(ler(linha, d::EMISS_TXT));
    r.MOV_DTMOV = dataDoMovimento(r.tipoMovimento, p, clock);
    // The value is parsed last, after linhaInvalida, cortadoEm and MOV_NOME are set, because
    // centesimosDoArquivo reads them to choose between 0 and an error.
    r.MOV_VALOR = valorDoArquivo(centesimosDoArquivo(ler(linha, d::VALOR_TXT), r), p);
    r.MOV_IDTITCONJ = ler(linha, d::ID_TIT_CONJ_TXT);
    return r;
}

RegistroImportacao lerLinhaAnterior(const QByteArray& linha, const Parametros& p,
                                    const Clock& clock, bool longa) {
    namespace a = anterior;
    RegistroImportacao r;
    // Here fitness comes from the reader's cut, a control byte or registrosJuntos over the 84-byte
    // width, with no trailing-blank length check.
    r.linhaInvalida = longa || temByteDeControle(linha) || registrosJuntos(linha, a::kLargura);
    r.cortadoEm = cortadoEm(linha, kNumericosAnterior);
    r.tipoMovimento = ler(linha, a::TIPMOV);
    r.MOV_MATRICULA = ler(linha, a::MATRICULA);
    r.MOV_NOME = semApostrofos(ler(linha, a::NOME));
    r.MOV_DTNASC = dataDoArquivo(ler(linha, a::DTNASC));
    // The CPF column is 12 bytes; its first byte is skipped and the 11 after it are kept, which
    // escreverLinhaAnterior mirrors by writing a leading 0.
    r.MOV_CPF = campo(linha, a::CPF.coluna + 1, a::CPF.largura - 1);
    r.MOV_SEXO = ler(linha, a::SEXO);
    r.MOV_ESTCIVIL = ler(linha, a::ESTCIVIL);
    // The identification is the CPF when SBG_TPIDENT is 1 and the registration number otherwise.
    r.MOV_IDENT = p.SBG_TPIDENT == 1 ? r.MOV_CPF : r.MOV_MATRICULA;
    // Fields this layout lacks get fixed values: always a titular, PIS 0, no emission date and a
    // titular id of 0.
    r.MOV_TIPO = QStringLiteral("1");
    r.MOV_PIS = QStringLiteral("0");
    r.MOV_DOCTO_EMISS = kSemEmissao;
    r.MOV_IDTITCONJ = QStringLiteral("0");
    r.MOV_DTMOV = dataDoMovimento(r.tipoMovimento, p, clock);
    r.MOV_VALOR = valorDoArquivo(centesimosDoArquivo(ler(linha, a::VALOR), r), p);
    return r;
}

RegistroImportacao lerLinha(LayoutPadrao layout, const QByteArray& linha, const Parametros& p,
                            const Clock& clock, bool longa) {
    return layout == LayoutPadrao::Atual ? lerLinhaAtual(linha, p, clock, longa)
                                         : lerLinhaAnterior(linha, p, clock, longa);
}

void aplicarRegraDoDocumento(RegistroImportacao& r, const Parametros& p, const Clock& clock) {
    // Without a valid birth date, the document is left exactly as read.
    if (!dataExata(r.MOV_DTNASC).isValid())
        return;
    const bool emissaoLegivel =
        r.MOV_DOCTO_EMISS == kSemEmissao || dataExata(r.MOV_DOCTO_EMISS).isValid();
    // The document is kept only when it is well formed, its emission date is blank or readable,
    // and Valida_Documento accepts it.
    if (!r.documentoMalFormado && emissaoLegivel &&
        Valida_Documento(p, clock.today(), r.MOV_DOCTO_NUM, r.MOV_DOCTO_ORGAO, r.MOV_DOCTO_UF,
                         r.MOV_DOCTO_EMISS, r.MOV_DTNASC))
        return;
    // Otherwise every document field is blanked and the malformed flag is cleared, so the record
    // reads as having no document at all.
    r.MOV_DOCTO_NUM.clear();
    r.MOV_DOCTO_ORGAO.clear();
    r.MOV_DOCTO_UF.clear();
    r.MOV_DOCTO_EMISS = kSemEmissao;
    r.documentoMalFormado = false;
}

void validarTitularDoConjuge(RegistroImportacao& r, const Parametros& p,
                             const TitularPresente& presente, ResultadoValidacao& res) {
    const QString& id = r.MOV_IDTITCONJ;
    // A line already unfit, or cut, has no identification to trust.
    if (r.MOV_TIPO != QStringLiteral("2") || id.isEmpty() || r.linhaInvalida ||
        !r.cortadoEm.isEmpty())
        return;
    // Example: "00000000000" fails as 0. An id with more than 14 significant digits fails before
    // toLongLong, so the lookup below only ever sees numbers that fit.
    if (!soDigitos(id) || ehZero(id) || digitosSignificativos(id) > 14 ||
        (p.SBG_TPIDENT == 1 && !cpfValido(id))) {
        res.falha(r, TitularDoConjuge, kErroIdTitular);
        return;
    }
    // An empty PRESENTE skips the titular lookup; otherwise an id with no titular found fails with
    // kErroSemTitular.
    if (presente && !presente(id.toLongLong()))
        res.falha(r, TitularDoConjuge, kErroSemTitular);
}

void validarRegistroPadrao(RegistroImportacao& r, const Parametros& p, const Clock& clock,
                           ResultadoValidacao& res, qint64 numero,
                           const TitularPresente& presente) {
    const auto one = [](const QString& s, std::initializer_list<const char*> ok) {
        for (const char* o : ok) {
            if (s == QLatin1String(o))
                return true;
        }
        return false;
    };
    // Every check runs even after a failure, so a line gets all of its errors at once.
    if (r.linhaInvalida)
        res.falha(r, Linha, kErroLinha);
    if (!r.cortadoEm.isEmpty())
        res.falha(r, Linha, textoDoCorte(numero, r.cortadoEm));
    if (!one(r.tipoMovimento, {"0", "1", "2", "3"}))
        res.falha(r, TipoMovimento, u"Tipo Mov. / ");
    if (!soDigitos(r.MOV_IDENT) || (p.SBG_TPIDENT == 1 && !cpfValido(r.MOV_IDENT)))
        res.falha(r, Identificacao, u"Identif / ");
    // When SBG_TIPO_CONJ is not 2, only titulars ("1") are accepted.
    if (p.SBG_TIPO_CONJ != 2 && r.MOV_TIPO != QStringLiteral("1"))
        res.falha(r, TipoTitularConjuge, u"Conjuge. / ");
    if (!one(r.MOV_TIPO, {"1", "2"}))
        res.falha(r, TipoTitularConjuge, u"Tit.Conj / ");
    if (r.MOV_NOME.isEmpty())
        res.falha(r, Nome, u"Nome / ");
    const QDate nasc = dataExata(r.MOV_DTNASC);
    // A date after today fails, as does one that is not a real date.
    if (!nasc.isValid() || nasc > clock.today())
        res.falha(r, DataNascimento, u"Data Nasc. / ");
    if (!one(r.MOV_ESTCIVIL, {"1", "2", "3", "4", "5", "6"}))
        res.falha(r, EstadoCivil, u"Est.Civil / ");
    if (!one(r.MOV_SEXO, {"1", "2"}))
        res.falha(r, Sexo, u"Sexo / ");
    // The CPF must be valid whatever SBG_TPIDENT is, while a zero registration number or PIS fails
    // only when SBG_TPIDENT is 2 or 3 respectively.
    if (!soDigitos(r.MOV_CPF) || !cpfValido(r.MOV_CPF))
        res.falha(r, CPF, u"CPF / ");
    if (!soDigitos(r.MOV_MATRICULA) || (p.SBG_TPIDENT == 2 && ehZero(r.MOV_MATRICULA)))
        res.falha(r, Matricula, u"Matric / ");
    if (!soDigitos(r.MOV_PIS) || (p.SBG_TPIDENT == 3 && ehZero(r.MOV_PIS)))
        res.falha(r, PIS, u"Pis / ");
    if (r.MOV_VALOR == Money())
        res.falha(r, Valor, u"Valor / ");
    if (r.MOV_IDTITCONJ.isEmpty())
        res.falha(r, IdTitularConjuge, u"Id.Tit.Cj. / ");
    validarTitularDoConjuge(r, p, presente, res);
    // This runs after the checks and before registra, so the registered record carries the
    // document as it was kept or dropped.
    aplicarRegraDoDocumento(r, p, clock);
    res.registra(r);
}

RegistroImportacao validarLinhaPadrao(LayoutPadrao layout, const QByteArray& linha,
                                      const LinhaLida& lida, const Parametros& p,
                                      const Clock& clock, ResultadoValidacao& res,
                                      const TitularPresente& presente) {
    RegistroImportacao r;
    try {
        r = lerLinha(layout, linha, p, clock, lida.longa);
    } catch (const Error& e) {
        // A parse error is raised again under kOrigemLayout in place of the source it was raised
        // with.
        throw e.relabelled(QString::fromUtf16(kOrigemLayout));
    }
    // The line number is set after the parse because lerLinha builds a fresh record.
    r.numeroDaLinha = lida.numero;
    validarRegistroPadrao(r, p, clock, res, lida.numero, presente);
    return r;
}

ResultadoValidacao validarArquivoPadrao(const QByteArray& arquivo, const Parametros& p,
                                        const Clock& clock, const Andamento& andamento) {
    const LayoutPadrao layout = layoutDaValidacao(p.SBG_TPIMPORT);
    ResultadoValidacao res;
    porLinha(arquivo, andamento, [&](const QByteArray& linha, const LinhaLida& lida) {
        // No PRESENTE is passed, so this pass checks a spouse's titular id only for its form.
        validarLinhaPadrao(layout, linha, lida, p, clock, res);
    });
    return res;
}

QByteArray escreverLinhaAtual(const RegistroImportacao& r, qint64 centesimos) {
    LinhaFixa l(exchange::envio::kLinhaCurta);
    l.put(d::TIPMOV_TXT, r.tipoMovimento, "Tipo de movimento");
    l.put(d::IDENT_TXT, r.MOV_IDENT, "Identificação");
    l.put(d::TITCONJ_TXT, r.MOV_TIPO, "Titular/cônjuge");
    l.put(d::NOME_TXT, r.MOV_NOME, "Nome");
    l.data(d::DTNASC_TXT, r.MOV_DTNASC, "Data de nascimento");
    l.put(d::SEXO_TXT, r.MOV_SEXO, "Sexo");
    l.put(d::ESTCIVIL_TXT, r.MOV_ESTCIVIL, "Estado civil");
    l.put(d::CPF_TXT, r.MOV_CPF, "CPF");
    l.put(d::MATRICULA_TXT, r.MOV_MATRICULA, "Matrícula");
    l.put(d::PIS_TXT, r.MOV_PIS, "PIS");
    if (!r.MOV_DOCTO_NUM.isEmpty()) {
        // The 13-character form goes back to 12 characters, a blank and the check character:
        // "123456789012X" gives "123456789012 X".
        const QString doc = r.MOV_DOCTO_NUM.leftJustified(13, QLatin1Char(' '));
        if (doc.size() > 13)
            l.put(d::NUMDOC_TXT, doc + QStringLiteral("??"), "Documento");  // refused
        l.put(d::NUMDOC_TXT, doc.left(12) + QLatin1Char(' ') + doc.at(12), "Documento");
    }
    l.put(d::ORGAO_TXT, r.MOV_DOCTO_ORGAO, "Órgão emissor");
    l.put(d::UF_TXT, r.MOV_DOCTO_UF, "UF");
    l.data(d::EMISS_TXT, r.MOV_DOCTO_EMISS, "Data de emissão");
    l.data(d::DTMOV_TXT, r.MOV_DTMOV, "Data do movimento");
    // The value is zero-padded to the field's width, so a small number of hundredths still fills
    // the whole column.
    l.put(d::VALOR_TXT, comZeros(QString::number(centesimos), d::VALOR_TXT.largura), "Valor");
    l.put(d::ID_TIT_CONJ_TXT, r.MOV_IDTITCONJ, "Identificação do titular");
    return l.bytes();
}

QByteArray escreverLinhaAnterior(const RegistroImportacao& r, qint64 centesimos) {
    namespace a = anterior;
    LinhaFixa l(a::kLargura);
    l.put(a::TIPMOV, r.tipoMovimento, "Tipo de movimento");
    l.put(a::MATRICULA, r.MOV_MATRICULA, "Matrícula");
    l.put(a::NOME, r.MOV_NOME, "Nome");
    l.data(a::DTNASC, r.MOV_DTNASC, "Data de nascimento");
    l.put(a::VALOR, comZeros(QString::number(centesimos), a::VALOR.largura), "Valor");
    // The leading 0 fills the first byte of the 12-byte CPF column, which lerLinhaAnterior skips.
    l.put(a::CPF, QLatin1Char('0') + r.MOV_CPF, "CPF");
    l.put(a::SEXO, r.MOV_SEXO, "Sexo");
    l.put(a::ESTCIVIL, r.MOV_ESTCIVIL, "Estado civil");
    return l.bytes();
}

}  // namespace quorvel::importacao
