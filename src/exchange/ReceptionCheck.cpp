#include "exchange/ReceptionCheck.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "common/Cp1252.h"
#include "common/Error.h"
#include "common/Scrambler.h"
#include "exchange/ReceivedLayouts.h"
#include "exchange/ReceivedValues.h"

namespace quorvel::exchange {

namespace {

const QString kSource = QStringLiteral("RECEBER - Verifica Arquivo");

// Columns 1-11: subgroup code; 12-18: invoice and re-invoicing number;
// 19: record type; the key ends at column 26.
constexpr int kTamanhoChave = recebido::chave::kTamanho;

// Follows the record types line by line and notes the first one out of
// place.
class Ordem {
public:
    void linha(QChar tipo, int sequencia) {
        ++m_linhas;
        const char t = char(tipo.unicode());
        // A slip runs from its 6 through its 7 and 8 lines.
        if (m_noBoleto && t != '7' && t != '8')
            fecharBoleto();
        if (t == '6') {
            m_noBoleto = true;
            m_oitos = 0;
        }
        if (t == '8' && sequencia >= 1 && sequencia <= 3)
            m_oitos |= 1 << (sequencia - 1);
        if (m_anterior == '6' && t != '7')
            m_emOrdem = false;  // a slip's 6 is followed by its 7
        if (m_anterior == '7' && t != '8')
            m_boletoSemUm8 = true;
        switch (t) {
            case '0':
            case '1':
            case '2':
                m_emOrdem = m_emOrdem && m_linhas <= 3;  // once, checked below
                break;
            case '3':
                m_emOrdem = m_emOrdem && !m_visto3;
                m_visto3 = true;
                break;
            case '4':
                m_emOrdem = m_emOrdem && m_anterior == '3';
                break;
            case '6':
                m_emOrdem = m_emOrdem && !m_visto9;
                break;
            case '7':
                m_emOrdem = m_emOrdem && m_anterior == '6';
                break;
            case '8':
                if (m_anterior == '8') {
                    m_boletoSemUm8 = true;
                    m_emOrdem = m_emOrdem && sequencia > m_sequencia8;
                } else {
                    m_emOrdem = m_emOrdem && m_anterior == '7';
                }
                m_sequencia8 = sequencia;
                break;
            case '9':
                m_emOrdem = m_emOrdem && !m_visto9;
                m_visto9 = true;
                break;
            default:
                break;
        }
        // The master opens the file: 0, 1 and 2 in this order.
        if (m_linhas <= 3 && t != char('0' + m_linhas - 1))
            m_emOrdem = false;
        m_anterior = t;
    }
    // A lone type 0 line (a transfer notice) is a master on its own.
    void fim(ConteudoRecebido& c) {
        if (m_noBoleto)
            fecharBoleto();
        const bool seisAberto = m_anterior == '6';
        c.emOrdem = m_emOrdem && !seisAberto && (m_linhas == 1 || m_linhas >= 3);
        c.boletoSemUm8 = m_boletoSemUm8 || m_anterior == '7';
        c.boletoSemTres8 = m_boletoSemTres8;
        c.terminaEmTotais = m_anterior == '9';
    }

private:
    void fecharBoleto() {
        if (m_oitos != 0b111)
            m_boletoSemTres8 = true;
        m_noBoleto = false;
    }

