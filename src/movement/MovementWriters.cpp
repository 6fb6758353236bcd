/*
 * Writes single MOVIMENTO rows: TABELA_MOVIM_INCL inserts every column that MovimentoValores maps,
 * while TABELA_MOVIM_ALTER updates the fixed list kAlteredColumns for the row keyed by subgroup,
 * MOV_IDENT and MOV_TIPO. Both resolve the subgroup through targetCode first, so an invalid code
 * raises before the database is touched. Database errors are re-raised under kMovimSource, except
 * a unique violation on insert, which becomes a warning and a false result.
 */
#include "movement/MovementWriters.h"

#include <QStringList>

#include "common/UserInteraction.h"
#include "database/Database.h"
#include "database/SchemaNames.h"
#include "session/Sessao.h"

namespace quorvel {

namespace {

// The columns an alteration sets, in this order.
const char* const kAlteredColumns[] = {
    db::MOV_NOME,         db::MOV_DTNASC,      db::MOV_SEXO,      db::MOV_ESTCIVIL,
    db::MOV_TPMOV,        db::MOV_DTMOV,       db::MOV_VALOR,     db::MOV_CPF,
    db::MOV_PIS,          db::MOV_MATRICULA,   db::MOV_DOCTO_NUM, db::MOV_DOCTO_ORGAO,
    db::MOV_DOCTO_UF,     db::MOV_DOCTO_EMISS, db::MOV_CERTIFIC,  db::MOV_FLAG_PROPOSTA,
    db::MOV_CERTIFIC_TIT,
};

// In a transfer it is the new code that gets validated, not the selected one; the error quotes the
// offending code.
QString targetCode(const DestinoMovimento& destino) {
    const QString code = destino.codigo();
    if (!isValidSubgroupCode(code))
        throw Error::user(kMovimSource, QStringLiteral("Código de subgrupo inválido: \"") + code +
                                            QLatin1Char('"'));
    return code;
}

}  // namespace

// The CPF is printed with QString::number, so leading zeros of the number are not shown; \r\n
// breaks the message into three lines.
QString mensagemDuplicidade(const MovimentoValores& v) {
    return QStringLiteral("CPF ") + QString::number(v.MOV_CPF) +
           QStringLiteral(
               " consta em duplicidade, favor efetuar\r\n"
               "o acerto pois o segurado ") +
           v.MOV_NOME +
           QStringLiteral("\r\n(duplicado) não será considerado no envio da movimentação!");
}

bool TABELA_MOVIM_INCL(Database& db, UserInteraction& ui, const DestinoMovimento& destino,
                       const MovimentoValores& v) {
    const QString code = targetCode(destino);
    // The same statement for every row: built once.
    static const QString sql = [] {
        // MOV_CODSBG comes first so the placeholders line up with valores(code), which puts the
        // code before the table's columns.
        QStringList names{QLatin1String(db::MOV_CODSBG)};
        QStringList marks{QStringLiteral("?")};
        for (const QString& c : MovimentoValores::colunas()) {
            names << c;
            marks << QStringLiteral("?");
        }
        return QStringLiteral("INSERT INTO MOVIMENTO (%1) VALUES (%2)")
            .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    }();
    try {
        db.exec(sql, v.valores(code));
    } catch (const Error& e) {
        // Only the unique key says "already there"; a full disk or any other
        // refusal must not pass for a duplicate and drop the life silently.
        if (!Database::isUniqueViolation(e))
            throw e.relabelled(kMovimSource);
        ui.message(mensagemDuplicidade(v), Icon::Warning, kTitle);
        return false;
    }
    return true;
}

// Values are the seventeen SET values, then code, MOV_IDENT and MOV_TIPO for the WHERE
// placeholders. The key columns are never set, and columns outside kAlteredColumns (previous
// capital and premium, import and duplicate flags, admission, titular link) keep their stored
// values.
bool TABELA_MOVIM_ALTER(Database& db, const DestinoMovimento& destino, const MovimentoValores& v) {
    const QString code = targetCode(destino);
    QStringList sets;
    QVariantList values;
    for (const char* c : kAlteredColumns) {
        sets << QLatin1String(c) + QStringLiteral(" = ?");
        // valor() throws for a name missing from the column table, so a wrong entry in
        // kAlteredColumns fails on the first update.
        values << v.valor(c);
    }
    values << code << v.MOV_IDENT << v.MOV_TIPO;
    const QString sql = QStringLiteral(
                            "UPDATE MOVIMENTO SET %1 WHERE MOV_CODSBG = ? AND "
                            "MOV_IDENT = ? AND MOV_TIPO = ?")
                            .arg(sets.join(QStringLiteral(", ")));
    try {
        db.exec(sql, values);
    } catch (const Error& e) {
        throw e.relabelled(kMovimSource);
    }
    return db.changes() > 0;
}

}  // namespace quorvel
