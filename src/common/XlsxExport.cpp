/*
 * Writes an ExportList to an .xlsx workbook through libxlsxwriter, as one sheet with a bold title
 * row. Each cell is then written as a number, a date or text, according to its column's kind.
 * Widths are measured while writing and set after the last row, when the title row is also frozen
 * and given a filter. Progress is offered every kExportStep rows and may cancel the export; a
 * write error stops it with the library's message.
 */
#include <xlsxwriter.h>

#include <QFile>
#include <algorithm>

#include "common/ExportWriters.h"

namespace quorvel {

namespace {

// This count includes the title row, so at most 1048575 data rows fit; writeXlsx refuses any list
// with rows at or above it.
constexpr qsizetype kMaxRows = 1048576;  // a sheet's rows, the titles' included
// The widest a column gets, in characters: each measure is capped at this before it can widen a
// column.
constexpr int kMaxWidth = 60;

// A sheet's name: at most 31 characters, none of []:*?/\ and no apostrophe
// at either end.
QString sheetName(const QString& name) {
    // Forbidden characters become spaces before the cut to 31 characters and the trim. So
    // "'Contas/Pagas'" gives "'Contas Pagas'" and then "Contas Pagas", and a name left empty falls
    // back to "Lista".
    QString s;
    for (QChar c : name)
        s += QStringLiteral("[]:*?/\\").contains(c) ? QLatin1Char(' ') : c;
    s = s.left(31).trimmed();
    while (s.startsWith(QLatin1Char('\'')))
        s.remove(0, 1);
    while (s.endsWith(QLatin1Char('\'')))
        s.chop(1);
    return s.isEmpty() ? QStringLiteral("Lista") : s;
}

class Workbook {
public:
    explicit Workbook(const QString& path) {
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        m_wb = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    }
    ~Workbook() {
        if (m_wb)
            workbook_close(m_wb);
    }
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    lxw_workbook* get() const { return m_wb; }
    // Reports whether workbook_close, which writes the file out, succeeded; the null handle left
    // afterwards keeps the destructor from closing it a second time.
    bool close() {
        const lxw_error e = workbook_close(m_wb);
        m_wb = nullptr;
        return e == LXW_NO_ERROR;
    }

private:
    lxw_workbook* m_wb = nullptr;
};

// The characters of N as shown with thousands dots ("-1.234.567": 10).
int shownWidth(qint64 n) {
    // Negating n / 10 rather than n keeps clear of the smallest qint64. For -1234567, a starts at
    // 123456 and gives 7 digits; adding 2 dots and the sign makes 10.
    int digits = 1;
    for (qint64 a = n < 0 ? -(n / 10) : n / 10; a > 0; a /= 10)
        ++digits;
    return digits + (digits - 1) / 3 + (n < 0 ? 1 : 0);
}

}  // namespace

bool writeXlsx(const ExportList& list, const QString& path, const ExportProgress& progress,
               bool& cancelled, QString& error) {
    const int columns = int(list.columns.size());
    if (list.rows >= kMaxRows) {
        error = QStringLiteral("a lista tem mais linhas do que cabem numa planilha");
        return false;
    }
    Workbook wb(path);
    if (!wb.get())
        return false;
    lxw_worksheet* ws = workbook_add_worksheet(wb.get(), sheetName(list.name).toUtf8().constData());
    lxw_format* bold = workbook_add_format(wb.get());
    format_set_bold(bold);
    // Number formats are stored in the file's own notation; a Brazilian
    // spreadsheet shows this one as #.##0,00.
    lxw_format* amount = workbook_add_format(wb.get());
    format_set_num_format(amount, "#,##0.00");
    lxw_format* date = workbook_add_format(wb.get());
    format_set_num_format(date, "dd/mm/yyyy");
    if (!ws || !bold || !amount || !date)
        return false;

    std::vector<int> widths(size_t(columns), 0);
    auto fits = [&widths](int c, qsizetype chars) {
        widths[size_t(c)] = std::max(widths[size_t(c)], int(std::min<qsizetype>(chars, kMaxWidth)));
    };
    bool ok = true;
    for (int c = 0; c < columns; ++c) {
        const QString& title = list.columns[size_t(c)].title;
        ok = ok && worksheet_write_string(ws, 0, lxw_col_t(c), title.toUtf8().constData(), bold) ==
                       LXW_NO_ERROR;
        fits(c, title.size() + 2);  // bold, and the filter's arrow
    }
    // Data rows start at sheet row 1, under the titles. ok is tested in both loops, so the first
    // failed write stops the export.
    for (qsizetype r = 0; ok && r < list.rows; ++r) {
        const lxw_row_t row = lxw_row_t(r + 1);
        for (int c = 0; ok && c < columns; ++c) {
            const QVariant v = list.cell(r, c);
            const lxw_col_t col = lxw_col_t(c);
            lxw_error e = LXW_NO_ERROR;
            bool written = true;
            switch (list.columns[size_t(c)].kind) {
                case ColumnKind::Amount:
                    if (const std::optional<Money> m = exportAmount(v)) {
                        e = worksheet_write_number(ws, row, col, m->toDouble(), amount);
                        // This is the whole-unit part with its dots, plus 3 for the comma and two
                        // decimals: 123456 cents gives "1.234" (5), plus 3 makes 8.
                        fits(c, shownWidth(m->cents() / 100) + 3);
                    } else {
                        written = false;
                    }
                    break;
                case ColumnKind::Date: {
                    const std::optional<QDate> d = exportDate(v);
                    // A spreadsheet's dates begin in 1900.
                    if (d && d->year() >= 1900) {
                        lxw_datetime dt{};
                        dt.year = d->year();
                        dt.month = d->month();
                        dt.day = d->day();
                        e = worksheet_write_datetime(ws, row, col, &dt, date);
                        fits(c, 10);
                    } else {
                        // A missing or pre-1900 date falls to the text branch below, as do amounts
                        // and integers that do not convert.
                        written = false;
                    }
                    break;
                }
                case ColumnKind::Integer:
                    if (const std::optional<qint64> n = exportInteger(v)) {
                        e = worksheet_write_number(ws, row, col, double(*n), nullptr);
                        fits(c, shownWidth(*n));
                    } else {
                        written = false;
                    }
                    break;
                case ColumnKind::Text:
                    written = false;
                    break;
            }
            if (!written) {
                // A cell of spaces only (a column the screen leaves blank) is
                // written empty.
                const QString text = v.toString();
                if (!QStringView(text).trimmed().isEmpty())
                    e = worksheet_write_string(ws, row, col, text.toUtf8().constData(), nullptr);
                fits(c, text.size());
            }
            if (e != LXW_NO_ERROR) {
                error = QString::fromUtf8(lxw_strerror(e));
                ok = false;
            }
        }
        // Progress is asked only every kExportStep rows. A false answer is a cancel, reported
        // through CANCELLED with a false result and no error text.
        if (ok && (r + 1) % kExportStep == 0 && progress && !progress(r + 1)) {
            cancelled = true;
            ok = false;
        }
    }
    if (!ok)
        return false;
    // The +1 leaves one character of room beyond the widest measure in the column.
    for (int c = 0; c < columns; ++c)
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), widths[size_t(c)] + 1, nullptr);
    if (columns > 0) {
        worksheet_freeze_panes(ws, 1, 0);
        // The filter spans from the title row down to the last data row, whose sheet index equals
        // list.rows.
        worksheet_autofilter(ws, 0, 0, lxw_row_t(list.rows), lxw_col_t(columns - 1));
    }
    // The workbook is written out only here; a failure at close returns false without any error
    // text.
    return wb.close();
}

}  // namespace quorvel
