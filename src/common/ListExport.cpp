/*
 * Turns screen data (Tabela rows, Quadro cells or a Qt item model) into an ExportList: columns, a
 * row count and a cell callback. exportList writes it through the CSV or XLSX writer into a
 * ".parcial" file, which is renamed over the target only when complete. The export* readers take a
 * cell as a typed value, accepting native values as well as the texts shown on screen, and the
 * path helpers build and classify file names.
 */
#include "common/ListExport.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/Dates.h"
#include "common/DurableFile.h"
#include "common/ExportWriters.h"
#include "common/Quadro.h"
#include "common/RegularFile.h"
#include "common/Tabela.h"

namespace quorvel {

namespace {

std::vector<ExportColumn> columnsOf(const QStringList& titles,
                                    const std::vector<ColumnKind>& kinds) {
    // Columns beyond the KINDS given are exported as text.
    std::vector<ExportColumn> out;
    for (qsizetype i = 0; i < titles.size(); ++i)
        out.push_back(
            {titles.at(i), size_t(i) < kinds.size() ? kinds[size_t(i)] : ColumnKind::Text});
    return out;
}

bool isNumber(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
            return true;
        default:
            return false;
    }
}

bool allDigits(QStringView t) {
    for (QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return !t.isEmpty();
}

// A whole number as shown: "-1.234.567" or "1234567"; a dot only between
// groups of three digits.
bool wholeAsShown(QStringView t) {
    if (t.startsWith(QLatin1Char('-')))
        t = t.mid(1);
    const qsizetype dot = t.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return allDigits(t);
    // The first group has one to three digits, so "1234.567" fails here.
    if (dot == 0 || dot > 3 || !allDigits(t.left(dot)))
        return false;
    // Every later group must be a dot followed by three digits: in "12.34" the group ".34" is too
    // short.
    for (t = t.mid(dot); !t.isEmpty(); t = t.mid(4)) {
        if (t.size() < 4 || t.at(0) != QLatin1Char('.') || !allDigits(t.mid(1, 3)))
            return false;
    }
    return true;
}

}  // namespace

ExportList exportOf(const QString& name, const Tabela& t, const std::vector<ColumnKind>& kinds) {
    ExportList l;
    l.name = name;
    l.columns = columnsOf(t.titulos, kinds);
    l.rows = t.linhas.size();
    // The callback refers to T, so the Tabela must outlive the list; a row shorter than the titles
    // yields empty cells.
    l.cell = [&t](qsizetype row, int column) -> QVariant {
        const QStringList& linha = t.linhas.at(row);
        return column < linha.size() ? linha.at(column) : QString();
    };
    return l;
}

ExportList exportOf(const Quadro& q) {
    std::vector<ColumnKind> kinds;
    for (TipoColuna t : q.tipos) {
        switch (t) {
            case TipoColuna::Texto:
                kinds.push_back(ColumnKind::Text);
                break;
            case TipoColuna::Inteiro:
                kinds.push_back(ColumnKind::Integer);
                break;
            case TipoColuna::Dinheiro:
                kinds.push_back(ColumnKind::Amount);
                break;
            case TipoColuna::Data:
                kinds.push_back(ColumnKind::Date);
                break;
        }
    }
    ExportList l;
    l.name = q.titulo;
    l.columns = columnsOf(q.colunas, kinds);
    l.rows = q.linhas.size();
    // Like the Tabela form, this refers to Q, which must outlive the list.
    l.cell = [&q](qsizetype row, int column) -> QVariant {
        const QVariant& v = q.linhas.at(row).value(column);
        // Cents are shown as money; a count or a date is itself.
        if (v.isNull() || q.tipos.value(column) == TipoColuna::Dinheiro)
            return q.texto(int(row), column);
        return v;
    };
    return l;
}

QString exportBeside(const QString& path, const QString& list) {
    const QFileInfo f(path);
    // "dir/Conferência.xlsx" with "Vidas por grupo" gives "dir/Conferência - Vidas por
    // grupo.xlsx"; completeBaseName keeps any inner dots of the name.
    return f.dir().filePath(f.completeBaseName() + QStringLiteral(" - ") + list + QLatin1Char('.') +
                            f.suffix());
}

ExportList exportOf(const QString& name, const QAbstractItemModel& m,
                    const std::vector<ColumnKind>& kinds) {
    QStringList titles;
    for (int c = 0; c < m.columnCount(); ++c)
        titles << m.headerData(c, Qt::Horizontal).toString();
    ExportList l;
    l.name = name;
    l.columns = columnsOf(titles, kinds);
    l.rows = m.rowCount();
    // Cells are read at export time from the model's display data, so M must outlive the list.
    l.cell = [&m](qsizetype row, int column) { return m.index(int(row), column).data(); };
    return l;
}

std::optional<ExportFormat> exportFormatOf(const QString& path) {
    // Compared in lowercase, so ".XLSX" also counts; no other suffix is an export format.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("xlsx"))
        return ExportFormat::Xlsx;
    if (suffix == QLatin1String("csv"))
        return ExportFormat::Csv;
    return std::nullopt;
}

QString exportFileName(const QString& list, const QString& code, const QDate& day,
                       ExportFormat format) {
    QString name = list;
    if (!code.isEmpty())
        name += QLatin1Char(' ') + code;
    // List "Extrato" with code "4711-0" gives "Extrato 4711-0 " followed by the yyyy-MM-dd date
    // and the suffix; an empty code adds no extra space.
    name += QLatin1Char(' ') + day.toString(QStringLiteral("yyyy-MM-dd"));
    // A list's name never makes a path.
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    return name + (format == ExportFormat::Xlsx ? QStringLiteral(".xlsx") : QStringLiteral(".csv"));
}

std::optional<Money> exportAmount(const QVariant& v) {
    if (v.isNull())
        return std::nullopt;
    if (v.typeId() == QMetaType::Double)
        return Money::fromDouble(v.toDouble());
    if (isNumber(v))
        return Money::fromUnits(v.toLongLong());
    // As shown: "1.234,56", "-0,05", "1234,5"; a dot never stands for the
    // decimal point.
    const QString text = v.toString().trimmed();
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    const QStringView whole = QStringView(text).left(comma < 0 ? text.size() : comma);
    // The text is checked before Money::parse: "1234,5" passes, while "1,2.3" (a dot after the
    // comma) and ",5" (no whole part) give no amount.
    if (!wholeAsShown(whole) || (comma >= 0 && !allDigits(QStringView(text).mid(comma + 1))))
        return std::nullopt;
    return Money::parse(text);
}

std::optional<QDate> exportDate(const QVariant& v) {
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().isValid() ? std::optional<QDate>(v.toDate()) : std::nullopt;
    const QString text = v.toString().trimmed();
    // dd/MM/yyyy and yyyy-MM-dd both have ten characters, so any other length is not a date; the
    // screen form is tried before ISO.
    if (text.size() != 10)
        return std::nullopt;
    QDate d = dates::fromScreen(text);
    if (!d.isValid())
        d = dates::fromIso(text);
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

std::optional<qint64> exportInteger(const QVariant& v) {
    if (v.isNull())
        return std::nullopt;
    // A double is read from its text instead: 3.0 shows as "3" and passes, while 2.5 shows as
    // "2.5" and fails the grouping check.
    if (isNumber(v) && v.typeId() != QMetaType::Double)
        return v.toLongLong();
    // A count shown with its thousands dots ("1.234").
    QString text = v.toString().trimmed();
    if (!wholeAsShown(text))
        return std::nullopt;
    text.remove(QLatin1Char('.'));
    bool ok = false;
    // A value beyond the qint64 range fails the conversion and gives no integer.
    const qint64 n = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

ExportResult exportList(const ExportList& list, const QString& path,
                        const ExportProgress& progress) {
    ExportResult r;
    const std::optional<ExportFormat> format = exportFormatOf(path);
    if (!format) {
        r.error = QStringLiteral("O arquivo deve terminar em .xlsx ou .csv: ") + path;
        return r;
    }
    // Writing goes to PATH plus ".parcial", so the target is never seen half written;
    // renameDurably then replaces it in one step.
    const QString partial = path + QStringLiteral(".parcial");
    QFile f;
    if (!createExclusively(partial, f)) {
        r.error = QStringLiteral("Não foi possível criar o arquivo ") + partial;
        return r;
    }
    bool ok = false;
    if (*format == ExportFormat::Csv) {
        ok = writeCsv(list, f, progress, r.cancelled, r.error);
        f.close();
    } else {
        // The library writes by name into the owner-only file made above.
        f.close();
        ok = writeXlsx(list, partial, progress, r.cancelled, r.error);
    }
    if (ok && !renameDurably(partial, path))
        ok = false;
    if (!ok) {
        // Any failure, a cancel included, removes the partial file. A writer's own error is
        // appended to the general message, while a cancel keeps r.error as the writer left it.
        removeWithoutFollowing(partial);
        if (!r.cancelled)
            r.error = QStringLiteral("Não foi possível gravar o arquivo ") + path +
                      (r.error.isEmpty() ? QString() : QStringLiteral(": ") + r.error);
        return r;
    }
    r.ok = true;
    return r;
}

}  // namespace quorvel
