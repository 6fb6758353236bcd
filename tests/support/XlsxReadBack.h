#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QtTest>

namespace quorvel::test {

// What a written spreadsheet holds, read back by openpyxl (python3-openpyxl)
// through tests/support/read_xlsx.py: one fact a line (see the script).
inline QStringList readXlsx(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {qEnvironmentVariable("QUORVEL_SOURCE") + QStringLiteral("/tests/support/read_xlsx.py"),
             path});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        qWarning() << p.readAllStandardError();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

// The cells of a spreadsheet read back, a row a list: text as it is, a
// number as Python writes it, a date as dd/MM/yyyy, an empty cell empty.
// Row 1 is the titles; every row is as wide as it.
inline QList<QStringList> xlsxRows(const QString& path) {
    QList<QStringList> rows;
    for (const QString& line : readXlsx(path)) {
        const QStringList f = line.split(u'\t');
        if (f.at(0) != QLatin1String("cell"))
            continue;
        QString ref = f.at(1);
        int col = 0;
        while (!ref.isEmpty() && ref.at(0).isLetter()) {
            col = col * 26 + (ref.at(0).unicode() - 'A' + 1);
            ref.remove(0, 1);
        }
        const int row = ref.toInt();
        while (rows.size() < row)
            rows.append(QStringList());
        QStringList& r = rows[row - 1];
        while (r.size() < col)
            r.append(QString());
        QString value = f.at(3);
        if (f.at(2) == QLatin1String("d"))
            value = QDate::fromString(value, Qt::ISODate).toString(QStringLiteral("dd/MM/yyyy"));
        r[col - 1] = value;
    }
    for (QStringList& r : rows) {
        while (!rows.isEmpty() && r.size() < rows.first().size())
            r.append(QString());
    }
    return rows;
}

}  // namespace quorvel::test