    int m_linhas = 0;
    char m_anterior = 0;
    int m_sequencia8 = 0;
    bool m_visto3 = false;
    bool m_visto9 = false;
    bool m_emOrdem = true;
    bool m_boletoSemUm8 = false;
    bool m_noBoleto = false;
    int m_oitos = 0;  // the type 8 sequences 1 to 3 of the open slip, one bit each
    bool m_boletoSemTres8 = false;
};

}  // namespace

int maiorLinhaRecebida() {
    static const int maior = [] {
        int n = 0;
        for (const Variant v : {Variant::Short, Variant::Long}) {
            for (char t = '0'; t <= '9'; ++t) {
                for (int sequence = 0; sequence <= 3; ++sequence) {
                    if (const RecordLayout* l = receivedLayout(QLatin1Char(t), v, sequence))
                        n = std::max(n, l->length());
                }
            }
        }
        return n;
    }();
    return maior;
}

void verificarTamanhoRecebido(const QString& path) {
    if (QFileInfo(path).size() > kMaximoRecebido)
        throw Error::user(kSource, kArquivoGrande);
}

bool recusaPorLimite(const QString& description) {
    return description == kArquivoGrande || description == kLinhaLonga;
}

bool recusaDefinitiva(const QString& description) {
    static const QString kPrefixos[] = {
        kIntegridade,
        valores::kValorInvalido,
        valores::kDataInvalida,
        QStringLiteral("Número de fatura inválido"),
        QStringLiteral("Chave já existente na coleção"),
    };
    if (recusaPorLimite(description) || description == kOutroSubgrupo ||
        description == kFaturaRepetida)
        return true;
    return std::any_of(std::begin(kPrefixos), std::end(kPrefixos),
                       [&](const QString& p) { return description.startsWith(p); });
}

ConteudoRecebido examinarRecebido(const QString& path, const std::function<void(qint64)>& advance) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error::user(kSource, file.errorString());
    ConteudoRecebido c;
    c.tamanho = file.size();
    if (c.tamanho > kMaximoRecebido)
        throw Error::user(kSource, kArquivoGrande);
    // A whole line of the longest layout with its CR LF; more is refused
    // before it is held.
    const qint64 maximoLinha = maiorLinhaRecebida() + 2;
    qint64 lidos = 0;
    bool primeira = true;
    Ordem ordem;
    while (!file.atEnd()) {
        // Room for a little more than a whole line (QIODevice keeps one byte
        // of the limit for a terminating zero).
        QByteArray raw = file.readLine(maximoLinha + 2);
        const bool inteira = raw.endsWith('\n');
        if (inteira ? raw.size() > maximoLinha : raw.size() >= maximoLinha)
            throw Error::user(kSource, kLinhaLonga);
        lidos += raw.size();
        if (advance)
            advance(lidos);
        if (!raw.endsWith("\r\n")) {
            c.linhasIntegras = false;  // cut short
            break;
        }
        raw.chop(2);
        QByteArray plain;
        QString line;
        try {
            // Every byte is unscrambled (a damaged one anywhere counts); only
            // the key is looked at, and the counts of the totals line.
            plain = Desembaralha_Linha(raw);
            line = cp1252::decode(plain.left(kTamanhoChave));
        } catch (const Error&) {
            c.linhasIntegras = false;  // a damaged byte
            break;
        }
        if (line.size() < kTamanhoChave) {
            c.linhasIntegras = false;
            break;
        }
        namespace k = recebido::chave;
        const QChar tipo = line.at(k::TIPO_REGISTRO.coluna - 1);
        if (tipo < QLatin1Char('0') || tipo > QLatin1Char('9')) {
            c.linhasIntegras = false;
            break;
        }
        c.tipos[size_t(tipo.unicode() - '0')] = true;
        ordem.linha(tipo, cutField(line, k::SEQUENCIA).toInt());
        if (tipo == QLatin1Char('5')) {
            ++c.vidas;
        } else if (tipo == QLatin1Char('9')) {
            const QString totais = cp1252::decode(plain);
            c.totalVidas = cutField(totais, recebido::tipo9::QTD_VIDAS);
            c.totalExclusoes = cutField(totais, recebido::tipo9::QTD_EXC);
        }
        // The subgroup with its digit, the invoice with its rebilling, as
        // they stand.
        const QString codigo = line.left(k::DIGSBG.ultima());
        const QString fatura =
            line.mid(k::NUMFAT.coluna - 1, k::NUMREFAT.ultima() - k::NUMFAT.coluna + 1);
        if (primeira) {
            c.codigo = codigo;
            c.fatura = fatura;
            primeira = false;
        } else if (codigo != c.codigo || fatura != c.fatura) {
            c.linhasIntegras = false;
            break;
        }
    }
    ordem.fim(c);
    return c;
}

bool arquivoCompleto(const ConteudoRecebido& c, ModoRecepcao modo, bool fatura) {
    const bool curto = modo == ModoRecepcao::Antigo;
    if (!c.linhasIntegras || !c.emOrdem || (curto ? c.boletoSemUm8 : c.boletoSemTres8))
        return false;
    const bool transferencia = modo == ModoRecepcao::Transferencia;

    bool algumAlemDo0 = false;
    for (int t = 1; t <= 9; ++t)
        algumAlemDo0 = algumAlemDo0 || c.tem(t);
    if (transferencia && c.tem(0) && !algumAlemDo0)
        return true;  // the transfer notice of a subgroup that is not the main one
    if (!c.tem(0) || !c.tem(1) || !c.tem(2))
        return false;

    const bool layoutCompleto = curto ? (c.tem(3) && c.tem(4)) : c.tem(3);
    const bool layoutAusente = !c.tem(3) && !c.tem(4);
    if (!layoutCompleto && !layoutAusente)
        return false;
    const bool boletoCompleto = c.tem(6) && c.tem(7) && c.tem(8);
    const bool boletoAusente = !c.tem(6) && !c.tem(7) && !c.tem(8);
    if (!boletoCompleto && !boletoAusente)
        return false;

    const bool cobranca = !boletoAusente || c.tem(9);
    if (cobranca && !c.tem(5))
        return false;
    // An invoice cut after some of its lives, or missing one, bills fewer
    // lives than its totals count: every life line is there or none is.
    if (fatura && !transferencia && c.tem(5)) {
        if (!c.terminaEmTotais)
            return false;
        const std::optional<qint64> emVigor = valores::digitos(c.totalVidas);
        const std::optional<qint64> exclusoes = valores::digitos(c.totalExclusoes);
        if (!emVigor || !exclusoes || *emVigor + *exclusoes != c.vidas)
            return false;
    }
    return true;
}

}  // namespace quorvel::exchange
