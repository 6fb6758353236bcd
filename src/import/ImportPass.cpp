/*
 * Applies each validated HR line to the subgroup's MOVIMENTO rows. A line's record becomes row
 * values, its life is read by identification and type, and the line then includes, alters or
 * excludes that life, or is set aside. MOV_FLGDUPL 'S' is the mark a line leaves on a row it
 * reached, so a later line for the same life is taken as a duplicate. m_semLinha does the same for
 * lives that have no row to carry the mark. Every age used for capital and declaration checks is
 * taken on the run's date given at construction.
 */
#include "import/ImportPass.h"

#include "common/Dates.h"
#include "database/Database.h"
#include "import/ImportText.h"
#include "import/ImportacaoRH.h"
#include "movement/MovementWriters.h"
#include "movement/ValidationRules.h"
#include "session/Sessao.h"

namespace quorvel::importacao {

namespace {

// The stored emission date when a document has none; semDocumento and difere compare against it.
const QString kSemEmissao = QStringLiteral("00/00/0000");

// An invalid or empty birth date gives age 0 and is not passed to Calcula_Idade.
int idade(const QDate& nascimento, const QDate& hoje) {
    return nascimento.isValid() ? Calcula_Idade(nascimento, hoje) : 0;
}

// Blank or all-space text becomes kSemEmissao, so "" and "   " compare equal to the stored
// "00/00/0000".
QString emissao(const QString& t) {
    const QString s = semBrancos(t);
    return s.isEmpty() ? kSemEmissao : s;
}

// A document counts as absent only when the number, issuer and state are all blank and the
// emission date is the placeholder.
bool semDocumento(const MovimentoValores& v) {
    return semBrancos(v.MOV_DOCTO_NUM).isEmpty() && semBrancos(v.MOV_DOCTO_ORGAO).isEmpty() &&
           semBrancos(v.MOV_DOCTO_UF).isEmpty() && emissao(v.MOV_DOCTO_EMISS) == kSemEmissao;
}

// All four document fields move together, so a row never mixes the line's document with the row's.
void levarDocumento(const MovimentoValores& de, MovimentoValores& para) {
    para.MOV_DOCTO_NUM = de.MOV_DOCTO_NUM;
    para.MOV_DOCTO_ORGAO = de.MOV_DOCTO_ORGAO;
    para.MOV_DOCTO_UF = de.MOV_DOCTO_UF;
    para.MOV_DOCTO_EMISS = de.MOV_DOCTO_EMISS;
}

// The flag is inverted: a true result from Verifica_DSA is stored as "N" and a false one as "S".
QString sn(bool declaracao) {
    return declaracao ? QStringLiteral("N") : QStringLiteral("S");
}

}  // namespace

// Any MOV_TIPO text other than "2" becomes a titular (1); numeric texts that do not parse give 0.
MovimentoValores valoresDoRegistro(const RegistroImportacao& r) {
    MovimentoValores v;
    v.MOV_IDENT = r.MOV_IDENT.toLongLong();
    v.MOV_TIPO = r.MOV_TIPO == QStringLiteral("2") ? 2 : 1;
    v.MOV_NOME = r.MOV_NOME;
    v.MOV_DTNASC = dataExata(r.MOV_DTNASC);
    v.MOV_SEXO = r.MOV_SEXO.toInt();
    v.MOV_ESTCIVIL = r.MOV_ESTCIVIL.toInt();
    v.MOV_DTMOV = dataExata(r.MOV_DTMOV);
    v.MOV_VALOR = r.MOV_VALOR;
    v.MOV_CPF = r.MOV_CPF.toLongLong();
    v.MOV_PIS = r.MOV_PIS.toLongLong();
    v.MOV_MATRICULA = r.MOV_MATRICULA.toLongLong();
    v.MOV_DOCTO_NUM = r.MOV_DOCTO_NUM;
    v.MOV_DOCTO_ORGAO = r.MOV_DOCTO_ORGAO;
    v.MOV_DOCTO_UF = r.MOV_DOCTO_UF;
    v.MOV_DOCTO_EMISS = emissao(r.MOV_DOCTO_EMISS);
    v.MOV_IDTITCONJ = r.MOV_IDTITCONJ.toLongLong();
    // For example, a spouse line with IDENT 123 and IDTITCONJ 456 is keyed (456, 2); with
    // IDTITCONJ 0 it is keyed (123, 2) and IDTITCONJ is set to 123.
    if (v.MOV_TIPO == 2) {
        // The spouse's row is its titular's identification with type 2;
        // its own identification lives on in its CPF.
        if (v.MOV_IDTITCONJ != 0)
            v.MOV_IDENT = v.MOV_IDTITCONJ;
        else
            v.MOV_IDTITCONJ = v.MOV_IDENT;
    } else {
        // A titular never carries a titular link, whatever the line gave.
        v.MOV_IDTITCONJ = 0;
    }
    return v;
}

// Checks run in order: personal fields first, then the value, and then, for the current layout
// only, PIS and document.
bool difere(const MovimentoValores& row, const MovimentoValores& l, const Parametros& p,
            const QDate& hoje, bool anterior) {
    if (semBrancos(row.MOV_NOME) != semBrancos(l.MOV_NOME) || row.MOV_DTNASC != l.MOV_DTNASC ||
        row.MOV_SEXO != l.MOV_SEXO || row.MOV_ESTCIVIL != l.MOV_ESTCIVIL ||
        row.MOV_CPF != l.MOV_CPF || row.MOV_MATRICULA != l.MOV_MATRICULA)
        return true;
    // With SBG_TPVALOR 1 the values are compared by the capital each gives at its own age, so two
    // salaries that give the same capital are not a difference.
    if (p.SBG_TPVALOR == 1) {
        if (Capital_Do_Salario(p, row.MOV_VALOR, idade(row.MOV_DTNASC, hoje)) !=
            Capital_Do_Salario(p, l.MOV_VALOR, idade(l.MOV_DTNASC, hoje)))
            return true;
    } else if (row.MOV_VALOR != l.MOV_VALOR) {
        return true;
    }
    // The previous layout carries no PIS or document, so those fields are not compared.
    if (anterior)
        return false;
    return row.MOV_PIS != l.MOV_PIS ||
           semBrancos(row.MOV_DOCTO_NUM) != semBrancos(l.MOV_DOCTO_NUM) ||
           semBrancos(row.MOV_DOCTO_ORGAO) != semBrancos(l.MOV_DOCTO_ORGAO) ||
           semBrancos(row.MOV_DOCTO_UF) != semBrancos(l.MOV_DOCTO_UF) ||
           emissao(row.MOV_DOCTO_EMISS) != emissao(l.MOV_DOCTO_EMISS);
}

// The column list is joined once, as "A, B, C", and the SELECT is kept for every ler call; fromRow
// reads the columns from index 0 in that order.
PassoDeImportacao::PassoDeImportacao(Sessao& s, bool massaToda, bool anterior, QDate hoje)
    : m_s(s), m_massaToda(massaToda), m_anterior(anterior), m_hoje(hoje) {
    m_destino.codigoSelecionado = s.CodSubgrupo;
    QString colunas;
    for (const QString& c : MovimentoValores::colunas())
        colunas += (colunas.isEmpty() ? QString() : QStringLiteral(", ")) + c;
    m_selecao = QStringLiteral(
                    "SELECT %1 FROM MOVIMENTO WHERE MOV_CODSBG = ? AND MOV_IDENT = ? "
                    "AND MOV_TIPO = ?")
                    .arg(colunas);
}

// Each returned row overwrites out, so the last one wins; no row gives nullopt.
std::optional<MovimentoValores> PassoDeImportacao::ler(qint64 ident, int tipo) {
    std::optional<MovimentoValores> out;
    m_s.Conexao.forEachRow(m_selecao, {m_s.CodSubgrupo, ident, tipo},
                           [&out](const Row& r) { out = MovimentoValores::fromRow(r, 0); });
    return out;
}

bool PassoDeImportacao::titularPresente(qint64 ident) {
    bool achou = false;
    m_s.Conexao.forEachRow(QStringLiteral("SELECT 1 FROM MOVIMENTO WHERE MOV_CODSBG = ? AND "
                                          "MOV_IDENT = ? AND MOV_TIPO = 1"),
                           {m_s.CodSubgrupo, ident}, [&achou](const Row&) { achou = true; });
    return achou;
}

// The order of checks matters: lives without a row first, then the row read, then its mark, then
// exclusion versus change.
void PassoDeImportacao::linha(const RegistroImportacao& r) {
    MovimentoValores v = valoresDoRegistro(r);
    const bool exclusao = r.tipoMovimento == QStringLiteral("3");
    const Chave chave{v.MOV_IDENT, v.MOV_TIPO};
    // A life already reached that has no row: a second line for it is a duplicate.
    if (m_semLinha.contains(chave)) {
        m_desprezadas.append({r.numeroDaLinha, v.MOV_NOME, kDuplicada});
        return;
    }
    const std::optional<MovimentoValores> row = ler(v.MOV_IDENT, v.MOV_TIPO);
    if (!row) {
        // Excluding a life the movement does not hold would include it.
        if (exclusao) {
            m_semLinha.insert(chave);
            m_desprezadas.append({r.numeroDaLinha, v.MOV_NOME, kExclusaoNaoEncontrada});
            return;
        }
        // incluir writes the row already marked 'S', so a later line for the same life hits the
        // MOV_FLGDUPL check below.
        incluir(std::move(v));
        return;
    }
    // Marked by a line before (an inclusion is written marked).
    if (row->MOV_FLGDUPL == QStringLiteral("S")) {
        m_desprezadas.append({r.numeroDaLinha, v.MOV_NOME, kDuplicada});
        return;
    }
    // Deleting a pending inclusion leaves no row to carry the mark, so the key goes into
    // m_semLinha to keep a later line from including it again.
    if (exclusao) {
        if (row->MOV_TPMOV == 1)
            m_semLinha.insert(chave);
        excluir(*row);
        return;
    }
    // The row is marked even when nothing changes, so a second line is a duplicate; an excluded
    // row (type 7) is marked but never altered.
    marcar(*row);
    if (row->MOV_TPMOV != 7)
        alterar(*row, std::move(v));
}

// A new row gets type 1, certificate "0", no previous capital or premium and admission at the
// subgroup's start, and is flagged as imported and marked.
void PassoDeImportacao::incluir(MovimentoValores v) {
    const Parametros& p = m_s.parametros;
    v.MOV_TPMOV = 1;
    v.MOV_CERTIFIC = QStringLiteral("0");
    v.MOV_CAPITAL_ANT = 0;
    v.MOV_PREMIO_ANT = Money();
    v.MOV_ADMISSAO = p.SBG_INICVIG;
    v.MOV_FLGIMPORT = QStringLiteral("S");
    v.MOV_FLGDUPL = QStringLiteral("S");
    v.MOV_CERTIFIC_TIT = 0;
    // The declaration is judged as an inclusion with no previous capital.
    const Money capital = Capital_Da_Vida(p, v.MOV_VALOR, idade(v.MOV_DTNASC, m_hoje));
    v.MOV_FLAG_PROPOSTA = sn(Verifica_DSA(p, 1, capital, Money()));
    TABELA_MOVIM_INCL(m_s.Conexao, m_s.ui, m_destino, v);
}

void PassoDeImportacao::alterar(const MovimentoValores& row, MovimentoValores v) {
    const Parametros& p = m_s.parametros;
    // The previous layout keeps the row's PIS and document because the line has none; the current
    // layout keeps the row's document only when the line gives none at all.
    if (m_anterior) {
        v.MOV_PIS = row.MOV_PIS;
        levarDocumento(row, v);
    } else if (semDocumento(v)) {
        levarDocumento(row, v);
    }
    // An unchanged line writes nothing; linha has already marked the row.
    if (!difere(row, v, p, m_hoje, m_anterior))
        return;
    // A pending inclusion stays an inclusion, and its declaration is
    // judged as one.
    const int tipo = row.MOV_TPMOV == 1 ? 1 : 2;
    v.MOV_TPMOV = tipo;
    v.MOV_CERTIFIC = row.MOV_CERTIFIC;
    v.MOV_CERTIFIC_TIT = 0;
    const Money capital = Capital_Da_Vida(p, v.MOV_VALOR, idade(v.MOV_DTNASC, m_hoje));
    // A pending inclusion has no previous capital; otherwise it is derived from the row's stored
    // capital and value.
    const Money anterior =
        tipo == 1 ? Money()
                  : Money::fromUnits(Capital_Anterior(p, row.MOV_CAPITAL_ANT, row.MOV_VALOR));
    v.MOV_FLAG_PROPOSTA = sn(Verifica_DSA(p, tipo, capital, anterior));
    TABELA_MOVIM_ALTER(m_s.Conexao, m_destino, v);
}

void PassoDeImportacao::excluir(const MovimentoValores& row) {
    const QVariantList chave{m_s.CodSubgrupo, row.MOV_IDENT, row.MOV_TIPO};
    // A pending inclusion is deleted outright rather than turned into an exclusion.
    if (row.MOV_TPMOV == 1) {
        // Never sent: the insurer does not know the life, so it goes, as
        // the entry screen does it.
        m_s.Conexao.exec(QStringLiteral("DELETE FROM MOVIMENTO WHERE MOV_CODSBG = ? AND "
                                        "MOV_IDENT = ? AND MOV_TIPO = ?"),
                         chave);
        return;
    }
    if (row.MOV_TPMOV == 7) {
        // Already excluded: its date stays the one it was excluded with.
        m_s.Conexao.exec(QStringLiteral("UPDATE MOVIMENTO SET MOV_FLGDUPL = 'S' WHERE "
                                        "MOV_CODSBG = ? AND MOV_IDENT = ? AND MOV_TIPO = ?"),
                         chave);
        return;
    }
    // An active row becomes type 7, dated at the subgroup's start and marked; the date comes first
    // in the bound values to match the first placeholder.
    m_s.Conexao.exec(QStringLiteral("UPDATE MOVIMENTO SET MOV_TPMOV = 7, MOV_DTMOV = ?, "
                                    "MOV_FLGDUPL = 'S' WHERE MOV_CODSBG = ? AND MOV_IDENT = ? "
                                    "AND MOV_TIPO = ?"),
                     QVariantList{dates::toIso(m_s.parametros.SBG_INICVIG)} + chave);
}

// For the whole mass, a reached row is also flagged as imported.
void PassoDeImportacao::marcar(const MovimentoValores& row) {
    const QVariantList chave{m_s.CodSubgrupo, row.MOV_IDENT, row.MOV_TIPO};
    if (m_massaToda)
        m_s.Conexao.exec(QStringLiteral("UPDATE MOVIMENTO SET MOV_FLGDUPL = 'S', MOV_FLGIMPORT = "
                                        "'S' WHERE MOV_CODSBG = ? AND MOV_IDENT = ? AND "
                                        "MOV_TIPO = ?"),
                         chave);
    else
        m_s.Conexao.exec(QStringLiteral("UPDATE MOVIMENTO SET MOV_FLGDUPL = 'S' WHERE "
                                        "MOV_CODSBG = ? AND MOV_IDENT = ? AND MOV_TIPO = ?"),
                         chave);
}

}  // namespace quorvel::importacao
