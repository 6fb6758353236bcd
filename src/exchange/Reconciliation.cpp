/*
 * Reconciles an invoice's billed lives (table VIDAS) with the subgroup's movement (table
 * MOVIMENTO), rebuilds movement from billed lives, and carries movement over to a new subgroup
 * code. Billed lives come either as a vector read whole by vidasDaFatura or streamed from the
 * database by VidasDaFatura; both are wrapped in a Percurso so conciliar and reconstruir walk them
 * the same way. Each walk goes through percorrerVidas, which reduces a life's several rows to one
 * entry. Spouses are tied to their titular through ligar, using the movement's titular and spouse
 * rows; ligarConjuges must run before the walk for those links to exist. conciliar loads the whole
 * subgroup movement into memory, logs each difference through Grava_Controle and then deletes that
 * movement.
 */
#include "exchange/Reconciliation.h"

#include <QHash>
#include <QMetaType>
#include <algorithm>
#include <limits>
#include <optional>

#include "common/Dates.h"
#include "database/Database.h"
#include "database/SchemaNames.h"
#include "movement/MovementWriters.h"
#include "session/Sessao.h"
#include "session/SharedOps.h"

namespace quorvel::exchange {

namespace {

// Text is compared without right padding, Date as parsed dates, Number as whole numbers after
// rounding.
enum class Kind { Text, Date, Number };

// One compared field: its column in MOVIMENTO, its column in VIDAS, and the label that starts its
// log entry.
struct Par {
    const char* movimento;
    const char* vida;
    const char* label;
    Kind kind;
};

// Compared pairs, in the order the differences are logged.
const Par kPares[kComparados] = {
    {db::MOV_NOME, db::VIDA_NOME, "NOME DIFERENTE > ENVIADO=", Kind::Text},
    {db::MOV_DTNASC, db::VIDA_DTNASC, "DATA NASC.DIFERENTE > ENVIADO=", Kind::Date},
    {db::MOV_SEXO, db::VIDA_SEXO, "SEXO DIFERENTE > ENVIADO=", Kind::Number},
    {db::MOV_ESTCIVIL, db::VIDA_ESTCIVIL, "EST.CIVIL DIFERENTE > ENVIADO=", Kind::Number},
    {db::MOV_CPF, db::VIDA_CPF, "CPF DIFERENTE > ENVIADO=", Kind::Number},
    {db::MOV_PIS, db::VIDA_PIS, "PIS DIFERENTE > ENVIADO=", Kind::Number},
    {db::MOV_MATRICULA, db::VIDA_MATRICULA, "MATRICULA DIFERENTE > ENVIADO=", Kind::Number},
    {db::MOV_CERTIFIC, db::VIDA_CERTIFIC, "CERTIFICADO DIFERENTE > ENVIADO=", Kind::Text},
};
// Index of the certificate pair in kPares. It is skipped for an inclusion, so reordering kPares
// must keep this in step.
constexpr int kCertificado = 7;

// Fixed-width fields arrive padded on the right; the padding is not part of
// the value.
QString semPreenchimento(const QString& s) {
    // Only trailing blanks are cut; leading blanks and other white space stay. For example "ANA  "
    // becomes "ANA" and "  ANA" is unchanged.
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    return s.left(n);
}

// A null value or blank text counts as empty, and so is never reported as different. A stored
// number, even 0, is never empty, so a 0 against a nonzero value is logged.
bool vazio(const QVariant& v) {
    if (v.isNull())
        return true;
    // A number is never empty; text is when it holds only white space.
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Double)
        return false;
    // The held string is inspected in place; an empty string passes all_of and counts as empty.
    if (v.typeId() == QMetaType::QString) {
        const QString* t = static_cast<const QString*>(v.constData());
        return std::all_of(t->cbegin(), t->cend(), [](QChar c) { return c.isSpace(); });
    }
    return v.toString().trimmed().isEmpty();
}

// A double is rounded half away from zero (2.5 gives 3); any other value goes through toLongLong,
// so text that is not a number gives 0.
qint64 comoNumero(const QVariant& v) {
    if (v.typeId() == QMetaType::Double)
        return std::llround(v.toDouble());
    return v.toLongLong();
}

// Builds the text written to the log. A date that parses is shown in screen format, otherwise its
// stored text is shown as it stands.
QString mostrado(const QVariant& v, Kind kind) {
    switch (kind) {
        case Kind::Text:
            return semPreenchimento(v.toString());
        case Kind::Date: {
            const QDate d = dates::fromStored(v.toString());
            return d.isValid() ? dates::toScreen(d) : v.toString();
        }
        case Kind::Number:
            return QString::number(comoNumero(v));
    }
    // Reached only by a Kind outside the three cases.
    return {};
}

// Decides whether a sent and a received value are the same. Callers have already skipped empty
// values.
bool iguais(const QVariant& a, const QVariant& b, Kind kind) {
    switch (kind) {
        case Kind::Text:
            return semPreenchimento(a.toString()) == semPreenchimento(b.toString());
        case Kind::Date:
            // The same stored text is the same date, read or not.
            if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString &&
                *static_cast<const QString*>(a.constData()) ==
                    *static_cast<const QString*>(b.constData()))
                return true;
            // Stored texts that differ but read as the same date count as equal.
            return dates::fromStored(a.toString()) == dates::fromStored(b.toString());
        case Kind::Number:
            return comoNumero(a) == comoNumero(b);
    }
    // A Kind outside the cases never yields a difference.
    return true;
}

