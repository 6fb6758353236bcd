/*
 * Turns an even-length string of digits into Interleaved 2 of 5 element widths and draws them as
 * black bars on a page. modulos checks the input and builds the widths: a start guard, then each
 * digit pair interleaved, then a stop pattern. desenhar walks those widths, alternating bar and
 * space.
 */
#include "documents/Interleaved2of5.h"

#include <QColor>
#include <cmath>

#include "common/Error.h"
#include "documents/Page.h"

namespace quorvel::documents::i2of5 {

namespace {

// The five elements of each digit, 1 narrow and 3 wide.
constexpr int kPadroes[10][5] = {
    {1, 1, 3, 3, 1}, {3, 1, 1, 1, 3}, {1, 3, 1, 1, 3}, {3, 3, 1, 1, 1}, {1, 1, 3, 1, 3},
    {3, 1, 3, 1, 1}, {1, 3, 3, 1, 1}, {1, 1, 1, 3, 3}, {3, 1, 1, 3, 1}, {1, 3, 1, 3, 1},
};

}  // namespace

std::vector<int> modulos(const QString& digits) {
    for (QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            throw Error::user(QStringLiteral("Interleaved 2 of 5"),
                              QStringLiteral("Caractere que não é dígito no código de barras"));
    }
    // Digits are taken in pairs, so an odd count is rejected; an empty string passes and yields
    // only the guards, 7 elements.
    if (digits.size() % 2 != 0)
        throw Error::user(QStringLiteral("Interleaved 2 of 5"),
                          QStringLiteral("Erro na Quantidade de caracteres"));
    // Four narrow elements form the start guard, bar first.
    std::vector<int> out = {1, 1, 1, 1};
    for (qsizetype i = 0; i + 1 < digits.size(); i += 2) {
        // The first digit of a pair sets the bar widths and the second sets the interleaved space
        // widths. So "12" adds 10 elements, 17 in all.
        const int barras = digits.at(i).digitValue();
        const int espacos = digits.at(i + 1).digitValue();
        for (int k = 0; k < 5; ++k) {
            out.push_back(kPadroes[barras][k]);
            out.push_back(kPadroes[espacos][k]);
        }
    }
    out.insert(out.end(), {kLargo, 1, 1});
    return out;
}

void desenhar(Page& page, int x, int y, const QString& digits) {
    // The position accumulates as a double and only each edge is rounded, so rounding errors do
    // not pile up across bars.
    double pos = x;
    bool barra = true;
    for (int m : modulos(digits)) {
        const double fim = pos + m * kModulo;
        if (barra)
            page.fill(int(std::lround(pos)), y, int(std::lround(fim)), y + kAltura, Qt::black);
        pos = fim;
        barra = !barra;
    }
}

}  // namespace quorvel::documents::i2of5
