/*
 * Builds the fixed-width send file for one subgroup from its MOVIMENTO rows: a header line from
 * the session's parameters, one detail line per row whose movement type is not 0, and a trailer
 * with the counts and the sum of the values. GerarTxt counts the rows, chooses the long or short
 * layout from SBG_MIGR_NTV, then fills each line through Campos, scrambles it in gravarLinha and
 * appends it with CR LF, and at the end writes the whole content at once into the ENV folder. The
 * members m_longa, m_largura, the counters and m_soma are set inside GerarTxt and read by
 * cabecalho, detalhe and rodape, so those three depend on that order. A field that does not fit
 * throws CampoInvalido, and GerarTxt turns it into an Error that names the subgroup or the life.
 */
#include "exchange/Envio.h"

#include <QDir>
#include <QSaveFile>
#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>

#include "common/Cp1252.h"
#include "common/Dates.h"
#include "common/DurableFile.h"
#include "common/Error.h"
#include "common/Scrambler.h"
#include "database/Database.h"
#include "exchange/SendLayout.h"
#include "session/Sessao.h"
#include "session/SharedOps.h"

namespace quorvel::exchange {

namespace {

// Source label for every Error raised here; the final catch in GerarTxt also relabels errors
// raised further down with it.
const QString kSource = QStringLiteral("ENVIO - GerarTxt");
const QString kNoRows = QStringLiteral("Não há Movimentos - Arquivo não gerado");
// The progress bar and keepAlive run once every this many rows, for example at rows 500 and 1000;
// the exact final count is set after the loop.
constexpr int kProgressStep = 500;

// A value that does not fit its field; the caller names the life.
struct CampoInvalido {
    // Only the field's complaint; the catch in GerarTxt appends the subgroup or the life.
    QString texto;
};

[[noreturn]] void recusa(const QString& texto) {
    throw CampoInvalido{texto};
}

QString rotulo(const char* descricao, const Campo& c) {
    return QString::fromUtf8(descricao) + QStringLiteral(" (") + QLatin1String(c.nome) +
           QLatin1Char(')');
}

// Text as stored, without the white space QString::trimmed() removes; none
// when a byte is outside ASCII (such text takes the QString path).
std::optional<std::string_view> asciiTrimmed(std::string_view s) {
    // A byte of 0x80 or above belongs to a multi-byte UTF-8 character, so the whole value is
    // handed back for decoding.
    for (char ch : s) {
        if (static_cast<unsigned char>(ch) >= 0x80)
            return std::nullopt;
    }
    // Space plus tab through carriage return (tab, LF, VT, FF, CR), the ASCII characters that
    // trimmed() also strips.
    auto space = [](char ch) { return ch == ' ' || (ch >= '\t' && ch <= '\r'); };
    while (!s.empty() && space(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && space(s.back()))
        s.remove_suffix(1);
    return s;
}

QString fromUtf8(std::string_view s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// Trimmed text, space-padded on the right to WIDTH; longer text is refused
// unless CUT, which keeps the first WIDTH characters.
QByteArray texto(const QString& value, int width, const Campo& c, const char* descricao, bool cut) {
    // Trimmed first, so surrounding blanks never count toward the width.
    QString t = value.trimmed();
    if (t.size() > width) {
        if (!cut) {
            recusa(rotulo(descricao, c) +
                   QStringLiteral(" com mais de %1 caracteres: \"%2\"").arg(width).arg(t));
        }
        // With CUT a 45-character value in a 40-wide field keeps its first 40 characters.
        t.truncate(width);
    }
    QChar bad;
    QByteArray bytes = cp1252::encode(t, &bad);
    // One byte per character is expected; a different count is refused, and BAD names the
    // character given by the encoder.
    if (bytes.size() != t.size()) {
        recusa(rotulo(descricao, c) +
               QStringLiteral(" com caractere sem representação no arquivo: \"%1\"").arg(bad));
    }
    // Bytes under scrambler::kLowestPlain are refused, so no control character reaches the
    // scrambled line.
    for (char b : bytes) {
        if (static_cast<unsigned char>(b) < scrambler::kLowestPlain)
            recusa(rotulo(descricao, c) + QStringLiteral(" com caractere de controle"));
    }
    // The size is at most WIDTH here, so this only pads with spaces and never cuts.
    return bytes.leftJustified(width, ' ');
}

// The same written into OUT (WIDTH bytes, already spaces) from the stored
// bytes; plain ASCII, nearly every value, is copied as it is.
void textoEm(char* out, int width, std::string_view stored, const Campo& c, const char* descricao,
             bool cut) {
    // The ASCII path skips the QString round trip; other text goes through texto, which returns
    // exactly WIDTH bytes, so the whole field is overwritten.
    const auto ascii = asciiTrimmed(stored);
    if (!ascii) {
        const QByteArray bytes = texto(fromUtf8(stored), width, c, descricao, cut);
        std::memcpy(out, bytes.constData(), size_t(width));
        return;
    }
    std::string_view t = *ascii;
    // Same length rule as texto, checked on bytes; for ASCII one byte is one character.
    if (t.size() > size_t(width)) {
        if (!cut) {
            recusa(
                rotulo(descricao, c) +
                QStringLiteral(" com mais de %1 caracteres: \"%2\"").arg(width).arg(fromUtf8(t)));
        }
        t = t.substr(0, size_t(width));
    }
    for (char b : t) {
        if (static_cast<unsigned char>(b) < scrambler::kLowestPlain)
            recusa(rotulo(descricao, c) + QStringLiteral(" com caractere de controle"));
    }
    // Only the used bytes are copied; the rest of OUT keeps its spaces, and an empty value leaves
    // the field blank.
    if (!t.empty())
        std::memcpy(out, t.data(), t.size());
}

// Writes the fields of one line in place. Every field is checked to lie
// inside the line and every value to fill its field exactly, so nothing can
// shift.
class Campos {
public:
    // Borrows the line buffer without owning it; the buffer must outlive this object.
    Campos(char* linha, int largura) : m_linha(linha), m_largura(largura) {}

    char* em(const Campo& c) const {
        // Columns are 1-based: a field at coluna 5 of width 3 writes bytes 4 to 6 of the buffer.
        if (c.ultima() > m_largura) {
            recusa(QStringLiteral("Campo %1 além da posição %2")
                       .arg(QLatin1String(c.nome))
                       .arg(m_largura));
        }
        return m_linha + c.coluna - 1;
    }

    void put(const Campo& c, const QByteArray& valor) const {
        // Exact width is required, so a short value can never leave stale bytes or shift what
        // follows.
        if (valor.size() != c.largura) {
            recusa(QStringLiteral("Campo %1 com %2 posições em vez de %3")
                       .arg(QLatin1String(c.nome))
                       .arg(valor.size())
                       .arg(c.largura));
        }
        std::memcpy(em(c), valor.constData(), size_t(valor.size()));
    }

    // N zero-filled to the field's width; a negative number or one with
    // more digits than the field is refused.
    void zeros(const Campo& c, qint64 n, const char* descricao) const {
        if (n < 0)
            recusa(rotulo(descricao, c) + QStringLiteral(" negativo: ") + QString::number(n));
        // Digits are written from the field's end leftward: 42 in width 5 gives "00042"; 123456 in
        // width 5 leaves rest 1 and is refused.
        char* p = em(c) + c.largura;
        qint64 rest = n;
        for (int i = 0; i < c.largura; ++i) {
            *--p = char('0' + rest % 10);
            rest /= 10;
        }
        if (rest != 0) {
            recusa(rotulo(descricao, c) +
                   QStringLiteral(" com mais de %1 dígitos: ").arg(c.largura) + QString::number(n));
        }
    }

    // A text of digits (a certificate) zero-filled; blank counts as 0. The
    // number is judged, not its characters: "000123454" fits 7 digits.
    void zerosTexto(const Campo& c, std::string_view stored, const char* descricao) const {
        // Non-ASCII or any non-digit is refused; a blank value passes, because all_of on an empty
        // range is true, and comes out as all zeros.
        auto ascii = asciiTrimmed(stored);
        const QString shown = ascii ? fromUtf8(*ascii) : fromUtf8(stored).trimmed();
        if (!ascii || !std::all_of(ascii->begin(), ascii->end(),
                                   [](char ch) { return ch >= '0' && ch <= '9'; })) {
            recusa(rotulo(descricao, c) + QStringLiteral(" não numérico: \"%1\"").arg(shown));
        }
        // Leading zeros are dropped so that they do not count toward the width: "00042" in width 7
        // becomes "0000042".
        while (!ascii->empty() && ascii->front() == '0')
            ascii->remove_prefix(1);
        if (ascii->size() > size_t(c.largura)) {
            recusa(rotulo(descricao, c) +
                   QStringLiteral(" com mais de %1 dígitos: %2").arg(c.largura).arg(shown));
        }
        char* p = em(c);
        const size_t pad = size_t(c.largura) - ascii->size();
        std::memset(p, '0', pad);
        if (!ascii->empty())
            std::memcpy(p + pad, ascii->data(), ascii->size());
    }

    void digito(const Campo& c, qint64 n, int menor, int maior, const char* descricao) const {
        // A single digit written as one character; a value outside the range, or a field wider
        // than one, is refused.
        if (n < menor || n > maior || c.largura != 1)
            recusa(rotulo(descricao, c) + QStringLiteral(" ausente ou inválido: %1").arg(n));
        *em(c) = char('0' + n);
    }

    void texto(const Campo& c, std::string_view stored, const char* descricao,
               bool cut = false) const {
        textoEm(em(c), c.largura, stored, c, descricao, cut);
    }

    // A stored date as ddMMyyyy; a missing one is refused.
    void data(const Campo& c, std::string_view stored, const char* descricao) const {
        // The conversion writes straight into the field; a field not 8 wide, or a stored value the
        // conversion rejects, is refused as missing.
        if (c.largura != 8 || !dates::storedToFile(stored, em(c)))
            recusa(rotulo(descricao, c) + QStringLiteral(" ausente"));
    }

    void data(const Campo& c, const QDate& d, const char* descricao) const {
        if (!d.isValid())
            recusa(rotulo(descricao, c) + QStringLiteral(" ausente"));
        // put then checks that the formatted date is exactly the field's width.
        put(c, dates::toFile(d).toLatin1());
    }

    // A stored "dd/mm/yyyy" text as ddmmyyyy ("00/00/0000" for no document).
    void dataTexto(const Campo& c, std::string_view stored, const char* descricao) const {
        const auto t = asciiTrimmed(stored);
        // Only exactly 10 characters with slashes at index 2 and 5 are accepted; the indices below
        // take dd, mm and yyyy, and each of the 8 must be a digit, so "00/00/0000" becomes
        // "00000000".
        bool ok = t && t->size() == 10 && (*t)[2] == '/' && (*t)[5] == '/' && c.largura == 8;
        char out[8] = {};
        if (ok) {
            const size_t from[8] = {0, 1, 3, 4, 6, 7, 8, 9};
            for (int i = 0; i < 8; ++i) {
                out[i] = (*t)[from[i]];
                ok = ok && out[i] >= '0' && out[i] <= '9';
            }
        }
        if (!ok) {
            recusa(rotulo(descricao, c) +
                   QStringLiteral(" inválida: \"%1\"").arg(fromUtf8(stored).trimmed()));
        }
        // Written only after every check has passed.
        std::memcpy(em(c), out, 8);
    }

private:
    char* m_linha;
    int m_largura;
};

// Upper case of every 1252 byte, in place; the table is taken once from the
// codec.
void maiusculas(char* linha, int largura) {
    // Built once on first use: each byte value 0 to 255 is passed through the codec's upper case,
    // giving one byte of lookup per byte.
    static const QByteArray tabela = [] {
        QByteArray all(256, '\0');
        for (int i = 0; i < 256; ++i)
            all[i] = char(i);
        return cp1252::toUpper(all);
    }();
    // Each byte of the line is replaced by its upper-case entry, including bytes above 0x7F.
    for (int i = 0; i < largura; ++i)
        linha[i] = tabela.at(static_cast<unsigned char>(linha[i]));
}

// The order here must match the Coluna enum, which reads rows by position.
const QString kColumns = QStringLiteral(
    "MOV_TPMOV, MOV_IDENT, MOV_TIPO, MOV_CERTIFIC, MOV_CERTIFIC_TIT, MOV_NOME, MOV_DTNASC, "
    "MOV_SEXO, MOV_ESTCIVIL, MOV_CPF, MOV_MATRICULA, MOV_PIS, MOV_DOCTO_NUM, MOV_DOCTO_ORGAO, "
    "MOV_DOCTO_UF, MOV_DOCTO_EMISS, MOV_DTMOV, MOV_VALOR, MOV_IDTITCONJ, MOV_ADMISSAO");

// Positions of kColumns in a row.
enum Coluna {
    // Each enumerator's value is its column's position in kColumns, starting at 0.
    C_TPMOV,
    C_IDENT,
    C_TIPO,
    C_CERTIFIC,
    C_CERTIFIC_TIT,
    C_NOME,
    C_DTNASC,
    C_SEXO,
    C_ESTCIVIL,
    C_CPF,
    C_MATRICULA,
    C_PIS,
    C_DOCTO_NUM,
    C_DOCTO_ORGAO,
    C_DOCTO_UF,
    C_DOCTO_EMISS,
    C_DTMOV,
    C_VALOR,
    C_IDTITCONJ,
    C_ADMISSAO,
};

}  // namespace

namespace {

// Who a detail line is about, for error texts.
QString vida(const Row& r) {
    // Name, identification and type of the row, appended to error texts so the user can find the
    // life.
    return QStringLiteral("vida %1 (identificação %2, tipo %3)")
        .arg(r.text(C_NOME).trimmed())
        .arg(r.integer(C_IDENT))
        .arg(r.integer(C_TIPO));
}

}  // namespace

ENVIO::ENVIO(Sessao& s) : m_s(s) {}

// Starts from a line of spaces; header fields are fixed in both layouts, and only the long layout
// adds the company codes, the generation date from the session clock and the product.
QByteArray ENVIO::cabecalho() const {
    namespace h = envio::cabecalho;
    const Parametros& p = m_s.parametros;
    QByteArray linha(m_largura, ' ');
    const Campos l(linha.data(), m_largura);
    l.put(h::TIPO, "0");
    l.put(h::CODSBG, p.SBG_CODSBG.toLatin1());
    l.digito(h::TPIDENT, p.SBG_TPIDENT, 0, 9, "Tipo de identificação");
    l.digito(h::TPVALOR, p.SBG_TPVALOR, 0, 9, "Tipo de valor");
    l.digito(h::TPIMPORT, p.SBG_TPIMPORT, 0, 9, "Tipo de importação");
    l.digito(h::TPRESP, p.SBG_TPRESP, 0, 9, "Tipo de responsável");
    l.zeros(h::MULTSAL, p.SBG_MULTSAL, "Múltiplo salarial");
    // Both term dates are refused here, with their own message, before they are formatted.
    if (!p.SBG_INICVIG.isValid())
        recusa(rotulo("Início de vigência", h::INICVIG) + QStringLiteral(" ausente"));
    if (!p.SBG_TERMVIG.isValid())
        recusa(rotulo("Término de vigência", h::TERMVIG) + QStringLiteral(" ausente"));
    l.put(h::INICVIG, dates::toScreen(p.SBG_INICVIG).toLatin1());
    l.put(h::TERMVIG, dates::toScreen(p.SBG_TERMVIG).toLatin1());
    l.digito(h::TIPO_CONJ, p.SBG_TIPO_CONJ, 0, 9, "Tipo de cônjuge");
    if (m_longa) {
        l.zeros(h::COD_CIA, p.SBG_COD_CIA, "Código da companhia");
        l.zeros(h::COD_UNID_EMIS, p.SBG_COD_UNID_EMIS, "Código da unidade emissora");
        l.zeros(h::COD_RAMO, p.SBG_COD_RAMO, "Código do ramo");
        l.zeros(h::COD_PLANO, p.SBG_COD_PLANO, "Código do plano");
        l.put(h::DATA_GERACAO, dates::toScreen(m_s.clock.today()).toLatin1());
        l.put(envio::PRODUTO, envio::kProduto);
    }
    return linha;
}

// The buffer is reused for every row, so it is reset to spaces first; nothing from the previous
// row can remain.
void ENVIO::detalhe(const Row& r, char* linha) const {
    namespace d = envio::detalhe;
    // The two halves of the long variant's IDENT_TXT.
    constexpr Campo kCertificado{"IDENT_TXT", d::IDENT_TXT.coluna, 7};
    constexpr Campo kCertificadoTitular{"IDENT_TXT", d::IDENT_TXT.coluna + 7, 7};
    static_assert(kCertificadoTitular.ultima() == d::IDENT_TXT.ultima());

    std::memset(linha, ' ', size_t(m_largura));
    const Campos l(linha, m_largura);
    const qint64 tpmov = r.integer(C_TPMOV);
    l.digito(d::TIPMOV_TXT, tpmov, 1, 9, "Tipo de movimento");
    if (m_longa) {
        l.zerosTexto(kCertificado, r.utf8(C_CERTIFIC), "Certificado");
        const qint64 titular = r.integer(C_CERTIFIC_TIT);
        // A negative holder certificate is refused here with the not-numeric text instead of the
        // negative text that zeros would give.
        if (titular < 0) {
            recusa(rotulo("Certificado do titular", kCertificadoTitular) +
                   QStringLiteral(" não numérico: \"%1\"").arg(titular));
        }
        l.zeros(kCertificadoTitular, titular, "Certificado do titular");
    } else {
        // The short layout sends the identification number zero-filled over the whole field.
        l.zeros(d::IDENT_TXT, r.integer(C_IDENT), "Identificação");
    }
    l.digito(d::TITCONJ_TXT, r.integer(C_TIPO), 1, 2, "Tipo titular/cônjuge");
    // The name is the one text that is cut to its field instead of being refused.
    l.texto(d::NOME_TXT, r.utf8(C_NOME), "Nome", true);
    l.data(d::DTNASC_TXT, r.utf8(C_DTNASC), "Data de nascimento");
    l.digito(d::SEXO_TXT, r.integer(C_SEXO), 1, 2, "Sexo");
    l.digito(d::ESTCIVIL_TXT, r.integer(C_ESTCIVIL), 1, 9, "Estado civil");
    l.zeros(d::CPF_TXT, r.integer(C_CPF), "CPF");
    // Only the last 7 digits of a longer matrícula are sent.
    const qint64 matricula = r.integer(C_MATRICULA);
    if (matricula < 0)
        recusa(rotulo("Matrícula", d::MATRICULA_TXT) + QStringLiteral(" negativa"));
    // For example 123456789 % 10000000 gives 3456789, sent as "3456789".
    l.zeros(d::MATRICULA_TXT, matricula % 10000000, "Matrícula");
    l.zeros(d::PIS_TXT, r.integer(C_PIS), "PIS");
    // Characters 1-12, a space, character 13; the 14th is not sent.
    char documento[d::NUMDOC_TXT.largura];
    std::memset(documento, ' ', sizeof documento);
    textoEm(documento, d::NUMDOC_TXT.largura, r.utf8(C_DOCTO_NUM), d::NUMDOC_TXT, "Documento",
            false);
    char* numdoc = l.em(d::NUMDOC_TXT);
    std::memcpy(numdoc, documento, 12);
    numdoc[12] = ' ';
    numdoc[13] = documento[12];
    l.texto(d::ORGAO_TXT, r.utf8(C_DOCTO_ORGAO), "Órgão emissor");
    l.texto(d::UF_TXT, r.utf8(C_DOCTO_UF), "UF");
    l.dataTexto(d::EMISS_TXT, r.utf8(C_DOCTO_EMISS), "Data de emissão do documento");
    // Exclusions (type 7) send their own date; other movements send the subgroup's start of term
    // in the long layout and zeros in the short one.
    if (tpmov == 7) {
        l.data(d::DTMOV_TXT, r.utf8(C_DTMOV), "Data da exclusão");
    } else if (m_longa) {
        l.data(d::DTMOV_TXT, m_s.parametros.SBG_INICVIG, "Início de vigência do subgrupo");
    } else {
        std::memset(l.em(d::DTMOV_TXT), '0', size_t(d::DTMOV_TXT.largura));
    }
    // The value in cents, zero-filled: 12.34 is sent as 1234.
    l.zeros(d::VALOR_TXT, r.money(C_VALOR).cents(), "Valor");
    l.zeros(d::ID_TIT_CONJ_TXT, r.integer(C_IDTITCONJ), "Identificação do titular");
    // The short layout ends here: no admission date, no product, no upper case.
    if (!m_longa)
        return;
    l.data(d::ADMISSAO_TXT, r.utf8(C_ADMISSAO), "Data de admissão");
    l.put(envio::PRODUTO, envio::kProduto);
    // Upper case is applied last, over the whole line, so it also covers the fields written above.
    maiusculas(linha, m_largura);
}

// Reads the counters filled by GerarTxt's loop, so it is valid only after that loop has run.
QByteArray ENVIO::rodape() const {
    namespace t = envio::rodape;
    QByteArray linha(m_largura, ' ');
    const Campos l(linha.data(), m_largura);
    l.put(t::TIPO, "9");
    l.zeros(t::INCLUSOES, m_inclusoes, "Número de inclusões");
    l.zeros(t::ALTERACOES, m_alteracoes, "Número de alterações");
    l.zeros(t::EXCLUSOES, m_exclusoes, "Número de exclusões");
    l.zeros(t::TOTAL, m_total, "Número de movimentos");
    // Whole units, half away from zero.
    l.zeros(t::SOMA_VALOR, divRoundHalfAway(m_soma.cents(), 100), "Soma dos valores");
    if (m_longa)
        l.put(envio::PRODUTO, envio::kProduto);
    return linha;
}

// Scrambles LINHA in place and appends it to OUT with CR LF.
void ENVIO::gravarLinha(QByteArray& out, QByteArray& linha, const Row* r) const {
    // The suffix is built only when an error needs it; the header and the trailer pass no row.
    auto quem = [r] { return r ? QStringLiteral(" - ") + vida(*r) : QString(); };
    // Every line must have the layout's exact width before it is scrambled.
    if (linha.size() != m_largura) {
        throw Error::user(kSource, QStringLiteral("Linha com %1 posições em vez de %2%3")
                                       .arg(linha.size())
                                       .arg(m_largura)
                                       .arg(quem()));
    }
    // A scrambler failure is rethrown with the life appended.
    try {
        embaralharNoLugar(linha.data(), linha.size());
    } catch (const Error& e) {
        throw Error::user(kSource, e.description() + quem());
    }
    // CR LF is appended after scrambling, so the line ends stay plain.
    out.append(linha);
    out.append("\r\n", 2);
}

bool ENVIO::GerarTxt() {
    ProgressScope progress(m_s.ui);

    try {
        // Cleared first, so a failed run leaves no name or path behind; both are set only after
        // the file is committed.
        m_nome.clear();
        m_caminho.clear();
        const Parametros& p = m_s.parametros;
        const QString code = p.SBG_CODSBG;
        if (!isValidSubgroupCode(code))
            throw Error::user(kSource, QStringLiteral("Código de subgrupo inválido: ") + code);
        Database& db = m_s.Conexao;

        // The count comes first: with no rows no file is made, and the count also sizes the
        // progress bar and the buffer.
        const qint64 rows =
            db.count(QStringLiteral(
                         "SELECT count(*) FROM MOVIMENTO WHERE MOV_CODSBG = ? AND MOV_TPMOV <> 0"),
                     {code});
        if (rows == 0)
            throw Error::user(kSource, kNoRows);

        // "S" selects the long layout, whose file name also gets a "00" prefix before code,
        // underscore, timestamp and ".txt".
        m_longa = p.SBG_MIGR_NTV == QStringLiteral("S");
        m_largura = m_longa ? envio::kLinhaLonga : envio::kLinhaCurta;
        const QString nome =
            (m_longa ? QStringLiteral("00") : QString()) + code + QLatin1Char('_') +
            m_s.clock.now().toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral(".txt");

        progress.start(QString(), QStringLiteral("Aguarde"), int(rows));

        QByteArray conteudo;
        // Rows plus header and trailer, each line width plus 2 for CR LF.
        conteudo.reserve((rows + 2) * (m_largura + 2));
        try {
            QByteArray header = cabecalho();
            gravarLinha(conteudo, header, nullptr);
        } catch (const CampoInvalido& e) {
            throw Error::user(kSource, e.texto + QStringLiteral(" - subgrupo ") + code);
        }

        // The counters are members kept between calls, so they are reset before each run.
        m_inclusoes = m_alteracoes = m_exclusoes = m_total = 0;
        m_soma = Money();
        int lidos = 0;
        // One buffer for every detail line; each goes out as it is read: the
        // rows are a plain ordered list, never held all at once.
        QByteArray linha(m_largura, ' ');
        // A scan of the table is already in rowid order: through an index
        // the rows would be fetched one by one and then sorted.
        db.forEachRow(QStringLiteral("SELECT ") + kColumns +
                          QStringLiteral(" FROM MOVIMENTO NOT INDEXED WHERE MOV_CODSBG = ? AND "
                                         "MOV_TPMOV <> 0 ORDER BY rowid"),
                      {code}, [&](const Row& r) {
                          try {
                              detalhe(r, linha.data());
                          } catch (const CampoInvalido& e) {
                              throw Error::user(kSource, e.texto + QStringLiteral(" - ") + vida(r));
                          }
                          gravarLinha(conteudo, linha, &r);
                          // Only types 1, 2 and 7 have their own counter; every row counts toward
                          // the total and the sum.
                          switch (r.integer(C_TPMOV)) {
                              case 1:
                                  ++m_inclusoes;
                                  break;
                              case 2:
                                  ++m_alteracoes;
                                  break;
                              case 7:
                                  ++m_exclusoes;
                                  break;
                              default:
                                  break;
                          }
                          ++m_total;
                          m_soma += r.money(C_VALOR);
                          // keepAlive is called with the progress update, every kProgressStep
                          // rows.
                          if (++lidos % kProgressStep == 0) {
                              m_s.ui.progressSet(lidos);
                              m_s.ui.keepAlive();
                          }
                      });
        // Sets the exact final count, which the periodic update misses when the count is not a
        // multiple of the step.
        m_s.ui.progressSet(lidos);

        try {
            QByteArray trailer = rodape();
            gravarLinha(conteudo, trailer, nullptr);
        } catch (const CampoInvalido& e) {
            throw Error::user(kSource, e.texto + QStringLiteral(" - subgrupo ") + code);
        }

        // Written beside its final name and renamed into place only when
        // complete: a failure leaves nothing in ENV/.
        const QString pasta = m_s.paths.envDir();
        // The ENV folder is created when it is missing.
        if (!Cria_Pasta(pasta))
            throw Error::user(kSource, QStringLiteral("Não foi possível criar a pasta ") + pasta);
        const QString caminho = QDir(pasta).filePath(nome);
        QSaveFile file(caminho);
        // Any failure among open, owner-only permissions, a full write and the durable commit ends
        // in one error carrying the file's error text.
        if (!file.open(QIODevice::WriteOnly) ||
            !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
            file.write(conteudo) != conteudo.size() || !commitDurably(file)) {
            throw Error::user(kSource, QStringLiteral("Não foi possível gravar o arquivo ") +
                                           caminho + QStringLiteral(": ") + file.errorString());
        }
        // Reached only after the commit, so callers see a name only for a complete file.
        m_nome = nome;
        m_caminho = caminho;
        return true;
    } catch (const Error& e) {
        // Every Error leaving here carries this file's source label.
        throw e.relabelled(kSource);
    }
}

}  // namespace quorvel::exchange