// A movement row as far as the comparison needs it.
struct Enviado {
    // Identification of the life in the movement row; with tipo it forms the Chave.
    qint64 ident = 0;
    int tipo = 0;
    // Movement type of the row; 1 (inclusion) skips the certificate comparison.
    int tpmov = 0;
    // Raw column values in kPares order, so index i lines up with VidaFaturada::comparados[i].
    std::array<QVariant, kComparados> comparados;
};

using Chave = QPair<qint64, int>;

// The movement rows of one life, chained through Movimento::seguinte: no
// list of its own per life.
struct Cadeia {
    // Indices into the enviados vector. ultimo lets a new row be linked in at the end without
    // walking the chain.
    size_t primeiro = 0;
    size_t ultimo = 0;
};
// Marks the end of a chain in seguinte; no real index can reach it.
constexpr size_t kFimDaCadeia = std::numeric_limits<size_t>::max();

// How many rows between two chances for the screen to breathe.
constexpr int kPasso = 500;

// Updates the progress bar and keeps the interface alive every kPasso rows, for example at 500 and
// 1000 but not at 499.
void avancar(UserInteraction& ui, int feitos) {
    if (feitos % kPasso == 0) {
        ui.progressSet(feitos);
        ui.keepAlive();
    }
}

}  // namespace

// The log prefix of a life: identification, type and a space each, for example ident 123, tipo 2
// gives "123 2 ".
QString prefixoVida(qint64 ident, int tipo) {
    return QString::number(ident) + QLatin1Char(' ') + QString::number(tipo) + QLatin1Char(' ');
}

// Picks the identification set by the subgroup: 2 gives the registration number, 3 the PIS, and
// any other value, including 0 and 1, the CPF.
qint64 identificacaoPorTipo(int tpident, qint64 cpf, qint64 matricula, qint64 pis) {
    switch (tpident) {
        case 2:
            return matricula;
        case 3:
            return pis;
        default:
            return cpf;
    }
}

namespace {

// The columns of a billed life, in the order fromRow reads them.
constexpr std::array<const char*, 23> kColunasVida = {
    db::VIDA_IDENT,     db::VIDA_TIPO,        db::VIDA_NOME,         db::VIDA_DTNASC,
    db::VIDA_SEXO,      db::VIDA_ESTCIVIL,    db::VIDA_CPF,          db::VIDA_PIS,
    db::VIDA_MATRICULA, db::VIDA_CERTIFIC,    db::VIDA_DOCTO_NUM,    db::VIDA_DOCTO_ORGAO,
    db::VIDA_DOCTO_UF,  db::VIDA_DOCTO_EMISS, db::VIDA_CAP_COBERT_1, db::VIDA_PREMIO_TOTAL,
    db::VIDA_SALARIO,   db::VIDA_TPMOV,       db::VIDA_IDTITCONJ,    db::VIDA_ADMISSAO,
    db::VIDA_ULT_POS,   db::VIDA_SEQ_MOV,     db::VIDA_TP_MOV_ULT,
};

// Joins kColunasVida into the SELECT list. fromRow reads by position, so changing the order of
// that array breaks fromRow.
QString colunasVida() {
    QStringList out;
    for (const char* c : kColunasVida)
        out << QLatin1String(c);
    return out.join(QStringLiteral(", "));
}

// Where each compared column of a billed life stands among kColunasVida.
const std::array<int, kComparados>& posicoesComparadas() {
    // Built once, on first use. qFatal stops the program when a VIDAS column of kPares is missing
    // from kColunasVida, so a new compared pair needs its column added there. The current
    // positions are 2 to 9.
    static const std::array<int, kComparados> posicoes = [] {
        std::array<int, kComparados> out{};
        for (int i = 0; i < kComparados; ++i) {
            const auto it =
                std::find_if(kColunasVida.begin(), kColunasVida.end(),
                             [&](const char* c) { return qstrcmp(c, kPares[i].vida) == 0; });
            if (it == kColunasVida.end())
                qFatal("compared column %s is not read", kPares[i].vida);
            out[size_t(i)] = int(it - kColunasVida.begin());
        }
        return out;
    }();
    return posicoes;
}

}  // namespace

