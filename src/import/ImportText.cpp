#include "import/ImportText.h"

#include "common/Clock.h"
#include "common/Cp1252.h"
#include "session/Parametros.h"

namespace quorvel::importacao {

QList<QByteArray> linhasDoArquivo(const QByteArray& arquivo) {
    QList<QByteArray> out;
    qsizetype start = 0;
    while (start < arquivo.size()) {
        qsizetype end = arquivo.indexOf('\n', start);
        const bool last = end < 0;
        if (last)
            end = arquivo.size();
        qsizetype stop = end;
        if (!last && stop > start && arquivo.at(stop - 1) == '\r')
            --stop;
        out.append(arquivo.mid(start, stop - start));
        start = end + 1;
    }
    return out;
}

bool linhaEmBranco(const QByteArray& linha) {
    for (char c : linha) {
        if (c != ' ')
            return false;
    }
    return true;
}

bool temByteDeControle(const QByteArray& linha) {
    for (char c : linha) {
        if (static_cast<unsigned char>(c) < 0x20)
            return true;
    }
    return false;
}

QString semBrancos(const QString& s) {
    qsizetype a = 0;
    qsizetype b = s.size();
    while (a < b && s.at(a) == QLatin1Char(' '))
        ++a;
    while (b > a && s.at(b - 1) == QLatin1Char(' '))
        --b;
    return s.mid(a, b - a);
}

QString campo(const QByteArray& linha, int pos, int largura) {
    if (largura <= 0)
        return {};
    // Clamp in 64 bits first: the positions come from outside.
    const qint64 size = linha.size();
    qint64 first = qint64(pos) - 1;
    qint64 end = first + largura;
    if (end > size)
        end = size;
    if (first < 0)
        first = 0;
    if (end <= first)
        return {};
    return semBrancos(cp1252::decode(linha.mid(first, end - first)));
}

bool soDigitos(const QString& s) {
    if (s.isEmpty())
        return false;
    for (QChar c : s) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

bool ehZero(const QString& digitos) {
    for (QChar c : digitos) {
        if (c != QLatin1Char('0'))
            return false;
    }
    return true;
}

int digitosSignificativos(const QString& digitos) {
    qsizetype i = 0;
    while (i < digitos.size() && digitos.at(i) == QLatin1Char('0'))
        ++i;
    return int(digitos.size() - i);
}

QString comZeros(const QString& digitos, int largura) {
    const QString sig = digitos.right(digitosSignificativos(digitos));
    return sig.rightJustified(largura, QLatin1Char('0'));
}

QDate dataExata(const QString& texto) {
    if (texto.size() != 10 || texto.at(2) != QLatin1Char('/') || texto.at(5) != QLatin1Char('/'))
        return {};
    const QString d = texto.mid(0, 2);
    const QString m = texto.mid(3, 2);
    const QString y = texto.mid(6, 4);
    if (!soDigitos(d) || !soDigitos(m) || !soDigitos(y))
        return {};
    return QDate(y.toInt(), m.toInt(), d.toInt());
}

QString textoDaData(const QDate& d) {
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

Money valorDoArquivo(qint64 centesimos, const Parametros& p) {
    if (p.SBG_TPVALOR == 3)
        return Money::fromUnits(divRoundHalfAway(centesimos, 100));
    return Money::fromCents(centesimos);
}

QString dataDoMovimento(const QString& tipoMovimento, const Parametros& p, const Clock& clock) {
    if (tipoMovimento == QStringLiteral("3"))
        return textoDaData(p.SBG_INICVIG);
    return textoDaData(clock.today());
}

}  // namespace quorvel::importacao
