/*
 * Tests ImportacaoRH, which reads an RH text file and applies its lines to the MOVIMENTO table.
 * Each test builds an Ambiente, inserts lives, writes RH.TXT and calls importar, either as a plain
 * movement file or as the whole population. The test then checks the Resultado, the view that
 * vista() and continuar() step through, the listed lines and absent lives, and the rows left in
 * MOVIMENTO. The failure tests take a dump of the database before the run and require it to be
 * unchanged afterwards, so a run that is refused or aborts must leave nothing written.
 * excluirSegurados is only called after an importar has reached the Ausentes view.
 */
#include <sys/stat.h>

#include <QtTest>

#include "common/Cp1252.h"
#include "connlib/Biblioteca.h"
#include "connlib/Erro.h"
#include "import/ImportFixture.h"
#include "import/ImportacaoRH.h"
#include "session/Sessao.h"

using namespace quorvel;
using namespace quorvel::test;
using importacao::ImportacaoRH;
using R = ImportacaoRH::Resultado;
using V = ImportacaoRH::Vista;

// Each private slot is one test case. QtTest runs a slot named with a _data suffix first and then
// runs its partner slot once for every row that it adds.
class TestImportacao : public QObject {
    Q_OBJECT
private slots:
    void linhasContraOMovimento();
    void valorEmUnidades();
    void salarioComparadoPeloCapital();
    void conjugePelaIdentificacaoDoTitular();
    void massaToda();
    void massaTodaComDuplicadas();
    void todosPresentes();
    void falhaNoMeioDesfazTudo();
    void falhaAoExcluirDesfazTudo();
    void arquivoRecusadoNaoGravaNada();
    void semArquivo();
    void caminhoQueNaoEArquivo_data();
    void caminhoQueNaoEArquivo();
    void perguntaMassaToda();
    void layoutProprioSemDefinicao();
    void layoutProprio();
    void linhasRecusadas_data();
    void linhasRecusadas();
    void conjugeDeTitularDoMovimento();
    void caminhoCompleto_data();
    void caminhoCompleto();
};

namespace {

// Test environment: an installation holding subgroup kSub, selected in the session, with the
// library's interaction routed to inst.ui so that every message can be inspected. Each test, or
// each loop pass, builds its own Ambiente, so no database or file is shared between cases.
struct Ambiente {
    explicit Ambiente(const QVariantMap& sub = {}) {
        // SBG_TPIDENT defaults to 2, and entries in sub override it or add fields. For example,
        // kComConjuge turns it to 1 and sets SBG_TIPO_CONJ to 2.
        QVariantMap campos{{QStringLiteral("SBG_TPIDENT"), 2}};
        for (auto it = sub.begin(); it != sub.end(); ++it)
            campos[it.key()] = it.value();
        // The subgroup row is inserted before the session selects it.
        insertSubgroup(inst.db, kSub, QStringLiteral("Sub"), campos);
        inst.session.SelecionarSubgrupo(kSub);
        // The error report logs into this data root and shows through here.
        qputenv("QUORVEL_HOME", inst.root().toUtf8());
        // The recording interaction must be in place before the library starts, so that questions
        // get the queued answers and shown texts land in inst.ui.
        quorlink::usarInteracao(&inst.ui);
        quorlink::InicializarBiblioteca();
    }
    // Detaches the recording interaction before inst and its ui are destroyed.
    ~Ambiente() { quorlink::usarInteracao(nullptr); }