// Fills only what the reading mode needs. Comparacao reads the key fields and the raw compared
// values, Reconstrucao reads typed fields but no comparados, and Tudo reads both.
VidaFaturada VidaFaturada::fromRow(const Row& r, LeituraVida leitura) {
    VidaFaturada v;
    // What every walk needs: the life, its latest position and what links a
    // spouse.
    v.VIDA_IDENT = r.integer(0);
    v.VIDA_TIPO = int(r.integer(1));
    v.VIDA_CPF = r.integer(6);
    v.VIDA_TPMOV = int(r.integer(17));
    v.VIDA_IDTITCONJ = r.integer(18);
    // Trimmed so that a padded "S " still counts as the latest position.
    v.VIDA_ULT_POS = r.text(20).trimmed();
    v.VIDA_SEQ_MOV = r.integer(21);
    // The typed fields are needed only to build a movement row, never for comparison.
    if (leitura != LeituraVida::Comparacao) {
        v.VIDA_NOME = semPreenchimento(r.text(2));
        v.VIDA_DTNASC = r.date(3);
        v.VIDA_SEXO = int(r.integer(4));
        v.VIDA_ESTCIVIL = int(r.integer(5));
        v.VIDA_PIS = r.integer(7);
        v.VIDA_MATRICULA = r.integer(8);
        v.VIDA_CERTIFIC = semPreenchimento(r.text(9));
        v.VIDA_DOCTO_NUM = r.text(10);
        v.VIDA_DOCTO_ORGAO = semPreenchimento(r.text(11));
        v.VIDA_DOCTO_UF = semPreenchimento(r.text(12));
        v.VIDA_DOCTO_EMISS = r.date(13);
        v.VIDA_CAP_COBERT_1 = r.integer(14);
        v.VIDA_PREMIO_TOTAL = r.money(15);
        v.VIDA_SALARIO = r.money(16);
        v.VIDA_ADMISSAO = r.date(19);
        v.VIDA_TP_MOV_ULT = int(r.integer(22));
    }
    // The raw values keep their stored types, which vazio and iguais depend on.
    if (leitura != LeituraVida::Reconstrucao) {
        for (int i = 0; i < kComparados; ++i)
            v.comparados[size_t(i)] = r.value(posicoesComparadas()[size_t(i)]);
    }
    return v;
}

namespace {

// The billed lives of one invoice, one entry per life, as vidasDaFatura
// describes; FN sees each once it is settled.
void percorrerVidas(Database& db, const QString& code, qint64 fatura, qint64 refatura,
                    LeituraVida leitura, const std::function<void(VidaFaturada&)>& fn) {
    // The query is built once. Its ORDER BY puts all rows of a life together, ordered by movement
    // type and then by sequence, which the collapsing below relies on.
    static const QString sql =
        QStringLiteral(
            "SELECT %1 FROM VIDAS WHERE VIDA_CODSBG = ? AND VIDA_FATURA = ? AND VIDA_REFAT = ? "
            "ORDER BY VIDA_IDENT, VIDA_TIPO, VIDA_TPMOV, VIDA_SEQ_MOV")
            .arg(colunasVida());
    // Holds the entry being built for the current life; it is handed to FN only when the next life
    // starts or the rows end.
    std::optional<VidaFaturada> atual;
    bool ultimaPosicao = false;  // the entry of the current life is its latest position
    db.forEachRow(sql, {code, fatura, refatura}, [&](const Row& r) {
        VidaFaturada v = VidaFaturada::fromRow(r, leitura);
        const bool mesmaVida =
            atual && atual->VIDA_IDENT == v.VIDA_IDENT && atual->VIDA_TIPO == v.VIDA_TIPO;
        const bool ult = v.VIDA_ULT_POS == QLatin1String("S");
        // A new life: the previous one is settled and handed on. FN gets a mutable entry, so the
        // caller may move from it.
        if (!mesmaVida) {
            if (atual)
                fn(*atual);
            atual = std::move(v);
            ultimaPosicao = ult;
        } else if (!ultimaPosicao) {
            *atual = std::move(v);
            ultimaPosicao = ult;
        }
    });
    // Hands on the last life, which no following row settled. With no rows, FN is never called.
    if (atual)
        fn(*atual);
}

// What links a billed spouse to the movement: each spouse row's CPF and
// identification, and the titulars' identifications.
struct Conjuges {
    // A spouse row's CPF maps to its MOV_IDENT; a CPF seen twice keeps the later row read.
    QHash<qint64, qint64> identPorCpf;
    // The identifications of titular rows (MOV_TIPO 1) in the subgroup's movement.
    QSet<qint64> titulares;
};

Conjuges conjugesDoMovimento(Database& db, const QString& code) {
    Conjuges c;
    db.forEachRow(QStringLiteral("SELECT MOV_TIPO, MOV_CPF, MOV_IDENT FROM MOVIMENTO WHERE "
                                 "MOV_CODSBG = ? AND MOV_TIPO IN (1, 2)"),
                  {code}, [&](const Row& r) {
                      // Type 1 rows are titulars; type 2 rows are recorded only when they have a
                      // CPF, since CPF 0 could not link anything.
                      if (r.integer(0) == 1)
                          c.titulares.insert(r.integer(2));
                      else if (r.integer(1) != 0)
                          c.identPorCpf.insert(r.integer(1), r.integer(2));
                  });
    return c;
}

// Only spouses (VIDA_TIPO 2) are linked. A spouse whose CPF is 0 or is not in the movement keeps
// the titular it was billed under.
void ligar(const QHash<qint64, qint64>& identPorCpf, const QSet<qint64>& titulares,
           VidaFaturada& v) {
    if (v.VIDA_TIPO != 2)
        return;
    const auto it = v.VIDA_CPF != 0 ? identPorCpf.constFind(v.VIDA_CPF) : identPorCpf.cend();
    if (it == identPorCpf.cend()) {
        v.identTitular = v.VIDA_IDTITCONJ;
        return;
    }
    // The movement row found by CPF gives the titular identification.
    v.identTitular = *it;
    // Billed under another titular the subgroup has: the spouse moves to it.
    if (v.VIDA_IDTITCONJ != 0 && v.VIDA_IDTITCONJ != *it && titulares.contains(v.VIDA_IDTITCONJ)) {
        v.titularAnterior = *it;
        v.identTitular = v.VIDA_IDTITCONJ;
    }
}

// A walk over billed lives, however they are kept.
using Percurso = std::function<void(const std::function<void(const VidaFaturada&)>&)>;

// Captures VIDAS by reference, so the vector must outlive every call of the returned walk.
Percurso percurso(const std::vector<VidaFaturada>& vidas) {
    return [&vidas](const std::function<void(const VidaFaturada&)>& fn) {
        for (const VidaFaturada& v : vidas)
            fn(v);
    };
}

// Captures by reference as well. Each call of the walk runs the database query again, reading
// columns in mode LEITURA.
Percurso percurso(const VidasDaFatura& vidas, LeituraVida leitura) {
    return [&vidas, leitura](const std::function<void(const VidaFaturada&)>& fn) {
        vidas.paraCada(fn, leitura);
    };
}

}  // namespace

