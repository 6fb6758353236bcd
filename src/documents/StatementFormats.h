#pragma once

#include <QString>
#include <QVariant>
#include <QtGlobal>

#include "common/Money.h"

// The value forms of the invoice statement. A text too short for its cut
// prints as it is stored.
namespace quorvel::documents::formato {

QString codigoPadrao(const QString& code);           // 999999.99.99.9
QString codigoFinanceiro(const QString& code);       // 9999999.9999
QString certificadoPadrao(const QString& cert);      // 12345.6
QString certificadoFinanceiro(const QString& cert);  // "###0"
QString cgc(const QString& cgc);                     // 012.345.678/0001-95
QString cep(const QString& cep);                     // 12345.678
QString up(const QString& up);                       // 1.23.45
QString corretor(const QString& code);               // 1234.5
QString valor(Money m);                              // "0.00": 0,05
QString capital(qint64 v);                           // "#,###": 1.000, 0 gives ""
QString meses(qint64 qm);                            // "00"
// A money value as a plain decimal: 12,5; 12; 0,05.
QString decimal(Money m);
// A stored date as dd/MM/yyyy; a text that is no date as it is.
QString data(const QString& stored);
// A stored value as text: whole numbers without a decimal part.
QString texto(const QVariant& stored);

}  // namespace quorvel::documents::formato
