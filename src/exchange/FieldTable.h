#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <vector>

// A fixed-width record layout: each field's name, first column (counting
// from 1) and width. The same tables cut a received line and, in the insurer
// simulator, build one, so the two can never drift apart.
namespace quorvel::exchange {

// A named field of a fixed-width line: its first column (counting from 1)
// and its width, both in bytes. Send and received layouts name the fields
// their code reads with constants of this type, so a misspelt name does not
// compile.
struct Campo {
    const char* nome;
    int coluna;
    int largura;

    constexpr int ultima() const { return coluna + largura - 1; }
};

// The fields from FIRST to LAST leave no gap and no overlap: each starts
// where the one before it ended.
constexpr bool contiguous(const Campo* first, const Campo* last) {
    for (const Campo* c = first; c + 1 != last; ++c) {
        if (c->ultima() + 1 != (c + 1)->coluna)
            return false;
    }
    return true;
}

struct FieldSpec {
    QString name;
    int column;
    int width;
    // The name's number (numeroDoCampo) in the received layouts; -1 elsewhere.
    int numero = -1;
    // A received line cannot do without it (ReceivedLayouts.cpp).
    bool obrigatorio = false;
    int end() const { return column + width - 1; }
};

// The value a field takes when the layout does not carry it; TODAY asks for
// today's date, dd/MM/yyyy.
struct FieldDefault {
    QString name;
    QString value;
    bool today = false;
    int numero = -1;  // as FieldSpec::numero
};

struct RecordLayout {
    std::vector<FieldSpec> fields;
    std::vector<FieldDefault> defaults;
    // The last column of the last required field: a line at least this long
    // holds every required field whole.
    int obrigatorioAte = 0;
    // Last significant column of the line.
    int length() const;
};

using FieldValues = QHash<QString, QString>;

// Field names are few and fixed: each gets a number the first time it is
// seen, so that records keep their values by number instead of in a map of
// their own. Thread-safe.
int numeroDoCampo(const QString& name);
// The number of a field's name; looked up once per field and thread.
int numeroDoCampo(const Campo& c);

// Cuts LINE by the fields of LAYOUT, each value trimmed of spaces (only
// spaces); a field
// beyond the end of a short line is empty.
FieldValues cutFields(const QString& line, const std::vector<FieldSpec>& fields);

// One field, trimmed of spaces; empty past the end of the line.
QString cutField(const QString& line, int column, int width);
inline QString cutField(const QString& line, const Campo& c) {
    return cutField(line, c.coluna, c.largura);
}

// The table entry of a named field.
inline FieldSpec asFieldSpec(const Campo& c) {
    return FieldSpec{QLatin1String(c.nome), c.coluna, c.largura};
}

// Writes VALUES into a line of LENGTH columns by FIELDS: text left-aligned
// and space-padded, cut to the field's width; columns no field covers are
// spaces.
QString placeFields(const FieldValues& values, const std::vector<FieldSpec>& fields, int length);

}  // namespace quorvel::exchange