    // Each error reaches the handler and goes two ways. Its description is appended to erros,
    // which tests compare or require to be empty, and it is passed to quorlink::Erro().Tratar,
    // which writes it to the log read by log().
    ImportacaoRH logica() {
        return ImportacaoRH(inst.session, [this](const Error& e) {
            erros << e.description();
            quorlink::Erro().Tratar(e);
        });
    }
    // Every call writes to the same name, RH.TXT, under the data root.
    QString arquivo(const QList<QByteArray>& linhas) {
        return gravar(inst.root(), QStringLiteral("RH.TXT"), linhas);
    }
    // Reads the MOVIMENTO row of kSub with this identification. tipo 1 is a titular row and 2 a
    // spouse row; the result is empty when there is no such row.
    std::optional<MovimentoValores> row(qint64 ident, int tipo = 1) {
        return lerMovimento(inst.db, kSub, ident, tipo);
    }
    // Reads one column of the titular row as text. The column name is spliced into the SQL, so
    // only literal names from this file are passed.
    QString flag(qint64 ident, const char* col) {
        return inst.db
            .scalar(QStringLiteral("SELECT %1 FROM MOVIMENTO WHERE MOV_CODSBG = ? AND "
                                   "MOV_IDENT = ? AND MOV_TIPO = 1")
                        .arg(QLatin1String(col)),
                    {kSub, ident})
            .toString();
    }
    // Returns empty bytes when the log file cannot be opened, so a contains() check then fails
    // instead of crashing.
    QByteArray log() {
        QFile f(inst.root() + QStringLiteral("/LOG/quorvellog.log"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Owns the database, session, data root and recording UI used by every helper above.
    Installation inst;
    // Descriptions of errors that reached the handler, in the order they arrived.
    QStringList erros;
};

// The CPF of a life made here comes from 100000000 + ident. For example, ident 4999 gives
// cpfDe(100004999), the value the spouse test expects in MOV_CPF. The value is in whole units.
MovimentoValores vidaDe(qint64 ident, const QString& nome, int tpmov, qint64 unidades) {
    return vida(ident, nome, tpmov, Money::fromUnits(unidades), cpfDe(100000000 + ident));
}

// Start of cover that the assertions expect: exclusions are dated to it and new inclusions take it
// as MOV_ADMISSAO.
const QDate kInicVig(2026, 11, 1);
// Date that the assertions expect on a row changed by an alteration line.
const QDate kHoje(2026, 12, 12);

// A subgroup identified by CPF with optional spouse cover.
const QVariantMap kComConjuge{{QStringLiteral("SBG_TPIDENT"), 1},
                              {QStringLiteral("SBG_TIPO_CONJ"), 2}};

// A standard line of a life identified by the CPF made from BASE.
Linha linhaCpf(char tipoMov, qint64 base, const QString& nome) {
    // The identification is the CPF's numeric value, so a subgroup with SBG_TPIDENT 1 finds the
    // life by CPF.
    Linha l = linhaDe(tipoMov, base, nome);
    l.ident = cpfDe(base).toLongLong();
    l.cpf = cpfDe(base);
    l.estcivil = 2;
    return l;
}

// tipo 2 makes the line a spouse line. idTit names its titular, and a married titular and a female
// spouse are assumed.
Linha conjugeDe(qint64 base, qint64 idTit, const QString& nome) {
    Linha l = linhaCpf('1', base, nome);
    l.tipo = 2;
    l.sexo = 2;
    l.idTit = idTit;
    return l;
}

// coluna is 1-based and the bytes overwrite in place, keeping the length. For example, com(l, 141,
// "0000000000070A") replaces columns 141 to 154.
QByteArray com(QByteArray linha, int coluna, const QByteArray& bytes) {
    linha.replace(coluna - 1, bytes.size(), bytes);
    return linha;
}

// The client's layout of these tests: the value last, so that a line can
// end inside it; a spouse names its titular at 53 (the CPF's width).
QVariantMap layoutDeTeste() {
    // Fields: name 1–30, CPF 31–41, birth 42–49, sex 50, marital state 51, kind 52, titular's CPF
    // from 53, value 64–73 with two decimals. Nothing but value can follow 63, so a cut line ends
    // in the value.
    return {{QStringLiteral("LAY_CODSBG"), kSub},
            {QStringLiteral("LAY_POS_NOMSEG"), 1},
            {QStringLiteral("LAY_TAM_NOMSEG"), 30},
            {QStringLiteral("LAY_POS_CPF"), 31},
            {QStringLiteral("LAY_TAM_CPF"), 11},
            {QStringLiteral("LAY_POS_DATNAS"), 42},
            {QStringLiteral("LAY_TAM_DATNAS"), 8},
            {QStringLiteral("LAY_FOR_DATNAS"), 1},
            {QStringLiteral("LAY_POS_SEXO"), 50},
            {QStringLiteral("LAY_TAM_SEXO"), 1},
            {QStringLiteral("LAY_LIT_MASCULINO"), QStringLiteral("M")},
            {QStringLiteral("LAY_LIT_FEMININO"), QStringLiteral("F")},
            {QStringLiteral("LAY_POS_ESTCV"), 51},
            {QStringLiteral("LAY_TAM_ESTCV"), 1},
            {QStringLiteral("LAY_LIT_SOLTEIRO"), QStringLiteral("S")},
            {QStringLiteral("LAY_LIT_CASADO"), QStringLiteral("C")},
            {QStringLiteral("LAY_POS_TIPSEG"), 52},
            {QStringLiteral("LAY_TAM_TIPSEG"), 1},
            {QStringLiteral("LAY_LIT_TITULAR"), QStringLiteral("T")},
            {QStringLiteral("LAY_LIT_CONJUGE"), QStringLiteral("C")},
            {QStringLiteral("LAY_POS_TITCJ"), 53},
            {QStringLiteral("LAY_FOR_TITCJ"), 0},
            {QStringLiteral("LAY_POS_VALOR"), 64},
            {QStringLiteral("LAY_TAM_VALOR"), 10},
            {QStringLiteral("LAY_DEC_VALOR"), 2}};
}

// Builds one 73-byte record for layoutDeTeste: 30 name + 11 CPF + 8 birth date + sex and marital
// state + 1 kind + 11 titular CPF + 10 value. A titular is written male and married, and a spouse
// female and married.
QByteArray linhaPropria(const QString& nome, qint64 base, char tipseg = 'T',
                        const QByteArray& titcj = QByteArray(11, ' '),
                        const QByteArray& valor = "   4100,00") {
    return nome.leftJustified(30).toLatin1() + cpfDe(base).toLatin1() + "15031980" +
           (tipseg == 'T' ? "MC" : "FC") + QByteArray(1, tipseg) + titcj + valor;
}

// A titular already in MOVIMENTO before the file is read. Its CPF is also its identification.
const QString kTitular = QStringLiteral("TITULAR ANTIGO");
constexpr qint64 kBaseTitular = 555000111;

}  // namespace

void TestImportacao::linhasContraOMovimento() {
    Ambiente a;
    inserir(a.inst, vidaDe(1001, QStringLiteral("ANA"), 0, 50000));
    inserir(a.inst, vidaDe(1002, QStringLiteral("BRUNO"), 0, 50000));
    inserir(a.inst, vidaDe(1003, QStringLiteral("CARLA"), 1, 50000));
    inserir(a.inst, vidaDe(1004, QStringLiteral("DANIEL"), 7, 50000));
    inserir(a.inst, vidaDe(1006, QStringLiteral("EVA"), 0, 50000));
    inserir(a.inst, vidaDe(1008, QStringLiteral("FABIO"), 1, 50000));
    // Snapshot of the excluded life, so the test can show that the alteration line for it left
    // every field as it was.
    const MovimentoValores antesD = *a.row(1004);

    const QString f = a.arquivo({
        linhaAtual(linhaDe('0', 1001, QStringLiteral("ANA"), 50000)),
        linhaAtual(linhaDe('2', 1002, QStringLiteral("BRUNO SILVA"), 50000)),
        linhaAtual(linhaDe('2', 1003, QStringLiteral("CARLA"), 60000)),
        linhaAtual(linhaDe('2', 1004, QStringLiteral("DANIEL NOVO"), 50000)),
        linhaAtual(linhaDe('1', 1005, QStringLiteral("GABRIEL"), 50000)),
        QByteArray("   "),
        linhaAtual(linhaDe('3', 1006, QStringLiteral("EVA"), 50000)),
        linhaAtual(linhaDe('3', 1007, QStringLiteral("HELENA"), 50000)),
        linhaAtual(linhaDe('3', 1008, QStringLiteral("FABIO"), 50000)),
        linhaAtual(linhaDe('1', 1009, QStringLiteral("IGOR"), 400000)),
        linhaAtual(linhaDe('0', 1001, QStringLiteral("ANA"), 50000)),
    });
    ImportacaoRH imp = a.logica();
    QCOMPARE(imp.importar(f, false), R::Importado);
    QVERIFY2(a.erros.isEmpty(), qPrintable(a.erros.join(u'\n')));
    QCOMPARE(a.inst.ui.texts().last(),
             QStringLiteral("Arquivo Importado com sucesso\r\nLinhas desprezadas: 2"));
    QCOMPARE(imp.vista(), V::Desprezados);
    QCOMPARE(imp.legenda(), QStringLiteral("Segurados Desprezados "));
    const QList<importacao::LinhaDeErro> esperadas{
        {8, QStringLiteral("HELENA"), importacao::kExclusaoNaoEncontrada},
        {11, QStringLiteral("ANA"), QStringLiteral("Identificação duplicada")}};
    QCOMPARE(imp.lista(), esperadas);

    // Unchanged: only marked as matched.
    QCOMPARE(a.row(1001)->MOV_TPMOV, 0);
    // 2026-10-01 is the date the fixture's lives already carry. A line with no change keeps it.
    QCOMPARE(a.row(1001)->MOV_DTMOV, QDate(2026, 10, 1));
    // MOV_FLGDUPL 'S' is the mark a life gets when a file line matched it.
    QCOMPARE(a.flag(1001, "MOV_FLGDUPL"), QStringLiteral("S"));
    // Changed: an alteration keeping its certificate.
    QCOMPARE(a.row(1002)->MOV_TPMOV, 2);
    QCOMPARE(a.row(1002)->MOV_NOME, QStringLiteral("BRUNO SILVA"));
    QCOMPARE(a.row(1002)->MOV_CERTIFIC, QStringLiteral("777"));
    QCOMPARE(a.row(1002)->MOV_DTMOV, kHoje);
    // A pending inclusion stays one.
    QCOMPARE(a.row(1003)->MOV_TPMOV, 1);
    // A changed value on a pending inclusion updates the value, while MOV_TPMOV stays 1.
    QCOMPARE(a.row(1003)->MOV_VALOR, Money::fromUnits(60000));
    // An excluded life is not altered.
    QCOMPARE(a.row(1004)->MOV_NOME, antesD.MOV_NOME);
    QCOMPARE(a.row(1004)->MOV_TPMOV, 7);
    QCOMPARE(a.row(1004)->MOV_DTMOV, antesD.MOV_DTMOV);
    // New: an inclusion with its marks.
    const MovimentoValores novo = *a.row(1005);
    QCOMPARE(novo.MOV_TPMOV, 1);
    QCOMPARE(novo.MOV_CERTIFIC, QStringLiteral("0"));
    QCOMPARE(novo.MOV_ADMISSAO, kInicVig);
    QCOMPARE(novo.MOV_FLGIMPORT, QStringLiteral("S"));
    QCOMPARE(novo.MOV_FLGDUPL, QStringLiteral("S"));
    QCOMPARE(novo.MOV_FLAG_PROPOSTA, QStringLiteral("S"));
    QCOMPARE(novo.MOV_VALOR, Money::fromUnits(50000));
    // GABRIEL, with value 50000, gets MOV_FLAG_PROPOSTA 'S', while IGOR, with 400000, gets 'N'.
    QCOMPARE(a.row(1009)->MOV_FLAG_PROPOSTA, QStringLiteral("N"));  // a declaration is due
    // Exclusions: a known life goes to 7 at the start of cover, a pending
    // inclusion goes away, an unknown life is not included.
    QCOMPARE(a.row(1006)->MOV_TPMOV, 7);
    QCOMPARE(a.row(1006)->MOV_DTMOV, kInicVig);
    // FABIO was a pending inclusion (tpmov 1), so his exclusion deletes the row rather than
    // marking it 7.
    QVERIFY(!a.row(1008));
    QVERIFY(!a.row(1007));

    QCOMPARE(imp.continuar(), V::Fim);
}

// Each SBG_TPVALOR stores the line's cents differently. Kinds 2 and 4 keep the cents exactly, and
// kind 3 gives 5000050 cents = 50000.50, rounded to 50001 whole units. The raw double in the table
// is checked as well as the Money read back.
void TestImportacao::valorEmUnidades() {
    // A premium is stored in units, as the entry screen stores it; a capital
    // in whole units.
    for (const auto& [tpvalor, centesimos, esperado] :
         {std::tuple{2, qint64(12345), Money::fromCents(12345)},
          std::tuple{4, qint64(99), Money::fromCents(99)},
          std::tuple{3, qint64(5000050), Money::fromUnits(50001)}}) {
        Ambiente a({{QStringLiteral("SBG_TPVALOR"), tpvalor}});
        Linha l = linhaDe('1', 1001, QStringLiteral("ANA"), 0);
        l.centesimos = centesimos;
        ImportacaoRH imp = a.logica();
        QCOMPARE(imp.importar(a.arquivo({linhaAtual(l)}), false), R::Importado);
        QCOMPARE(a.row(1001)->MOV_VALOR, esperado);
        QCOMPARE(a.inst.db.scalar(QStringLiteral("SELECT MOV_VALOR FROM MOVIMENTO")).toDouble(),
                 esperado.toDouble());
    }
}

// With SBG_TPVALOR 1, a salary is compared through its capital, salary × 10 raised to at least
// 20000. Old 1000 gives 10000, raised to 20000; new 1500 gives 15000, also 20000, so there is no
// change. 3000 gives 30000, so the row becomes an alteration and keeps the salary 3000 as its
// value.
void TestImportacao::salarioComparadoPeloCapital() {
    Ambiente a({{QStringLiteral("SBG_TPVALOR"), 1},
                {QStringLiteral("SBG_MULTSAL"), 10},
                {QStringLiteral("SBG_CAPMIN"), 20000}});
    inserir(a.inst, vidaDe(1001, QStringLiteral("ANA"), 0, 1000));
    inserir(a.inst, vidaDe(1002, QStringLiteral("BRUNO"), 0, 1000));
    inserir(a.inst, vidaDe(1003, QStringLiteral("CARLA"), 0, 1000));
    ImportacaoRH imp = a.logica();
    QCOMPARE(imp.importar(a.arquivo({
                              // 10,000 and 15,000 both give the minimum capital.
                              linhaAtual(linhaDe('0', 1001, QStringLiteral("ANA"), 1000)),
                              linhaAtual(linhaDe('0', 1002, QStringLiteral("BRUNO"), 1500)),
                              linhaAtual(linhaDe('0', 1003, QStringLiteral("CARLA"), 3000)),
                          }),
                          false),
             R::Importado);
    QCOMPARE(a.row(1001)->MOV_TPMOV, 0);
    QCOMPARE(a.row(1002)->MOV_TPMOV, 0);
    QCOMPARE(a.row(1003)->MOV_TPMOV, 2);
    QCOMPARE(a.row(1003)->MOV_VALOR, Money::fromUnits(3000));
}

// The spouse row is stored under the titular's identification with tipo 2, and the spouse's own
// CPF is kept in MOV_CPF.
void TestImportacao::conjugePelaIdentificacaoDoTitular() {
    Ambiente a({{QStringLiteral("SBG_TIPO_CONJ"), 2}});
    Linha tit = linhaDe('1', 4001, QStringLiteral("TITULAR"), 50000);
    tit.estcivil = 2;
    Linha conj = linhaDe('1', 4999, QStringLiteral("CONJUGE"), 25000);
    conj.tipo = 2;
    conj.estcivil = 2;
    conj.idTit = 4001;
    ImportacaoRH imp = a.logica();
    QCOMPARE(imp.importar(a.arquivo({linhaAtual(tit), linhaAtual(conj)}), false), R::Importado);
    const std::optional<MovimentoValores> c = a.row(4001, 2);
    QVERIFY(c);
    QCOMPARE(c->MOV_IDTITCONJ, 4001);
    QCOMPARE(c->MOV_CPF, cpfDe(100004999).toLongLong());
    QCOMPARE(a.inst.db.count(QStringLiteral("SELECT count(*) FROM MOVIMENTO")), 2);
    // The same spouse again is a repeated line, not a second life.
    ImportacaoRH de_novo = a.logica();
    // Two identical spouse lines: the second is listed as one dropped line, and the row count
    // stays at 2.
    QCOMPARE(de_novo.importar(a.arquivo({linhaAtual(conj), linhaAtual(conj)}), false),
             R::Importado);
    QCOMPARE(de_novo.lista().size(), 1);
    QCOMPARE(a.inst.db.count(QStringLiteral("SELECT count(*) FROM MOVIMENTO")), 2);
}

// In a whole-population run, every non-present life is listed as absent, ordered by name with
// accents folded, so ÁLVARO comes before BEATRIZ. An exclusion line (DORA) does not make a life
// present, and a life already at 7 (CAIO) is still listed.
void TestImportacao::massaToda() {
    Ambiente a;
    inserir(a.inst, vidaDe(2001, QStringLiteral("ZECA"), 0, 50000));
    inserir(a.inst, vidaDe(2002, QStringLiteral("ÁLVARO"), 0, 50000));
    inserir(a.inst, vidaDe(2003, QStringLiteral("BEATRIZ"), 1, 50000));
    inserir(a.inst, vidaDe(2004, QStringLiteral("CAIO"), 7, 50000));
    inserir(a.inst, vidaDe(2005, QStringLiteral("DORA"), 0, 50000));
    ImportacaoRH imp = a.logica();
    QCOMPARE(
        imp.importar(a.arquivo({linhaAtual(linhaDe('0', 2001, QStringLiteral("ZECA"), 50000)),
                                linhaAtual(linhaDe('3', 2005, QStringLiteral("DORA"), 50000))}),
                     true),
        R::Importado);
    QCOMPARE(imp.vista(), V::Ausentes);
    // By name, accents folded; an excluded life is not present.
    const QList<importacao::VidaAusente> esperadas{{2002, 1, QStringLiteral("ÁLVARO")},
                                                   {2003, 1, QStringLiteral("BEATRIZ")},
                                                   {2004, 1, QStringLiteral("CAIO")},
                                                   {2005, 1, QStringLiteral("DORA")}};
    QCOMPARE(imp.ausentes(), esperadas);

    // Excluding the absent lives: active ones go to 7 dated kInicVig, a pending inclusion is
    // deleted, and an already excluded life keeps its date.
    QVERIFY(imp.excluirSegurados());
    QCOMPARE(a.inst.ui.texts().last(), QStringLiteral("Segurados Excluídos com Sucesso"));
    QCOMPARE(imp.vista(), V::Fim);
    QCOMPARE(a.row(2001)->MOV_TPMOV, 0);
    QCOMPARE(a.row(2002)->MOV_TPMOV, 7);
    QCOMPARE(a.row(2002)->MOV_DTMOV, kInicVig);
    QVERIFY(!a.row(2003));                                 // a pending inclusion goes
    QCOMPARE(a.row(2004)->MOV_DTMOV, QDate(2026, 10, 1));  // already excluded: kept
    QCOMPARE(a.row(2005)->MOV_TPMOV, 7);
}

// Dropped lines come first even in a whole-population run; continuar() then leads to the absent
// list, where only ALVARO appears.
void TestImportacao::massaTodaComDuplicadas() {
    Ambiente a;
    inserir(a.inst, vidaDe(2001, QStringLiteral("ZECA"), 0, 50000));
    inserir(a.inst, vidaDe(2002, QStringLiteral("ALVARO"), 0, 50000));
    const QByteArray z = linhaAtual(linhaDe('0', 2001, QStringLiteral("ZECA"), 50000));
    ImportacaoRH imp = a.logica();
    QCOMPARE(imp.importar(a.arquivo({z, z}), true), R::Importado);
    QCOMPARE(imp.vista(), V::Desprezados);
    QCOMPARE(imp.continuar(), V::Ausentes);
    QCOMPARE(imp.ausentes().size(), 1);
    QCOMPARE(imp.ausentes().first().MOV_IDENT, 2002);
}

// When nobody is absent, the user is told so and the view is Opcoes. excluirSegurados then returns
// false.
void TestImportacao::todosPresentes() {
    Ambiente a;
    inserir(a.inst, vidaDe(2001, QStringLiteral("ZECA"), 0, 50000));
    ImportacaoRH imp = a.logica();
    QCOMPARE(
        imp.importar(a.arquivo({linhaAtual(linhaDe('0', 2001, QStringLiteral("ZECA"), 50000)),
                                linhaAtual(linhaDe('1', 2002, QStringLiteral("NOVO"), 50000))}),
                     true),
        R::Importado);
    QCOMPARE(a.inst.ui.texts().last(), QStringLiteral("Não há segurados para excluir"));
    QCOMPARE(imp.vista(), V::Opcoes);
    QVERIFY(!imp.excluirSegurados());
}

// A trigger aborts the insert of 3002, the third line, after the alteration of 3000 and the insert
// of 3001 have run. The dump must still match, so the whole run is undone.
void TestImportacao::falhaNoMeioDesfazTudo() {
    Ambiente a;
    inserir(a.inst, vidaDe(3000, QStringLiteral("ANTIGO"), 0, 50000));
    // Both flags are set to 'S' first, so that any reset of them by the import would also show up
    // as a difference in the dump.
    a.inst.db.exec(QStringLiteral("UPDATE MOVIMENTO SET MOV_FLGDUPL = 'S', MOV_FLGIMPORT = 'S'"));
    a.inst.db.exec(
        QStringLiteral("CREATE TRIGGER falha BEFORE INSERT ON MOVIMENTO WHEN NEW.MOV_IDENT = 3002 "
                       "BEGIN SELECT RAISE(ABORT, 'falha forçada no meio'); END"));
    const QStringList antes = despejo(a.inst.db);
    const QString f = a.arquivo({
        linhaAtual(linhaDe('2', 3000, QStringLiteral("ANTIGO ALTERADO"), 50000)),
        linhaAtual(linhaDe('1', 3001, QStringLiteral("UM"), 50000)),
        linhaAtual(linhaDe('1', 3002, QStringLiteral("DOIS"), 50000)),
        linhaAtual(linhaDe('1', 3003, QStringLiteral("TRES"), 50000)),
    });
    ImportacaoRH imp = a.logica();
    QCOMPARE(imp.importar(f, true), R::Falhou);
    QCOMPARE(despejo(a.inst.db), antes);
    // The SQL message reaches the log in CP1252 through Erro().Tratar, and exactly one error
    // reaches the handler.
    QVERIFY(a.log().contains(cp1252::encode(QStringLiteral("falha forçada no meio"))));
    QCOMPARE(a.erros.size(), 1);

    // With the trigger gone, the same file is imported in full: three new rows plus the altered
    // one make 4.
    a.inst.db.exec(QStringLiteral("DROP TRIGGER falha"));
    ImportacaoRH retry = a.logica();
    QCOMPARE(retry.importar(f, true), R::Importado);
    QCOMPARE(a.inst.db.count(QStringLiteral("SELECT count(*) FROM MOVIMENTO")), 4);
    QCOMPARE(a.row(3000)->MOV_NOME, QStringLiteral("ANTIGO ALTERADO"));
}

// A failure during exclusion must undo the earlier delete of the pending inclusion too. The view
// stays Ausentes so that the user can run excluirSegurados again.
void TestImportacao::falhaAoExcluirDesfazTudo() {
    Ambiente a;
    inserir(a.inst, vidaDe(2001, QStringLiteral("ZECA"), 0, 50000));
    inserir(a.inst, vidaDe(2002, QStringLiteral("ALVARO"), 0, 50000));
    inserir(a.inst, vidaDe(2003, QStringLiteral("BEATRIZ"), 1, 50000));
    ImportacaoRH imp = a.logica();
    QCOMPARE(imp.importar(
                 a.arquivo({linhaAtual(linhaDe('0', 2001, QStringLiteral("ZECA"), 50000))}), true),
             R::Importado);
    QCOMPARE(imp.vista(), V::Ausentes);
    // The delete of the pending inclusion runs first; the update then fails.
    a.inst.db.exec(
        QStringLiteral("CREATE TRIGGER falha BEFORE UPDATE ON MOVIMENTO WHEN NEW.MOV_TPMOV = 7 "
                       "BEGIN SELECT RAISE(ABORT, 'falha forçada ao excluir'); END"));
    // Dump taken after the import, so only the effect of excluirSegurados is compared.
    const QStringList antes = despejo(a.inst.db);
    QVERIFY(!imp.excluirSegurados());
    QCOMPARE(despejo(a.inst.db), antes);
    QVERIFY(a.log().contains(cp1252::encode(QStringLiteral("falha forçada ao excluir"))));
    QCOMPARE(imp.vista(), V::Ausentes);

    a.inst.db.exec(QStringLiteral("DROP TRIGGER falha"));
    QVERIFY(imp.excluirSegurados());
    QVERIFY(!a.row(2003));
    QCOMPARE(a.row(2002)->MOV_TPMOV, 7);
}

void TestImportacao::arquivoRecusadoNaoGravaNada() {
    Ambiente a;
    inserir(a.inst, vidaDe(1001, QStringLiteral("ANA"), 0, 50000));
    a.inst.db.exec(QStringLiteral("UPDATE MOVIMENTO SET MOV_FLGDUPL = 'S', MOV_FLGIMPORT = 'S'"));
    const QStringList antes = despejo(a.inst.db);
    Linha ruim = linhaDe('1', 1002, QString(), 50000);
    ruim.sexo = 9;
    ImportacaoRH imp = a.logica();
    QCOMPARE(imp.importar(a.arquivo({linhaAtual(linhaDe('2', 1001, QStringLiteral("ANA B"), 50000)),
                                     linhaAtual(ruim)}),
                          true),
             R::ComErros);
    QCOMPARE(despejo(a.inst.db), antes);
    // The message names each kind of problem once. The list row carries the line number, the empty
    // name and the problems joined with " / ".
    QCOMPARE(a.inst.ui.texts().last(),
             QStringLiteral("Há problemas nos dados abaixo do arq. a importar: \r\nNome\r\nSexo\r\n"
                            "Importação não efetuada!\r\n"));
    QCOMPARE(imp.vista(), V::Erros);
    QCOMPARE(imp.legenda(), QStringLiteral("Erros do Arquivo a ser Importado"));
    const QList<importacao::LinhaDeErro> esperadas{
        {2, QString(), QStringLiteral("Nome / Sexo / ")}};
    QCOMPARE(imp.lista(), esperadas);
    QCOMPARE(imp.continuar(), V::Fim);
}

// An empty path is refused before anything else: one warning is shown, with this title.
void TestImportacao::semArquivo() {
    Ambiente a;
    ImportacaoRH imp = a.logica();
    QCOMPARE(imp.importar(QString()), R::Recusado);
    QCOMPARE(a.inst.ui.shown.size(), size_t(1));
    QCOMPARE(a.inst.ui.shown.front().text, QStringLiteral("Favor selecionar o arquivo a importar"));
    QCOMPARE(a.inst.ui.shown.front().icon, Icon::Warning);
    QCOMPARE(a.inst.ui.shown.front().title,
             QStringLiteral("TREVALINOS - Movimentação Eletrônica de Segurados"));
}

// Four non-regular paths: a directory, a FIFO with no writer, a path that does not exist, and a
// character device.
void TestImportacao::caminhoQueNaoEArquivo_data() {
    QTest::addColumn<QString>("tipo");
    QTest::newRow("pasta") << QStringLiteral("pasta");
    QTest::newRow("fifo sem quem escreva") << QStringLiteral("fifo");
    QTest::newRow("ausente") << QStringLiteral("ausente");
    QTest::newRow("dispositivo") << QStringLiteral("dispositivo");
}

// A path that is no regular file is refused at once: the run neither waits
// on a FIFO nor reads a device without end, and no backup is taken for it.
void TestImportacao::caminhoQueNaoEArquivo() {
    QFETCH(QString, tipo);
    Ambiente a;
    inserir(a.inst, vidaDe(1001, QStringLiteral("ANA"), 0, 50000));
    // For "ausente" nothing is created at this path.
    QString caminho = a.inst.root() + QStringLiteral("/RH");
    if (tipo == QLatin1String("pasta"))
        QVERIFY(QDir().mkpath(caminho));
    else if (tipo == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(caminho).constData(), 0600), 0);
    else if (tipo == QLatin1String("dispositivo"))
        caminho = QStringLiteral("/dev/zero");
    ImportacaoRH imp = a.logica();
    // Each kind fails with one "cannot be opened" error. No backup file is left, and the existing
    // row is untouched.
    QCOMPARE(imp.importar(caminho, false), R::Falhou);
    QCOMPARE(a.erros, QStringList{QStringLiteral("Arquivo não pôde ser aberto: ") + caminho});
    QVERIFY(!QFileInfo::exists(a.inst.session.paths.backup()));
    QCOMPARE(a.inst.db.count(QStringLiteral("SELECT count(*) FROM MOVIMENTO")), qint64(1));
}

// Without the second argument, importar asks whether the file is the whole population. The queued
// answer true makes it so, and ANA, missing from the file, leads to the Ausentes view.
void TestImportacao::perguntaMassaToda() {
    Ambiente a;
    inserir(a.inst, vidaDe(1001, QStringLiteral("ANA"), 0, 50000));
    a.inst.ui.answers = {true};
    ImportacaoRH imp = a.logica();
    QCOMPARE(
        imp.importar(a.arquivo({linhaAtual(linhaDe('1', 1002, QStringLiteral("BIA"), 50000))})),
        R::Importado);
    QCOMPARE(a.inst.ui.shown.front().kind, RecordingInteraction::Shown::Question);
    QCOMPARE(a.inst.ui.shown.front().text,
             QStringLiteral("Considerar conteúdo do arquivo como 'MASSA TODA' ? "));
    QVERIFY(imp.massaToda());
    QCOMPARE(imp.vista(), V::Ausentes);
}

// SBG_TPIMPORT 2 selects the client's own layout, but there is no LAYOUT row for kSub. The file is
// refused with its own message, followed by a summary with no kinds and an empty list.
void TestImportacao::layoutProprioSemDefinicao() {
    Ambiente a({{QStringLiteral("SBG_TPIMPORT"), 2}});
    ImportacaoRH imp = a.logica();
    QCOMPARE(imp.importar(a.arquivo({QByteArray("qualquer coisa")}), false), R::ComErros);
    // The message, then the summary with no kind and an empty list.
    const QStringList textos = a.inst.ui.texts();
    QCOMPARE(textos.mid(textos.size() - 2),
             (QStringList{QStringLiteral("Definição do layout próprio não encontrada - "
                                         "Importação não efetuada"),
                          QStringLiteral("Há problemas nos dados abaixo do arq. a importar: "
                                         "\r\nImportação não efetuada!\r\n")}));
    QCOMPARE(imp.vista(), V::Erros);
    QCOMPARE(imp.legenda(), QStringLiteral("Erros do Arquivo a ser Importado"));
    QVERIFY(imp.lista().isEmpty());
    QCOMPARE(imp.continuar(), V::Fim);
    QCOMPARE(a.inst.db.count(QStringLiteral("SELECT count(*) FROM MOVIMENTO")), 0);
}

// Client layout with value at 51–60 and marital state at 61. "0000500050" reads 5000.50 and is
// stored as 5001 whole units, "15031980" is read as day, month, year, and 'F' and 'C' become 2.
void TestImportacao::layoutProprio() {
    Ambiente a({{QStringLiteral("SBG_TPIMPORT"), 2},
                {QStringLiteral("SBG_TPIDENT"), 1},
                {QStringLiteral("SBG_TIPO_CONJ"), 2}});
    QVariantMap layout{{QStringLiteral("LAY_CODSBG"), kSub},
                       {QStringLiteral("LAY_POS_NOMSEG"), 1},
                       {QStringLiteral("LAY_TAM_NOMSEG"), 30},
                       {QStringLiteral("LAY_POS_CPF"), 31},
                       {QStringLiteral("LAY_TAM_CPF"), 11},
                       {QStringLiteral("LAY_POS_DATNAS"), 42},
                       {QStringLiteral("LAY_TAM_DATNAS"), 8},
                       {QStringLiteral("LAY_FOR_DATNAS"), 1},
                       {QStringLiteral("LAY_POS_SEXO"), 50},
                       {QStringLiteral("LAY_TAM_SEXO"), 1},
                       {QStringLiteral("LAY_LIT_MASCULINO"), QStringLiteral("M")},
                       {QStringLiteral("LAY_LIT_FEMININO"), QStringLiteral("F")},
                       {QStringLiteral("LAY_POS_VALOR"), 51},
                       {QStringLiteral("LAY_TAM_VALOR"), 10},
                       {QStringLiteral("LAY_DEC_VALOR"), 2},
                       {QStringLiteral("LAY_POS_ESTCV"), 61},
                       {QStringLiteral("LAY_TAM_ESTCV"), 1},
                       {QStringLiteral("LAY_LIT_SOLTEIRO"), QStringLiteral("S")},
                       {QStringLiteral("LAY_LIT_CASADO"), QStringLiteral("C")},
                       {QStringLiteral("LAY_POS_TITCJ"), 0},
                       {QStringLiteral("LAY_FOR_TITCJ"), 0}};
    insertRow(a.inst.db, QStringLiteral("LAYOUT"), layout);
    const QString cpf = cpfDe(123456789);
    const QByteArray boa = QStringLiteral("JOANA D'ARC").leftJustified(30).toLatin1() +
                           cpf.toLatin1() + "15031980F0000500050C";
    const QByteArray sem =
        QByteArray(30, ' ') + cpfDe(123456780).toLatin1() + "15031980X0000500050C";

    ImportacaoRH falha = a.logica();
    QCOMPARE(falha.importar(a.arquivo({boa, sem}), false), R::ComErros);
    const QList<importacao::LinhaDeErro> esperadas{
        {2, QString(), QStringLiteral("Nome / Sexo / ")}};
    QCOMPARE(falha.lista(), esperadas);
    // After errors in the client layout, continuar() shows the layout definition, whose first
    // field is Nome.
    QCOMPARE(falha.continuar(), V::Layout);
    QVERIFY(!falha.layout().isEmpty());
    QCOMPARE(falha.layout().first().campo, QStringLiteral("Nome"));
    QCOMPARE(a.inst.db.count(QStringLiteral("SELECT count(*) FROM MOVIMENTO")), 0);

    ImportacaoRH imp = a.logica();
    QCOMPARE(imp.importar(a.arquivo({boa}), false), R::Importado);
    const std::optional<MovimentoValores> v = a.row(cpf.toLongLong());
    QVERIFY(v);
    // The apostrophe is removed from the stored name.
    QCOMPARE(v->MOV_NOME, QStringLiteral("JOANA DARC"));
    QCOMPARE(v->MOV_SEXO, 2);
    QCOMPARE(v->MOV_ESTCIVIL, 2);
    QCOMPARE(v->MOV_VALOR, Money::fromUnits(5001));  // 5000.50 in whole units
    QCOMPARE(v->MOV_DTNASC, QDate(1980, 3, 15));
    // The converted file LAYOUT_PROPRIO_<kSub>.txt is written under the data root, with no read
    // permission for group or others.
    const QFileInfo convertido(a.inst.root() + QStringLiteral("/LAYOUT_PROPRIO_") + kSub +
                               QStringLiteral(".txt"));
    QVERIFY(convertido.exists());
    QCOMPARE(convertido.permissions() & (QFile::ReadGroup | QFile::ReadOther),
             QFileDevice::Permissions());
}

// The folder and file are joined with exactly one slash, whether or not the folder ends in one. An
// empty file name gives an empty path.
void TestImportacao::caminhoCompleto_data() {
    QTest::addColumn<QString>("pasta");
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("raiz") << "/"
                          << "RH.TXT"
                          << "/RH.TXT";
    QTest::newRow("pasta") << "/home/rh"
                           << "rh.txt"
                           << "/home/rh/rh.txt";
    QTest::newRow("barra no fim") << "/home/rh/"
                                  << "RH.TXT"
                                  << "/home/rh/RH.TXT";
    QTest::newRow("nenhum") << "/home/rh"
                            << ""
                            << "";
}

// Pure function on strings; no Ambiente is needed.
void TestImportacao::caminhoCompleto() {
    QFETCH(QString, pasta);
    QFETCH(QString, arquivo);
    QFETCH(QString, esperado);
    QCOMPARE(ImportacaoRH::caminhoCompleto(pasta, arquivo), esperado);
}

// proprio selects layoutDeTeste. tipos are the problem kinds expected in the message, in order,
// and erros is the error text expected for each listed line.
void TestImportacao::linhasRecusadas_data() {
    QTest::addColumn<bool>("proprio");
    QTest::addColumn<QList<QByteArray>>("linhas");
    QTest::addColumn<QStringList>("tipos");
    QTest::addColumn<QStringList>("erros");
    using L = QList<QByteArray>;
    using S = QStringList;
    const QString kTit = QStringLiteral("Titular do Cônjuge");
    const QString kLinha = QStringLiteral("Linha do arquivo");
    // Titular line whose CPF comes from base 700; spouse rows name it, or fail to.
    const QByteArray tit = linhaAtual(linhaCpf('1', 700, QStringLiteral("NOVO TITULAR")));
    const qint64 idTit = cpfDe(700).toLongLong();
    const QString idente = QStringLiteral("Ident.Titular / ");
    const QString sem = QStringLiteral("Titular não encontrado / ");

    // A spouse's titular identification: digits, a CPF, a titular's.
    QTest::newRow("cônjuge de titular 1")
        << false << L{tit, linhaAtual(conjugeDe(701, 1, QStringLiteral("C")))} << S{kTit}
        << S{idente};
    QTest::newRow("cônjuge de titular 99999999999999")
        << false << L{tit, linhaAtual(conjugeDe(701, 99999999999999, QStringLiteral("C")))}
        << S{kTit} << S{idente};
    QTest::newRow("cônjuge de titular 0, que seria titular de si")
        << false << L{tit, linhaAtual(conjugeDe(701, 0, QStringLiteral("C")))} << S{kTit}
        << S{idente};
    // Overwrites 14 bytes at column 141 with a letter or a sign in the titular's identification.
    QTest::newRow("cônjuge de titular com letra")
        << false
        << L{tit, com(linhaAtual(conjugeDe(701, 0, QStringLiteral("C"))), 141, "0000000000070A")}
        << S{kTit} << S{idente};
    QTest::newRow("cônjuge de titular com sinal")
        << false
        << L{tit, com(linhaAtual(conjugeDe(701, 0, QStringLiteral("C"))), 141,
                      "-" + cpfDe(700).toLatin1().rightJustified(13, '0'))}
        << S{kTit} << S{idente};
    // A CPF that no titular holds, or a titular that appears only after its spouse, gives "Titular
    // não encontrado". The titular must already be known when the spouse line is read.
    QTest::newRow("cônjuge de CPF que nenhum titular tem")
        << false << L{tit, linhaAtual(conjugeDe(701, cpfDe(799).toLongLong(), QStringLiteral("C")))}
        << S{kTit} << S{sem};
    QTest::newRow("cônjuge antes do seu titular")
        << false << L{linhaAtual(conjugeDe(701, idTit, QStringLiteral("C"))), tit} << S{kTit}
        << S{sem};
    // A line that ends inside a number: never a smaller number.
    QTest::newRow("linha cortada no valor")
        << false << L{tit.left(135)} << S{QStringLiteral("Id.Titular/Conjuge"), kLinha}
        << S{QStringLiteral("Linha 1 termina dentro de Valor / Id.Tit.Cj. / ")};
    QTest::newRow("linha cortada na identificação do titular")
        << false << L{tit, linhaAtual(conjugeDe(701, idTit, QStringLiteral("C"))).left(150)}
        << S{kLinha} << S{QStringLiteral("Linha 2 termina dentro de Id.Titular/Conjuge / ")};
    // Bytes no name can hold nor a send file carry.
    for (const char b : {'\x7F', '\x81', '\x8D', '\x8F', '\x90', '\x9D'}) {
        QTest::newRow(qPrintable(QStringLiteral("nome com o byte %1").arg(uchar(b), 2, 16)))
            << false << L{com(tit, 20, QByteArray(1, b))} << S{kLinha}
            << S{QStringLiteral("Linha inválida / ")};
        QTest::newRow(
            qPrintable(QStringLiteral("próprio: nome com o byte %1").arg(uchar(b), 2, 16)))
            << true << L{com(linhaPropria(QStringLiteral("ANA"), 702), 3, QByteArray(1, b))}
            << S{kLinha} << S{QStringLiteral("Linha inválida / ")};
    }

    // The client's layout: records not separated are one line, refused.
    const QByteArray r1 = linhaPropria(QStringLiteral("UM"), 711);
    const QByteArray r2 = linhaPropria(QStringLiteral("DOIS"), 712);
    const QByteArray r3 = linhaPropria(QStringLiteral("TRES"), 713);
    // Records joined without a line end form one over-long line. NEL (0x85) and U+2028 in UTF-8
    // are not taken as line ends either.
    QTest::newRow("próprio: registros sem fim de linha")
        << true << L{r1 + r2 + r3} << S{kLinha} << S{QStringLiteral("Linha inválida / ")};
    QTest::newRow("próprio: dois registros sem fim de linha")
        << true << L{r1 + r2} << S{kLinha} << S{QStringLiteral("Linha inválida / ")};
    QTest::newRow("próprio: registros separados por NEL")
        << true << L{r1 + "\x85" + r2 + "\x85" + r3} << S{kLinha}
        << S{QStringLiteral("Linha inválida / ")};
    QTest::newRow("próprio: registros separados por U+2028")
        << true << L{r1 + "\xE2\x80\xA8" + r2 + "\xE2\x80\xA8" + r3} << S{kLinha}
        << S{QStringLiteral("Linha inválida / ")};
    // 70 bytes stop inside the value field (64–73).
    QTest::newRow("próprio: linha cortada no valor")
        << true << L{r1, r2.left(70)} << S{kLinha}
        << S{QStringLiteral("Linha 2 termina dentro de Valor / ")};
    // An 11-byte titular CPF with a letter, or all zeros, is rejected as Ident.Titular in the
    // client layout too.
    QTest::newRow("próprio: cônjuge de titular com letra")
        << true << L{r1, linhaPropria(QStringLiteral("C"), 714, 'C', "0000000071A")} << S{kTit}
        << S{idente};
    QTest::newRow("próprio: cônjuge de titular 0")
        << true << L{r1, linhaPropria(QStringLiteral("C"), 714, 'C', "00000000000")} << S{kTit}
        << S{idente};
    QTest::newRow("próprio: cônjuge sem titular")
        << true << L{r1, linhaPropria(QStringLiteral("C"), 714, 'C', cpfDe(799).toLatin1())}
        << S{kTit} << S{sem};
}

// Each row runs as a whole-population import with spouse cover and an existing titular. Line
// errors are not Errors, so the handler stays silent, and the run must list no absent lives and
// leave the dump as it was.
void TestImportacao::linhasRecusadas() {
    QFETCH(bool, proprio);
    QFETCH(QList<QByteArray>, linhas);
    QFETCH(QStringList, tipos);
    QFETCH(QStringList, erros);
    // SBG_TPIMPORT 2 switches to the client layout, and its LAYOUT row is inserted right after the
    // subgroup exists.
    QVariantMap sub = kComConjuge;
    if (proprio)
        sub[QStringLiteral("SBG_TPIMPORT")] = 2;
    Ambiente a(sub);
    if (proprio)
        insertRow(a.inst.db, QStringLiteral("LAYOUT"), layoutDeTeste());
    // Stored with MOV_CPF equal to its identification, so a spouse line naming cpfDe(kBaseTitular)
    // can match it.
    MovimentoValores antigo = vidaDe(cpfDe(kBaseTitular).toLongLong(), kTitular, 0, 50000);
    antigo.MOV_CPF = antigo.MOV_IDENT;
    inserir(a.inst, antigo);
    const QStringList antes = despejo(a.inst.db);

    // A whole-population file: nothing is listed to exclude either.
    ImportacaoRH imp = a.logica();
    QCOMPARE(imp.importar(a.arquivo(linhas), true), R::ComErros);
    QVERIFY2(a.erros.isEmpty(), qPrintable(a.erros.join(u'\n')));
    QCOMPARE(a.inst.ui.texts().last(),
             QStringLiteral("Há problemas nos dados abaixo do arq. a importar: \r\n") +
                 tipos.join(QStringLiteral("\r\n")) +
                 QStringLiteral("\r\nImportação não efetuada!\r\n"));
    QStringList lista;
    for (const importacao::LinhaDeErro& l : imp.lista())
        lista << l.erros;
    QCOMPARE(lista, erros);
    QCOMPARE(imp.vista(), V::Erros);
    QVERIFY(imp.ausentes().isEmpty());
    QCOMPARE(despejo(a.inst.db), antes);
}

// A spouse whose titular exists only in MOVIMENTO, not in the file, is imported in both layouts.
// Its row goes under the titular's identification with tipo 2 and the spouse's own CPF.
void TestImportacao::conjugeDeTitularDoMovimento() {
    // The titular may be in the movement already, in either layout.
    for (const bool proprio : {false, true}) {
        QVariantMap sub = kComConjuge;
        if (proprio)
            sub[QStringLiteral("SBG_TPIMPORT")] = 2;
        Ambiente a(sub);
        if (proprio)
            insertRow(a.inst.db, QStringLiteral("LAYOUT"), layoutDeTeste());
        const qint64 idTit = cpfDe(kBaseTitular).toLongLong();
        MovimentoValores antigo = vidaDe(idTit, kTitular, 0, 50000);
        antigo.MOV_CPF = idTit;
        inserir(a.inst, antigo);
        const QByteArray linha =
            proprio
                ? linhaPropria(QStringLiteral("CONJUGE"), 720, 'C', cpfDe(kBaseTitular).toLatin1())
                : linhaAtual(conjugeDe(720, idTit, QStringLiteral("CONJUGE")));
        ImportacaoRH imp = a.logica();
        QCOMPARE(imp.importar(a.arquivo({linha}), false), R::Importado);
        const std::optional<MovimentoValores> c = a.row(idTit, 2);
        QVERIFY(c);
        QCOMPARE(c->MOV_NOME, QStringLiteral("CONJUGE"));
        QCOMPARE(c->MOV_CPF, cpfDe(720).toLongLong());
    }
}

// QtTest entry point without a GUI application; the moc output below supplies the slot table.
QTEST_GUILESS_MAIN(TestImportacao)
#include "tst_importacao.moc"
