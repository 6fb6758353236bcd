#pragma once

#include <QAbstractItemModel>
#include <QStringList>
#include <QtTest>

#include "common/ExportButton.h"

namespace quorvel::test {

// The "Exportar" save dialog, answered by the test: ANSWER (empty cancels).
// It records the paths it suggested; it stands in for Qt's while it lives.
class ScriptedSaveDialog : public SaveDialog {
public:
    ScriptedSaveDialog() { setSaveDialog(this); }
    ~ScriptedSaveDialog() override { setSaveDialog(nullptr); }
    ScriptedSaveDialog(const ScriptedSaveDialog&) = delete;
    ScriptedSaveDialog& operator=(const ScriptedSaveDialog&) = delete;

    QString choose(QWidget*, const QString& path) override {
        suggested << path;
        return answer;
    }

    QString answer;
    QStringList suggested;
};

// What a list shows: its titles, then every row's display texts.
inline QList<QStringList> shownRows(const QAbstractItemModel& m) {
    QList<QStringList> rows;
    QStringList titles;
    for (int c = 0; c < m.columnCount(); ++c)
        titles << m.headerData(c, Qt::Horizontal).toString();
    rows << titles;
    for (int r = 0; r < m.rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < m.columnCount(); ++c)
            row << m.index(r, c).data().toString();
        rows << row;
    }
    return rows;
}

// The rows of A and B hold the same texts in COLUMNS (all when empty).
inline bool sameColumns(const QList<QStringList>& a, const QList<QStringList>& b,
                        QList<int> columns = {}) {
    if (a.size() != b.size()) {
        qWarning() << "rows:" << a.size() << "against" << b.size();
        return false;
    }
    for (qsizetype r = 0; r < a.size(); ++r) {
        QList<int> cols = columns;
        if (cols.isEmpty()) {
            for (int c = 0; c < a.at(r).size(); ++c)
                cols << c;
        }
        for (int c : cols) {
            if (a.at(r).value(c) != b.at(r).value(c)) {
                qWarning() << "row" << r << "column" << c << a.at(r).value(c) << "against"
                           << b.at(r).value(c);
                return false;
            }
        }
    }
    return true;
}

}  // namespace quorvel::test
