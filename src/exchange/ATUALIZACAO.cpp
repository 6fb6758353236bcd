/*
 * Writes the records of a received file into the database for the session's subgroup. The key
 * check fills the invoice numbers in the shared EstadoRecepcao and refuses an invoice already
 * present. The master record then replaces the PARAMETRO row and reloads the session parameters.
 * Each life adds a VIDAS row whose identifier depends on those reloaded parameters. The totals,
 * and in the short layout the slip, add one FATURA row using the emission order and grouping saved
 * with the parameters; BOLETO and LAYOUT rows follow their own records. Every writer runs inside
 * labelled, so a failure carries "ATUALIZACAO - " plus that writer's word, and the short or long
 * Variant picks which record fields feed several columns.
 */
#include "exchange/ATUALIZACAO.h"

#include <QStringList>
#include <array>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

#include "common/Dates.h"
#include "common/Error.h"
#include "database/Database.h"
#include "database/SchemaNames.h"
#include "exchange/ReceivedValues.h"
#include "exchange/Recepcao.h"
#include "session/Sessao.h"

namespace quorvel::exchange {

namespace {

using Row = std::vector<std::pair<QString, QVariant>>;
namespace v = valores;

namespace tipo0 = recebido::tipo0;
namespace tipo1 = recebido::tipo1;
namespace tipo2 = recebido::tipo2;
namespace tipo5 = recebido::tipo5;
namespace tipo6 = recebido::tipo6;
namespace tipo7 = recebido::tipo7;
namespace tipo8 = recebido::tipo8;
namespace tipo9 = recebido::tipo9;
using recebido::numerado;

// Prefix of the source given to every relabelled error.
const QString kSource = QStringLiteral("ATUALIZACAO - ");
// A single space for text columns this file gives no value.
const QString kSpace = QStringLiteral(" ");

QString c(const char* name) {
    return QLatin1String(name);
}
// For example num("SBG_COBERT_", 3) gives "SBG_COBERT_3".
QString num(const char* base, int i) {
    return QLatin1String(base) + QString::number(i);
}

// Builds a new statement on each call, with one '?' per entry in row order, and binds the values
// by position. A row of columns A and B gives "INSERT INTO T (A, B) VALUES (?, ?)".
void insert(Database& db, const char* table, const Row& row) {
    QStringList cols;
    QStringList marks;
    QVariantList values;
    for (const auto& [col, value] : row) {
        cols << col;
        marks << QStringLiteral("?");
        values << value;
    }
    db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(QLatin1String(table), cols.join(QStringLiteral(", ")),
                     marks.join(QStringLiteral(", "))),
            values);
}

// A row written once per received life: its columns are static strings, given
// in the same order for every row, and its statement is built from the first.
class InsertFixo {
public:
    // Keeps the pointer only, so the table name must be a string that lives as long as this
    // object.
    explicit InsertFixo(const char* table) : m_table(table) {}

    // Called before each row. Values and position are reset; the column list is cleared only while
    // no statement exists, so a first row started again does not carry over old columns.
    void inicio() {
        m_values.clear();
        m_proxima = 0;
        if (m_sql.isEmpty())
            m_cols.clear();
    }

    // Before the first exec it records the column. Afterwards each column must be the very pointer
    // recorded at the same position. The test compares addresses, not text, so every row must pass
    // the same constants; a mismatch or an extra column throws.
    InsertFixo& add(const char* col, QVariant value) {
        if (m_sql.isEmpty())
            m_cols.push_back(col);
        else if (m_proxima >= m_cols.size() || m_cols[m_proxima] != col)
            diferente();
        ++m_proxima;
        m_values.append(std::move(value));
        return *this;
    }

    // The first exec builds the statement from the recorded columns. Every later row must supply
    // exactly that many, else it throws before anything is written.
    void exec(Database& db) {
        if (m_sql.isEmpty()) {
            QStringList cols;
            QStringList marks;
            for (const char* col : m_cols) {
                cols << QLatin1String(col);
                marks << QStringLiteral("?");
            }
            m_sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(QLatin1String(m_table), cols.join(QStringLiteral(", ")),
                             marks.join(QStringLiteral(", ")));
        } else if (m_proxima != m_cols.size()) {
            diferente();
        }
        db.exec(m_sql, m_values);
    }

private:
    // A user error naming the table, raised whenever a row's columns differ from the first row's.
    [[noreturn]] void diferente() const {
        throw Error::user(QString(),
                          QStringLiteral("Colunas diferentes em ") + QLatin1String(m_table));
    }

    const char* m_table;
    QString m_sql;
    std::vector<const char*> m_cols;
    QVariantList m_values;
    // Index of the next column that add expects, checked against m_cols.
    size_t m_proxima = 0;
};

// Runs WRITE and raises any failure under the writer's own source.
template <class F>
void labelled(const QString& word, F&& write) {
    // Any Error from the writer is thrown again with the source "ATUALIZACAO - " plus WORD, for
    // example "ATUALIZACAO - VIDAS".
    try {
        write();
    } catch (const Error& e) {
        throw e.relabelled(kSource + word);
    }
}

// The last age limit before the first empty tier.
QString idadeImplPadrao(const CPY_Mestre& m) {
    // Scans tiers 1 to 6 in order. With ages 60, 65, 0, 70 the loop stops at tier 3 and returns
    // "65", ignoring tier 4; if tier 1 is 0 it returns "0".
    qint64 last = 0;
    for (int i = 1; i <= 6; ++i) {
        const qint64 age =
            v::numero(m.value(numerado(tipo1::IDADE_ATE, i)), numerado(tipo1::IDADE_ATE, i).nome)
                .toLongLong();
        if (age == 0)
            break;
        last = age;
    }
    return QString::number(last);
}

}  // namespace

