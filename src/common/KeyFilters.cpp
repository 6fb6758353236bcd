/*
 * Input-field filters built as validators. CharFilter::validate finds the stretch an edit inserted
 * by comparing it with the last accepted text, filters only that stretch through accepts and
 * instead, and remembers the result. Subclasses supply the character rules, and mostrarTexto lets
 * text set by the program bypass both the filter and maxLength.
 */
#include "common/KeyFilters.h"

#include <QLineEdit>
#include <QVariant>
#include <algorithm>

namespace quorvel {

QValidator::State CharFilter::validate(QString& input, int& pos) const {
    // An edit replaces one stretch ending at the cursor: what lies before
    // and after it is the text as it was, and only the stretch between is
    // new.
    const qsizetype shorter = std::min(input.size(), m_atual.size());
    // Example: with stored "abc", typing "1" after "a" gives "a1bc" and pos 2. tail stops at 2
    // ("bc", since nothing lies past the cursor) and head at 1, so only "1" is judged. Filtra_Nome
    // drops it, and the cursor returns to 1.
    const qsizetype cursor = std::clamp<qsizetype>(pos, 0, input.size());
    qsizetype tail = 0;
    while (tail < shorter && tail < input.size() - cursor &&
           input.at(input.size() - 1 - tail) == m_atual.at(m_atual.size() - 1 - tail))
        ++tail;
    qsizetype head = 0;
    while (head < shorter - tail && input.at(head) == m_atual.at(head))
        ++head;
    QString kept = input.left(head);
    kept.reserve(input.size());
    int newPos = pos;
    for (qsizetype i = head; i < input.size() - tail; ++i) {
        const QChar c = input.at(i);
        // A refused character is replaced by its substitute when accepts takes that. Otherwise it
        // is dropped, and the cursor moves back if the character lay before it.
        const QChar other = accepts(c) ? QChar() : instead(c);
        if (accepts(c)) {
            kept += c;
        } else if (!other.isNull() && accepts(other)) {
            kept += other;
        } else if (i < pos) {
            --newPos;
        }
    }
    kept += input.right(tail);
    input = kept;
    pos = newPos;
    m_atual = kept;
    // Filtering never refuses an edit here; it hands back the cleaned text.
    return Acceptable;
}

void mostrarTexto(QLineEdit* edit, const QString& text) {
    static const char* const kTamanho = "tamanhoDigitado";
    // The typing limit is saved once, so a long shown text widens maxLength and a later short one
    // restores it. With a limit of 30, a 40-character text gives 40, then a 10-character text
    // gives 30.
    if (!edit->property(kTamanho).isValid())
        edit->setProperty(kTamanho, edit->maxLength());
    edit->setMaxLength(std::max(edit->property(kTamanho).toInt(), int(text.size())));
    if (const auto* f = dynamic_cast<const CharFilter*>(edit->validator()))
        f->aceitar(text);
    edit->setText(text);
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
    // A second comma is refused; a pasted "1,2,3" is refused whole.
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

QChar Filtra_Alfanumerico::instead(QChar c) const {
    // The letter without its marks: the first of its canonical decomposition.
    if (!c.isLetter() || c.decompositionTag() != QChar::Canonical)
        return {};
    // A letter with only a non-canonical decomposition yields null and is dropped.
    return QString(c).normalized(QString::NormalizationForm_D).at(0);
}

}  // namespace quorvel
