#include "common/KeyFilters.h"

namespace quorvel {

QValidator::State CharFilter::validate(QString& input, int& pos) const {
    QString kept;
    kept.reserve(input.size());
    int newPos = pos;
    for (qsizetype i = 0; i < input.size(); ++i) {
        if (accepts(input.at(i))) {
            kept += input.at(i);
        } else if (i < pos) {
            --newPos;
        }
    }
    input = kept;
    pos = newPos;
    return Acceptable;
}

namespace {
bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
}  // namespace

bool Filtra_Numero::accepts(QChar c) const {
    return isDigit(c);
}

bool Filtra_Valor::accepts(QChar c) const {
    return isDigit(c) || c == QLatin1Char(',');
}

QValidator::State Filtra_Valor::validate(QString& input, int& pos) const {
    if (input.count(QLatin1Char(',')) > 1)
        return Invalid;
    return CharFilter::validate(input, pos);
}

bool Filtra_Nome::accepts(QChar c) const {
    return !isDigit(c) && c != QLatin1Char('.') && c != QLatin1Char('\'');
}

bool Filtra_Apostrofo::accepts(QChar c) const {
    return c != QLatin1Char('\'');
}

bool Filtra_Alfanumerico::accepts(QChar c) const {
    return c == QLatin1Char(' ') || isDigit(c) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || c.unicode() == 0xFF;
}

}  // namespace quorvel