// Keeps references to the session and the state, so both must outlive this object.
ATUALIZACAO::ATUALIZACAO(Sessao& sessao, EstadoRecepcao& estado, Variant variant)
    : m_sessao(sessao), m_estado(estado), m_variant(variant) {}

void ATUALIZACAO::MESTRE_0(const CPY_Chave& chave) {
    // In a transfer the key is neither checked nor recorded; the state's numbers then come only
    // from the lives.
    if (m_estado.modo == ModoRecepcao::Transferencia)
        return;
    labelled(QStringLiteral("MESTRE_0"), [&] {
        const QString code = m_sessao.CodSubgrupo;
        // A file for another subgroup is refused before anything is written.
        if (chave.codigoSubgrupo() != code) {
            throw Error::user(QString(), kOutroSubgrupo);
        }
        const qint64 fatura = v::numero(chave.NUMFAT, "NUMFAT").toLongLong();
        const qint64 refatura = v::numero(chave.NUMREFAT, "NUMREFAT").toLongLong();
        // The ranges are 0 to 2147483647 for the invoice and 0 to 32767 for the re-invoice, so the
        // narrowing casts just below cannot wrap.
        if (fatura > std::numeric_limits<qint32>::max() || fatura < 0 ||
            refatura > std::numeric_limits<qint16>::max() || refatura < 0) {
            throw Error::user(QString(), QStringLiteral("Número de fatura inválido: ") +
                                             chave.NUMFAT + QLatin1Char('/') + chave.NUMREFAT);
        }
        m_estado.numeroFatura = qint32(fatura);
        m_estado.numeroRefatura = qint16(refatura);
        // Its lives tell it as well as its FATURA row.
        if (m_sessao.Conexao.exists(
                QStringLiteral("SELECT 1 FROM FATURA WHERE FAT_CODSBG = ? AND FAT_FATURA = ? "
                               "AND FAT_REFATURA = ? UNION ALL SELECT 1 FROM VIDAS WHERE "
                               "VIDA_CODSBG = ? AND VIDA_FATURA = ? AND VIDA_REFAT = ?"),
                {code, fatura, refatura, code, fatura, refatura})) {
            // A row in either half of the UNION refuses the file. The three keys are bound twice,
            // once for each half.
            throw Error::user(QString(), kFaturaRepetida);
        }
        // The PARAMETRO row is replaced only once the whole master record is
        // read (ATUALIZA_PARAMETRO), so a refused file never loses it.
    });
}

