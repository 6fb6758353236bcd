/*
 * A single vector of Column descriptors pairs each MovimentoValores field with its MOVIMENTO
 * column name, a binder that turns it into a QVariant, and two readers, by name from a ResultSet
 * or by position from a Row. colunas(), valores() and both fromRow() walk that vector in the same
 * order, so inserts, their bound values and positional reads line up as long as it follows the
 * table's column order after MOV_CODSBG. valor() finds one column by name for the update writer,
 * and lerMovimento fetches one row by its three-part key.
 */
#include "movement/MovimentoValores.h"

#include <QVariant>
#include <cstring>
#include <type_traits>
#include <vector>

#include "common/Dates.h"
#include "database/Database.h"
#include "database/SchemaNames.h"

namespace quorvel {

namespace {

using V = MovimentoValores;

// An invalid date binds as a null QVariant of string type rather than as empty text, so the column
// receives no date.
QVariant isoDate(const QDate& d) {
    return d.isValid() ? QVariant(dates::toIso(d)) : QVariant(QMetaType(QMetaType::QString));
}

// One column: how its value is bound and how it is read back. The writers
// and the reader share this table.
struct Column {
    // Used both as the SQL column name and as the name looked up in a ResultSet, so it must match
    // the table exactly.
    const char* name;
    QVariant (*bind)(const V&);
    void (*read)(V&, const ResultSet&, const QString&);
    void (*readAt)(V&, const Row&, int);
};

// F is a pointer to member given as a template argument, so the lambdas capture nothing and
// convert to the plain function pointers Column holds.
template <auto F>
Column textColumn(const char* name) {
    return {name, [](const V& v) { return QVariant(v.*F); },
            [](V& v, const ResultSet& r, const QString& c) { v.*F = r.text(c); },
            [](V& v, const Row& r, int i) { v.*F = r.text(i); }};
}
template <auto F>
Column integerColumn(const char* name) {
    return {name, [](const V& v) { return QVariant(qint64(v.*F)); },
            [](V& v, const ResultSet& r, const QString& c) {
                // decltype(v.*F) is a reference, hence remove_reference_t; the 64-bit read is cast
                // to the field's type, int for MOV_TIPO and MOV_TPMOV, qint64 for the rest.
                v.*F = static_cast<std::remove_reference_t<decltype(v.*F)>>(r.integer(c));
            },
            [](V& v, const Row& r, int i) {
                v.*F = static_cast<std::remove_reference_t<decltype(v.*F)>>(r.integer(i));
            }};
}
// A code (sex, marital status) none of whose values is 0: 0 is no code at
// all, stored as no value.
template <auto F>
Column codeColumn(const char* name) {
    Column c = integerColumn<F>(name);
    // Only binding changes; the readers stay those of integerColumn. MOV_ESTCIVIL at its default 0
    // binds a null LongLong, while 2 binds 2.
    c.bind = [](const V& v) {
        return v.*F == 0 ? QVariant(QMetaType(QMetaType::LongLong)) : QVariant(qint64(v.*F));
    };
    return c;
}
template <auto F>
Column dateColumn(const char* name) {
    return {name, [](const V& v) { return isoDate(v.*F); },
            [](V& v, const ResultSet& r, const QString& c) { v.*F = r.date(c); },
            [](V& v, const Row& r, int i) { v.*F = r.date(i); }};
}
// Money is stored as its decimal value, written from cents and read back
// rounded to the cent.
template <auto F>
Column moneyColumn(const char* name) {
    return {name, [](const V& v) { return QVariant((v.*F).toDouble()); },
            [](V& v, const ResultSet& r, const QString& c) { v.*F = r.money(c); },
            [](V& v, const Row& r, int i) { v.*F = r.money(i); }};
}

// In the order of the table's columns after MOV_CODSBG.
const std::vector<Column>& columns() {
    // Twenty-five columns, built once on first use. MOV_DOCTO_EMISS is a text column, not a date
    // one, so it is stored as dd/mm/yyyy text.
    static const std::vector<Column> all = {
        integerColumn<&V::MOV_IDENT>(db::MOV_IDENT),
        integerColumn<&V::MOV_TIPO>(db::MOV_TIPO),
        textColumn<&V::MOV_NOME>(db::MOV_NOME),
        dateColumn<&V::MOV_DTNASC>(db::MOV_DTNASC),
        codeColumn<&V::MOV_SEXO>(db::MOV_SEXO),
        codeColumn<&V::MOV_ESTCIVIL>(db::MOV_ESTCIVIL),
        integerColumn<&V::MOV_TPMOV>(db::MOV_TPMOV),
        dateColumn<&V::MOV_DTMOV>(db::MOV_DTMOV),
        moneyColumn<&V::MOV_VALOR>(db::MOV_VALOR),
        integerColumn<&V::MOV_CPF>(db::MOV_CPF),
        integerColumn<&V::MOV_PIS>(db::MOV_PIS),
        integerColumn<&V::MOV_MATRICULA>(db::MOV_MATRICULA),
        textColumn<&V::MOV_DOCTO_NUM>(db::MOV_DOCTO_NUM),
        textColumn<&V::MOV_DOCTO_ORGAO>(db::MOV_DOCTO_ORGAO),
        textColumn<&V::MOV_DOCTO_UF>(db::MOV_DOCTO_UF),
        textColumn<&V::MOV_DOCTO_EMISS>(db::MOV_DOCTO_EMISS),
        textColumn<&V::MOV_CERTIFIC>(db::MOV_CERTIFIC),
        textColumn<&V::MOV_FLAG_PROPOSTA>(db::MOV_FLAG_PROPOSTA),
        integerColumn<&V::MOV_IDTITCONJ>(db::MOV_IDTITCONJ),
        integerColumn<&V::MOV_CAPITAL_ANT>(db::MOV_CAPITAL_ANT),
        moneyColumn<&V::MOV_PREMIO_ANT>(db::MOV_PREMIO_ANT),
        textColumn<&V::MOV_FLGIMPORT>(db::MOV_FLGIMPORT),
        textColumn<&V::MOV_FLGDUPL>(db::MOV_FLGDUPL),
        dateColumn<&V::MOV_ADMISSAO>(db::MOV_ADMISSAO),
        integerColumn<&V::MOV_CERTIFIC_TIT>(db::MOV_CERTIFIC_TIT),
    };
    return all;
}

// A linear search with strcmp; an unknown name raises a user Error naming the column.
const Column& column(const char* name) {
    for (const Column& c : columns()) {
        if (std::strcmp(c.name, name) == 0)
            return c;
    }
    throw Error::user(QStringLiteral("MOVIMENTO"),
                      QStringLiteral("Coluna inexistente: ") + QLatin1String(name));
}

}  // namespace

QStringList MovimentoValores::colunas() {
    QStringList out;
    for (const Column& c : columns())
        out << QLatin1String(c.name);
    return out;
}

QVariant MovimentoValores::valor(const char* coluna) const {
    return column(coluna).bind(*this);
}

QVariantList MovimentoValores::valores(const QVariant& first) const {
    QVariantList out;
    out.reserve(qsizetype(columns().size()) + 1);
    // The default QVariant() is invalid, so nothing is prepended; the insert writer passes the
    // code and gets code plus twenty-five values.
    if (first.isValid())
        out << first;
    for (const Column& c : columns())
        out << c.bind(*this);
    return out;
}

// Reads by name, so column order in the result does not matter and SELECT * works.
MovimentoValores MovimentoValores::fromRow(const ResultSet& r) {
    V v;
    for (const Column& c : columns())
        c.read(v, r, QLatin1String(c.name));
    return v;
}

// Reads by position: with first = 1, indexes 1 to 25 fill the fields, as when index 0 holds
// MOV_CODSBG.
MovimentoValores MovimentoValores::fromRow(const Row& r, int first) {
    V v;
    int i = first;
    for (const Column& c : columns())
        c.readAt(v, r, i++);
    return v;
}

// Only the first matching row is read; no match gives std::nullopt.
std::optional<MovimentoValores> lerMovimento(Database& db, const QString& code, qint64 ident,
                                             int tipo) {
    ResultSet r = db.query(QStringLiteral("SELECT * FROM MOVIMENTO WHERE MOV_CODSBG = ? AND "
                                          "MOV_IDENT = ? AND MOV_TIPO = ?"),
                           {code, ident, tipo});
    if (!r.next())
        return std::nullopt;
    return MovimentoValores::fromRow(r);
}

}  // namespace quorvel
