#pragma once

#include <QString>
#include <QVariant>
#include <QtGlobal>

#include "common/Money.h"

// The value forms of the invoice statement and the bank slips. A text too
// short for its cut prints as it is stored.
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
// The slips: a number shown with at least six digits ("#####000000"), the
// invoice slip's CEP as a number ("00000-000": 1310100 gives 01310-100),
// the life-company slip's CEP cut as text (12345-678), and its document
// number: the first nine characters of the subgroup code as "000000000",
// then endorsement, instalment and instalments joined.
QString seisDigitos(const QString& number);
QString cepNumero(const QString& cep);
QString cepTexto(const QString& cep);
QString documentoNtv(const QString& code, const QString& endosso, const QString& parcela,
                     const QString& parcelas);
// A money value as a plain decimal: 12,5; 12; 0,05.
QString decimal(Money m);
// A stored date as dd/MM/yyyy; a text that is no date as it is.
QString data(const QString& stored);
// A stored value as text: whole numbers without a decimal part.
QString texto(const QVariant& stored);

}  // namespace quorvel::documents::formato
