/*
 * Cuts the six key fields off a received line and keeps a record's data fields as (field number,
 * text) pairs. Lookup scans the list. Setting a field replaces its pair in place or appends a new
 * one, so each number appears at most once and valores() keeps the order in which fields were
 * first set. Access by name first checks the name against the received layouts and throws
 * std::invalid_argument for an unknown one.
 */
#include "exchange/Records.h"

#include <stdexcept>

#include "exchange/ReceivedLayouts.h"

namespace quorvel::exchange {

KeyPrefix cutKeyPrefix(const QString& line) {
    // Every line goes through here: six fields cut by name, no map in
    // between.
    namespace k = recebido::chave;
    return KeyPrefix{cutField(line, k::CODSBG),        cutField(line, k::DIGSBG),
                     cutField(line, k::NUMFAT),        cutField(line, k::NUMREFAT),
                     cutField(line, k::TIPO_REGISTRO), cutField(line, k::SEQUENCIA)};
}

void CPY_Registro::setPrefix(const KeyPrefix& p) {
    CODSBG = p.CODSBG;
    DIGSBG = p.DIGSBG;
    NUMFAT = p.NUMFAT;
    NUMREFAT = p.NUMREFAT;
    TIPO_REGISTRO = p.TIPO_REGISTRO;
    SEQUENCIA = p.SEQUENCIA;
}

// A linear scan. Because set never adds a second pair for a number, the first match is the only
// one.
const QString* CPY_Registro::find(int numero) const {
    for (const auto& [n, v] : m_valores) {
        if (n == numero)
            return &v;
    }
    return nullptr;
}

namespace {

// Checking the name first means a name from no received layout throws here rather than reaching
// numeroDoCampo.
int numeroPeloNome(const QString& field) {
    if (!isReceivedField(field))
        throw std::invalid_argument("not a received field: " + field.toStdString());
    return numeroDoCampo(field);
}

}  // namespace

QString CPY_Registro::valueByName(const QString& field) const {
    return value(numeroPeloNome(field));
}

void CPY_Registro::setByName(const QString& field, const QString& v) {
    set(numeroPeloNome(field), v);
}

QString CPY_Registro::value(int numero) const {
    const QString* v = find(numero);
    return v ? *v : QString();
}

bool CPY_Registro::hasByName(const QString& field) const {
    return find(numeroPeloNome(field)) != nullptr;
}

QStringList CPY_Registro::valores() const {
    QStringList out;
    for (const auto& [n, v] : m_valores)
        out << v;
    return out;
}

// Replacing in place keeps the field at its first position: set(5,"A"), set(7,"B"), set(5,"C")
// leaves valores() as "C", "B".
void CPY_Registro::set(int numero, const QString& v) {
    for (auto& [n, value] : m_valores) {
        if (n == numero) {
            value = v;
            return;
        }
    }
    m_valores.append({numero, v});
}

KeyPrefix CPY_Registro::prefix() const {
    return KeyPrefix{CODSBG, DIGSBG, NUMFAT, NUMREFAT, TIPO_REGISTRO, SEQUENCIA};
}

}  // namespace quorvel::exchange
