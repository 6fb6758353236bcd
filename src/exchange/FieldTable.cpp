#include "exchange/FieldTable.h"

#include <algorithm>

namespace quorvel::exchange {

int RecordLayout::length() const {
    int n = 0;
    for (const FieldSpec& f : fields)
        n = std::max(n, f.end());
    return n;
}

QString cutField(const QString& line, int column, int width) {
    return line.mid(column - 1, width).trimmed();
}

FieldValues cutFields(const QString& line, const std::vector<FieldSpec>& fields) {
    FieldValues out;
    out.reserve(qsizetype(fields.size()));
    for (const FieldSpec& f : fields)
        out.insert(f.name, cutField(line, f.column, f.width));
    return out;
}

QString placeFields(const FieldValues& values, const std::vector<FieldSpec>& fields, int length) {
    QString line(length, QLatin1Char(' '));
    for (const FieldSpec& f : fields) {
        const QString v = values.value(f.name).left(f.width);
        line.replace(f.column - 1, v.size(), v);
    }
    return line;
}

}  // namespace quorvel::exchange