// Reads every column of every life into memory.
std::vector<VidaFaturada> vidasDaFatura(Database& db, const QString& code, qint64 fatura,
                                        qint64 refatura) {
    std::vector<VidaFaturada> out;
    percorrerVidas(db, code, fatura, refatura, LeituraVida::Tudo,
                   [&](VidaFaturada& v) { out.push_back(std::move(v)); });
    return out;
}

// Links spouses in place from a single read of the subgroup's movement.
void ligarConjuges(Database& db, const QString& code, std::vector<VidaFaturada>& vidas) {
    const Conjuges c = conjugesDoMovimento(db, code);
    for (VidaFaturada& v : vidas)
        ligar(c.identPorCpf, c.titulares, v);
}

// Runs no query; lives are read only when counted or walked.
VidasDaFatura::VidasDaFatura(Database& db, QString code, qint64 fatura, qint64 refatura)
    : m_db(db), m_code(std::move(code)), m_fatura(fatura), m_refatura(refatura) {}

// Captures the movement as it stands at the time of the call. paraCada links spouses only after
// this call.
void VidasDaFatura::ligarConjuges() {
    Conjuges c = conjugesDoMovimento(m_db, m_code);
    m_identPorCpf = std::move(c.identPorCpf);
    m_titulares = std::move(c.titulares);
    m_ligadas = true;
}

// Counted once and cached while m_total is negative. It counts distinct (ident, tipo) pairs,
// matching the one entry per life that percorrerVidas produces, so the progress total fits the
// walk.
int VidasDaFatura::contar() const {
    if (m_total < 0) {
        m_total = int(m_db.count(
            QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM VIDAS WHERE VIDA_CODSBG = ? AND "
                           "VIDA_FATURA = ? AND VIDA_REFAT = ? GROUP BY VIDA_IDENT, VIDA_TIPO)"),
            {m_code, m_fatura, m_refatura}));
    }
    return m_total;
}

void VidasDaFatura::paraCada(const std::function<void(const VidaFaturada&)>& fn,
                             LeituraVida leitura) const {
    // Spouses are linked just before FN sees each life, and only when ligarConjuges ran earlier.
    percorrerVidas(m_db, m_code, m_fatura, m_refatura, leitura, [&](VidaFaturada& v) {
        if (m_ligadas)
            ligar(m_identPorCpf, m_titulares, v);
        fn(v);
    });
}

namespace {

int conciliar(Sessao& s, const QString& code, const Percurso& vidas, int total, int tipoLog);
int reconstruir(Sessao& s, const DestinoMovimento& destino, const Parametros& p,
                const Percurso& vidas, int total);

}  // namespace

// The in-memory overloads count the vector; the streaming ones count in the database and read only
// the columns their task needs.
int conciliarMovimento(Sessao& s, const QString& code, const std::vector<VidaFaturada>& vidas,
                       int tipoLog) {
    return conciliar(s, code, percurso(vidas), int(vidas.size()), tipoLog);
}

