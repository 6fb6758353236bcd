#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

#include "import/ClientLayout.h"

// Valid HR files, as a client's HR department would deliver them, for tests,
// benchmarks and the demo.
namespace quorvel::insurer {

enum class HrLayout { Current, Previous, Client };

struct HrRequest {
    HrLayout layout = HrLayout::Current;
    quint32 seed = 1;
    int lives = 10;
    int tpident = 1;       // SBG_TPIDENT of the subgroup
    bool spouses = false;  // every third life a spouse (SBG_TIPO_CONJ 2 takes them)
    QDate today;           // births and issue dates stay before it
};

struct HrFile {
    QByteArray bytes;                  // Windows-1252, CR LF
    importacao::LayoutProprio layout;  // the LAYOUT row, for HrLayout::Client
};

HrFile makeHrFile(const HrRequest& req);

// The LAYOUT row as "COLUMN=value" lines, in the table's column order.
QList<QPair<QString, QString>> layoutColumns(const importacao::LayoutProprio& l);

}  // namespace quorvel::insurer
