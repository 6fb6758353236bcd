#pragma once

#include <QDate>
#include <QString>
#include <QtGlobal>

#include "common/Money.h"

namespace quorvel {

struct Parametros;

// The rules one life's data must pass. They take the subgroup's parameters
// and today as values and never look at a screen; entry, import,
// pre-validation and the health-declaration print share them.

// CPF check digits. A text of 5 to 10 characters is padded on the left with
// zeros to 11 digits, and the padded text replaces CPF.
bool Valida_CPF(QString& cpf);

// Identity document (RG). ISSUE and BIRTH are dd/mm/yyyy texts; ISSUE is
// "00/00/0000" when there is no document; an issue after TODAY is refused.
bool Valida_Documento(const Parametros& p, const QDate& hoje, const QString& numero,
                      const QString& orgao, const QString& uf, const QString& emissao,
                      const QString& nascimento);

// Whole years from BIRTH to REFERENCE.
int Calcula_Idade(const QDate& nascimento, const QDate& referencia);

// True when CAPITAL (whole units) is within the age tier of AGE; MAXIMO
// receives the tier's maximum.
bool Verifica_Capital(const Parametros& p, qint64 capital, int idade, qint64& maximo);

// True when a health declaration (DSA) must be printed and sent. TIPO 1 is an
// inclusion, anything else an alteration.
bool Verifica_DSA(const Parametros& p, int tipo, Money capital, Money capitalAnterior);

// The capital (whole units) a salary gives when SBG_TPVALOR is 1, for a life
// of age IDADE: SBG_MULTSAL times the salary, at least SBG_CAPMIN, at most
// the maximum of the life's tier.
qint64 Capital_Do_Salario(const Parametros& p, Money salario, int idade);

// The capital a life's value stands for, as the health-declaration rule
// weighs it: Capital_Do_Salario for a salary (SBG_TPVALOR 1), the value
// itself otherwise.
Money Capital_Da_Vida(const Parametros& p, Money valor, int idade);

// The previous capital of a movement row (whole units): MOV_CAPITAL_ANT, or
// when that is 0 the row's value (times SBG_MULTSAL for a salary).
qint64 Capital_Anterior(const Parametros& p, qint64 capitalAnterior, Money valor);

// A keyed date dd/mm/yyyy (a null date when it is not one).
QDate dataDigitada(const QString& text);

}  // namespace quorvel