int conciliarMovimento(Sessao& s, const QString& code, const VidasDaFatura& vidas, int tipoLog) {
    return conciliar(s, code, percurso(vidas, LeituraVida::Comparacao), vidas.contar(), tipoLog);
}

int reconstruirMovimento(Sessao& s, const DestinoMovimento& destino, const Parametros& p,
                         const std::vector<VidaFaturada>& vidas) {
    return reconstruir(s, destino, p, percurso(vidas), int(vidas.size()));
}

int reconstruirMovimento(Sessao& s, const DestinoMovimento& destino, const Parametros& p,
                         const VidasDaFatura& vidas) {
    return reconstruir(s, destino, p, percurso(vidas, LeituraVida::Reconstrucao), vidas.contar());
}

namespace {

// Deletes the subgroup's movement. When no other subgroup has any, the
// whole table is cleared, which SQLite does at once instead of row by row
// through every index.
void apagarMovimento(Database& db, const QString& code) {
    // The check for any other subgroup's row decides between a filtered delete and clearing the
    // whole table.
    if (db.exists(QStringLiteral("SELECT 1 FROM MOVIMENTO WHERE MOV_CODSBG <> ?"), {code}))
        db.exec(QStringLiteral("DELETE FROM MOVIMENTO WHERE MOV_CODSBG = ?"), {code});
    else
        db.exec(QStringLiteral("DELETE FROM MOVIMENTO"));
}

// Returns the number of log entries written. After it runs, the subgroup has no movement rows left
// whenever it had any.
int conciliar(Sessao& s, const QString& code, const Percurso& vidas, int total, int tipoLog) {
    // The whole movement of the subgroup in memory: one read instead of one
    // query per life.
    std::vector<Enviado> enviados;
    // Holds the chain links, parallel to enviados; porVida maps each life to the ends of its
    // chain.
    std::vector<size_t> seguinte;  // the next row of the same life
    QHash<Chave, Cadeia> porVida;
    {
        // Sized once: tens of thousands of rows are not moved as the lists grow.
        const qint64 linhas = s.Conexao.count(
            QStringLiteral("SELECT count(*) FROM MOVIMENTO WHERE MOV_CODSBG = ?"), {code});
        // The count comes from a separate query, so the reserve is only a sizing hint; push_back
        // still grows the vectors when the count falls short.
        enviados.reserve(size_t(linhas));
        seguinte.reserve(size_t(linhas));
        porVida.reserve(linhas);
        QStringList lidas{QLatin1String(db::MOV_IDENT), QLatin1String(db::MOV_TIPO),
                          QLatin1String(db::MOV_TPMOV)};
        for (const Par& p : kPares)
            lidas << QLatin1String(p.movimento);
        // Compared column i is at result position kPrimeiro + i.
        constexpr int kPrimeiro = 3;  // the compared columns follow the three above
        s.Conexao.forEachRow(QStringLiteral("SELECT %1 FROM MOVIMENTO WHERE MOV_CODSBG = ? "
                                            "ORDER BY MOV_IDENT, MOV_TIPO")
                                 .arg(lidas.join(QStringLiteral(", "))),
                             {code}, [&](const Row& r) {
                                 Enviado e;
                                 e.ident = r.integer(0);
                                 e.tipo = int(r.integer(1));
                                 e.tpmov = int(r.integer(2));
                                 for (int i = 0; i < kComparados; ++i)
                                     e.comparados[size_t(i)] = r.value(kPrimeiro + i);
                                 const size_t idx = enviados.size();
                                 // Links the row into its life's chain. For example, rows of (500,
                                 // 1) at indices 3 and 7 first give {3, 3}, then seguinte[3] = 7
                                 // and ultimo = 7, and seguinte[7] stays at kFimDaCadeia.
                                 const auto it = porVida.find(Chave(e.ident, e.tipo));
                                 if (it == porVida.end()) {
                                     porVida.insert(Chave(e.ident, e.tipo), Cadeia{idx, idx});
                                 } else {
                                     // it->ultimo is always below idx, so seguinte already holds
                                     // that slot.
                                     seguinte[it->ultimo] = idx;
                                     it->ultimo = idx;
                                 }
                                 seguinte.push_back(kFimDaCadeia);
                                 enviados.push_back(std::move(e));
                             });
    }
    // One flag per movement row; a row still false after the walk is logged as extra.
    std::vector<bool> casado(enviados.size(), false);
    int entradas = 0;
    auto grava = [&](const QString& texto) {
        Grava_Controle(s, tipoLog, kLogOkComObs, texto);
        ++entradas;
    };

    // With no billed lives, the walk and its progress bar are skipped, and every movement row is
    // reported as extra below.
    if (total > 0) {
        s.ui.progressStart(QString(), kVerificando, total);
        int feitos = 0;
        vidas([&](const VidaFaturada& v) {
            // Built only for a life with something to log.
            QString prefixo;
            // The prefix is built on the first log entry of a life and reused for its later
            // entries.
            auto prefixoDaVida = [&]() -> const QString& {
                if (prefixo.isEmpty())
                    prefixo = prefixoVida(v.VIDA_IDENT, v.VIDA_TIPO);
                return prefixo;
            };
            // A spouse that moves to another titular is found where it was.
            const qint64 ident = v.titularAnterior != 0 ? v.titularAnterior : v.identMovimento();
            const auto it = porVida.constFind(Chave(ident, v.VIDA_TIPO));
            if (it == porVida.cend()) {
                grava(prefixoDaVida() + kNaoEncontrado);
            } else {
                // A life with several movement rows is reported once, and only the first row in
                // MOV_IDENT, MOV_TIPO order is compared.
                if (seguinte[it->primeiro] != kFimDaCadeia)
                    grava(prefixoDaVida() + kMaisDeUm);
                if (v.titularAnterior != 0) {
                    grava(prefixoDaVida() + kTitularDiferente + QString::number(v.titularAnterior) +
                          kRecebido + QString::number(v.identTitular));
                }
                const Enviado& e = enviados[it->primeiro];
                for (int i = 0; i < kComparados; ++i) {
                    if (i == kCertificado && e.tpmov == 1)
                        continue;  // an inclusion has no certificate yet
                    const QVariant& enviado = e.comparados[size_t(i)];
                    const QVariant& recebido = v.comparados[size_t(i)];
                    // A value missing on either side is not reported as a difference.
                    if (vazio(enviado) || vazio(recebido) ||
                        iguais(enviado, recebido, kPares[i].kind))
                        continue;
                    grava(prefixoDaVida() + QLatin1String(kPares[i].label) +
                          mostrado(enviado, kPares[i].kind) + kRecebido +
                          mostrado(recebido, kPares[i].kind));
                }
                // Every row of the chain is matched, including rows that were not compared, so
                // none of them is reported as extra.
                for (size_t idx = it->primeiro; idx != kFimDaCadeia; idx = seguinte[idx])
                    casado[idx] = true;
            }
            avancar(s.ui, ++feitos);
        });
        s.ui.progressEnd();
    }

    // Left-over rows are logged in the order they were read (MOV_IDENT, MOV_TIPO).
    for (size_t i = 0; i < enviados.size(); ++i) {
        if (!casado[i])
            grava(prefixoVida(enviados[i].ident, enviados[i].tipo) + kRegistradoAMais);
    }
    // Every row was either matched (and goes) or is left over (and goes).
    if (!enviados.empty())
        apagarMovimento(s.Conexao, code);
    return entradas;
}

}  // namespace

