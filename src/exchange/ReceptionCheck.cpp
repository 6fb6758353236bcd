#include "exchange/ReceptionCheck.h"

#include <QFile>

#include "common/Cp1252.h"
#include "common/Error.h"
#include "common/Scrambler.h"

namespace quorvel::exchange {

namespace {

const QString kSource = QStringLiteral("RECEBER - Verifica Arquivo");

// Columns 1-11: subgroup code; 12-18: invoice and re-invoicing number;
// 19: record type; the key ends at column 26.
constexpr int kTamanhoChave = 26;

}  // namespace

ConteudoRecebido examinarRecebido(const QString& path, const std::function<void(qint64)>& advance) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error::user(kSource, file.errorString());
    ConteudoRecebido c;
    c.tamanho = file.size();
    qint64 lidos = 0;
    bool primeira = true;
    while (!file.atEnd()) {
        QByteArray raw = file.readLine();
        lidos += raw.size();
        if (advance)
            advance(lidos);
        if (!raw.endsWith("\r\n")) {
            c.linhasIntegras = false;  // cut short
            break;
        }
        raw.chop(2);
        QString line;
        try {
            // Every byte is unscrambled (a damaged one anywhere counts); only
            // the key is looked at.
            line = cp1252::decode(Desembaralha_Linha(raw).left(kTamanhoChave));
        } catch (const Error&) {
            c.linhasIntegras = false;  // a damaged byte
            break;
        }
        if (line.size() < kTamanhoChave) {
            c.linhasIntegras = false;
            break;
        }
        const QChar tipo = line.at(18);
        if (tipo < QLatin1Char('0') || tipo > QLatin1Char('9')) {
            c.linhasIntegras = false;
            break;
        }
        c.tipos[size_t(tipo.unicode() - '0')] = true;
        const QString codigo = line.left(11);
        const QString fatura = line.mid(11, 7);
        if (primeira) {
            c.codigo = codigo;
            c.fatura = fatura;
            primeira = false;
        } else if (codigo != c.codigo || fatura != c.fatura) {
            c.linhasIntegras = false;
            break;
        }
    }
    return c;
}

bool arquivoCompleto(const ConteudoRecebido& c, QChar modo) {
    if (!c.linhasIntegras)
        return false;
    const bool curto = modo == QLatin1Char('E');
    const bool transferencia = modo == QLatin1Char('P');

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
    const bool boletoCompleto = curto ? (c.tem(6) && c.tem(7) && c.tem(8)) : (c.tem(6) && c.tem(7));
    const bool boletoAusente = !c.tem(6) && !c.tem(7) && !c.tem(8);
    if (!boletoCompleto && !boletoAusente)
        return false;

    const bool fatura = !boletoAusente || c.tem(9);
    if (fatura && !c.tem(5))
        return false;
    return true;
}

}  // namespace quorvel::exchange
