/*
 * Checks the selected subgroup's movement before a send, marking each faulty life in MOVIMENTO by
 * setting its proposal flag to X. Validacao first restores earlier marks, then checks age and
 * capital, CPF and document, duplicated registration, PIS and CPF, and last the declarations. Each
 * later pass runs only while the earlier ones passed. Every pass reads its rows first and writes
 * its marks after the read. PRE_VALIDACAO runs all of this inside one transaction, committed
 * whatever the outcome, and shows the collected messages only afterwards.
 */
#include "exchange/PreValidacao.h"

#include <QStringList>
#include <vector>

#include "common/Dates.h"
#include "common/UserInteraction.h"
#include "database/Database.h"
#include "database/SchemaNames.h"
#include "movement/ValidationRules.h"
#include "session/Sessao.h"

namespace quorvel::exchange {

namespace {

// The number of rows read between two keep-alive calls, so the interface is not left waiting
// during a long pass.
constexpr int kKeepAliveStep = 500;

const QString kCapitalIdade = QStringLiteral("Há movimentos com capital / idade inválidos");
const QString kSemMovimentos =
    QStringLiteral("Não há movimentos de inclusão/alteração p/ este subgrupo");
const QString kCpfDuplicado = QStringLiteral("Há DADOS com CPFs duplicados");
const QString kSemDsa = QStringLiteral(
    "Há movimentação sem impressão de DSA.\r\n"
    "A impressão da DSA  está  disponível \r\n"
    "na  opção  'Imprimir'  do  menu  de \r\n"
    "'Digitação' do item 'Manutenção'.   ");
const QString kDica = QStringLiteral(
    "Para visualização dos itens  com erro imprimir \r\n"
    "relação disponível na opção 'Imprimir' do menu \r\n"
    "       de 'Digitação' do item 'Manutenção'");

// Inclusions and alterations; every life that is not being excluded.
const QString kMovimento =
    QStringLiteral("MOV_CODSBG = ? AND MOV_TPMOV <> 0 AND MOV_TPMOV <> 3 AND MOV_TPMOV <> 7");
// The base mode's set: it also takes in the lives already known to the insurer (MOV_TPMOV 0).
const QString kBase = QStringLiteral("MOV_CODSBG = ? AND MOV_TPMOV <> 3 AND MOV_TPMOV <> 7");

// A life's key in MOVIMENTO; every mark is made by identification and type.
struct Chave {
    qint64 ident;
    int tipo;
};

class Validacao {
public:
    // Today is taken once, so every age in one run is counted at the same date.
    Validacao(Sessao& s, int modo)
        : m_s(s),
          m_db(s.Conexao),
          m_p(s.parametros),
          m_code(s.parametros.SBG_CODSBG),
          m_modo(modo),
          m_hoje(s.clock.today()) {}

    bool run();

    // The messages of the run, shown by the caller once its transaction is
    // over: a dialog never waits while the database is held.
    struct Aviso {
        QString text;
        Icon icon;
        QString title;
    };
    const std::vector<Aviso>& avisos() const { return m_avisos; }

private:
    void resetMarks();
    bool idadeECapital();
    // 0 when the set is empty.
    int cpfEDocumento(bool& ok);
    bool duplicados(const char* coluna, bool marcaAtual, bool marcaAnterior, const QString& where,
                    const QString& mensagem);
    bool declaracoes();

    // Value for the declaration rule: the capital (from the salary when
    // SBG_TPVALOR is 1) or the premium.
    Money valorDeclaracao(const Row& r) const;
    Money valorAnterior(const Row& r) const;
    QString veredito(const Row& r) const;
    int idade(const QDate& nascimento) const { return Calcula_Idade(nascimento, m_hoje); }

