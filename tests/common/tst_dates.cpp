/*
 * Checks that the dates helpers read and write exactly as QDate's own format strings do. Each text
 * is read as year-month-day and as day/month/year after trimming. Each date is written in three
 * layouts, and an invalid date must give an empty text, or eight zeros for the file layout.
 */
#include <QtTest>

#include "common/Dates.h"

using namespace quorvel;

// The fast readers and writers give exactly what QDate's own parsing and
// formatting give.
class TestDates : public QObject {
    Q_OBJECT
private slots:
    void readsAsQDateDoes_data();
    void readsAsQDateDoes();
    void writesAsQDateDoes_data();
    void writesAsQDateDoes();
};

void TestDates::readsAsQDateDoes_data() {
    QTest::addColumn<QString>("text");
    // Every text goes through both readers, so a text in one layout is also checked as unreadable
    // in the other. The rows include impossible days and months, a leap day in a leap year and in
    // a plain year, short fields, surrounding spaces, wrong separators and an empty text.
    for (const char* t : {"2026-12-31", "2024-02-29", "2023-02-29",   "2026-13-01", "2026-00-10",
                          "0000-01-01", "2026-1-01",  " 2026-12-01 ", "2026/12/01", "20261201",
                          "2026-12-3a", "31/12/2026", "29/02/2024",   "29/02/2023", "00/00/0000",
                          "1/2/2026",   "01/02/26",   " 01/02/2026",  "01-02-2026", ""}) {
        QTest::newRow(t) << QString::fromLatin1(t);
    }
}

void TestDates::readsAsQDateDoes() {
    QFETCH(QString, text);
    QCOMPARE(dates::fromIso(text), QDate::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd")));
    QCOMPARE(dates::fromScreen(text),
             QDate::fromString(text.trimmed(), QStringLiteral("dd/MM/yyyy")));
}

void TestDates::writesAsQDateDoes_data() {
    QTest::addColumn<QDate>("date");
    QTest::newRow("today") << QDate(2026, 12, 12);
    QTest::newRow("first") << QDate(1, 1, 1);
    QTest::newRow("last") << QDate(9999, 12, 31);
    QTest::newRow("year 10000") << QDate(10000, 1, 2);
    QTest::newRow("before Christ") << QDate(-5, 3, 4);
    QTest::newRow("invalid") << QDate();
}

void TestDates::writesAsQDateDoes() {
    QFETCH(QDate, date);
    // The reference side formats only valid dates, because the helpers must give an empty text for
    // an invalid one.
    const QString iso = date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QString();
    const QString screen = date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    const QString file =
        date.isValid() ? date.toString(QStringLiteral("ddMMyyyy")) : QStringLiteral("00000000");
    QCOMPARE(dates::toIso(date), iso);
    QCOMPARE(dates::toScreen(date), screen);
    QCOMPARE(dates::toFile(date), file);
}

QTEST_GUILESS_MAIN(TestDates)
#include "tst_dates.moc"