// Replaces the subgroup's PARAMETRO row from the master record, then copies the same values into
// the session parameters and the reception state, which the later writers read.
void ATUALIZACAO::ATUALIZA_PARAMETRO(const CPY_Mestre& m) {
    labelled(QStringLiteral("Atualiza Parâmetro"), [&] {
        using namespace db;
        const QString code = m.codigoSubgrupo();
        const auto f = [&](const Campo& field) { return m.value(field); };
        QString idadeImpl = f(tipo1::IDADE_IMPL);
        // An empty implantation age falls back to the last filled tier age, as computed by
        // idadeImplPadrao.
        if (idadeImpl.isEmpty())
            idadeImpl = idadeImplPadrao(m);
        // "S" only when the field is exactly "S"; any other value, empty included, gives "N".
        const QString novoSistema = f(tipo0::longo::ID_SIST_ORIGEM) == QStringLiteral("S")
                                        ? QStringLiteral("S")
                                        : QStringLiteral("N");
        // Today's date serves as both the last-sent and the last-received date.
        const QString today = dates::toIso(m_sessao.clock.today());

        // The entries' order is the column order of the INSERT built by insert.
        Row row = {
            {c(SBG_CODSBG), code},
            {c(SBG_NOME), f(tipo0::SBG_NOME)},
            {c(SBG_ENDERECO), f(tipo0::SBG_ENDER)},
            {c(SBG_BAIRRO), f(tipo0::SBG_BAIRRO)},
            {c(SBG_CIDADE), f(tipo0::SBG_CIDADE)},
            {c(SBG_ESTADO), f(tipo0::SBG_ESTADO)},
            {c(SBG_CEP), f(tipo0::SBG_CEP)},
            {c(SBG_CGC), f(tipo0::SBG_CGC)},
            {c(SBG_CAPMIN), v::numero(f(tipo1::CAP_MIN), tipo1::CAP_MIN.nome)},
        };
        // Six tiers, each adding its maximum age and then its maximum capital.
        for (int i = 1; i <= 6; ++i) {
            row.push_back(
                {num("SBG_IDADE_MAX_", i), v::numero(m.value(numerado(tipo1::IDADE_ATE, i)),
                                                     numerado(tipo1::IDADE_ATE, i).nome)});
            row.push_back({num("SBG_CAPMAX_", i), v::numero(m.value(numerado(tipo1::CAP_MAX, i)),
                                                            numerado(tipo1::CAP_MAX, i).nome)});
        }
        // Nine coverages, each adding its code and then its percentage, converted by centavos.
        for (int i = 1; i <= 9; ++i) {
            row.push_back({num("SBG_COBERT_", i), m.value(numerado(tipo2::COBERTURAS, i))});
            row.push_back(
                {num("SBG_PERCCOB_", i), v::centavos(m.value(numerado(tipo2::PERC_COBERT, i)),
                                                     numerado(tipo2::PERC_COBERT, i).nome)});
        }
        const Row rest = {
            {c(SBG_DTULTFAT), v::data(f(tipo1::DT_PROCESS), tipo1::DT_PROCESS.nome)},
            {c(SBG_DTPROXENV), v::data(f(tipo1::DT_LIM_ENV), tipo1::DT_LIM_ENV.nome)},
            {c(SBG_DTULTENV), today},
            {c(SBG_DTULTREC), today},
            {c(SBG_TPVALOR), v::numero(f(tipo1::TP_VALOR), tipo1::TP_VALOR.nome)},
            {c(SBG_MULTSAL), v::numero(f(tipo1::MULT_SALARIO), tipo1::MULT_SALARIO.nome)},
            {c(SBG_TPIDENT), v::numero(f(tipo1::TP_CONTR), tipo1::TP_CONTR.nome)},
            {c(SBG_TPRESP), v::numero(f(tipo1::TP_RESPONS), tipo1::TP_RESPONS.nome)},
            {c(SBG_EMAILSUC), kSpace},
            {c(SBG_TPIMPORT), v::numero(f(tipo1::TP_LAYOUT), tipo1::TP_LAYOUT.nome)},
            {c(SBG_CORRETOR_COD), v::numero(f(tipo0::COD_CORR), tipo0::COD_CORR.nome)},
            {c(SBG_CORRETOR_NOME), f(tipo0::NOME_CORR)},
            {c(SBG_UP_COD), v::numero(f(tipo0::curto::COD_UP), tipo0::curto::COD_UP.nome)},
            {c(SBG_UP_NOME), f(tipo0::curto::NOME_UP)},
            {c(SBG_ASSISTCOM_COD), v::numero(f(tipo1::ASSIST_COM_COD), tipo1::ASSIST_COM_COD.nome)},
            {c(SBG_ASSISTCOM_NOME), f(tipo1::ASSIST_COM_NOME)},
            {c(SBG_FORMA_EMISSAO), f(tipo1::FORMA_PAGTO)},
            {c(SBG_ORDEM_EMISSAO), f(tipo1::ORDEM_EMISS)},
            {c(SBG_ASSISTENCIA), f(tipo2::ASSISTENCIA)},
            {c(SBG_VLASSIST), v::centavos(f(tipo2::VALOR_ASSIS), tipo2::VALOR_ASSIS.nome)},
            {c(SBG_INICVIG), v::data(f(tipo1::INICVIG), tipo1::INICVIG.nome)},
            {c(SBG_TERMVIG), v::data(f(tipo1::TERMVIG), tipo1::TERMVIG.nome)},
            {c(SBG_CORRETOR_SUSEP), f(tipo0::SUSEP_CORR)},
            {c(SBG_TIPO_CONJ), v::numero(f(tipo2::TP_CONJUGE), tipo2::TP_CONJUGE.nome)},
            {c(SBG_PERC_CAP_CONJ), v::numero(f(tipo2::PERC_COB_CONJ), tipo2::PERC_COB_CONJ.nome)},
            {c(SBG_BLOQ), 0},
            {c(SBG_CONTRIB), f(tipo0::CONTRIB)},
            {c(SBG_COBERT_FILHOS), f(tipo2::COBERT_FILHOS)},
            {c(SBG_PERC_COB_FIL), v::numero(f(tipo2::PERC_COB_FIL), tipo2::PERC_COB_FIL.nome)},
            {c(SBG_NOVO), f(tipo0::NOVO)},
            {c(SBG_IMPR_DPS), f(tipo1::IMPR_DPS)},
            {c(SBG_IDADE_IMPL), v::numero(idadeImpl, tipo1::IDADE_IMPL.nome)},
            {c(SBG_MIGR_NTV), novoSistema},
            {c(SBG_COD_NTV_TREV), f(tipo0::longo::CODSBG_TREV)},
            {c(SBG_ESTR_VENDA),
             v::numero(f(tipo0::longo::ESTR_VENDA), tipo0::longo::ESTR_VENDA.nome)},
            {c(SBG_ESTR_APOIO),
             v::numero(f(tipo0::longo::ESTR_APOIO), tipo0::longo::ESTR_APOIO.nome)},
            {c(SBG_ACAO_VENDA),
             v::numero(f(tipo0::longo::ACAO_VENDA), tipo0::longo::ACAO_VENDA.nome)},
            {c(SBG_ACAO_APOIO),
             v::numero(f(tipo0::longo::ACAO_APOIO), tipo0::longo::ACAO_APOIO.nome)},
            {c(SBG_DPS), f(tipo1::longo::SBG_DPS)},
            {c(SBG_FLG_MATR), f(tipo1::longo::FLG_MATRI)},
            {c(SBG_DT_PROX_FAT),
             v::data(f(tipo1::longo::DT_PROX_FAT), tipo1::longo::DT_PROX_FAT.nome)},
            {c(SBG_NOME_ESTIP), f(tipo1::longo::NOME_ESTIPUL)},
            {c(SBG_COD_CIA), v::numero(f(tipo2::longo::COD_CIA), tipo2::longo::COD_CIA.nome)},
            {c(SBG_COD_UNID_EMIS),
             v::numero(f(tipo2::longo::COD_UNID_EMIS), tipo2::longo::COD_UNID_EMIS.nome)},
            {c(SBG_COD_RAMO), v::numero(f(tipo2::longo::COD_RAMO), tipo2::longo::COD_RAMO.nome)},
            {c(SBG_COD_PLANO), v::numero(f(tipo1::longo::PLANO), tipo1::longo::PLANO.nome)},
        };
        // The fixed columns go after the tiers and coverages, then the four spouse coverages and
        // the five assistance mnemonics.
        row.insert(row.end(), rest.begin(), rest.end());
        for (int i = 1; i <= 4; ++i)
            row.push_back({num("SBG_COBERT_CONJ_", i), m.value(numerado(tipo2::COB_CONJUGE, i))});
        for (int i = 1; i <= 5; ++i)
            row.push_back(
                {num("SBG_MNEUMO_ASSIST_", i), m.value(numerado(tipo2::MNEUMO_ASSIS, i))});

        Database& db = m_sessao.Conexao;
        // The delete and the insert are committed together by t.commit(). An exception from either
        // skips the commit and leaves the session parameters below untouched.
        Transaction t(db);
        db.exec(QStringLiteral("DELETE FROM PARAMETRO WHERE SBG_CODSBG = ?"), {code});
        insert(db, PARAMETRO, row);
        t.commit();

        // The rest of the file is read with the rules just received.
        Parametros& p = m_sessao.parametros;
        // Reads a field as a number with v::numero, naming the field for its error message.
        const auto n = [&](const Campo& field) {
            return v::numero(f(field), field.nome).toLongLong();
        };
        // Set only after the commit, from the same record. ATUALIZA_VIDAS reads SBG_TPIDENT from
        // here, so the master record has to be written before the lives.
        p.SBG_TPIDENT = int(n(tipo1::TP_CONTR));
        p.SBG_TPVALOR = int(n(tipo1::TP_VALOR));
        p.SBG_CONTRIB = f(tipo0::CONTRIB);
        p.SBG_NOVO = f(tipo0::NOVO);
        p.SBG_TPIMPORT = int(n(tipo1::TP_LAYOUT));
        p.SBG_TPRESP = int(n(tipo1::TP_RESPONS));
        p.SBG_MULTSAL = int(n(tipo1::MULT_SALARIO));
        p.SBG_INICVIG = dates::fromScreen(f(tipo1::INICVIG));
        p.SBG_TERMVIG = dates::fromScreen(f(tipo1::TERMVIG));
        p.SBG_TIPO_CONJ = int(n(tipo2::TP_CONJUGE));
        p.SBG_PERC_CAP_CONJ = int(n(tipo2::PERC_COB_CONJ));
        p.SBG_IMPR_DPS = f(tipo1::IMPR_DPS);
        p.SBG_COD_CIA = n(tipo2::longo::COD_CIA);
        p.SBG_COD_UNID_EMIS = n(tipo2::longo::COD_UNID_EMIS);
        p.SBG_COD_RAMO = n(tipo2::longo::COD_RAMO);
        p.SBG_COD_PLANO = n(tipo1::longo::PLANO);
        // Tier i+1 of the record goes to index i of the zero-based arrays.
        for (int i = 0; i < 6; ++i) {
            p.SBG_IDADE_MAX[size_t(i)] = int(v::numero(m.value(numerado(tipo1::IDADE_ATE, i + 1)),
                                                       numerado(tipo1::IDADE_ATE, i + 1).nome)
                                                 .toLongLong());
            p.SBG_CAPMAX[size_t(i)] = v::numero(m.value(numerado(tipo1::CAP_MAX, i + 1)),
                                                numerado(tipo1::CAP_MAX, i + 1).nome)
                                          .toLongLong();
        }
        p.SBG_CAPMIN = n(tipo1::CAP_MIN);
        // The session keeps coverages 1 to 6, while the PARAMETRO row above received 9.
        for (int i = 0; i < 6; ++i)
            p.SBG_COBERT[size_t(i)] = m.value(numerado(tipo2::COBERTURAS, i + 1));
        p.SBG_ORDEM_EMISSAO = f(tipo1::ORDEM_EMISS);
        p.SBG_FLG_MATR = f(tipo1::longo::FLG_MATRI);
        p.SBG_MIGR_NTV = novoSistema;
        p.SBG_IDADE_IMPL = v::numero(idadeImpl, tipo1::IDADE_IMPL.nome).toLongLong();
        // ATUALIZA_FATURA copies these two into FAT_EMISSAO and FAT_AGRUP.
        m_estado.ordemEmissao = f(tipo1::ORDEM_EMISS);
        m_estado.agrupamento = f(tipo1::AGRUPAMENTO);
    });
}

