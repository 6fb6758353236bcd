#pragma once

#include <QString>
#include <QtGlobal>

#include "common/Money.h"

// Brazilian number forms ("1.234,56"), fixed whatever the desktop's locale.
namespace quorvel::formats {

// VALUE / 10^SCALE written with a display pattern made of '#', '0', ',' and
// '.' ("#,##0.00", "#,##0", "#,###", "0.00", "#0"): ',' asks for thousands
// groups, the digits after '.' are the decimals, '0' before it is a digit
// always shown. Rounds half away from zero. A zero with no '0' in the
// pattern gives an empty text.
QString formatScaled(qint64 value, int scale, const QString& pattern);

QString money(Money m);         // "#,##0.00"
QString whole(qint64 n);        // "#,##0"
QString wholeOfMoney(Money m);  // "#,##0" of a money value
QString withPattern(qint64 n, const QString& pattern);
QString withPattern(Money m, const QString& pattern);

}  // namespace quorvel::formats
