/*
 * Writes an export list as semicolon-separated UTF-8 CSV. It starts with a byte order mark and a
 * header of column titles, then writes one CRLF-terminated line per row. Each cell is formatted by
 * its column kind and quoted when it holds a separator, quote or line break.
 */
#include <QFile>

#include "common/DurableFile.h"
#include "common/ExportWriters.h"

namespace quorvel {

namespace {

// For a Brazilian spreadsheet: decimal comma, no thousands dots (they would
// read as text), dates dd/mm/yyyy.
QString textOf(ColumnKind kind, const QVariant& v) {
    switch (kind) {
        case ColumnKind::Amount:
            if (const std::optional<Money> m = exportAmount(v)) {
                const qint64 c = m->cents();
                const qint64 a = c < 0 ? -c : c;
                // The sign is written apart from the absolute value: -1205 cents gives a=1205,
                // printed as -12,05, and 7 cents prints as 0,07.
                return QString::asprintf("%s%lld,%02lld", c < 0 ? "-" : "", a / 100, a % 100);
            }
            break;
        case ColumnKind::Date:
            if (const std::optional<QDate> d = exportDate(v))
                return d->toString(QStringLiteral("dd/MM/yyyy"));
            break;
        case ColumnKind::Integer:
            if (const std::optional<qint64> n = exportInteger(v))
                return QString::number(*n);
            break;
        case ColumnKind::Text:
            break;
    }
    // Text columns fall back to QVariant::toString, as do values that exportAmount, exportDate or
    // exportInteger return nothing for.
    return v.toString();
}

// RFC 4180, with ';' between fields.
void append(QByteArray& out, const QString& field) {
    const QByteArray bytes = field.toUtf8();
    // Quoting doubles each embedded quote, so the field a"b is written as "a""b".
    if (bytes.contains(';') || bytes.contains('"') || bytes.contains('\r') ||
        bytes.contains('\n')) {
        out += '"';
        for (char c : bytes) {
            if (c == '"')
                out += '"';
            out += c;
        }
        out += '"';
    } else {
        out += bytes;
    }
}

}  // namespace

bool writeCsv(const ExportList& list, QFile& f, const ExportProgress& progress, bool& cancelled,
              QString&) {
    const int columns = int(list.columns.size());
    QByteArray out("\xEF\xBB\xBF");
    for (int c = 0; c < columns; ++c) {
        if (c > 0)
            out += ';';
        append(out, list.columns[size_t(c)].title);
    }
    out += "\r\n";
    for (qsizetype r = 0; r < list.rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            if (c > 0)
                out += ';';
            append(out, textOf(list.columns[size_t(c)].kind, list.cell(r, c)));
        }
        out += "\r\n";
        // Rows are flushed every kExportStep rows. After each flush, progress receives the rows
        // written so far; a false return sets cancelled and stops with false.
        if ((r + 1) % kExportStep == 0) {
            if (f.write(out) != out.size())
                return false;
            out.clear();
            if (progress && !progress(r + 1)) {
                cancelled = true;
                return false;
            }
        }
    }
    return f.write(out) == out.size() && syncFile(f);
}

}  // namespace quorvel