// Inserts one VIDAS row for a received life, then records that life's invoice numbers in the
// reception state.
void ATUALIZACAO::ATUALIZA_VIDAS(const CPY_Vida& r) {
    labelled(QStringLiteral("VIDAS"), [&] {
        using namespace db;
        const auto f = [&](const Campo& field) { return r.value(field); };
        const bool isShort = m_variant == Variant::Short;
        const QString cpf = v::cpf11(f(tipo5::CPF), tipo5::CPF.nome);
        QVariant ident;
        // The identifier comes from the matrícula when SBG_TPIDENT is 2, from the PIS when it is
        // 3, and from the CPF for any other value.
        switch (m_sessao.parametros.SBG_TPIDENT) {
            case 2:
                ident = v::numero(f(tipo5::MATRICULA), tipo5::MATRICULA.nome);
                break;
            case 3:
                ident = v::numero(f(tipo5::PIS), tipo5::PIS.nome);
                break;
            default:
                ident = v::numero(cpf);
                break;
        }
        // Entry i names the column for tipo5::CAP_COBERT[i], used by the loop below.
        static const char* const kCapitais[] = {
            VIDA_CAP_COBERT_1, VIDA_CAP_COBERT_2, VIDA_CAP_COBERT_3,
            VIDA_CAP_COBERT_4, VIDA_CAP_COBERT_5, VIDA_CAP_COBERT_6,
            VIDA_CAP_COBERT_7, VIDA_CAP_COBERT_8, VIDA_CAP_COBERT_9,
        };
        // Static: the statement is built from the first life and reused for every later one,
        // across files too. The add calls below always name the same columns in the same order;
        // the short and long layouts change only the values.
        static InsertFixo row(VIDAS);
        row.inicio();
        row.add(VIDA_CODSBG, r.codigoSubgrupo())
            .add(VIDA_FATURA, v::numero(r.NUMFAT, "NUMFAT"))
            .add(VIDA_REFAT, v::numero(r.NUMREFAT, "NUMREFAT"))
            .add(VIDA_CERTIFIC, isShort ? f(tipo5::CODSEG) + f(tipo5::DIGSEG) : f(tipo5::CODSEG))
            .add(VIDA_IDENT, ident)
            .add(VIDA_TIPO, isShort ? QVariant(v::tipoPeloCertificado(f(tipo5::CODSEG)))
                                    : v::numero(f(tipo5::DIGSEG), tipo5::DIGSEG.nome))
            .add(VIDA_CPF, v::numeroOuNulo(cpf))
            .add(VIDA_PIS, v::numeroOuNulo(f(tipo5::PIS), tipo5::PIS.nome))
            .add(VIDA_MATRICULA, v::numeroOuNulo(f(tipo5::MATRICULA), tipo5::MATRICULA.nome))
            .add(VIDA_DOCTO_NUM, f(tipo5::NUM_DOC))
            .add(VIDA_DOCTO_ORGAO, f(tipo5::ORGAO_DOC))
            .add(VIDA_DOCTO_UF, f(tipo5::UF_DOC))
            .add(VIDA_DOCTO_EMISS, v::data(f(tipo5::EMISS_DOC), tipo5::EMISS_DOC.nome))
            .add(VIDA_NOME, f(tipo5::NOMESEG))
            .add(VIDA_DTNASC, v::data(f(tipo5::DTNAS), tipo5::DTNAS.nome))
            .add(VIDA_ESTCIVIL, v::numeroOuNulo(f(tipo5::ESTCIVIL), tipo5::ESTCIVIL.nome))
            .add(VIDA_SEXO, v::numeroOuNulo(f(tipo5::SEXO), tipo5::SEXO.nome))
            .add(VIDA_MA_INCL, f(tipo5::MAINC))
            .add(VIDA_MA_ALTER, f(tipo5::MAALT));
        // Nine capitals, each converted by numero under its own field name.
        for (size_t i = 0; i < 9; ++i)
            row.add(kCapitais[i],
                    v::numero(r.value(tipo5::CAP_COBERT[i]), tipo5::CAP_COBERT[i].nome));
        row.add(VIDA_PREMIO_AP, v::centavos(f(tipo5::PR_AP), tipo5::PR_AP.nome))
            .add(VIDA_PREMIO_VG, v::centavos(f(tipo5::PR_VGA), tipo5::PR_VGA.nome))
            .add(VIDA_PREMIO_TOTAL, v::centavos(f(tipo5::PR_TOTAL), tipo5::PR_TOTAL.nome))
            .add(VIDA_TPMOV, v::numero(f(tipo5::TPMOV), tipo5::TPMOV.nome))
            .add(VIDA_IDTITCONJ,
                 v::numero(f(tipo5::longo::IDTITCONJ), tipo5::longo::IDTITCONJ.nome))
            .add(VIDA_ADMISSAO, v::data(f(tipo5::longo::ADMISSAO), tipo5::longo::ADMISSAO.nome))
            .add(VIDA_SALARIO, v::centavos(f(tipo5::longo::SALARIO), tipo5::longo::SALARIO.nome))
            .add(VIDA_ULT_POS, f(tipo5::longo::ULT_POS))
            .add(VIDA_SEQ_MOV, v::numero(f(tipo5::longo::SEQ_MOV), tipo5::longo::SEQ_MOV.nome))
            .add(VIDA_TP_MOV_ULT,
                 v::numero(f(tipo5::longo::TP_MOV_MULT), tipo5::longo::TP_MOV_MULT.nome))
            .add(VIDA_QM, v::numero(f(tipo5::longo::QM), tipo5::longo::QM.nome));
        row.exec(m_sessao.Conexao);
        // Each life overwrites the state's numbers, so after the lives they hold the last life's.
        // In a transfer this is where they are set.
        m_estado.numeroFatura = qint32(v::numero(r.NUMFAT, "NUMFAT").toLongLong());
        m_estado.numeroRefatura = qint16(v::numero(r.NUMREFAT, "NUMREFAT").toLongLong());
    });
}

