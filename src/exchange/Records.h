#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

#include "exchange/FieldTable.h"

// The record objects a received line (or a group of lines) becomes. All
// values are text, as cut from the file; conversion happens in the writers.
namespace quorvel::exchange {

// The key prefix of a received line, columns 1 to 26.
struct KeyPrefix {
    QString CODSBG;
    QString DIGSBG;
    QString NUMFAT;
    QString NUMREFAT;
    QString TIPO_REGISTRO;
    QString SEQUENCIA;
    // The six values joined: the line's key in every collection.
    QString key() const { return CODSBG + DIGSBG + NUMFAT + NUMREFAT + TIPO_REGISTRO + SEQUENCIA; }
};

KeyPrefix cutKeyPrefix(const QString& line);

class CPY_Registro {
public:
    QString Key;
    QString CODSBG;
    QString DIGSBG;
    QString NUMFAT;
    QString NUMREFAT;
    QString TIPO_REGISTRO;
    QString SEQUENCIA;

    void setPrefix(const KeyPrefix& p);
    KeyPrefix prefix() const;
    // The 11-character subgroup code of the line.
    QString codigoSubgrupo() const { return CODSBG + DIGSBG; }

    // A data field of the received layouts (ReceivedFields.h); empty when
    // the record's lines never set it.
    QString value(const Campo& field) const { return value(numeroDoCampo(field)); }
    void set(const Campo& field, const QString& v) { set(numeroDoCampo(field), v); }
    // The same by the name's number (FieldSpec::numero).
    QString value(int numero) const;
    void set(int numero, const QString& v);
    // By the field's name, for the tests, which name the fields as the
    // layout tables print them: a name no received layout has throws.
    QString valueByName(const QString& field) const;
    void setByName(const QString& field, const QString& v);
    bool hasByName(const QString& field) const;
    // No data field set.
    bool empty() const { return m_valores.isEmpty(); }
    // Room for N more fields, when about that many are coming.
    void reserve(qsizetype n) { m_valores.reserve(m_valores.size() + n); }
    // Every value set, in the order set.
    QStringList valores() const;

private:
    const QString* find(int numero) const;
    // By field number, in the order set; a QList so that copies share it.
    QList<std::pair<int, QString>> m_valores;
};

// One per received line (the key alone).
class CPY_Chave : public CPY_Registro {};
// Types 0, 1 and 2 together: the subgroup's parameters.
class CPY_Mestre : public CPY_Registro {};
// Type 5.
class CPY_Vida : public CPY_Registro {};
// Type 9.
class CPY_Totalizador : public CPY_Registro {};
// Types 6 to 8 of the short layout: the invoice's own slip.
class CPY_Boleto : public CPY_Registro {};
// Types 6 to 8 of the long layout: the life company's slip.
class CPY_Bol_ntv : public CPY_Registro {};
// Types 3 and 4: the client's import layout.
class CPY_LAYOUT : public CPY_Registro {};

}  // namespace quorvel::exchange
