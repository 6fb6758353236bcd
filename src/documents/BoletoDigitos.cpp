/*
 * Computes and checks the bank-slip check digits. dvModulo10 closes the three first fields of the
 * typed line and dvGeral gives the bar code's general digit. linhaDigitavel builds the typed line
 * from a 44-digit bar code. conferir lists, as readable texts, each digit that fails and any
 * mismatch between the two forms. codigoDaLinha reorders a 47-digit line back into bar-code order
 * so both can be compared.
 */
#include "documents/BoletoDigitos.h"

namespace quorvel::documents::boleto {

namespace {

bool soDigitos(const QString& t) {
    for (QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

int digito(QChar c) {
    return c.unicode() - '0';
}

// The line's digits back in bar-code order: bank and currency, general
// digit, due factor and value, then the free field the three first fields
// carry.
QString codigoDaLinha(const QString& l) {
    // The 47 digits are: field 1 at 0-8 with its digit at 9, field 2 at 10-19 with its digit at
    // 20, field 3 at 21-30 with its digit at 31, the general digit at 32, then 14 digits. The
    // field digits are dropped, leaving 4 + 1 + 14 + 25 = 44.
    return l.mid(0, 4) + l.mid(32, 1) + l.mid(33, 14) + l.mid(4, 5) + l.mid(10, 10) + l.mid(21, 10);
}

}  // namespace

int dvModulo10(const QString& digits) {
    int soma = 0;
    int peso = 2;
    // Example: "27" gives 7*2 = 14, counted as 1+4 = 5, plus 2*1 = 2, for a sum of 7. The digit is
    // (10 - 7) % 10 = 3.
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        const int p = digito(digits.at(i)) * peso;
        soma += p / 10 + p % 10;
        peso = peso == 2 ? 1 : 2;
    }
    return (10 - soma % 10) % 10;
}

int dvGeral(const QString& digits43) {
    int soma = 0;
    int peso = 2;
    for (qsizetype i = digits43.size() - 1; i >= 0; --i) {
        soma += digito(digits43.at(i)) * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    // Example: a sum of 30 leaves 8, giving digit 3. A sum of 23 leaves 1, giving 10, which is
    // printed as 1.
    const int dv = 11 - soma % 11;
    return dv == 0 || dv == 10 || dv == 11 ? 1 : dv;
}

QString linhaDigitavel(const QString& c) {
    const QString livre = c.mid(19, 25);
    // The free field is the bar code's last 25 digits. Field 1 is bank and currency plus 5 free
    // digits (9 in all), and fields 2 and 3 take 10 each. Each field is split after its fifth
    // digit and then closed by its modulo 10 digit.
    const QString c1 = c.mid(0, 4) + livre.mid(0, 5);
    const QString c2 = livre.mid(5, 10);
    const QString c3 = livre.mid(15, 10);
    const auto campo = [](const QString& d, int corte) {
        return d.left(corte) + QLatin1Char('.') + d.mid(corte) + QString::number(dvModulo10(d));
    };
    return campo(c1, 5) + QLatin1Char(' ') + campo(c2, 5) + QLatin1Char(' ') + campo(c3, 5) +
           QLatin1Char(' ') + c.mid(4, 1) + QLatin1Char(' ') + c.mid(5, 14);
}

QStringList conferir(const QString& codigo, const QString& linha) {
    QStringList faltas;
    // The general digit sits at position 4, so it is skipped to give the 43 digits it covers.
    const bool codigoInteiro = codigo.size() == 44 && soDigitos(codigo);
    if (!codigoInteiro)
        faltas << QStringLiteral("o código de barras não tem 44 dígitos");
    else if (dvGeral(codigo.left(4) + codigo.mid(5)) != digito(codigo.at(4)))
        faltas << QStringLiteral("o dígito geral do código de barras não confere");

    QString l = linha;
    l.remove(QLatin1Char('.')).remove(QLatin1Char(' '));
    // A line of the wrong length stops here, so neither the field digits nor the cross-check with
    // the bar code are reported.
    if (l.size() != 47 || !soDigitos(l)) {
        faltas << QStringLiteral("a linha digitável não tem 47 dígitos");
        return faltas;
    }
    const struct { int inicio, tamanho; } campos[3] = {{0, 9}, {10, 10}, {21, 10}};
    for (int i = 0; i < 3; ++i) {
        const auto& c = campos[i];
        if (dvModulo10(l.mid(c.inicio, c.tamanho)) != digito(l.at(c.inicio + c.tamanho)))
            faltas
                << QStringLiteral("o dígito do campo %1 da linha digitável não confere").arg(i + 1);
    }
    // The cross-check needs both forms to be well formed; a bad bar code was already reported
    // above.
    if (codigoInteiro && codigoDaLinha(l) != codigo)
        faltas << QStringLiteral(
            "a linha digitável e o código de barras não trazem os mesmos "
            "dígitos");
    return faltas;
}

}  // namespace quorvel::documents::boleto