// Old system: every movement type except 3 and 7 is in force. New system: types below 4 are in
// force, and type 6 only as the latest position after a type below 4. For example, TPMOV 3 is in
// force only in the new system.
bool vidaVigente(const VidaFaturada& v, bool sistemaNovo) {
    if (!sistemaNovo)
        return v.VIDA_TPMOV != 7 && v.VIDA_TPMOV != 3;
    if (v.VIDA_TPMOV < 4)
        return true;
    return v.VIDA_TPMOV == 6 && v.VIDA_ULT_POS == QLatin1String("S") && v.VIDA_TP_MOV_ULT < 4;
}

// Derives the movement value from the subgroup's value type; a type outside 1 to 4 gives a default
// Money.
Money valorDoMovimento(const Parametros& p, qint64 capital, Money premio, Money salario) {
    switch (p.SBG_TPVALOR) {
        case 1:
            if (p.SBG_MIGR_NTV == QLatin1String("S"))
                return salario;
            // A multiple of 0 would divide by zero; the billed salary is the
            // best value there is.
            if (p.SBG_MULTSAL == 0)
                return salario;
            // The capital divided by the salary multiple, in cents, rounded half away from zero.
            // For example, capital 60000 and multiple 20 give 6000000 / 20 = 300000 cents, that is
            // 3000.00.
            return Money::fromCents(divRoundHalfAway(capital * 100, p.SBG_MULTSAL));
        case 2:
            return premio;
        case 3:
            return Money::fromUnits(capital);
        case 4:
            // The premium plus 7 %, rounded to whole cents. For example, 333 cents gives 35631 /
            // 100 = 356 cents.
            return Money::fromCents(divRoundHalfAway(premio.cents() * 107, 100));
        default:
            return {};
    }
}