// Inserts one FATURA row. The header columns come from the slip or from the totals; the totals
// columns and nine capital totals always come from T.
void ATUALIZACAO::ATUALIZA_FATURA(const CPY_Totalizador& t,
                                  const std::optional<CPY_Boleto>& boleto) {
    labelled(QStringLiteral("TOTAL"), [&] {
        using namespace db;
        const auto f = [&](const Campo& field) { return t.value(field); };
        // The layout decides where the slip columns come from; a long file's
        // slip lives in BOLETO.
        const bool fromSlip = m_variant == Variant::Short && boleto.has_value();
        Row row;
        // Taken only for the short layout with a slip present: the header and slip columns all
        // come from the slip's type 6, 7 and 8 fields.
        if (fromSlip) {
            const CPY_Boleto& b = *boleto;
            const auto s = [&](const Campo& field) { return b.value(field); };
            row = {
                {c(FAT_CODSBG), b.codigoSubgrupo()},
                {c(FAT_FATURA), v::numero(b.NUMFAT, "NUMFAT")},
                {c(FAT_REFATURA), v::numero(b.NUMREFAT, "NUMREFAT")},
                {c(FAT_DTVENCTO), v::data(s(tipo6::curto::DTVCTO), tipo6::curto::DTVCTO.nome)},
                {c(FAT_DTEMISS), v::data(s(tipo6::curto::DTEMIS), tipo6::curto::DTEMIS.nome)},
                {c(FAT_SUBGRUPO), s(tipo6::curto::SUBGRUPO)},
                {c(FAT_PARCELA), s(tipo6::curto::PARCELA)},
                {c(FAT_NUMDOCTO), s(tipo6::curto::NUMDOCTO)},
                {c(FAT_COD_BANCO), s(tipo6::curto::COD_BCO)},
                {c(FAT_NOME_BANCO), s(tipo6::curto::NOME_BCO)},
                {c(FAT_AGENCIA), s(tipo6::curto::AGENCIA)},
                {c(FAT_CEDENTE), s(tipo6::curto::CEDENTE)},
                {c(FAT_BARRAS), s(tipo7::curto::CODIGO_BARRA)},
                {c(FAT_COD_BARRAS), s(tipo7::curto::COD_BARRA)},
                {c(FAT_CARTEIRA), s(tipo6::curto::CARTEIRA)},
                {c(FAT_ACEITE), s(tipo6::curto::ACEITE)},
                {c(FAT_MOEDA), s(tipo6::curto::MOEDA)},
                {c(FAT_QTDE),
                 v::numero(s(tipo6::curto::QTDE_MOEDA), tipo6::curto::QTDE_MOEDA.nome)},
                {c(FAT_LOCPGTO_1), s(tipo7::curto::LOCPGTO1)},
                {c(FAT_LOCPGTO_2), s(tipo7::curto::LOCPGTO2)},
                {c(FAT_DESCR_1), s(tipo8::curto::DESCRICAO[0])},
                {c(FAT_DESCR_2), s(tipo8::curto::DESCRICAO[1])},
                {c(FAT_DESCR_3), s(tipo8::curto::DESCRICAO[2])},
                {c(FAT_DESCR_4), s(tipo8::curto::DESCRICAO[3])},
                {c(FAT_DESCR_QUIT), s(tipo6::curto::DESCR_PREST_QUIT)},
                {c(FAT_VALOR),
                 v::centavos(s(tipo6::curto::PREMIO_TOT), tipo6::curto::PREMIO_TOT.nome)},
                {c(FAT_VL_PROLABORE),
                 v::centavos(s(tipo6::curto::PROLOBORE), tipo6::curto::PROLOBORE.nome)},
                {c(FAT_IR_PROLABORE),
                 v::centavos(s(tipo6::curto::IRPROLABORE), tipo6::curto::IRPROLABORE.nome)},
            };
        } else {
            // Otherwise the dates come from the totals, slip text columns get a space, the
            // quantity 0 and the money columns 0.0. The columns stay in the slip branch's order,
            // so the totals below append the same way in both branches.
            row = {
                {c(FAT_CODSBG), t.codigoSubgrupo()},
                {c(FAT_FATURA), v::numero(t.NUMFAT, "NUMFAT")},
                {c(FAT_REFATURA), v::numero(t.NUMREFAT, "NUMREFAT")},
                {c(FAT_DTVENCTO), v::data(f(tipo9::DTVENCTO), tipo9::DTVENCTO.nome)},
                {c(FAT_DTEMISS), v::data(f(tipo9::DTEMISS), tipo9::DTEMISS.nome)},
            };
            for (const char* col : {FAT_SUBGRUPO, FAT_PARCELA, FAT_NUMDOCTO, FAT_COD_BANCO,
                                    FAT_NOME_BANCO, FAT_AGENCIA, FAT_CEDENTE, FAT_BARRAS,
                                    FAT_COD_BARRAS, FAT_CARTEIRA, FAT_ACEITE, FAT_MOEDA}) {
                row.push_back({c(col), kSpace});
            }
            row.push_back({c(FAT_QTDE), 0});
            for (const char* col : {FAT_LOCPGTO_1, FAT_LOCPGTO_2, FAT_DESCR_1, FAT_DESCR_2,
                                    FAT_DESCR_3, FAT_DESCR_4, FAT_DESCR_QUIT}) {
                row.push_back({c(col), kSpace});
            }
            for (const char* col : {FAT_VALOR, FAT_VL_PROLABORE, FAT_IR_PROLABORE})
                row.push_back({c(col), 0.0});
        }
        // FAT_EMISSAO and FAT_AGRUP take what ATUALIZA_PARAMETRO left in the state.
        const Row totals = {
            {c(FAT_PREMIO_VG), v::centavos(f(tipo9::TOT_PR_VGA), tipo9::TOT_PR_VGA.nome)},
            {c(FAT_PREMIO_AP), v::centavos(f(tipo9::TOT_PR_AP), tipo9::TOT_PR_AP.nome)},
            {c(FAT_PREMIO_TOT), v::centavos(f(tipo9::TOT_PR_TOTAL), tipo9::TOT_PR_TOTAL.nome)},
            {c(FAT_PG_ANTECIP), v::centavos(f(tipo9::PAGTO_ANTEC), tipo9::PAGTO_ANTEC.nome)},
            {c(FAT_VL_ABERTO),
             v::centavos(f(tipo9::curto::VAL_ABERTO), tipo9::curto::VAL_ABERTO.nome)},
            {c(FAT_VL_TOTAL), v::centavos(f(tipo9::VALOR_TOTAL), tipo9::VALOR_TOTAL.nome)},
            {c(FAT_IOF), v::centavos(f(tipo9::TOT_IOF), tipo9::TOT_IOF.nome)},
            {c(FAT_VIDAS_TOT), v::numero(f(tipo9::QTD_VIDAS), tipo9::QTD_VIDAS.nome)},
            {c(FAT_VIDAS_INCL), v::numero(f(tipo9::QTD_INC), tipo9::QTD_INC.nome)},
            {c(FAT_VIDAS_ALTER), v::numero(f(tipo9::QTD_ALT), tipo9::QTD_ALT.nome)},
            {c(FAT_VIDAS_EXCL), v::numero(f(tipo9::QTD_EXC), tipo9::QTD_EXC.nome)},
            {c(FAT_DTINICVIG), v::data(f(tipo9::DT_INICVIG), tipo9::DT_INICVIG.nome)},
            {c(FAT_DTTERMVIG), v::data(f(tipo9::DT_TERMVIG), tipo9::DT_TERMVIG.nome)},
            {c(FAT_LIT_QUIT), f(tipo9::curto::LIT_QUIT_COMPL)},
            {c(FAT_LIT_RENOV), f(tipo9::curto::RENOVACAO)},
            {c(FAT_FLAG_IOF), v::numero(f(tipo9::FLAG_IOF), tipo9::FLAG_IOF.nome)},
            {c(FAT_EMISSAO), m_estado.ordemEmissao},
            {c(FAT_AGRUP), m_estado.agrupamento},
            {c(FAT_LANC_FINANC), f(tipo9::longo::LANC_FINANC)},
            {c(FAT_RET_IMPOSTO),
             v::centavos(f(tipo9::longo::RET_IMPOSTO), tipo9::longo::RET_IMPOSTO.nome)},
            {c(FAT_NUMERO_FAC),
             v::numero(f(tipo9::longo::NUMERO_FAC), tipo9::longo::NUMERO_FAC.nome)},
            {c(FAT_ACERTO_COBR),
             v::centavos(f(tipo9::longo::ACERTO_COBR), tipo9::longo::ACERTO_COBR.nome)},
            {c(FAT_ACERTO_DEVOL),
             v::centavos(f(tipo9::longo::ACERTO_DEVOL), tipo9::longo::ACERTO_DEVOL.nome)},
            {c(FAT_PRO_LABORE),
             v::centavos(f(tipo9::longo::PRO_LABORE), tipo9::longo::PRO_LABORE.nome)},
            {c(FAT_SIAPE), v::centavos(f(tipo9::longo::VAL_SIAPE), tipo9::longo::VAL_SIAPE.nome)},
        };
        row.insert(row.end(), totals.begin(), totals.end());
        // Nine capital totals, FAT_CAP_COBERT_1 to FAT_CAP_COBERT_9.
        for (int i = 1; i <= 9; ++i)
            row.push_back(
                {num("FAT_CAP_COBERT_", i), v::numero(t.value(numerado(tipo9::TOT_CAP_COBERT, i)),
                                                      numerado(tipo9::TOT_CAP_COBERT, i).nome)});
        // A plain insert, with no delete first and no transaction, unlike PARAMETRO and LAYOUT.
        insert(m_sessao.Conexao, FATURA, row);
    });
}

