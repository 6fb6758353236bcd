#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

#include "common/Money.h"

class QAbstractItemModel;

namespace quorvel {

struct Tabela;
struct Quadro;

// Every list the screens show goes to a spreadsheet through here: its
// titles, what each column holds and its rows, as the screen has them.

// How a column's cells are written. Identifications (CPF, matrícula,
// certificate, codes) are Text, so that their leading zeros survive.
enum class ColumnKind { Text, Amount, Date, Integer };

struct ExportColumn {
    QString title;
    ColumnKind kind = ColumnKind::Text;
};

// A list as a screen shows it. CELL gives a row's cell as the screen holds
// it: a number or a date as such, or the text shown ("1.234,56",
// "31/12/2026"). A cell that does not read as its column's kind is written
// as the text it is, never lost.
struct ExportList {
    QString name;  // the sheet's name
    std::vector<ExportColumn> columns;
    qsizetype rows = 0;
    std::function<QVariant(qsizetype row, int column)> cell;
};

// The list of a Tabela, its columns of the kinds given (Text where none).
ExportList exportOf(const QString& name, const Tabela& t, const std::vector<ColumnKind>& kinds);
// The list of a Quadro, named after its title, each column of its own kind:
// amounts as shown ("1.234,56"), dates and counts as values. The Quadro
// must outlive the list.
ExportList exportOf(const Quadro& q);

// Where a second list of one export goes beside PATH: "lista.xlsx" and
// "Segurados a Excluir" give "lista - Segurados a Excluir.xlsx".
QString exportBeside(const QString& path, const QString& list);

// The list a model holds: its horizontal headings and display texts. The
// model must outlive the list.
ExportList exportOf(const QString& name, const QAbstractItemModel& m,
                    const std::vector<ColumnKind>& kinds);

enum class ExportFormat { Xlsx, Csv };

// The format a file name asks for by its extension (any letter case).
std::optional<ExportFormat> exportFormatOf(const QString& path);

// "Consulta 12345678901 2026-12-13.xlsx": the list, the subgroup and the
// day.
QString exportFileName(const QString& list, const QString& code, const QDate& day,
                       ExportFormat format = ExportFormat::Xlsx);

// A cell read as its column's kind; nullopt when it does not read so.
std::optional<Money> exportAmount(const QVariant& v);
std::optional<QDate> exportDate(const QVariant& v);
std::optional<qint64> exportInteger(const QVariant& v);

// Called every few hundred rows with the rows written so far; false stops
// the export.
using ExportProgress = std::function<bool(qsizetype written)>;

struct ExportResult {
    bool ok = false;
    bool cancelled = false;
    QString error;  // why it failed, in Portuguese
};

// Writes LIST to PATH in the format its extension names. The file is
// written beside PATH (PATH.parcial, owner only), flushed and renamed over
// PATH when complete; cancelled or failed, nothing is left and PATH is
// untouched.
ExportResult exportList(const ExportList& list, const QString& path,
                        const ExportProgress& progress = {});

}  // namespace quorvel
