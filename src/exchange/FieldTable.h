#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <vector>

// A fixed-width record layout: each field's name, first column (counting
// from 1) and width. The same tables cut a received line and, in the insurer
// simulator, build one, so the two can never drift apart.
namespace quorvel::exchange {

struct FieldSpec {
    QString name;
    int column;
    int width;
    int end() const { return column + width - 1; }
};

// The value a field takes when the layout does not carry it; TODAY asks for
// today's date, dd/MM/yyyy.
struct FieldDefault {
    QString name;
    QString value;
    bool today = false;
};

struct RecordLayout {
    std::vector<FieldSpec> fields;
    std::vector<FieldDefault> defaults;
    // Last significant column of the line.
    int length() const;
};

using FieldValues = QHash<QString, QString>;

// Cuts LINE by the fields of LAYOUT, each value trimmed of spaces; a field
// beyond the end of a short line is empty.
FieldValues cutFields(const QString& line, const std::vector<FieldSpec>& fields);

// One field, trimmed; empty past the end of the line.
QString cutField(const QString& line, int column, int width);

// Writes VALUES into a line of LENGTH columns by FIELDS: text left-aligned
// and space-padded, cut to the field's width; columns no field covers are
// spaces.
QString placeFields(const FieldValues& values, const std::vector<FieldSpec>& fields, int length);

}  // namespace quorvel::exchange