// Every slip column is stored as the record's text, with no number or date conversion; the nine
// descriptions follow as BOL_DESCR_1 to BOL_DESCR_9.
void ATUALIZACAO::ATUALIZA_BOLETO_NTV(const CPY_Bol_ntv& b) {
    labelled(QStringLiteral("BOLETO_NTV"), [&] {
        using namespace db;
        const auto s = [&](const Campo& field) { return b.value(field); };
        Row row = {
            {c(BOL_CODSBG), b.codigoSubgrupo()},
            {c(BOL_FATURA), v::numero(b.NUMFAT, "NUMFAT")},
            {c(BOL_REFATURA), v::numero(b.NUMREFAT, "NUMREFAT")},
            {c(BOL_PRODUTO), s(tipo6::longo::PRODUTO_ntv)},
            {c(BOL_COD_BANCO), s(tipo6::longo::COD_BCO_ntv)},
            {c(BOL_PARCELA), s(tipo6::longo::PARCELA_ntv)},
            {c(BOL_PARCELA_TOT), s(tipo6::longo::PARCELA_TOT_ntv)},
            {c(BOL_ACEITE), s(tipo6::longo::ACEITE_ntv)},
            {c(BOL_CARTEIRA), s(tipo6::longo::CARTEIRA_ntv)},
            {c(BOL_ESPECIE), s(tipo6::longo::ESPECIE_ntv)},
            {c(BOL_MOEDA), s(tipo6::longo::MOEDA_ntv)},
            {c(BOL_QTDE), s(tipo6::longo::QTDE_MOEDA_ntv)},
            {c(BOL_VAL_MOEDA), s(tipo6::longo::VAL_MOEDA_ntv)},
            {c(BOL_CEDENTE), s(tipo6::longo::CEDENTE_ntv)},
            {c(BOL_NUMDOCTO), s(tipo6::longo::NUMDOCTO_ntv)},
            {c(BOL_NUMREFCLI), s(tipo6::longo::REF_CLI_ntv)},
            {c(BOL_ENDOSSO), s(tipo6::longo::ENDOSSO_ntv)},
            {c(BOL_DTVENCTO), s(tipo6::longo::DTVCTO_ntv)},
            {c(BOL_OBS_VENCTO), s(tipo6::longo::OBS_VCTO_ntv)},
            {c(BOL_DTEMISS), s(tipo6::longo::DTEMIS_ntv)},
            {c(BOL_DTPROC), s(tipo6::longo::DTPROC_ntv)},
            {c(BOL_BAIXA_BCO), s(tipo6::longo::BAIXA_BCO_ntv)},
            {c(BOL_VAL_DOCTO), s(tipo6::longo::VAL_DOCTO_ntv)},
            {c(BOL_VAL_DESC), s(tipo6::longo::VAL_DESC_ntv)},
            {c(BOL_VAL_MULTA), s(tipo6::longo::VAL_MULTA_ntv)},
            {c(BOL_VAL_DEDUCAO), s(tipo6::longo::VAL_DEDUCAO_ntv)},
            {c(BOL_VAL_ACRES), s(tipo6::longo::VAL_ACRESC_ntv)},
            {c(BOL_VAL_TOTAL), s(tipo6::longo::VAL_TOTAL_ntv)},
            {c(BOL_BARRAS), s(tipo7::longo::CODIGO_BARRA_ntv)},
            {c(BOL_COD_BARRAS), s(tipo7::longo::COD_BARRA_ntv)},
            {c(BOL_LANCAM_FINAN), s(tipo7::longo::LANCAM_FINANC_ntv)},
            {c(BOL_LOCPGTO_1), s(tipo7::longo::LOCPGTO1_ntv)},
            {c(BOL_LOCPGTO_2), s(tipo7::longo::LOCPGTO2_ntv)},
        };
        for (int i = 1; i <= 9; ++i)
            row.push_back({num("BOL_DESCR_", i), b.value(numerado(tipo8::longo::DESCR_ntv, i))});
        insert(m_sessao.Conexao, BOLETO, row);
    });
}

