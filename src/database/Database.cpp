/*
 * Wraps one named Qt SQLite connection and, alongside Qt's query path, drives the SQLite C handle
 * directly for the calls that run most often. open creates the file if it is missing, registers
 * the Portuguese collation and fold function on the raw handle, and makes a first read to prove
 * the file is a database. exec and forEachRow bind values themselves in the same form as the Qt
 * driver and keep up to 64 prepared statements keyed by their SQL text. query, scalar, count,
 * exists and model go through QSqlQuery and throw Error on failure. Transaction nests through the
 * shared m_depth: the outermost begins IMMEDIATE, inner ones use numbered savepoints.
 */
#include "database/Database.h"

#include <sqlite3.h>

#include <memory>
#include <string>

#include <QFile>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQueryModel>
#include <QVarLengthArray>
#include <cmath>

#include "common/Collation.h"
#include "common/Dates.h"
#include "database/SqliteHandle.h"

namespace quorvel {

namespace {
const QString kSource = QStringLiteral("Banco de Dados");
// SQLite's extended codes for a unique and a primary-key constraint failure, as fail and
// sqliteError store them in nativeCode for isUniqueViolation.
constexpr int kSqliteConstraintUnique = 2067;
constexpr int kSqliteConstraintPrimaryKey = 1555;
// How many prepared statements exec() keeps.
constexpr qsizetype kStatementsKept = 64;
bool registerCollation(sqlite3* h);
}  // namespace

ResultSet::ResultSet(QSqlQuery&& q) : m_query(std::move(q)), m_record(m_query.record()) {
    // Goes backwards so that, when two columns share a name, the later insert of the lower index
    // wins and the first column is the one found.
    for (int i = m_record.count() - 1; i >= 0; --i)
        m_positions.insert(m_record.fieldName(i), i);
}

int ResultSet::indexOf(const QString& column) const {
    const auto it = m_positions.constFind(column);
    if (it != m_positions.cend())
        return it.value();
    // Names are matched without regard to case, as the record does.
    const int i = m_record.indexOf(column);
    // An unknown column is a thrown user error, not an invalid value.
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
    // A REAL value is rounded rather than truncated: 2.6 gives 3 and -2.5 gives -3. A NULL gives
    // 0.
    if (v.typeId() == QMetaType::Double)
        return std::llround(v.toDouble());
    return v.toLongLong();
}

double ResultSet::number(const QString& column) const {
    return value(column).toDouble();
}

Money ResultSet::money(const QString& column) const {
    const QVariant v = value(column);
    // NULL gives a default Money; any other value goes through a double.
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
    // Any earlier connection under this name is closed first, so open can be called again with
    // another path.
    close();
    m_path = path;
    m_lastError.clear();
    QFile file(path);
    if (!file.exists()) {
        // A missing file is created empty; if it cannot be created, open returns false with the
        // file's error text.
        if (!file.open(QIODevice::WriteOnly)) {
            m_lastError = file.errorString();
            return false;
        }
        file.close();
    }
    // Restricts the file to its owner; the result of this call is not checked.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    {
        // Kept in its own block so this QSqlDatabase copy is gone before close() calls
        // removeDatabase on failure.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        if (!db.open()) {
            m_lastError = db.lastError().text();
        }
    }
    // The collation is registered on the raw handle, so a driver that exposes none makes open
    // fail.
    if (m_lastError.isEmpty() && !registerCollation(sqliteHandle(m_name)))
        m_lastError = QStringLiteral("Ordem dos nomes indisponível");
    if (m_lastError.isEmpty()) {
        // Opening is lazy in SQLite: a file that is not a database shows
        // itself only on the first read.
        try {
            scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
            // Makes a locked database wait up to 5 seconds before a statement fails.
            exec(QStringLiteral("PRAGMA busy_timeout = 5000"));
            return true;
        } catch (const Error& e) {
            m_lastError = e.description();
        }
    }
    // Every failure path ends here: the connection is removed and m_lastError keeps the reason.
    close();
    return false;
}

