/*
 * Splits a byte file into lines and hands each non-blank one to a callback with its number and a
 * too-long flag. It also holds the small checks each layout runs on a line: control bytes, a field
 * cut off by the line's end, records run together, fixed columns decoded and trimmed, digit
 * strings, exact dates and values in hundredths. linhasDoArquivo and porLinha both read through
 * LeitorDeLinhas. The first keeps every line whole; the second streams and reports progress every
 * kLinhasPorAndamento lines. The helpers keep no state between calls.
 */
#include "import/ImportText.h"

#include <QBuffer>

#include "common/Clock.h"
#include "common/Cp1252.h"
#include "import/LeitorDeLinhas.h"
#include "session/Parametros.h"

namespace quorvel::importacao {

// The reader's part limit is the array's size; qMax keeps it at 1 for an empty array, so the
// reader is never given a zero length.
QList<QByteArray> linhasDoArquivo(const QByteArray& arquivo) {
    QBuffer buffer;
    buffer.setData(arquivo);
    buffer.open(QIODevice::ReadOnly);
    // Nothing is cut: no line is longer than the whole.
    LeitorDeLinhas leitor(buffer, LeitorDeLinhas::kParte, qMax<qsizetype>(arquivo.size(), 1));
    QList<QByteArray> out;
    QByteArray linha;
    while (leitor.proxima(linha))
        out.append(linha);
    return out;
}

void porLinha(QIODevice& in, const Andamento& andamento, const PorLinha& fn) {
    LeitorDeLinhas leitor(in);
    QByteArray linha;
    while (leitor.proxima(linha)) {
        if (andamento && leitor.numero() % kLinhasPorAndamento == 0)
            andamento(leitor.lidos());
        // A line of blanks that the reader cut as too long still reaches FN, so it can be reported
        // instead of silently vanishing.
        if (linhaEmBranco(linha) && !leitor.longaDemais())
            continue;
        fn(linha, LinhaLida{leitor.numero(), leitor.longaDemais()});
    }
}

// The same pass over an in-memory file, wrapped in a read-only buffer.
void porLinha(const QByteArray& arquivo, const Andamento& andamento, const PorLinha& fn) {
    QBuffer buffer;
    buffer.setData(arquivo);
    buffer.open(QIODevice::ReadOnly);
    porLinha(buffer, andamento, fn);
}

// Only the space byte counts as blank: a tab or a CR makes the line non-blank, and an empty line
// is blank.
bool linhaEmBranco(const QByteArray& linha) {
    for (char c : linha) {
        if (c != ' ')
            return false;
    }
    return true;
}

// The test on bytes below 0x20 also catches tab, CR and LF inside a line.
bool temByteDeControle(const QByteArray& linha) {
    for (char c : linha) {
        switch (static_cast<unsigned char>(c)) {
            case 0x7F:
            case 0x81:
            case 0x8D:
            case 0x8F:
            case 0x90:
            case 0x9D:
                return true;
            default:
                if (static_cast<unsigned char>(c) < 0x20)
                    return true;
        }
    }
    return false;
}

// Example: POS 5, WIDTH 3 gives inicio 4 and fim 7. A line of 5 or 6 bytes ends inside the field
// and is cut if those bytes are not all blanks. A 4-byte line lacks the field entirely, and a
// 7-byte line holds it whole; both give false. A one-byte field cannot be cut.
bool campoCortado(const QByteArray& linha, int pos, int largura) {
    if (largura <= 1 || pos < 1)
        return false;
    const qint64 inicio = qint64(pos) - 1;
    const qint64 fim = inicio + largura;
    if (linha.size() <= inicio || linha.size() >= fim)
        return false;
    // The line ends before fim, so mid(inicio) is exactly the part of the field that is present.
    return !linhaEmBranco(linha.mid(inicio));
}

// Example: numero 12 and rotulo "CPF" give "Linha 12 termina dentro de CPF / ".
QString textoDoCorte(qint64 numero, const QString& rotulo) {
    const QString linha =
        numero > 0 ? QStringLiteral("Linha %1").arg(numero) : QStringLiteral("Linha");
    return linha + QStringLiteral(" termina dentro de ") + rotulo + QStringLiteral(" / ");
}

// Example: LARGURA 100 is true for 200 or more bytes before the trailing blanks, false for 150. A
// zero or negative LARGURA is always false.
bool registrosJuntos(const QByteArray& linha, int largura) {
    qsizetype n = linha.size();
    while (n > 0 && linha.at(n - 1) == ' ')
        --n;
    return largura > 0 && n >= 2 * qint64(largura);
}

// Trims only the space character, unlike QString::trimmed, which would also remove tabs and line
// ends.
QString semBrancos(const QString& s) {
    qsizetype a = 0;
    qsizetype b = s.size();
    while (a < b && s.at(a) == QLatin1Char(' '))
        ++a;
    while (b > a && s.at(b - 1) == QLatin1Char(' '))
        --b;
    return s.mid(a, b - a);
}

// Example: POS 0, WIDTH 3 clamps first to 0 and takes bytes 0 and 1. POS 10, WIDTH 5 on an 8-byte
// line clamps end to 8, below first 9, and returns empty.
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

// Only ASCII 0-9 pass; other Unicode digits fail.
bool soDigitos(const QString& s) {
    if (s.isEmpty())
        return false;
    for (QChar c : s) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// An empty string is accepted as zero, since the loop finds nothing to reject.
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

// Example: "0001234567" with WIDTH 5 stays "1234567". "00123" stays "00123", and "000" becomes
// "00000".
QString comZeros(const QString& digitos, int largura) {
    const QString sig = digitos.right(digitosSignificativos(digitos));
    return sig.rightJustified(largura, QLatin1Char('0'));
}

// The fields must be digits, but the day and month are not range-checked here: "31/02/2024" builds
// a QDate whose isValid() is false.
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

// Example with SBG_TPVALOR 3: 12345 hundredths give 123 units, 12350 give 124, and -12350 give
// -124.
Money valorDoArquivo(qint64 centesimos, const Parametros& p) {
    if (p.SBG_TPVALOR == 3)
        return Money::fromUnits(divRoundHalfAway(centesimos, 100));
    return Money::fromCents(centesimos);
}

// Only the exact text "3" takes SBG_INICVIG; any other value, padded forms included, takes the
// clock's today.
QString dataDoMovimento(const QString& tipoMovimento, const Parametros& p, const Clock& clock) {
    if (tipoMovimento == QStringLiteral("3"))
        return textoDaData(p.SBG_INICVIG);
    return textoDaData(clock.today());
}

}  // namespace quorvel::importacao