// Replaces the subgroup's LAYOUT row with one column per field in kCampos.
void ATUALIZACAO::ATUALIZA_LAYOUT(const CPY_LAYOUT& l) {
    labelled(QStringLiteral("ATUALIZA_LAYOUT"), [&] {
        // Deleted and inserted under the same code: the record's own, which
        // in a transfer is the new policy's.
        const QString code = l.codigoSubgrupo();
        Row row = {{c(db::LAY_CODSBG), code}};
        // Each field's own name is its column name. Names starting with "LAY_TIP_" or "LAY_LIT_"
        // are stored as text; every other field is stored as a number.
        for (const Campo& campo : recebido::leiaute::kCampos) {
            const std::string_view nome(campo.nome);
            const bool isText = nome.starts_with("LAY_TIP_") || nome.starts_with("LAY_LIT_");
            row.push_back({c(campo.nome), isText ? v::texto(l.value(campo))
                                                 : v::numero(l.value(campo), campo.nome)});
        }
        Database& db = m_sessao.Conexao;
        // As in ATUALIZA_PARAMETRO, the delete and the insert are committed together, and an
        // exception from either skips the commit.
        Transaction t(db);
        db.exec(QStringLiteral("DELETE FROM LAYOUT WHERE LAY_CODSBG = ?"), {code});
        insert(db, db::LAYOUT, row);
        t.commit();
    });
}

}  // namespace quorvel::exchange