void Database::close() {
    // Statements are finalized before the connection closes, and the cached handle is dropped so
    // that exec and forEachRow fetch it again after a reopen.
    releaseStatements();
    m_handle = nullptr;
    if (!QSqlDatabase::contains(m_name))
        return;
    {
        // Scoped for the same reason as in open: no copy may be alive at removeDatabase.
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
    // Prefers the engine's own message. The native code is kept so that isUniqueViolation can
    // recognise constraint failures.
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
    // Values bind by position, the first to the first placeholder. The returned query has already
    // run.
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values.at(i));
    if (!q.exec())
        fail(q, sql);
    return q;
}

sqlite3* sqliteHandle(const QString& connection) {
    const QVariant v = QSqlDatabase::database(connection, false).driver()->handle();
    // Returns null unless the driver reports its handle with exactly the type name "sqlite3*".
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

namespace {

QString textOf(sqlite3_value* v) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return t ? QString::fromUtf8(t, sqlite3_value_bytes(v)) : QString();
}

int comparePortuguese(void*, int na, const void* a, int nb, const void* b) {
    // Lengths are passed on because SQLite's compared strings are not null-terminated.
    return collation::compareUtf8({static_cast<const char*>(a), size_t(na)},
                                  {static_cast<const char*>(b), size_t(nb)});
}

void foldPortuguese(sqlite3_context* ctx, int, sqlite3_value** args) {
    // NULL in gives NULL out. SQLITE_TRANSIENT below makes SQLite copy the result, since folded
    // dies when this returns.
    if (sqlite3_value_type(args[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QByteArray folded = collation::fold(textOf(args[0])).toUtf8();
    sqlite3_result_text(ctx, folded.constData(), int(folded.size()), SQLITE_TRANSIENT);
}

// Every connection sorts and searches names in the one Portuguese order.
bool registerCollation(sqlite3* h) {
    // Both registrations must succeed. A null handle fails at once.
    return h &&
           sqlite3_create_collation_v2(h, collation::kSqlCollation, SQLITE_UTF8, nullptr,
                                       comparePortuguese, nullptr) == SQLITE_OK &&
           sqlite3_create_function_v2(h, collation::kSqlFold, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                      nullptr, foldPortuguese, nullptr, nullptr,
                                      nullptr) == SQLITE_OK;
}

Error sqliteError(sqlite3* h) {
    Error e(kUserError, kSource, QString::fromUtf8(sqlite3_errmsg(h)));
    // The extended code is kept so that unique and primary-key failures can be told apart.
    e.setNativeCode(sqlite3_extended_errcode(h));
    return e;
}

// UTF-16 appended to OUT as UTF-8. A lone surrogate goes through Qt, so
// that it is stored as it always was.
void appendUtf8(std::string& out, QStringView text) {
    const size_t start = out.size();
    // Three bytes per UTF-16 unit is the worst case. A unit below 0xD800 takes at most 3, and a
    // surrogate pair (2 units) takes 4, which is at most 6. The excess is trimmed at the end.
    out.resize(start + size_t(text.size()) * 3);
    char* p = out.data() + start;
    const char16_t* c = text.utf16();
    const char16_t* end = c + text.size();
    while (c != end) {
        const char16_t u = *c++;
        // For example, é (U+00E9) becomes 0xC3 0xA9 in the branch below.
        if (u < 0x80) {
            *p++ = char(u);
        } else if (u < 0x800) {
            *p++ = char(0xC0 | (u >> 6));
            *p++ = char(0x80 | (u & 0x3F));
        } else if (u < 0xD800 || u > 0xDFFF) {
            *p++ = char(0xE0 | (u >> 12));
            *p++ = char(0x80 | ((u >> 6) & 0x3F));
            *p++ = char(0x80 | (u & 0x3F));
        } else if (u < 0xDC00 && c != end && *c >= 0xDC00 && *c <= 0xDFFF) {
            // For example, the pair 0xD83D 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600,
            // written as 4 bytes.
            const char32_t cp = 0x10000 + ((char32_t(u) - 0xD800) << 10) + (*c++ - 0xDC00);
            *p++ = char(0xF0 | (cp >> 18));
            *p++ = char(0x80 | ((cp >> 12) & 0x3F));
            *p++ = char(0x80 | ((cp >> 6) & 0x3F));
            *p++ = char(0x80 | (cp & 0x3F));
        } else {
            // On a lone surrogate, what was already written is dropped and the whole text is
            // converted again by Qt.
            const QByteArray qt = text.toUtf8();
            out.resize(start);
            out.append(qt.constData(), size_t(qt.size()));
            return;
        }
    }
    out.resize(size_t(p - out.data()));
}

// A date as the Qt SQLite driver binds it: ISO, empty when invalid.
void appendIsoDate(std::string& out, const QDate& d) {
    char b[10];
    // dates::isoBytes fills exactly 10 bytes; otherwise the slower Qt string is used.
    if (dates::isoBytes(d, b))
        out.append(b, sizeof b);
    else
        appendUtf8(out, d.toString(Qt::ISODate));
}

// Binds VALUES as the Qt SQLite driver does, so that what is stored is the
// same. The file is UTF-8: text goes in as UTF-8, converted into TEXTS,
// which must outlive the bindings; SQLite then reads it without a copy of
// its own. Each value is looked at once: a reception binds millions.
// SQL's statement; null for one that is nothing but a comment.
sqlite3_stmt* prepareStatement(sqlite3* h, const QString& sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
        // sqlite3_finalize accepts a null statement, so a failed prepare leaks nothing.
        sqlite3_finalize(st);
        throw sqliteError(h);
    }
    return st;
}

// Works in two passes. The first converts every value and appends all text into TEXTS, and the
// second binds. No pointer into TEXTS is taken until it has stopped growing and can no longer
// move. Returns the first failing code from SQLite.
int bindAll(sqlite3_stmt* st, const QVariantList& values, std::string& texts) {
    enum class Kind : char { Null, Integer, Real, Text, Blob };
    struct Bound {
        Kind kind = Kind::Null;
        qint64 integer = 0;  // also a text's length
        double real = 0;
        size_t at = 0;  // where a text starts in TEXTS
    };
    texts.clear();
    // Up to 48 values are held without a heap allocation.
    QVarLengthArray<Bound, 48> bound(values.size());
    for (qsizetype i = 0; i < values.size(); ++i) {
        const QVariant& v = values.at(i);
        Bound& b = bound[i];
        if (v.isNull())
            continue;
        // A text value: what APPEND adds to TEXTS.
        const auto text = [&](const auto& append) {
            b.kind = Kind::Text;
            b.at = texts.size();
            append();
            b.integer = qint64(texts.size() - b.at);
        };
        const auto utf8 = [&](QStringView t) { text([&] { appendUtf8(texts, t); }); };
        switch (v.typeId()) {
            case QMetaType::LongLong:
                b.kind = Kind::Integer;
                // The two most common integer types are read straight from the variant, without a
                // conversion call.
                b.integer = *static_cast<const qlonglong*>(v.constData());
                break;
            case QMetaType::Int:
                b.kind = Kind::Integer;
                b.integer = *static_cast<const int*>(v.constData());
                break;
            case QMetaType::Bool:
            case QMetaType::UInt:
            case QMetaType::Long:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::Char:
            case QMetaType::UChar:
                b.kind = Kind::Integer;
                b.integer = v.toLongLong();
                break;
            case QMetaType::ULongLong:
                b.kind = Kind::Integer;
                b.integer = qint64(v.toULongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                b.kind = Kind::Real;
                b.real = v.toDouble();
                break;
            case QMetaType::QByteArray:
                // The blob's bytes are fetched in the second pass and copied by SQLite
                // (SQLITE_TRANSIENT), because that QByteArray is a temporary.
                b.kind = Kind::Blob;
                break;
            case QMetaType::QString:
                utf8(*static_cast<const QString*>(v.constData()));
                break;
            case QMetaType::QDate:
                text([&] { appendIsoDate(texts, *static_cast<const QDate*>(v.constData())); });
                break;
            case QMetaType::QDateTime:
                utf8(v.toDateTime().toString(Qt::ISODateWithMs));
                break;
            default:
                utf8(v.toString());
                break;
        }
    }
    for (qsizetype i = 0; i < values.size(); ++i) {
        const Bound& b = bound[i];
        // SQLite parameters are numbered from 1.
        const int n = int(i + 1);
        int rc = SQLITE_OK;
        switch (b.kind) {
            case Kind::Null:
                rc = sqlite3_bind_null(st, n);
                break;
            case Kind::Integer:
                rc = sqlite3_bind_int64(st, n, b.integer);
                break;
            case Kind::Real:
                rc = sqlite3_bind_double(st, n, b.real);
                break;
            case Kind::Text:
                // SQLITE_STATIC: SQLite reads from TEXTS without a copy, so TEXTS must stay
                // unchanged until the bindings are cleared.
                rc = sqlite3_bind_text(st, n, texts.data() + b.at, int(b.integer), SQLITE_STATIC);
                break;
            case Kind::Blob: {
                const QByteArray blob = values.at(i).toByteArray();
                rc = sqlite3_bind_blob(st, n, blob.constData(), int(blob.size()), SQLITE_TRANSIENT);
                break;
            }
        }
        if (rc != SQLITE_OK)
            return rc;
    }
    return SQLITE_OK;
}

}  // namespace

bool Row::isNull(int column) const {
    // Reads the type of this cell in the current row, not the declared type of the column.
    return sqlite3_column_type(m_st, column) == SQLITE_NULL;
}

std::string_view Row::utf8(int column) const {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(m_st, column));
    if (!t)
        return {};
    return {t, size_t(sqlite3_column_bytes(m_st, column))};
}

QString Row::text(int column) const {
    // The file is UTF-8: read the bytes as stored, without SQLite's own
    // conversion.
    const std::string_view t = utf8(column);
    return QString::fromUtf8(t.data(), qsizetype(t.size()));
}

qint64 Row::integer(int column) const {
    switch (sqlite3_column_type(m_st, column)) {
        case SQLITE_NULL:
            return 0;
        case SQLITE_FLOAT:
            return std::llround(sqlite3_column_double(m_st, column));
        case SQLITE_INTEGER:
            return sqlite3_column_int64(m_st, column);
        default:
            // Text is trimmed and parsed, so " 42 " gives 42; text that is not a number gives 0.
            return text(column).trimmed().toLongLong();
    }
}

Money Row::money(int column) const {
    if (isNull(column))
        return {};
    return Money::fromDouble(sqlite3_column_double(m_st, column));
}

QVariant Row::value(int column) const {
    // The variant's type follows the type stored in this row's cell.
    switch (sqlite3_column_type(m_st, column)) {
        case SQLITE_NULL:
            return {};
        case SQLITE_INTEGER:
            return qint64(sqlite3_column_int64(m_st, column));
        case SQLITE_FLOAT:
            return sqlite3_column_double(m_st, column);
        case SQLITE_BLOB: {
            const auto* b = static_cast<const char*>(sqlite3_column_blob(m_st, column));
            return QByteArray(b, sqlite3_column_bytes(m_st, column));
        }
        default:
            return text(column);
    }
}

QDate Row::date(int column) const {
    return dates::fromStored(utf8(column));
}

void Database::forEachRow(const QString& sql, const QVariantList& values,
                          const std::function<void(const Row&)>& fn) {
    if (!m_handle) {
        if (!isOpen())
            throw Error::user(kSource, QStringLiteral("Banco de dados não está aberto"));
        // The raw handle is looked up once and cached until close.
        m_handle = sqliteHandle(m_name);
    }
    sqlite3* h = m_handle;
    if (!h)
        throw Error::user(kSource, QStringLiteral("Banco de dados sem acesso direto"));
    // A lookup repeated for every line of a file reuses its statement. It is
    // taken out of the kept ones while it runs, so that FN may run the same
    // SELECT again (it then gets a statement of its own).
    sqlite3_stmt* st = m_statements.take(sql);
    if (!st)
        st = prepareStatement(h, sql);
    if (!st)
        return;  // nothing but a comment
    // The bound text outlives the statement's bindings, which are cleared
    // whatever FN raises; the statement is then kept for the next call.
    std::string texts;
    // Resets the statement and clears its bindings. If FN kept a statement for the same SQL in the
    // meantime, this one is finalized so that only one is kept. A full cache is emptied all at
    // once before this one is added.
    const auto keep = [this, &sql](sqlite3_stmt* s) {
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        if (m_statements.contains(sql)) {
            sqlite3_finalize(s);  // FN kept one of its own meanwhile
            return;
        }
        if (m_statements.size() >= kStatementsKept)
            releaseStatements();
        m_statements.insert(sql, s);
    };
    // Declared after TEXTS so that it is destroyed first. KEEP therefore runs on every exit,
    // thrown ones included, while the bound text still exists.
    const std::unique_ptr<sqlite3_stmt, decltype(keep)> owner(st, keep);
    if (bindAll(st, values, texts) != SQLITE_OK)
        throw sqliteError(h);
    // ROW reads the statement's current row, so it is valid only during each call of FN.
    const Row row(st);
    int rc = sqlite3_step(st);
    while (rc == SQLITE_ROW) {
        fn(row);
        rc = sqlite3_step(st);
    }
    // Any end other than SQLITE_DONE, such as a busy database, is thrown; KEEP still runs.
    if (rc != SQLITE_DONE)
        throw sqliteError(h);
}

void Database::releaseStatements() {
    for (sqlite3_stmt* st : std::as_const(m_statements))
        sqlite3_finalize(st);
    m_statements.clear();
}

void Database::exec(const QString& sql, const QVariantList& values) {
    if (!m_handle) {
        if (!isOpen())
            throw Error::user(kSource, QStringLiteral("Banco de dados não está aberto"));
        m_handle = sqliteHandle(m_name);
    }
    sqlite3* h = m_handle;
    if (!h) {
        // Without a raw handle, the statement runs through QSqlQuery and the row count comes from
        // Qt.
        QSqlQuery q = prepare(sql, values);
        m_changes = q.numRowsAffected();
        return;
    }
    // Unlike forEachRow, the statement stays in the cache while it runs, since nothing runs in
    // between. m_boundText is reused from call to call.
    sqlite3_stmt* st = m_statements.value(sql, nullptr);
    if (!st) {
        st = prepareStatement(h, sql);
        if (!st)
            return;  // nothing but a comment
        // At 64, all kept statements are finalized before this one is added, so the cache never
        // holds more than 64.
        if (m_statements.size() >= kStatementsKept)
            releaseStatements();
        m_statements.insert(sql, st);
    }
    // Reset at once, so that no kept statement holds the database busy, and
    // cleared, so that none keeps pointing into the bound text.
    const auto release = [st] {
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    };
    if (bindAll(st, values, m_boundText) != SQLITE_OK) {
        const Error e = sqliteError(h);
        release();
        throw e;
    }
    int rc = sqlite3_step(st);
    // Rows returned by a statement are stepped through and dropped.
    while (rc == SQLITE_ROW)
        rc = sqlite3_step(st);
    if (rc != SQLITE_DONE) {
        const Error e = sqliteError(h);
        release();
        m_changes = 0;
        throw e;
    }
    // m_changes is read before the reset, once the statement has finished.
    m_changes = sqlite3_changes(h);
    release();
}

ResultSet Database::query(const QString& sql, const QVariantList& values) {
    return ResultSet(prepare(sql, values));
}

QVariant Database::scalar(const QString& sql, const QVariantList& values) {
    QSqlQuery q = prepare(sql, values);
    // A query with no row gives an invalid QVariant, so count then returns 0.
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
    // Scrollable, and all rows are fetched here. PARENT owns the returned model; with no parent,
    // the caller does.
    m->setQuery(prepare(sql, values, /*forwardOnly=*/false));
    while (m->canFetchMore())
        m->fetchMore();
    return m;
}

bool Database::isUniqueViolation(const Error& e) {
    return e.nativeCode() == kSqliteConstraintUnique ||
           e.nativeCode() == kSqliteConstraintPrimaryKey;
}

// m_level is the depth at construction. The outermost transaction (level 0) begins IMMEDIATE,
// which takes the write lock at once; one nested at depth 1 opens SAVEPOINT sp1.
Transaction::Transaction(Database& db) : m_db(db), m_level(db.m_depth) {
    if (m_level == 0) {
        m_db.exec(QStringLiteral("BEGIN IMMEDIATE"));
    } else {
        m_db.exec(QStringLiteral("SAVEPOINT sp%1").arg(m_level));
    }
    ++m_db.m_depth;
}

void Transaction::commit() {
    // A second commit does nothing. If COMMIT throws, m_done stays false and the destructor rolls
    // back.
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
    // An inner rollback returns to its savepoint and then releases it, so the outer transaction
    // goes on. Errors are swallowed because a destructor must not throw.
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
    // Keeps the depth from going below zero, for example after close has already reset it to 0.
    if (m_db.m_depth > 0)
        --m_db.m_depth;
}

}  // namespace quorvel
