#include "exchange/Envio.h"

#include <QBuffer>
#include <QDir>
#include <QSaveFile>
#include <cstring>

#include "common/Cp1252.h"
#include "common/Dates.h"
#include "common/Error.h"
#include "common/Scrambler.h"
#include "database/Database.h"
#include "exchange/SendLayout.h"
#include "shell/Sessao.h"
#include "shell/SharedOps.h"

namespace quorvel {

namespace {

const QString kSource = QStringLiteral("ENVIO - GerarTxt");
const QString kNoRows = QStringLiteral("Não há Movimentos - Arquivo não gerado");
constexpr int kProgressStep = 500;

// A value that does not fit its field; the caller names the life.
struct CampoInvalido {
    QString texto;
};

[[noreturn]] void recusa(const QString& texto) {
    throw CampoInvalido{texto};
}

QString rotulo(const char* descricao, const envio::Campo& c) {
    return QString::fromUtf8(descricao) + QStringLiteral(" (") + QLatin1String(c.nome) +
           QLatin1Char(')');
}

// N zero-filled to the field's width; a negative number or one with more
// digits than the field is refused.
QByteArray zeros(qint64 n, const envio::Campo& c, const char* descricao) {
    if (n < 0)
        recusa(rotulo(descricao, c) + QStringLiteral(" negativo: ") + QString::number(n));
    QByteArray digits = QByteArray::number(n);
    if (digits.size() > c.largura) {
        recusa(rotulo(descricao, c) + QStringLiteral(" com mais de %1 dígitos: ").arg(c.largura) +
               digits);
    }
    return digits.rightJustified(c.largura, '0');
}

// A text of digits (a certificate) zero-filled to WIDTH; blank counts as 0.
QByteArray zerosTexto(const QString& text, int width, const envio::Campo& c,
                      const char* descricao) {
    const QString t = text.trimmed();
    for (QChar ch : t) {
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            recusa(rotulo(descricao, c) + QStringLiteral(" não numérico: \"%1\"").arg(t));
    }
    if (t.size() > width) {
        recusa(rotulo(descricao, c) +
               QStringLiteral(" com mais de %1 dígitos: %2").arg(width).arg(t));
    }
    return t.toLatin1().rightJustified(width, '0');
}

// Trimmed text, space-padded on the right to WIDTH; longer text is refused
// unless CUT, which keeps the first WIDTH characters.
QByteArray texto(const QString& value, int width, const envio::Campo& c, const char* descricao,
                 bool cut = false) {
    QString t = value.trimmed();
    if (t.size() > width) {
        if (!cut) {
            recusa(rotulo(descricao, c) +
                   QStringLiteral(" com mais de %1 caracteres: \"%2\"").arg(width).arg(t));
        }
        t.truncate(width);
    }
    QChar bad;
    QByteArray bytes = cp1252::encode(t, &bad);
    if (bytes.size() != t.size()) {
        recusa(rotulo(descricao, c) +
               QStringLiteral(" com caractere sem representação no arquivo: \"%1\"").arg(bad));
    }
    for (char b : bytes) {
        if (static_cast<unsigned char>(b) < scrambler::kLowestPlain)
            recusa(rotulo(descricao, c) + QStringLiteral(" com caractere de controle"));
    }
    return bytes.leftJustified(width, ' ');
}

QByteArray data(const QDate& d, const envio::Campo& c, const char* descricao) {
    if (!d.isValid())
        recusa(rotulo(descricao, c) + QStringLiteral(" ausente"));
    return dates::toFile(d).toLatin1();
}

// A stored "dd/mm/yyyy" text as ddmmyyyy ("00/00/0000" for no document).
QByteArray dataTexto(const QString& text, const envio::Campo& c, const char* descricao) {
    const QString t = text.trimmed();
    const bool shaped =
        t.size() == 10 && t.at(2) == QLatin1Char('/') && t.at(5) == QLatin1Char('/');
    QByteArray out;
    if (shaped)
        out = (t.left(2) + t.mid(3, 2) + t.mid(6, 4)).toLatin1();
    bool digits = out.size() == 8;
    for (char ch : out)
        digits = digits && ch >= '0' && ch <= '9';
    if (!digits)
        recusa(rotulo(descricao, c) + QStringLiteral(" inválida: \"%1\"").arg(t));
    return out;
}

QByteArray umDigito(qint64 n, int menor, int maior, const envio::Campo& c, const char* descricao) {
    if (n < menor || n > maior)
        recusa(rotulo(descricao, c) + QStringLiteral(" ausente ou inválido: %1").arg(n));
    return QByteArray::number(n);
}

// A line of spaces into which each field is copied at its own columns; a
// value of another width than its field is refused, so nothing can shift.
class Linha {
public:
    explicit Linha(int largura) : m_bytes(largura, ' ') {}
    void put(const envio::Campo& c, const QByteArray& valor) {
        if (valor.size() != c.largura || c.ultima() > m_bytes.size()) {
            recusa(QStringLiteral("Campo %1 com %2 posições em vez de %3")
                       .arg(QLatin1String(c.nome))
                       .arg(valor.size())
                       .arg(c.largura));
        }
        std::memcpy(m_bytes.data() + c.coluna - 1, valor.constData(), size_t(valor.size()));
    }
    const QByteArray& bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// Upper case of every 1252 byte, taken once from the codec.
QByteArray maiusculas(const QByteArray& linha) {
    static const QByteArray tabela = [] {
        QByteArray all(256, '\0');
        for (int i = 0; i < 256; ++i)
            all[i] = char(i);
        return cp1252::toUpper(all);
    }();
    QByteArray out = linha;
    for (char& c : out)
        c = tabela.at(static_cast<unsigned char>(c));
    return out;
}

const QString kColumns = QStringLiteral(
    "MOV_TPMOV, MOV_IDENT, MOV_TIPO, MOV_CERTIFIC, MOV_CERTIFIC_TIT, MOV_NOME, MOV_DTNASC, "
    "MOV_SEXO, MOV_ESTCIVIL, MOV_CPF, MOV_MATRICULA, MOV_PIS, MOV_DOCTO_NUM, MOV_DOCTO_ORGAO, "
    "MOV_DOCTO_UF, MOV_DOCTO_EMISS, MOV_DTMOV, MOV_VALOR, MOV_IDTITCONJ, MOV_ADMISSAO");

// Positions of kColumns in a row.
enum Coluna {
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

QString CPY_ArqTxtEnv::vida() const {
    return QStringLiteral("vida %1 (identificação %2, tipo %3)")
        .arg(nome.trimmed())
        .arg(ident)
        .arg(tipo);
}

ENVIO::ENVIO(Sessao& s) : m_s(s) {}

QByteArray ENVIO::cabecalho() const {
    namespace h = envio::cabecalho;
    const Parametros& p = m_s.parametros;
    Linha l(m_largura);
    l.put(h::TIPO, "0");
    l.put(h::CODSBG, p.SBG_CODSBG.toLatin1());
    l.put(h::TPIDENT, umDigito(p.SBG_TPIDENT, 0, 9, h::TPIDENT, "Tipo de identificação"));
    l.put(h::TPVALOR, umDigito(p.SBG_TPVALOR, 0, 9, h::TPVALOR, "Tipo de valor"));
    l.put(h::TPIMPORT, umDigito(p.SBG_TPIMPORT, 0, 9, h::TPIMPORT, "Tipo de importação"));
    l.put(h::TPRESP, umDigito(p.SBG_TPRESP, 0, 9, h::TPRESP, "Tipo de responsável"));
    l.put(h::MULTSAL, zeros(p.SBG_MULTSAL, h::MULTSAL, "Múltiplo salarial"));
    if (!p.SBG_INICVIG.isValid())
        recusa(rotulo("Início de vigência", h::INICVIG) + QStringLiteral(" ausente"));
    if (!p.SBG_TERMVIG.isValid())
        recusa(rotulo("Término de vigência", h::TERMVIG) + QStringLiteral(" ausente"));
    l.put(h::INICVIG, dates::toScreen(p.SBG_INICVIG).toLatin1());
    l.put(h::TERMVIG, dates::toScreen(p.SBG_TERMVIG).toLatin1());
    l.put(h::TIPO_CONJ, umDigito(p.SBG_TIPO_CONJ, 0, 9, h::TIPO_CONJ, "Tipo de cônjuge"));
    if (m_longa) {
        l.put(h::COD_CIA, zeros(p.SBG_COD_CIA, h::COD_CIA, "Código da companhia"));
        l.put(h::COD_UNID_EMIS,
              zeros(p.SBG_COD_UNID_EMIS, h::COD_UNID_EMIS, "Código da unidade emissora"));
        l.put(h::COD_RAMO, zeros(p.SBG_COD_RAMO, h::COD_RAMO, "Código do ramo"));
        l.put(h::COD_PLANO, zeros(p.SBG_COD_PLANO, h::COD_PLANO, "Código do plano"));
        l.put(h::DATA_GERACAO, dates::toScreen(m_s.clock.today()).toLatin1());
        l.put(envio::PRODUTO, envio::kProduto);
    }
    return l.bytes();
}

CPY_ArqTxtEnv ENVIO::registro(const Row& r) const {
    namespace d = envio::detalhe;
    const int tpmov = int(r.integer(C_TPMOV));
    const qint64 ident = r.integer(C_IDENT);
    const int tipo = int(r.integer(C_TIPO));
    const QString nome = r.text(C_NOME);

    CPY_ArqTxtEnv reg;
    reg.nome = nome;
    reg.ident = ident;
    reg.tipo = tipo;
    try {
        reg.TIPMOV_TXT = umDigito(tpmov, 1, 9, d::TIPMOV_TXT, "Tipo de movimento");
        if (m_longa) {
            reg.IDENT_TXT = zerosTexto(r.text(C_CERTIFIC), 7, d::IDENT_TXT, "Certificado") +
                            zerosTexto(QString::number(r.integer(C_CERTIFIC_TIT)), 7, d::IDENT_TXT,
                                       "Certificado do titular");
        } else {
            reg.IDENT_TXT = zeros(ident, d::IDENT_TXT, "Identificação");
        }
        reg.TITCONJ_TXT = umDigito(tipo, 1, 2, d::TITCONJ_TXT, "Tipo titular/cônjuge");
        reg.NOME_TXT = texto(nome, d::NOME_TXT.largura, d::NOME_TXT, "Nome", true);
        reg.DTNASC_TXT = data(r.date(C_DTNASC), d::DTNASC_TXT, "Data de nascimento");
        reg.SEXO_TXT = umDigito(r.integer(C_SEXO), 1, 2, d::SEXO_TXT, "Sexo");
        reg.ESTCIVIL_TXT = umDigito(r.integer(C_ESTCIVIL), 1, 9, d::ESTCIVIL_TXT, "Estado civil");
        reg.CPF_TXT = zeros(r.integer(C_CPF), d::CPF_TXT, "CPF");
        // Only the last 7 digits of a longer matrícula are sent.
        const qint64 matricula = r.integer(C_MATRICULA);
        if (matricula < 0)
            recusa(rotulo("Matrícula", d::MATRICULA_TXT) + QStringLiteral(" negativa"));
        reg.MATRICULA_TXT = zeros(matricula % 10000000, d::MATRICULA_TXT, "Matrícula");
        reg.PIS_TXT = zeros(r.integer(C_PIS), d::PIS_TXT, "PIS");
        reg.NUMDOC_TXT =
            texto(r.text(C_DOCTO_NUM), d::NUMDOC_TXT.largura, d::NUMDOC_TXT, "Documento");
        reg.ORGAO_TXT =
            texto(r.text(C_DOCTO_ORGAO), d::ORGAO_TXT.largura, d::ORGAO_TXT, "Órgão emissor");
        reg.UF_TXT = texto(r.text(C_DOCTO_UF), d::UF_TXT.largura, d::UF_TXT, "UF");
        reg.EMISS_TXT =
            dataTexto(r.text(C_DOCTO_EMISS), d::EMISS_TXT, "Data de emissão do documento");
        if (tpmov == 7) {
            reg.DTMOV_TXT = data(r.date(C_DTMOV), d::DTMOV_TXT, "Data da exclusão");
        } else if (m_longa) {
            reg.DTMOV_TXT =
                data(m_s.parametros.SBG_INICVIG, d::DTMOV_TXT, "Início de vigência do subgrupo");
        } else {
            reg.DTMOV_TXT = "00000000";
        }
        reg.VALOR_TXT = zeros(r.money(C_VALOR).cents(), d::VALOR_TXT, "Valor");
        reg.ID_TIT_CONJ_TXT =
            zeros(r.integer(C_IDTITCONJ), d::ID_TIT_CONJ_TXT, "Identificação do titular");
        if (m_longa) {
            reg.ADMISSAO_TXT = data(r.date(C_ADMISSAO), d::ADMISSAO_TXT, "Data de admissão");
        }
    } catch (const CampoInvalido& e) {
        throw Error::user(kSource, e.texto + QStringLiteral(" - ") + reg.vida());
    }
    return reg;
}

QByteArray ENVIO::detalhe(const CPY_ArqTxtEnv& reg) const {
    namespace d = envio::detalhe;
    Linha l(m_largura);
    l.put(d::TIPMOV_TXT, reg.TIPMOV_TXT);
    l.put(d::IDENT_TXT, reg.IDENT_TXT);
    l.put(d::TITCONJ_TXT, reg.TITCONJ_TXT);
    l.put(d::NOME_TXT, reg.NOME_TXT);
    l.put(d::DTNASC_TXT, reg.DTNASC_TXT);
    l.put(d::SEXO_TXT, reg.SEXO_TXT);
    l.put(d::ESTCIVIL_TXT, reg.ESTCIVIL_TXT);
    l.put(d::CPF_TXT, reg.CPF_TXT);
    l.put(d::MATRICULA_TXT, reg.MATRICULA_TXT);
    l.put(d::PIS_TXT, reg.PIS_TXT);
    // Characters 1-12, a space, character 13; the 14th is not sent.
    l.put(d::NUMDOC_TXT, reg.NUMDOC_TXT.left(12) + ' ' + reg.NUMDOC_TXT.mid(12, 1));
    l.put(d::ORGAO_TXT, reg.ORGAO_TXT);
    l.put(d::UF_TXT, reg.UF_TXT);
    l.put(d::EMISS_TXT, reg.EMISS_TXT);
    l.put(d::DTMOV_TXT, reg.DTMOV_TXT);
    l.put(d::VALOR_TXT, reg.VALOR_TXT);
    l.put(d::ID_TIT_CONJ_TXT, reg.ID_TIT_CONJ_TXT);
    if (!m_longa)
        return l.bytes();
    l.put(d::ADMISSAO_TXT, reg.ADMISSAO_TXT);
    l.put(envio::PRODUTO, envio::kProduto);
    return maiusculas(l.bytes());
}

QByteArray ENVIO::rodape() const {
    namespace t = envio::rodape;
    Linha l(m_largura);
    l.put(t::TIPO, "9");
    l.put(t::INCLUSOES, zeros(m_inclusoes, t::INCLUSOES, "Número de inclusões"));
    l.put(t::ALTERACOES, zeros(m_alteracoes, t::ALTERACOES, "Número de alterações"));
    l.put(t::EXCLUSOES, zeros(m_exclusoes, t::EXCLUSOES, "Número de exclusões"));
    l.put(t::TOTAL, zeros(m_total, t::TOTAL, "Número de movimentos"));
    // Whole units, half away from zero.
    l.put(t::SOMA_VALOR,
          zeros(divRoundHalfAway(m_soma.cents(), 100), t::SOMA_VALOR, "Soma dos valores"));
    if (m_longa)
        l.put(envio::PRODUTO, envio::kProduto);
    return l.bytes();
}

void ENVIO::gravarLinha(QIODevice& out, const QByteArray& linha, const CPY_ArqTxtEnv* reg) const {
    auto quem = [reg] { return reg ? QStringLiteral(" - ") + reg->vida() : QString(); };
    if (linha.size() != m_largura) {
        throw Error::user(kSource, QStringLiteral("Linha com %1 posições em vez de %2%3")
                                       .arg(linha.size())
                                       .arg(m_largura)
                                       .arg(quem()));
    }
    QByteArray bytes;
    try {
        bytes = Embaralha_Linha(linha);
    } catch (const Error& e) {
        throw Error::user(kSource, e.description() + quem());
    }
    bytes += "\r\n";
    if (out.write(bytes) != bytes.size())
        throw Error::user(kSource, QStringLiteral("Falha ao gravar o arquivo de envio"));
}

bool ENVIO::GerarTxt() {
    struct ProgressScope {
        UserInteraction& ui;
        bool open = false;
        ~ProgressScope() {
            if (open)
                ui.progressEnd();
        }
    } progress{m_s.ui};

    try {
        m_nome.clear();
        m_caminho.clear();
        const Parametros& p = m_s.parametros;
        const QString code = p.SBG_CODSBG;
        if (!isValidSubgroupCode(code))
            throw Error::user(kSource, QStringLiteral("Código de subgrupo inválido: ") + code);
        Database& db = m_s.Conexao;

        const qint64 rows =
            db.count(QStringLiteral(
                         "SELECT count(*) FROM MOVIMENTO WHERE MOV_CODSBG = ? AND MOV_TPMOV <> 0"),
                     {code});
        if (rows == 0)
            throw Error::user(kSource, kNoRows);

        m_longa = p.SBG_MIGR_NTV == QStringLiteral("S");
        m_largura = m_longa ? envio::kLinhaLonga : envio::kLinhaCurta;
        const QString nome =
            (m_longa ? QStringLiteral("00") : QString()) + code + QLatin1Char('_') +
            m_s.clock.now().toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral(".txt");

        m_s.ui.progressStart(QString(), QStringLiteral("Aguarde"), int(rows));
        progress.open = true;

        QByteArray conteudo;
        conteudo.reserve((rows + 2) * (m_largura + 2));
        QBuffer buffer(&conteudo);
        buffer.open(QIODevice::WriteOnly);
        try {
            gravarLinha(buffer, cabecalho(), nullptr);
        } catch (const CampoInvalido& e) {
            throw Error::user(kSource, e.texto + QStringLiteral(" - subgrupo ") + code);
        }

        m_inclusoes = m_alteracoes = m_exclusoes = m_total = 0;
        m_soma = Money();
        int lidos = 0;
        db.forEachRow(QStringLiteral("SELECT ") + kColumns +
                          QStringLiteral(" FROM MOVIMENTO WHERE MOV_CODSBG = ? AND "
                                         "MOV_TPMOV <> 0 ORDER BY rowid"),
                      {code}, [&](const Row& r) {
                          // Each line goes out as it is read: the rows are a
                          // plain ordered list, never held all at once.
                          const CPY_ArqTxtEnv reg = registro(r);
                          QByteArray linha;
                          try {
                              linha = detalhe(reg);
                          } catch (const CampoInvalido& e) {
                              throw Error::user(kSource,
                                                e.texto + QStringLiteral(" - ") + reg.vida());
                          }
                          gravarLinha(buffer, linha, &reg);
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
                          if (++lidos % kProgressStep == 0) {
                              m_s.ui.progressSet(lidos);
                              m_s.ui.keepAlive();
                          }
                      });
        m_s.ui.progressSet(lidos);

        try {
            gravarLinha(buffer, rodape(), nullptr);
        } catch (const CampoInvalido& e) {
            throw Error::user(kSource, e.texto + QStringLiteral(" - subgrupo ") + code);
        }
        buffer.close();

        // Written beside its final name and renamed into place only when
        // complete: a failure leaves nothing in ENV/.
        const QString pasta = m_s.paths.envDir();
        if (!Cria_Pasta(pasta))
            throw Error::user(kSource, QStringLiteral("Não foi possível criar a pasta ") + pasta);
        const QString caminho = QDir(pasta).filePath(nome);
        QSaveFile file(caminho);
        if (!file.open(QIODevice::WriteOnly) || file.write(conteudo) != conteudo.size() ||
            !file.commit()) {
            throw Error::user(kSource, QStringLiteral("Não foi possível gravar o arquivo ") +
                                           caminho + QStringLiteral(": ") + file.errorString());
        }
        m_nome = nome;
        m_caminho = caminho;
        return true;
    } catch (const Error& e) {
        throw e.relabelled(kSource);
    }
}

}  // namespace quorvel
