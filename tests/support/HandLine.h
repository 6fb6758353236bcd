#pragma once

#include <QString>
#include <utility>
#include <vector>

// A received line built by hand, column by column, without the layout
// tables, so that a slip in a shared table shows up in the tests.
namespace quorvel::test {

struct HandLine {
    QString text;
    HandLine(const QString& code11, const QString& numfat, QChar numrefat, QChar type, int seq) {
        text = code11.leftJustified(11, QLatin1Char(' ')) +
               numfat.rightJustified(6, QLatin1Char('0')) + numrefat + type +
               QString::number(seq).rightJustified(7, QLatin1Char('0'));
    }
    // Puts VALUE at COLUMN (counting from 1), growing the line with spaces.
    HandLine& at(int column, const QString& value) {
        const int end = column - 1 + int(value.size());
        if (text.size() < end)
            text = text.leftJustified(end, QLatin1Char(' '));
        text.replace(column - 1, value.size(), value);
        return *this;
    }
    HandLine& width(int n) {
        text = text.leftJustified(n, QLatin1Char(' '));
        return *this;
    }
};

}  // namespace quorvel::test
