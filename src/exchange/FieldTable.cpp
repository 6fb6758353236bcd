#include "exchange/FieldTable.h"

#include <algorithm>
#include <mutex>
#include <shared_mutex>

namespace quorvel::exchange {

namespace {

struct Numeros {
    std::shared_mutex guard;
    QHash<QString, int> byName;
};

Numeros& numeros() {
    static Numeros n;
    return n;
}

// The number of a name already seen; -1 otherwise.
int numeroConhecido(const QString& name) {
    Numeros& n = numeros();
    const std::shared_lock lock(n.guard);
    return n.byName.value(name, -1);
}

}  // namespace

int numeroDoCampo(const QString& name) {
    const int known = numeroConhecido(name);
    if (known >= 0)
        return known;
    Numeros& n = numeros();
    const std::unique_lock lock(n.guard);
    const auto it = n.byName.constFind(name);
    if (it != n.byName.cend())
        return *it;
    const int next = int(n.byName.size());
    n.byName.insert(name, next);
    return next;
}

int numeroDoCampo(const Campo& c) {
    // By the name's address: the same constant reads the same text. A copy
    // of the text elsewhere only costs one more lookup by name.
    thread_local QHash<const char*, int> porEndereco;
    auto it = porEndereco.constFind(c.nome);
    if (it == porEndereco.cend())
        it = porEndereco.insert(c.nome, numeroDoCampo(QLatin1String(c.nome)));
    return *it;
}

int RecordLayout::length() const {
    int n = 0;
    for (const FieldSpec& f : fields)
        n = std::max(n, f.end());
    return n;
}

QString cutField(const QString& line, int column, int width) {
    // Trimmed before it is copied: one allocation per field. Only spaces pad
    // a field; any other byte (a non-breaking space) is part of its value.
    QStringView v = QStringView(line).mid(column - 1, width);
    while (!v.isEmpty() && v.front() == QLatin1Char(' '))
        v = v.sliced(1);
    while (!v.isEmpty() && v.back() == QLatin1Char(' '))
        v.chop(1);
    return v.toString();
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