// Builds a fresh movement row (type 0, dated TODAY) from a billed life, keeping its billed capital
// and premium as the previous values.
MovimentoValores movimentoDaVida(const VidaFaturada& v, const Parametros& p, QDate today) {
    MovimentoValores m;
    m.MOV_IDENT = identificacaoPorTipo(p.SBG_TPIDENT, v.VIDA_CPF, v.VIDA_MATRICULA, v.VIDA_PIS);
    // A spouse goes back under its titular's identification, as it was keyed.
    qint64 titular = 0;
    // Only when the linked titular differs from the spouse's own identification; otherwise
    // MOV_IDTITCONJ stays 0.
    if (v.VIDA_TIPO == 2 && v.identTitular != 0 && v.identTitular != m.MOV_IDENT) {
        titular = v.identTitular;
        m.MOV_IDENT = titular;
    }
    m.MOV_TIPO = v.VIDA_TIPO;
    m.MOV_NOME = v.VIDA_NOME;
    m.MOV_DTNASC = v.VIDA_DTNASC;
    m.MOV_SEXO = v.VIDA_SEXO;
    m.MOV_ESTCIVIL = v.VIDA_ESTCIVIL;
    m.MOV_TPMOV = 0;
    m.MOV_DTMOV = today;
    m.MOV_VALOR = valorDoMovimento(p, v.VIDA_CAP_COBERT_1, v.VIDA_PREMIO_TOTAL, v.VIDA_SALARIO);
    m.MOV_CPF = v.VIDA_CPF;
    m.MOV_PIS = v.VIDA_PIS;
    m.MOV_MATRICULA = v.VIDA_MATRICULA;
    m.MOV_DOCTO_NUM = v.VIDA_DOCTO_NUM;
    m.MOV_DOCTO_ORGAO = v.VIDA_DOCTO_ORGAO;
    m.MOV_DOCTO_UF = v.VIDA_DOCTO_UF;
    // An invalid issue date is written as the all-zero screen date instead of an empty value.
    m.MOV_DOCTO_EMISS = v.VIDA_DOCTO_EMISS.isValid() ? dates::toScreen(v.VIDA_DOCTO_EMISS)
                                                     : QStringLiteral("00/00/0000");
    m.MOV_CERTIFIC = v.VIDA_CERTIFIC;
    m.MOV_IDTITCONJ = titular;
    m.MOV_FLAG_PROPOSTA = QStringLiteral("S");
    m.MOV_CAPITAL_ANT = v.VIDA_CAP_COBERT_1;
    m.MOV_PREMIO_ANT = v.VIDA_PREMIO_TOTAL;
    m.MOV_FLGIMPORT.clear();
    m.MOV_FLGDUPL.clear();
    m.MOV_ADMISSAO = v.VIDA_ADMISSAO;
    // Takes the titular the life was billed under, not the linked one.
    m.MOV_CERTIFIC_TIT = v.VIDA_IDTITCONJ;
    return m;
}

namespace {

// Inserts a movement row for each life in force; the count covers only inserts that
// TABELA_MOVIM_INCL reports as done. The progress bar starts even when TOTAL is 0.
int reconstruir(Sessao& s, const DestinoMovimento& destino, const Parametros& p,
                const Percurso& vidas, int total) {
    const bool sistemaNovo = p.SBG_MIGR_NTV == QLatin1String("S");
    const QDate today = s.clock.today();
    int inseridas = 0;
    int feitos = 0;
    s.ui.progressStart(QString(), kAtualizando, total);
    vidas([&](const VidaFaturada& v) {
        if (vidaVigente(v, sistemaNovo) &&
            TABELA_MOVIM_INCL(s.Conexao, s.ui, destino, movimentoDaVida(v, p, today)))
            ++inseridas;
        avancar(s.ui, ++feitos);
    });
    s.ui.progressEnd();
    return inseridas;
}

}  // namespace

// Copies ROW and then resets what the new policy decides: identification by its TPIDENT, type 0,
// today's date, cleared flags, admission at its start date and no titular certificate.
MovimentoValores MONTA_CAMPOS_MOVIMENTO(const MovimentoValores& row, const Parametros& emVigor,
                                        QDate today) {
    MovimentoValores m = row;
    m.MOV_IDENT =
        identificacaoPorTipo(emVigor.SBG_TPIDENT, row.MOV_CPF, row.MOV_MATRICULA, row.MOV_PIS);
    m.MOV_TPMOV = 0;
    m.MOV_DTMOV = today;
    m.MOV_FLGIMPORT.clear();
    m.MOV_FLGDUPL.clear();
    m.MOV_ADMISSAO = emVigor.SBG_INICVIG;
    m.MOV_CERTIFIC_TIT = 0;
    return m;
}

