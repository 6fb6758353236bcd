#include "database/Database.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQueryModel>
#include <cmath>

#include "common/Dates.h"

namespace quorvel {

namespace {
const QString kSource = QStringLiteral("Banco de Dados");
constexpr int kSqliteConstraintUnique = 2067;
constexpr int kSqliteConstraintPrimaryKey = 1555;
}  // namespace

int ResultSet::indexOf(const QString& column) const {
    const int i = m_record.indexOf(column);
    if (i < 0)
        throw Error::user(kSource, QStringLiteral("Coluna inexistente: ") + column);
    return i;
}

QVariant ResultSet::value(const QString& column) const {
    return m_query.value(indexOf(column));
}

QString ResultSet::text(const QString& column) const {
    const QVariant v = value(column);
    return v.isNull() ? QString() : v.toString();
}

qint64 ResultSet::integer(const QString& column) const {
    const QVariant v = value(column);
    if (v.isNull())
        return 0;
    if (v.typeId() == QMetaType::Double)
        return std::llround(v.toDouble());
    return v.toLongLong();
}

double ResultSet::number(const QString& column) const {
    return value(column).toDouble();
}

Money ResultSet::money(const QString& column) const {
    const QVariant v = value(column);
    if (v.isNull())
        return {};
    return Money::fromDouble(v.toDouble());
}

QDate ResultSet::date(const QString& column) const {
    return dates::fromStored(text(column));
}

Database::Database(QString connectionName) : m_name(std::move(connectionName)) {}

Database::~Database() {
    close();
}

bool Database::open(const QString& path) {
    close();
    m_path = path;
    m_lastError.clear();
    QFile file(path);
    if (!file.exists()) {
        if (!file.open(QIODevice::WriteOnly)) {
            m_lastError = file.errorString();
            return false;
        }
        file.close();
    }
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        if (!db.open()) {
            m_lastError = db.lastError().text();
        }
    }
    if (m_lastError.isEmpty()) {
        // Opening is lazy in SQLite: a file that is not a database shows
        // itself only on the first read.
        try {
            scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
            exec(QStringLiteral("PRAGMA busy_timeout = 5000"));
            return true;
        } catch (const Error& e) {
            m_lastError = e.description();
        }
    }
    close();
    return false;
}

void Database::close() {
    if (!QSqlDatabase::contains(m_name))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
    m_depth = 0;
}

bool Database::isOpen() const {
    return QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
}

void Database::fail(const QSqlQuery& q, const QString& sql) {
    const QSqlError err = q.lastError();
    QString text = err.databaseText();
    if (text.isEmpty())
        text = err.text();
    Error e(kUserError, kSource, text);
    e.setNativeCode(err.nativeErrorCode().toInt());
    Q_UNUSED(sql);
    throw e;
}

QSqlQuery Database::prepare(const QString& sql, const QVariantList& values, bool forwardOnly) {
    if (!isOpen())
        throw Error::user(kSource, QStringLiteral("Banco de dados não está aberto"));
    QSqlQuery q(QSqlDatabase::database(m_name, false));
    q.setForwardOnly(forwardOnly);
    if (!q.prepare(sql))
        fail(q, sql);
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values.at(i));
    if (!q.exec())
        fail(q, sql);
    return q;
}

void Database::exec(const QString& sql, const QVariantList& values) {
    QSqlQuery q = prepare(sql, values);
    m_changes = q.numRowsAffected();
}

ResultSet Database::query(const QString& sql, const QVariantList& values) {
    return ResultSet(prepare(sql, values));
}

QVariant Database::scalar(const QString& sql, const QVariantList& values) {
    QSqlQuery q = prepare(sql, values);
    return q.next() ? q.value(0) : QVariant();
}

qint64 Database::count(const QString& sql, const QVariantList& values) {
    return scalar(sql, values).toLongLong();
}

bool Database::exists(const QString& sql, const QVariantList& values) {
    QSqlQuery q = prepare(sql, values);
    return q.next();
}

QSqlQueryModel* Database::model(const QString& sql, const QVariantList& values, QObject* parent) {
    auto* m = new QSqlQueryModel(parent);
    m->setQuery(prepare(sql, values, /*forwardOnly=*/false));
    while (m->canFetchMore())
        m->fetchMore();
    return m;
}

bool Database::isUniqueViolation(const Error& e) {
    return e.nativeCode() == kSqliteConstraintUnique ||
           e.nativeCode() == kSqliteConstraintPrimaryKey;
}

Transaction::Transaction(Database& db) : m_db(db), m_level(db.m_depth) {
    if (m_level == 0) {
        m_db.exec(QStringLiteral("BEGIN IMMEDIATE"));
    } else {
        m_db.exec(QStringLiteral("SAVEPOINT sp%1").arg(m_level));
    }
    ++m_db.m_depth;
}

void Transaction::commit() {
    if (m_done)
        return;
    if (m_level == 0) {
        m_db.exec(QStringLiteral("COMMIT"));
    } else {
        m_db.exec(QStringLiteral("RELEASE sp%1").arg(m_level));
    }
    m_done = true;
    --m_db.m_depth;
}

Transaction::~Transaction() {
    if (m_done)
        return;
    try {
        if (m_level == 0) {
            m_db.exec(QStringLiteral("ROLLBACK"));
        } else {
            m_db.exec(QStringLiteral("ROLLBACK TO sp%1").arg(m_level));
            m_db.exec(QStringLiteral("RELEASE sp%1").arg(m_level));
        }
    } catch (const Error&) {
        // The engine rolls back by itself when it cannot; nothing to add.
    }
    if (m_db.m_depth > 0)
        --m_db.m_depth;
}

}  // namespace quorvel
