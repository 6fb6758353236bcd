/*
 * Brings an older database file up to the current schema version. Altera_Tabela_Versao first
 * checks the version with Verifica_Versao_Atualizavel and finds its position in
 * versoesAtualizaveis. It then walks kSteps in order, calling the Upgrade method of every step
 * whose last version is not older than the file's, and ends with finish(), which runs the opening
 * statements and writes the new version into FLAG. All of it runs inside one Transaction, so a
 * thrown Error rolls everything back and is rethrown with both versions and the failing step. The
 * steps lean on add(), which skips columns already present.
 */
#include "database/SchemaUpgrade.h"

#include <QVariant>

#include "common/Dates.h"
#include "common/Error.h"
#include "database/Database.h"
#include "database/Schema.h"
#include "database/SchemaNames.h"

namespace quorvel {

namespace {

using namespace db;

// Source name given to every Error this file raises or rethrows.
const QString kSource = QStringLiteral("Altera_Tabela_Versao");

// The last version each step is still missing from: step A runs for "7.0"
// only, step G for every version up to "8.1".
struct StepDef {
    char step;
    const char* lastVersion;
};
// Kept in step order: Altera_Tabela_Versao runs them top to bottom, and later steps rely on
// columns earlier ones add (stepD reads SBG_CONTRIB from step B).
const StepDef kSteps[] = {
    {'A', "7.0"}, {'B', "7.0.1"}, {'C', "7.0.2"}, {'D', "7.0.3"},
    {'E', "7.1"}, {'F', "8.0"},   {'G', "8.1"},
};

// Runs the statements of one step per method; it opens no transaction of its own and relies on the
// caller's, keeping only the connection and the date to fill.
class Upgrade {
public:
    Upgrade(Database& db, const QDate& today) : m_db(db), m_today(today) {}

    void stepA();
    void stepB();
    void stepC();
    void stepD();
    void Atualiza_Versao_8_0();
    void stepF();
    void stepG();
    void finish();

private:
    bool tableExists(const char* table);
    bool indexExists(const QString& index);
    // Adds the column as the current schema defines it, unless it is there;
    // true when added. FILL, when given, is then written into every row.
    bool add(const char* table, const char* column, const QVariant& fill = {});
    QVariant today(const char* table, const char* column) const;
    void rebuildKey(const char* table);