    QString palavra() const {
        return m_modo == kModoBase ? QStringLiteral("dados") : QStringLiteral("movimentos");
    }
    // In base mode, CPF, document and duplicates are checked over every life not being excluded;
    // in movement mode, only over the movement set.
    const QString& conjunto() const { return m_modo == kModoBase ? kBase : kMovimento; }
    void aviso(const QString& text) { m_avisos.push_back({text, Icon::Warning, kTitle}); }
    void marcar(const std::vector<Chave>& chaves) {
        for (const Chave& c : chaves)
            Marca_Erro(m_db, m_code, c.ident, c.tipo);
    }
    // Called with a running row count, so the keep-alive fires at rows 500, 1000, 1500 and so on.
    void tick(int n) {
        if (n % kKeepAliveStep == 0)
            m_s.ui.keepAlive();
    }

    Sessao& m_s;
    Database& m_db;
    const Parametros& m_p;
    QString m_code;
    int m_modo;
    QDate m_hoje;
    std::vector<Aviso> m_avisos;
};

// The rows are read by position, straight from SQLite: every pass below
// runs over the whole movement, in table order (NOT INDEXED: through an
// index each row would be fetched on its own). The first two columns are
// the life's key.
const QString kColunas = QStringLiteral(
    "MOV_IDENT, MOV_TIPO, MOV_TPMOV, MOV_DTNASC, MOV_VALOR, MOV_CAPITAL_ANT, MOV_PREMIO_ANT, "
    "MOV_FLAG_PROPOSTA");
// Positions of kColunas' columns in the same order; the string and this enum must change together.
enum Coluna { cIdent, cTipo, cTpmov, cDtnasc, cValor, cCapitalAnt, cPremioAnt, cFlagProposta };

Chave chaveDe(const Row& r) {
    return {r.integer(cIdent), int(r.integer(cTipo))};
}

Money Validacao::valorDeclaracao(const Row& r) const {
    const Money valor = r.money(cValor);
    if (m_p.SBG_TPVALOR != 1)
        return valor;
    const QDate nascimento = r.date(cDtnasc);
    // Without a birth date, the salary rule is applied at age 0.
    const int anos = nascimento.isValid() ? idade(nascimento) : 0;
    return Money::fromUnits(Capital_Do_Salario(m_p, valor, anos));
}

// The previous value, of the same kind as valorDeclaracao's: under value types 1 and 3 it is the
// capital in whole units, otherwise the premium.
Money Validacao::valorAnterior(const Row& r) const {
    if (m_p.SBG_TPVALOR == 1 || m_p.SBG_TPVALOR == 3)
        return Money::fromUnits(r.integer(cCapitalAnt));
    return r.money(cPremioAnt);
}

// The value MOV_FLAG_PROPOSTA should hold for the row; resetMarks writes it back and declaracoes
// compares it with the stored flag.
QString Validacao::veredito(const Row& r) const {
    const int tpmov = int(r.integer(cTpmov));
    return Verifica_DSA(m_p, tpmov, valorDeclaracao(r), valorAnterior(r)) ? QStringLiteral("N")
                                                                          : QStringLiteral("S");
}

// Clears the previous run's X marks before anything is checked. Every life with code 0 goes back
// to S, and each other X row gets the flag its verdict calls for.
void Validacao::resetMarks() {
    m_db.exec(QStringLiteral("UPDATE MOVIMENTO SET MOV_FLAG_PROPOSTA = ? "
                             "WHERE MOV_CODSBG = ? AND MOV_TPMOV = 0"),
              {QStringLiteral("S"), m_code});
    // A marked inclusion or alteration takes back its declaration state.
    struct Volta {
        Chave chave;
        QString flag;
    };
    std::vector<Volta> voltas;
    m_db.forEachRow(
        QStringLiteral("SELECT ") + kColunas +
            QStringLiteral(" FROM MOVIMENTO WHERE MOV_CODSBG = ? AND "
                           "MOV_TPMOV <> 0 AND MOV_FLAG_PROPOSTA = ?"),
        {m_code, QStringLiteral("X")}, [&](const Row& r) {
            const int tpmov = int(r.integer(cTpmov));
            // Only codes 1 and 2 take the declaration verdict; any other marked code is set to S.
            const bool pendente = tpmov == 1 || tpmov == 2;
            voltas.push_back({chaveDe(r), pendente ? veredito(r) : QStringLiteral("S")});
        });
    // Written after the read, so the table is not changed under the open query.
    for (const Volta& v : voltas)
        Marca_Proposta(m_db, m_code, v.chave.ident, v.chave.tipo, v.flag);
}

// Marks each life under age 14 or without a birth date. Under value types 1 and 3, it also marks
// those whose capital falls outside the minimum or the maximum for the age. Any mark gives one
// message and false.
bool Validacao::idadeECapital() {
    std::vector<Chave> erros;
    int contador = 0;
    int n = 0;
    m_db.forEachRow(QStringLiteral("SELECT ") + kColunas +
                        QStringLiteral(" FROM MOVIMENTO NOT INDEXED WHERE ") + kMovimento,
                    {m_code}, [&](const Row& r) {
                        tick(++n);
                        const Chave chave = chaveDe(r);
                        const QDate nascimento = r.date(cDtnasc);
                        // Without a birth date the age cannot be told: an error as an age
                        // below the minimum is.
                        if (!nascimento.isValid() || idade(nascimento) < 14) {
                            erros.push_back(chave);
                            // contador only tells whether anything failed; a row that fails both
                            // capital tests adds two.
                            ++contador;
                            return;
                        }
                        // Capital limits apply only when the value is a capital (type 3) or is
                        // derived from a salary (type 1).
                        if (m_p.SBG_TPVALOR != 1 && m_p.SBG_TPVALOR != 3)
                            return;
                        const int anos = idade(nascimento);
                        const Money valor = r.money(cValor);
                        // Cents, so that a capital with cents is compared exactly.
                        const qint64 capital =
                            m_p.SBG_TPVALOR == 1
                                ? Money::fromUnits(Capital_Do_Salario(m_p, valor, anos)).cents()
                                : valor.cents();
                        bool erro = false;
                        // SBG_CAPMIN is in whole units. With a minimum of 5000 and a capital of
                        // 4999.50, the check compares 499950 < 500000 and marks the life.
                        if (capital < m_p.SBG_CAPMIN * 100) {
                            erro = true;
                            ++contador;
                        }
                        // Above a whole maximum exactly when its next whole unit is.
                        const qint64 unidades =
                            capital >= 0 ? (capital + 99) / 100 : -((-capital) / 100);
                        qint64 maximo = 0;
                        if (!Verifica_Capital(m_p, unidades, anos, maximo)) {
                            erro = true;
                            ++contador;
                        }
                        if (erro)
                            erros.push_back(chave);
                    });
    marcar(erros);
    if (contador == 0)
        return true;
    aviso(kCapitalIdade);
    return false;
}

// The document is checked only for codes other than 0. In base mode, the insurer's known lives are
// therefore checked for CPF alone.
int Validacao::cpfEDocumento(bool& ok) {
    std::vector<Chave> erros;
    int linhas = 0;
    int cpfErros = 0;
    int docErros = 0;
    m_db.forEachRow(
        QStringLiteral("SELECT MOV_IDENT, MOV_TIPO, MOV_TPMOV, MOV_CPF, MOV_DTNASC, "
                       "MOV_DOCTO_NUM, MOV_DOCTO_ORGAO, MOV_DOCTO_UF, MOV_DOCTO_EMISS "
                       "FROM MOVIMENTO NOT INDEXED WHERE ") +
            conjunto(),
        {m_code}, [&](const Row& r) {
            tick(++linhas);
            bool erro = false;
            // The CPF is the decimal text of the stored number, so it has no leading zeros:
            // 01234567890 reads as 1234567890.
            QString cpf = QString::number(r.integer(3));
            if (!Valida_CPF(cpf)) {
                erro = true;
                ++cpfErros;
            }
            // Positions follow this query's column order: 2 is MOV_TPMOV, 4 the birth date (passed
            // in screen form) and 5 to 8 the document fields.
            if (r.integer(2) != 0 && !Valida_Documento(m_p, m_hoje, r.text(5), r.text(6), r.text(7),
                                                       r.text(8), dates::toScreen(r.date(4)))) {
                erro = true;
                ++docErros;
            }
            if (erro)
                erros.push_back(chaveDe(r));
        });
    marcar(erros);
    if (cpfErros > 0)
        aviso(QStringLiteral("Há ") + palavra() + QStringLiteral(" com CPF inválido"));
    if (docErros > 0)
        aviso(QStringLiteral("Há ") + palavra() + QStringLiteral(" com RG inválido"));
    // Both messages can be queued in one pass, and the row count is returned even when ok is
    // false.
    ok = cpfErros == 0 && docErros == 0;
    return linhas;
}

// Finds lives in WHERE that share a nonzero value of COLUNA and the same type. Sorting by value
// and then type puts each repeat right after its twin, so comparing with the previous row is
// enough. MARCAATUAL marks each repeat; MARCAANTERIOR marks the row before it.
bool Validacao::duplicados(const char* coluna, bool marcaAtual, bool marcaAnterior,
                           const QString& where, const QString& mensagem) {
    const QString col = QLatin1String(coluna);
    std::vector<Chave> erros;
    std::vector<Chave> anteriores;
    int contador = 0;
    int n = 0;
    // The previous row starts at value 0, which the query leaves out, so the first row never
    // counts as a repeat.
    struct {
        qint64 valor = 0;
        int tipo = 0;
        qint64 ident = 0;
    } anterior;
    m_db.forEachRow(QStringLiteral("SELECT MOV_IDENT, MOV_TIPO, %1 FROM MOVIMENTO "
                                   "WHERE %2 AND %1 <> 0 ORDER BY %1, MOV_TIPO")
                        .arg(col, where),
                    {m_code}, [&](const Row& r) {
                        tick(++n);
                        const Chave chave = chaveDe(r);
                        const qint64 valor = r.integer(2);
                        // Example: three rows with PIS 555 and type 1. The second and third rows
                        // match, so contador is 2. Current marks hit rows two and three; earlier
                        // marks hit rows one and two.
                        if (valor == anterior.valor && chave.tipo == anterior.tipo) {
                            ++contador;
                            if (marcaAtual)
                                erros.push_back(chave);
                            if (marcaAnterior)
                                anteriores.push_back({anterior.ident, anterior.tipo});
                        }
                        anterior.valor = valor;
                        anterior.tipo = chave.tipo;
                        anterior.ident = chave.ident;
                    });
    marcar(erros);
    // The earlier rows are marked only after the read, like the current ones.
    for (const Chave& c : anteriores)
        Marca_Erro_Dupl(m_db, m_code, c.ident, c.tipo);
    if (contador == 0)
        return true;
    aviso(mensagem);
    return false;
}

// Sets to S each life flagged N whose verdict is now S. It counts lives whose verdict is N but
// whose flag is not S; any such life fails the pass with the DSA message.
bool Validacao::declaracoes() {
    std::vector<Chave> liberadas;
    int faltando = 0;
    int n = 0;
    m_db.forEachRow(QStringLiteral("SELECT ") + kColunas +
                        QStringLiteral(" FROM MOVIMENTO NOT INDEXED WHERE ") + kMovimento,
                    {m_code}, [&](const Row& r) {
                        tick(++n);
                        const QString v = veredito(r);
                        const QString flag = r.text(cFlagProposta);
                        if (flag == QStringLiteral("N") && v == QStringLiteral("S"))
                            liberadas.push_back(chaveDe(r));
                        if (flag != QStringLiteral("S") && v == QStringLiteral("N"))
                            ++faltando;
                    });
    // The released flags are written after the read; a life still lacking its declaration keeps
    // its flag.
    for (const Chave& c : liberadas)
        Marca_Proposta(m_db, m_code, c.ident, c.tipo, QStringLiteral("S"));
    if (faltando == 0)
        return true;
    aviso(kSemDsa);
    return false;
}

// resetMarks comes first, so earlier X marks are turned back into verdicts before this run's
// checks mark anew.
bool Validacao::run() {
    resetMarks();
    if (!idadeECapital())
        return false;

    bool ok = true;
    // An empty set is not a failure. The message is queued and the run passes without the
    // duplicate and declaration checks.
    if (cpfEDocumento(ok) == 0) {
        aviso(kSemMovimentos);
        return true;
    }
    // Registration repeats are marked only in movement mode, and only on the repeat row. PIS
    // repeats mark both rows in movement mode and only report in base mode. CPF repeats are always
    // looked for over the base set, marking both rows.
    const bool modoMovimento = m_modo != kModoBase;
    if (ok) {
        ok = duplicados(
            db::MOV_MATRICULA, modoMovimento, false, conjunto(),
            QStringLiteral("Há ") + palavra() + QStringLiteral(" com matrículas duplicadas"));
    }
    if (ok) {
        ok = duplicados(db::MOV_PIS, modoMovimento, modoMovimento, conjunto(),
                        QStringLiteral("Há ") + palavra() + QStringLiteral(" com PIS duplicados"));
    }
    // Characters 9-10 of the code: "12" never checks duplicated CPF.
    if (ok && m_code.mid(8, 2).toInt() != 12)
        ok = duplicados(db::MOV_CPF, true, true, kBase, kCpfDuplicado);
    // Declarations are checked last, and only when every duplicate check passed.
    if (ok)
        ok = declaracoes();
    // Any failed pass adds a hint on where to print the error list, as a plain message after the
    // pass's own warning.
    if (!ok)
        m_avisos.push_back({kDica, Icon::None, QString()});
    return ok;
}

// Sets one life's proposal flag by subgroup, identification and type; all three public marking
// functions go through it.
void marca(Database& db, const QString& code, qint64 ident, int tipo, const QString& flag) {
    db.exec(QStringLiteral("UPDATE MOVIMENTO SET MOV_FLAG_PROPOSTA = ? "
                           "WHERE MOV_CODSBG = ? AND MOV_IDENT = ? AND MOV_TIPO = ?"),
            {flag, code, ident, tipo});
}

}  // namespace

void Marca_Erro(Database& db, const QString& code, qint64 ident, int tipo) {
    marca(db, code, ident, tipo, QStringLiteral("X"));
}

void Marca_Erro_Dupl(Database& db, const QString& code, qint64 identAnterior, int tipoAnterior) {
    marca(db, code, identAnterior, tipoAnterior, QStringLiteral("X"));
}

void Marca_Proposta(Database& db, const QString& code, qint64 ident, int tipo,
                    const QString& veredito) {
    marca(db, code, ident, tipo, veredito);
}

// Runs the validation under a busy indicator and one transaction. The transaction is committed
// whether the run passed or not, so the X marks and released flags stay for the printed error
// list.
bool PRE_VALIDACAO(Sessao& s, int modo) {
    bool ok = false;
    std::vector<Validacao::Aviso> avisos;
    {
        BusyScope busy(s.ui);
        Transaction tx(s.Conexao);
        Validacao v(s, modo);
        ok = v.run();
        // Copied out before the validation object ends with the scope.
        avisos = v.avisos();
        tx.commit();
    }
    // Shown only here, once the busy scope and the transaction have closed.
    for (const Validacao::Aviso& a : avisos)
        s.ui.message(a.text, a.icon, a.title);
    return ok;
}

}  // namespace quorvel::exchange