namespace {

// An alteration carried to the new code: the listed columns only, so that the
// certificate the new policy gave the life stays.
bool alterarNoNovo(Database& db, const QString& novo, const MovimentoValores& m) {
    // The SET list and VALUES are built in the same order from kColunas, and the three WHERE
    // parameters are appended after them; the certificate is not in the list, so it is left
    // untouched.
    static const char* const kColunas[] = {
        db::MOV_NOME,     db::MOV_DTNASC,      db::MOV_SEXO,          db::MOV_ESTCIVIL,
        db::MOV_TPMOV,    db::MOV_DTMOV,       db::MOV_VALOR,         db::MOV_CPF,
        db::MOV_PIS,      db::MOV_MATRICULA,   db::MOV_DOCTO_NUM,     db::MOV_DOCTO_ORGAO,
        db::MOV_DOCTO_UF, db::MOV_DOCTO_EMISS, db::MOV_FLAG_PROPOSTA,
    };
    QStringList sets;
    QVariantList values;
    for (const char* c : kColunas) {
        sets << QLatin1String(c) + QStringLiteral(" = ?");
        values << m.valor(c);
    }
    values << novo << m.MOV_IDENT << m.MOV_TIPO;
    try {
        db.exec(QStringLiteral("UPDATE MOVIMENTO SET %1 WHERE MOV_CODSBG = ? AND MOV_IDENT = ? "
                               "AND MOV_TIPO = ?")
                    .arg(sets.join(QStringLiteral(", "))),
                values);
    } catch (const Error& e) {
        // Database errors are raised again under kMovimSource, like the other movement errors.
        throw e.relabelled(kMovimSource);
    }
    // False when no row of the new code has this identification and type; the caller logs that
    // life as not transferred.
    return db.changes() > 0;
}

}  // namespace

// Carries the subgroup's inclusions, alterations and exclusions to the new code in that order:
// inclusions are inserted, and alterations and exclusions must find the life already under the new
// code. Nothing is done when ctx.enviar is false; an invalid new code raises a user error before
// anything is written.
ResultadoTransferencia OBTEM_MOVIMENTACAO(Sessao& s, const QString& code,
                                          const ContextoTransferencia& ctx) {
    ResultadoTransferencia out;
    if (!ctx.enviar)
        return out;
    if (!isValidSubgroupCode(ctx.novoCodigo))
        throw Error::user(kMovimSource, QStringLiteral("Código de subgrupo inválido: \"") +
                                            ctx.novoCodigo + QLatin1Char('"'));
    Database& db = s.Conexao;
    const QDate today = s.clock.today();
    const DestinoMovimento destino{code, ModoRecepcao::Transferencia, ctx.novoCodigo};
    // Reads every movement row of one type, ordered by identification and type.
    auto linhas = [&](int tpmov) {
        std::vector<MovimentoValores> rows;
        ResultSet r = db.query(QStringLiteral("SELECT * FROM MOVIMENTO WHERE MOV_CODSBG = ? AND "
                                              "MOV_TPMOV = ? ORDER BY MOV_IDENT, MOV_TIPO"),
                               {code, tpmov});
        while (r.next())
            rows.push_back(MovimentoValores::fromRow(r));
        return rows;
    };
    // Logs a life missing from the new code and counts it.
    auto naoEncontrada = [&](const MovimentoValores& m) {
        Grava_Controle(s, ctx.tipoLog, kLogOkComObs,
                       prefixoVida(m.MOV_IDENT, m.MOV_TIPO) + kNaoTransferida + ctx.novoCodigo);
        ++out.naoEncontradas;
    };

    for (const MovimentoValores& row : linhas(1)) {
        MovimentoValores m = MONTA_CAMPOS_MOVIMENTO(row, ctx.emVigor, today);
        // Set after MONTA_CAMPOS_MOVIMENTO, which resets the type to 0.
        m.MOV_TPMOV = 1;
        if (TABELA_MOVIM_INCL(db, s.ui, destino, m))
            ++out.incluidas;
    }
    for (const MovimentoValores& row : linhas(2)) {
        MovimentoValores m = MONTA_CAMPOS_MOVIMENTO(row, ctx.emVigor, today);
        m.MOV_TPMOV = 2;
        if (alterarNoNovo(db, ctx.novoCodigo, m))
            ++out.alteradas;
        else
            naoEncontrada(m);
    }
    for (const MovimentoValores& row : linhas(7)) {
        // The identification is derived again by the new policy's TPIDENT, since the row is
        // searched for under the new code.
        const qint64 ident = identificacaoPorTipo(ctx.emVigor.SBG_TPIDENT, row.MOV_CPF,
                                                  row.MOV_MATRICULA, row.MOV_PIS);
        try {
            // The exclusion takes effect at the new policy's start date, stored in ISO form.
            db.exec(QStringLiteral("UPDATE MOVIMENTO SET MOV_TPMOV = 7, MOV_DTMOV = ? WHERE "
                                   "MOV_CODSBG = ? AND MOV_IDENT = ? AND MOV_TIPO = ?"),
                    {dates::toIso(ctx.emVigor.SBG_INICVIG), ctx.novoCodigo, ident, row.MOV_TIPO});
        } catch (const Error& e) {
            throw e.relabelled(kMovimSource);
        }
        if (db.changes() > 0) {
            ++out.excluidas;
        } else {
            MovimentoValores m = row;
            m.MOV_IDENT = ident;
            naoEncontrada(m);
        }
    }
    return out;
}

}  // namespace quorvel::exchange