    Database& m_db;
    QDate m_today;
};

// Looks the name up in sqlite_master with the default comparison, so the case must match.
bool Upgrade::tableExists(const char* table) {
    return m_db.exists(
        QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"),
        {QLatin1String(table)});
}

bool Upgrade::indexExists(const QString& index) {
    return m_db.exists(
        QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?"), {index});
}

bool Upgrade::add(const char* table, const char* column, const QVariant& fill) {
    // The column name is compared ignoring case, as SQLite treats column names, so a column stored
    // in other case counts as present and nothing is changed.
    if (m_db.exists(
            QStringLiteral("SELECT 1 FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE"),
            {QLatin1String(table), QLatin1String(column)})) {
        return false;
    }
    const TableDef& t = db::table(QLatin1String(table));
    const ColumnDef* c = db::column(QLatin1String(table), QLatin1String(column));
    // columnDefinition gives a NOT NULL non-text column of a later step a DEFAULT 0, which SQLite
    // needs before it adds such a column to a table that has rows.
    m_db.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                  .arg(QLatin1String(table), columnDefinition(t, *c)));
    // FILL is written only on a fresh add, so a second run never overwrites values changed since.
    if (fill.isValid()) {
        m_db.exec(
            QStringLiteral("UPDATE %1 SET %2 = ?").arg(QLatin1String(table), QLatin1String(column)),
            {fill});
    }
    return true;
}

QVariant Upgrade::today(const char* table, const char* column) const {
    const ColumnDef* c = db::column(QLatin1String(table), QLatin1String(column));
    // Example: a DateTime column gets midnight of m_today in ISO date-time form; any other column
    // gets the ISO date alone.
    if (c->type == ColumnType::DateTime)
        return dates::toIsoDateTime(QDateTime(m_today, QTime(0, 0)));
    return dates::toIso(m_today);
}

// SQLite keeps a key as a unique index: the old one goes, the current one
// comes.
void Upgrade::rebuildKey(const char* table) {
    const TableDef& t = db::table(QLatin1String(table));
    // The drop makes room, since the create after it has no IF NOT EXISTS.
    m_db.exec(QStringLiteral("DROP INDEX IF EXISTS %1").arg(keyIndexName(t)));
    m_db.exec(createKeyIndexStatement(t));
}

// 7.0: the lives' key gains the billing group; the single-column indexes go.
void Upgrade::stepA() {
    m_db.exec(QStringLiteral("DROP INDEX IF EXISTS %1").arg(keyIndexName(db::table(VIDAS))));
    // Each old single-column index bears the column's own name.
    for (const char* ix : {VIDA_CODSBG, VIDA_FATURA, VIDA_REFAT, VIDA_CERTIFIC})
        m_db.exec(QStringLiteral("DROP INDEX IF EXISTS %1").arg(QLatin1String(ix)));
    // The 7.0 key is spelled out here rather than taken from the current TableDef; stepA runs only
    // for a file at 7.0, and such a run always goes on through step E, whose rebuildKey replaces
    // it with the current key.
    m_db.exec(QStringLiteral("CREATE UNIQUE INDEX %1 ON VIDAS "
                             "(VIDA_CODSBG, VIDA_FATURA, VIDA_REFAT, VIDA_CERTIFIC, VIDA_TPMOV)")
                  .arg(keyIndexName(db::table(VIDAS))));
}

void Upgrade::stepB() {
    add(LAYOUT, LAY_POS_TITCJ);
    add(LAYOUT, LAY_FOR_TITCJ);
    add(PARAMETRO, SBG_CONTRIB, QStringLiteral("N"));
    add(PARAMETRO, SBG_COBERT_FILHOS, QStringLiteral(" "));
    add(PARAMETRO, SBG_PERC_COB_FIL, 0);
    add(PARAMETRO, SBG_NOVO, QStringLiteral("N"));
    add(MOVIMENTO, MOV_CAPITAL_ANT, 0);
    add(MOVIMENTO, MOV_PREMIO_ANT, 0);
}

void Upgrade::stepC() {
    add(MOVIMENTO, MOV_FLGIMPORT);
}

void Upgrade::stepD() {
    add(MOVIMENTO, MOV_FLGDUPL);
    // Runs only when the column was just added: rows whose SBG_CONTRIB is "N" get "N", every other
    // row "S".
    if (add(PARAMETRO, SBG_IMPR_DPS)) {
        m_db.exec(QStringLiteral("UPDATE PARAMETRO SET SBG_IMPR_DPS = "
                                 "CASE WHEN SBG_CONTRIB = ? THEN ? ELSE ? END"),
                  {QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("S")});
    }
    // The new age limit starts as a copy of SBG_IDADE_MAX_1 in every row.
    if (add(PARAMETRO, SBG_IDADE_IMPL))
        m_db.exec(QStringLiteral("UPDATE PARAMETRO SET SBG_IDADE_IMPL = SBG_IDADE_MAX_1"));
}

// Brings a 7.x file to 8.0.
void Upgrade::Atualiza_Versao_8_0() {
    add(PARAMETRO, SBG_MIGR_NTV, QStringLiteral("N"));
    add(PARAMETRO, SBG_COD_NTV_TREV);
    add(PARAMETRO, SBG_ESTR_VENDA, 0);
    add(PARAMETRO, SBG_ESTR_APOIO, 0);
    add(PARAMETRO, SBG_ACAO_VENDA, 0);
    add(PARAMETRO, SBG_ACAO_APOIO, 0);
    add(PARAMETRO, SBG_DPS);
    add(PARAMETRO, SBG_FLG_MATR, QStringLiteral("N"));
    add(PARAMETRO, SBG_DT_PROX_FAT, today(PARAMETRO, SBG_DT_PROX_FAT));
    add(PARAMETRO, SBG_NOME_ESTIP);
    add(PARAMETRO, SBG_COD_CIA, 0);
    add(PARAMETRO, SBG_COD_UNID_EMIS, 0);
    add(PARAMETRO, SBG_COD_RAMO, 0);
    add(PARAMETRO, SBG_COD_PLANO, 0);

    add(FATURA, FAT_LANC_FINANC, QStringLiteral(" "));
    add(FATURA, FAT_RET_IMPOSTO, 0);
    add(FATURA, FAT_NUMERO_FAC, 0);
    add(FATURA, FAT_ACERTO_COBR, 0);
    add(FATURA, FAT_ACERTO_DEVOL, 0);
    add(FATURA, FAT_PRO_LABORE, 0);

    add(MOVIMENTO, MOV_ADMISSAO, today(MOVIMENTO, MOV_ADMISSAO));
    add(MOVIMENTO, MOV_CERTIFIC_TIT, 0);

    add(VIDAS, VIDA_IDTITCONJ, 0);
    add(VIDAS, VIDA_ADMISSAO, today(VIDAS, VIDA_ADMISSAO));
    add(VIDAS, VIDA_SALARIO, 0);
    add(VIDAS, VIDA_ULT_POS, QStringLiteral("S"));
    add(VIDAS, VIDA_SEQ_MOV, 0);
    add(VIDAS, VIDA_TP_MOV_ULT, 0);
    // Comes after the VIDAS columns above, so any of them named by the current key already exists.
    rebuildKey(VIDAS);

    const TableDef& boleto = db::table(BOLETO);
    // A missing BOLETO is created whole; an existing one only gains the columns it lacks, add()
    // skipping the rest.
    if (!tableExists(BOLETO)) {
        m_db.exec(createTableStatement(boleto));
    } else {
        for (const ColumnDef& c : boleto.columns)
            add(BOLETO, c.name);
    }
    // Checked apart from the table, since an existing BOLETO may lack its key index.
    if (!indexExists(keyIndexName(boleto)))
        m_db.exec(createKeyIndexStatement(boleto));
}

void Upgrade::stepF() {
    // Every existing life gets 1.
    add(VIDAS, VIDA_QM, 1);
}

void Upgrade::stepG() {
    add(FATURA, FAT_SIAPE, 0);
}

void Upgrade::finish() {
    // Runs whichever steps ran, in the same transaction: the bookkeeping tables and search
    // indexes, then the version stamp in FLAG row 1.
    for (const QString& sql : openingStatements())
        m_db.exec(sql);
    m_db.exec(QStringLiteral("UPDATE FLAG SET FLAG_VERSAO = ? WHERE CHAVE = 1"), {kSchemaVersion});
}

}  // namespace

// Order matters: Altera_Tabela_Versao compares positions in this list with each step's last
// version.
const QStringList& versoesAtualizaveis() {
    static const QStringList all = {
        QStringLiteral("7.0"),   QStringLiteral("7.0.1"), QStringLiteral("7.0.2"),
        QStringLiteral("7.0.3"), QStringLiteral("7.1"),   QStringLiteral("8.0"),
        QStringLiteral("8.1"),
    };
    return all;
}

void Verifica_Versao_Atualizavel(const QString& version) {
    const QString v = version.trimmed();
    // Trimmed first, so " 7.0 " passes as "7.0".
    if (v == kSchemaVersion || versoesAtualizaveis().contains(v))
        return;
    bool ok = false;
    // Example: "6.5" gives major 6 and the pre-7.0 message; "9.0", or text whose first part is not
    // a number, falls to the unknown-version message.
    const int major = v.section(QLatin1Char('.'), 0, 0).toInt(&ok);
    if (ok && major < 7) {
        throw Error::user(kSource,
                          QStringLiteral("O banco de dados está na versão %1, anterior à 7.0, e "
                                         "não pode ser atualizado por este programa.\r\n"
                                         "Nada foi alterado. Procure o suporte.")
                              .arg(v));
    }
    throw Error::user(kSource, QStringLiteral("O banco de dados está numa versão desconhecida "
                                              "(\"%1\") e não pode ser atualizado.\r\n"
                                              "Nada foi alterado. Procure o suporte.")
                                   .arg(v));
}

void Altera_Tabela_Versao(Database& db, const QString& fromVersion, const QDate& today) {
    Verifica_Versao_Atualizavel(fromVersion);
    const QString v = fromVersion.trimmed();
    // A file at the current version returns before any transaction opens.
    if (v == kSchemaVersion)
        return;
    // Always found here: only listed versions and the current one pass the check, and the current
    // one has returned.
    const qsizetype from = versoesAtualizaveis().indexOf(v);

    char current = '-';
    try {
        Transaction tx(db);
        Upgrade up(db, today);
        for (const StepDef& s : kSteps) {
            // A step runs when the file's position is at or before its last version. Example:
            // "7.0.2" (position 2) skips A (0) and B (1) and runs C through G; "8.1" runs G only.
            if (from > versoesAtualizaveis().indexOf(QLatin1String(s.lastVersion)))
                continue;
            // Remembered for the error text; reset to "-" before finish so a failure there names
            // no step.
            current = s.step;
            switch (s.step) {
                case 'A':
                    up.stepA();
                    break;
                case 'B':
                    up.stepB();
                    break;
                case 'C':
                    up.stepC();
                    break;
                case 'D':
                    up.stepD();
                    break;
                case 'E':
                    up.Atualiza_Versao_8_0();
                    break;
                case 'F':
                    up.stepF();
                    break;
                case 'G':
                    up.stepG();
                    break;
                default:
                    break;
            }
        }
        current = '-';
        up.finish();
        tx.commit();
    } catch (const Error& e) {
        // The transaction has rolled back by now.
        const QString where =
            current == '-' ? QString() : QStringLiteral(" (passo %1)").arg(QLatin1Char(current));
        // Keeps the original number and native code, so a caller testing the engine's result code
        // still sees it, while the text names both versions, the step and the original
        // description.
        Error failed(e.number(), kSource,
                     QStringLiteral("Falha ao atualizar o banco de dados da versão %1 para a %2%3:"
                                    "\r\n%4\r\nNada foi alterado.")
                         .arg(v, kSchemaVersion, where, e.description()));
        failed.setNativeCode(e.nativeCode());
        throw failed;
    }
}

}  // namespace quorvel
