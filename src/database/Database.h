#pragma once

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/Error.h"
#include "common/Money.h"

class QSqlQueryModel;
struct sqlite3_stmt;
struct sqlite3;
class QObject;

namespace quorvel {

class Database;

// A forward-only result read by column name.
class ResultSet {
public:
    bool next() { return m_query.next(); }

    QVariant value(const QString& column) const;
    bool isNull(const QString& column) const { return value(column).isNull(); }
    QString text(const QString& column) const;    // NULL gives ""
    qint64 integer(const QString& column) const;  // NULL gives 0
    double number(const QString& column) const;
    Money money(const QString& column) const;  // rounded to the cent
    QDate date(const QString& column) const;   // null date when empty
    QSqlRecord record() const { return m_query.record(); }
    // Positional access for loops over many rows: look the column up once.
    int columnIndex(const QString& column) const { return indexOf(column); }
    QVariant value(int index) const { return m_query.value(index); }

private:
    friend class Database;
    explicit ResultSet(QSqlQuery&& q);
    int indexOf(const QString& column) const;
    QSqlQuery m_query;
    QSqlRecord m_record;
    // Column positions by name, so that a loop over many rows does not
    // search the record for every value it reads.
    QHash<QString, int> m_positions;
};

// One row of Database::forEachRow, read by position straight from SQLite:
// for loops over tens of thousands of rows.
class Row {
public:
    bool isNull(int column) const;
    QString text(int column) const;  // NULL gives ""
    // The stored UTF-8 bytes, valid until the next row; NULL gives "".
    std::string_view utf8(int column) const;
    qint64 integer(int column) const;  // NULL gives 0
    Money money(int column) const;     // rounded to the cent
    QDate date(int column) const;      // null date when empty
    // As stored: qint64, double, QString or QByteArray; NULL gives QVariant().
    QVariant value(int column) const;

private:
    friend class Database;
    explicit Row(sqlite3_stmt* st) : m_st(st) {}
    sqlite3_stmt* m_st;
};

// The one connection to quorvel.db. Every value is bound; failures raise
// quorvel::Error with the engine's text and result code.
class Database {
public:
    explicit Database(QString connectionName = QStringLiteral("quorvel"));
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens (creating when missing, with mode 0600). False with lastError()
    // set when the file cannot be opened as a database.
    bool open(const QString& path);
    void close();
    bool isOpen() const;
    const QString& path() const { return m_path; }
    const QString& lastError() const { return m_lastError; }

    void exec(const QString& sql, const QVariantList& values = {});
    // Rows changed by the last exec.
    int changes() const { return m_changes; }
    ResultSet query(const QString& sql, const QVariantList& values = {});
    QVariant scalar(const QString& sql, const QVariantList& values = {});
    qint64 count(const QString& sql, const QVariantList& values = {});
    bool exists(const QString& sql, const QVariantList& values = {});
    // Calls FN with every row of a SELECT, read by position.
    void forEachRow(const QString& sql, const QVariantList& values,
                    const std::function<void(const Row&)>& fn);

    // A model for a grid view over a SELECT.
    QSqlQueryModel* model(const QString& sql, const QVariantList& values, QObject* parent);

    QString connectionName() const { return m_name; }
    bool inTransaction() const { return m_depth > 0; }

    // SQLite's result code of a unique-key violation, checked by the callers
    // that skip duplicates.
    static bool isUniqueViolation(const Error& e);

private:
    friend class Transaction;
    QSqlQuery prepare(const QString& sql, const QVariantList& values, bool forwardOnly = true);
    [[noreturn]] void fail(const QSqlQuery& q, const QString& sql);

    QString m_name;
    QString m_path;
    QString m_lastError;
    int m_depth = 0;
    int m_changes = 0;
    // Statements of exec() kept prepared and bound straight through SQLite:
    // a reception runs the same insert tens of thousands of times.
    QHash<QString, sqlite3_stmt*> m_statements;
    std::string m_boundText;      // the text bound by the running exec()
    sqlite3* m_handle = nullptr;  // of the open connection, taken on first use
    void releaseStatements();
};

// One transaction; nested scopes become savepoints. Rolls back unless
// committed.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Database& m_db;
    int m_level;
    bool m_done = false;
};

}  // namespace quorvel
