#pragma once

#include <QString>
#include <QVariant>

namespace quorvel {

// A value ready for a statement: the typed value to bind, and the SQL text
// the value would have as a literal (for logs and checks; never pasted into
// a statement).
struct EncodedValue {
    QVariant bound;
    QString text;
};

// Kind letters (any case): "C"/"H" text, "D" date dd/mm/yyyy (dots become
// slashes), "N" number as given, "V" whole hundredths, "X" decimal to 4
// places. Unless LAST, the text ends with the list separator " ,  ".
EncodedValue Formata_Valor_SQL(const QVariant& value, const QString& kind, bool last = false);

// The separator that joins encoded values in a list.
inline const QString kValueSeparator = QStringLiteral(" ,  ");

}  // namespace quorvel
