#include "exchange/ATUALIZACAO.h"

#include <QStringList>
#include <array>
#include <limits>
#include <utility>
#include <vector>

#include "common/Dates.h"
#include "common/Error.h"
#include "database/Database.h"
#include "database/Schema.h"
#include "database/SchemaNames.h"
#include "exchange/ReceivedValues.h"
#include "exchange/Recepcao.h"
#include "session/Sessao.h"

namespace quorvel::exchange {

namespace {

using Row = std::vector<std::pair<QString, QVariant>>;
namespace v = valores;

const QString kSource = QStringLiteral("ATUALIZACAO - ");
const QString kSpace = QStringLiteral(" ");

QString c(const char* name) {
    return QLatin1String(name);
}
// A received field by its name: the writers read the same few names for
// every line, so each literal's number is looked up once per thread.
QString campo(const CPY_Registro& r, const char* name) {
    thread_local QHash<const char*, int> numeros;
    auto it = numeros.constFind(name);
    if (it == numeros.cend())
        it = numeros.insert(name, numeroDoCampo(QLatin1String(name)));
    return r.value(*it);
}

QString num(const char* base, int i) {
    return QLatin1String(base) + QString::number(i);
}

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
    explicit InsertFixo(const char* table) : m_table(table) {}

    void inicio() {
        m_values.clear();
        m_proxima = 0;
        if (m_sql.isEmpty())
            m_cols.clear();
    }

    InsertFixo& add(const char* col, QVariant value) {
        if (m_sql.isEmpty())
            m_cols.push_back(col);
        else if (m_proxima >= m_cols.size() || m_cols[m_proxima] != col)
            diferente();
        ++m_proxima;
        m_values.append(std::move(value));
        return *this;
    }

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
    [[noreturn]] void diferente() const {
        throw Error::user(QString(),
                          QStringLiteral("Colunas diferentes em ") + QLatin1String(m_table));
    }

    const char* m_table;
    QString m_sql;
    std::vector<const char*> m_cols;
    QVariantList m_values;
    size_t m_proxima = 0;
};

// Runs WRITE and raises any failure under the writer's own source.
template <class F>
void labelled(const QString& word, F&& write) {
    try {
        write();
    } catch (const Error& e) {
        throw e.relabelled(kSource + word);
    }
}

// Short layout: the certificate's last digit tells a titular (even) from a
// spouse (odd).
int tipoPeloCertificado(const QString& codseg) {
    const QString t = codseg.trimmed();
    if (t.isEmpty())
        return 2;
    const QChar last = t.back();
    return QStringLiteral("02468").contains(last) ? 1 : 2;
}

// The CPF carried in 15 columns, as its 11 digits. A value shorter than the
// field is taken as right-aligned, so that no digit is lost.
QString cpf11(const QString& cpf) {
    return cpf.trimmed().rightJustified(15, QLatin1Char('0')).right(11);
}

// The last age limit before the first empty tier.
QString idadeImplPadrao(const CPY_Mestre& m) {
    qint64 last = 0;
    for (int i = 1; i <= 6; ++i) {
        const qint64 age = v::numero(m.value(num("IDADE_ATE_", i))).toLongLong();
        if (age == 0)
            break;
        last = age;
    }
    return QString::number(last);
}

}  // namespace

ATUALIZACAO::ATUALIZACAO(Sessao& sessao, EstadoRecepcao& estado, Variant variant)
    : m_sessao(sessao), m_estado(estado), m_variant(variant) {}

void ATUALIZACAO::MESTRE_0(const CPY_Chave& chave) {
    if (m_estado.modo == QLatin1Char(kModoTransferencia))
        return;
    labelled(QStringLiteral("MESTRE_0"), [&] {
        const QString code = m_sessao.CodSubgrupo;
        if (chave.codigoSubgrupo() != code) {
            throw Error::user(QString(), kOutroSubgrupo);
        }
        const qint64 fatura = v::numero(chave.NUMFAT).toLongLong();
        const qint64 refatura = v::numero(chave.NUMREFAT).toLongLong();
        if (fatura > std::numeric_limits<qint32>::max() || fatura < 0 ||
            refatura > std::numeric_limits<qint16>::max() || refatura < 0) {
            throw Error::user(QString(), QStringLiteral("Número de fatura inválido: ") +
                                             chave.NUMFAT + QLatin1Char('/') + chave.NUMREFAT);
        }
        m_estado.numeroFatura = qint32(fatura);
        m_estado.numeroRefatura = qint16(refatura);
        if (m_sessao.Conexao.exists(
                QStringLiteral("SELECT 1 FROM FATURA WHERE FAT_CODSBG = ? AND FAT_FATURA = ? "
                               "AND FAT_REFATURA = ?"),
                {code, fatura, refatura})) {
            throw Error::user(QString(), kFaturaRepetida);
        }
        // The PARAMETRO row is replaced only once the whole master record is
        // read (ATUALIZA_PARAMETRO), so a refused file never loses it.
    });
}

void ATUALIZACAO::ATUALIZA_PARAMETRO(const CPY_Mestre& m) {
    labelled(QStringLiteral("Atualiza Parâmetro"), [&] {
        using namespace db;
        const QString code = m.codigoSubgrupo();
        const auto f = [&](const char* name) { return campo(m, name); };
        QString idadeImpl = f("IDADE_IMPL");
        if (idadeImpl.isEmpty())
            idadeImpl = idadeImplPadrao(m);
        const QString novoSistema =
            f("ID_SIST_ORIGEM") == QStringLiteral("S") ? QStringLiteral("S") : QStringLiteral("N");
        const QString today = dates::toIso(m_sessao.clock.today());

        Row row = {
            {c(SBG_CODSBG), code},
            {c(SBG_NOME), f("SBG_NOME")},
            {c(SBG_ENDERECO), f("SBG_ENDER")},
            {c(SBG_BAIRRO), f("SBG_BAIRRO")},
            {c(SBG_CIDADE), f("SBG_CIDADE")},
            {c(SBG_ESTADO), f("SBG_ESTADO")},
            {c(SBG_CEP), f("SBG_CEP")},
            {c(SBG_CGC), f("SBG_CGC")},
            {c(SBG_CAPMIN), v::numero(f("CAP_MIN"))},
        };
        for (int i = 1; i <= 6; ++i) {
            row.push_back({num("SBG_IDADE_MAX_", i), v::numero(m.value(num("IDADE_ATE_", i)))});
            row.push_back({num("SBG_CAPMAX_", i), v::numero(m.value(num("CAP_MAX_", i)))});
        }
        for (int i = 1; i <= 9; ++i) {
            row.push_back({num("SBG_COBERT_", i), m.value(num("COBERTURAS_", i))});
            row.push_back({num("SBG_PERCCOB_", i), v::centavos(m.value(num("PERC_COBERT_", i)))});
        }
        const Row rest = {
            {c(SBG_DTULTFAT), v::data(f("DT_PROCESS"))},
            {c(SBG_DTPROXENV), v::data(f("DT_LIM_ENV"))},
            {c(SBG_DTULTENV), today},
            {c(SBG_DTULTREC), today},
            {c(SBG_TPVALOR), v::numero(f("TP_VALOR"))},
            {c(SBG_MULTSAL), v::numero(f("MULT_SALARIO"))},
            {c(SBG_TPIDENT), v::numero(f("TP_CONTR"))},
            {c(SBG_TPRESP), v::numero(f("TP_RESPONS"))},
            {c(SBG_EMAILSUC), kSpace},
            {c(SBG_TPIMPORT), v::numero(f("TP_LAYOUT"))},
            {c(SBG_CORRETOR_COD), v::numero(f("COD_CORR"))},
            {c(SBG_CORRETOR_NOME), f("NOME_CORR")},
            {c(SBG_UP_COD), v::numero(f("COD_UP"))},
            {c(SBG_UP_NOME), f("NOME_UP")},
            {c(SBG_ASSISTCOM_COD), v::numero(f("ASSIST_COM_COD"))},
            {c(SBG_ASSISTCOM_NOME), f("ASSIST_COM_NOME")},
            {c(SBG_FORMA_EMISSAO), f("FORMA_PAGTO")},
            {c(SBG_ORDEM_EMISSAO), f("ORDEM_EMISS")},
            {c(SBG_ASSISTENCIA), f("ASSISTENCIA")},
            {c(SBG_VLASSIST), v::centavos(f("VALOR_ASSIS"))},
            {c(SBG_INICVIG), v::data(f("INICVIG"))},
            {c(SBG_TERMVIG), v::data(f("TERMVIG"))},
            {c(SBG_CORRETOR_SUSEP), f("SUSEP_CORR")},
            {c(SBG_TIPO_CONJ), v::numero(f("TP_CONJUGE"))},
            {c(SBG_PERC_CAP_CONJ), v::numero(f("PERC_COB_CONJ"))},
            {c(SBG_BLOQ), 0},
            {c(SBG_CONTRIB), f("CONTRIB")},
            {c(SBG_COBERT_FILHOS), f("COBERT_FILHOS")},
            {c(SBG_PERC_COB_FIL), v::numero(f("PERC_COB_FIL"))},
            {c(SBG_NOVO), f("NOVO")},
            {c(SBG_IMPR_DPS), f("IMPR_DPS")},
            {c(SBG_IDADE_IMPL), v::numero(idadeImpl)},
            {c(SBG_MIGR_NTV), novoSistema},
            {c(SBG_COD_NTV_TREV), f("CODSBG_TREV")},
            {c(SBG_ESTR_VENDA), v::numero(f("ESTR_VENDA"))},
            {c(SBG_ESTR_APOIO), v::numero(f("ESTR_APOIO"))},
            {c(SBG_ACAO_VENDA), v::numero(f("ACAO_VENDA"))},
            {c(SBG_ACAO_APOIO), v::numero(f("ACAO_APOIO"))},
            {c(SBG_DPS), f("SBG_DPS")},
            {c(SBG_FLG_MATR), f("FLG_MATRI")},
            {c(SBG_DT_PROX_FAT), v::data(f("DT_PROX_FAT"))},
            {c(SBG_NOME_ESTIP), f("NOME_ESTIPUL")},
            {c(SBG_COD_CIA), v::numero(f("COD_CIA"))},
            {c(SBG_COD_UNID_EMIS), v::numero(f("COD_UNID_EMIS"))},
            {c(SBG_COD_RAMO), v::numero(f("COD_RAMO"))},
            {c(SBG_COD_PLANO), v::numero(f("PLANO"))},
        };
        row.insert(row.end(), rest.begin(), rest.end());
        for (int i = 1; i <= 4; ++i)
            row.push_back({num("SBG_COBERT_CONJ_", i), m.value(num("COB_CONJUGE_", i))});
        for (int i = 1; i <= 5; ++i)
            row.push_back({num("SBG_MNEUMO_ASSIST_", i), m.value(num("MNEUMO_ASSIS_", i))});

        Database& db = m_sessao.Conexao;
        Transaction t(db);
        db.exec(QStringLiteral("DELETE FROM PARAMETRO WHERE SBG_CODSBG = ?"), {code});
        insert(db, PARAMETRO, row);
        t.commit();

        // The rest of the file is read with the rules just received.
        Parametros& p = m_sessao.parametros;
        const auto n = [&](const char* name) { return v::numero(f(name)).toLongLong(); };
        p.SBG_TPIDENT = int(n("TP_CONTR"));
        p.SBG_TPVALOR = int(n("TP_VALOR"));
        p.SBG_CONTRIB = f("CONTRIB");
        p.SBG_NOVO = f("NOVO");
        p.SBG_TPIMPORT = int(n("TP_LAYOUT"));
        p.SBG_TPRESP = int(n("TP_RESPONS"));
        p.SBG_MULTSAL = int(n("MULT_SALARIO"));
        p.SBG_INICVIG = dates::fromScreen(f("INICVIG"));
        p.SBG_TERMVIG = dates::fromScreen(f("TERMVIG"));
        p.SBG_TIPO_CONJ = int(n("TP_CONJUGE"));
        p.SBG_PERC_CAP_CONJ = int(n("PERC_COB_CONJ"));
        p.SBG_IMPR_DPS = f("IMPR_DPS");
        p.SBG_COD_CIA = n("COD_CIA");
        p.SBG_COD_UNID_EMIS = n("COD_UNID_EMIS");
        p.SBG_COD_RAMO = n("COD_RAMO");
        p.SBG_COD_PLANO = n("PLANO");
        for (int i = 0; i < 6; ++i) {
            p.SBG_IDADE_MAX[size_t(i)] =
                int(v::numero(m.value(num("IDADE_ATE_", i + 1))).toLongLong());
            p.SBG_CAPMAX[size_t(i)] = v::numero(m.value(num("CAP_MAX_", i + 1))).toLongLong();
        }
        p.SBG_CAPMIN = n("CAP_MIN");
        for (int i = 0; i < 6; ++i)
            p.SBG_COBERT[size_t(i)] = m.value(num("COBERTURAS_", i + 1));
        p.SBG_ORDEM_EMISSAO = f("ORDEM_EMISS");
        p.SBG_FLG_MATR = f("FLG_MATRI");
        p.SBG_MIGR_NTV = novoSistema;
        p.SBG_IDADE_IMPL = v::numero(idadeImpl).toLongLong();
        m_estado.ordemEmissao = f("ORDEM_EMISS");
        m_estado.agrupamento = f("AGRUPAMENTO");
    });
}

void ATUALIZACAO::ATUALIZA_VIDAS(const CPY_Vida& r) {
    labelled(QStringLiteral("VIDAS"), [&] {
        using namespace db;
        const auto f = [&](const char* name) { return campo(r, name); };
        const bool isShort = m_variant == Variant::Short;
        const QString cpf = cpf11(f("CPF"));
        QVariant ident;
        switch (m_sessao.parametros.SBG_TPIDENT) {
            case 2:
                ident = v::numero(f("MATRICULA"));
                break;
            case 3:
                ident = v::numero(f("PIS"));
                break;
            default:
                ident = v::numero(cpf);
                break;
        }
        static const char* const kCapitais[] = {
            VIDA_CAP_COBERT_1, VIDA_CAP_COBERT_2, VIDA_CAP_COBERT_3,
            VIDA_CAP_COBERT_4, VIDA_CAP_COBERT_5, VIDA_CAP_COBERT_6,
            VIDA_CAP_COBERT_7, VIDA_CAP_COBERT_8, VIDA_CAP_COBERT_9,
        };
        static const std::array<int, 9> kCapitaisRecebidos = [] {
            std::array<int, 9> out{};
            for (int i = 0; i < 9; ++i)
                out[size_t(i)] = numeroDoCampo(num("CAP_COBERT_", i + 1));
            return out;
        }();
        static InsertFixo row(VIDAS);
        row.inicio();
        row.add(VIDA_CODSBG, r.codigoSubgrupo())
            .add(VIDA_FATURA, v::numero(r.NUMFAT))
            .add(VIDA_REFAT, v::numero(r.NUMREFAT))
            .add(VIDA_CERTIFIC, isShort ? f("CODSEG") + f("DIGSEG") : f("CODSEG"))
            .add(VIDA_IDENT, ident)
            .add(VIDA_TIPO,
                 isShort ? QVariant(tipoPeloCertificado(f("CODSEG"))) : v::numero(f("DIGSEG")))
            .add(VIDA_CPF, v::numero(cpf))
            .add(VIDA_PIS, v::numero(f("PIS")))
            .add(VIDA_MATRICULA, v::numero(f("MATRICULA")))
            .add(VIDA_DOCTO_NUM, f("NUM_DOC"))
            .add(VIDA_DOCTO_ORGAO, f("ORGAO_DOC"))
            .add(VIDA_DOCTO_UF, f("UF_DOC"))
            .add(VIDA_DOCTO_EMISS, v::data(f("EMISS_DOC")))
            .add(VIDA_NOME, f("NOMESEG"))
            .add(VIDA_DTNASC, v::data(f("DTNAS")))
            .add(VIDA_ESTCIVIL, v::numero(f("ESTCIVIL")))
            .add(VIDA_SEXO, v::numero(f("SEXO")))
            .add(VIDA_MA_INCL, f("MAINC"))
            .add(VIDA_MA_ALTER, f("MAALT"));
        for (size_t i = 0; i < 9; ++i)
            row.add(kCapitais[i], v::numero(r.value(kCapitaisRecebidos[i])));
        row.add(VIDA_PREMIO_AP, v::centavos(f("PR_AP")))
            .add(VIDA_PREMIO_VG, v::centavos(f("PR_VGA")))
            .add(VIDA_PREMIO_TOTAL, v::centavos(f("PR_TOTAL")))
            .add(VIDA_TPMOV, v::numero(f("TPMOV")))
            .add(VIDA_IDTITCONJ, v::numero(f("IDTITCONJ")))
            .add(VIDA_ADMISSAO, v::data(f("ADMISSAO")))
            .add(VIDA_SALARIO, v::centavos(f("SALARIO")))
            .add(VIDA_ULT_POS, f("ULT_POS"))
            .add(VIDA_SEQ_MOV, v::numero(f("SEQ_MOV")))
            .add(VIDA_TP_MOV_ULT, v::numero(f("TP_MOV_MULT")))
            .add(VIDA_QM, v::numero(f("QM")));
        row.exec(m_sessao.Conexao);
        m_estado.numeroFatura = qint32(v::numero(r.NUMFAT).toLongLong());
        m_estado.numeroRefatura = qint16(v::numero(r.NUMREFAT).toLongLong());
    });
}

void ATUALIZACAO::ATUALIZA_FATURA(const CPY_Totalizador& t,
                                  const std::optional<CPY_Boleto>& boleto) {
    labelled(QStringLiteral("TOTAL"), [&] {
        using namespace db;
        const auto f = [&](const char* name) { return campo(t, name); };
        // The layout decides where the slip columns come from; a long file's
        // slip lives in BOLETO.
        const bool fromSlip = m_variant == Variant::Short && boleto.has_value();
        Row row;
        if (fromSlip) {
            const CPY_Boleto& b = *boleto;
            const auto s = [&](const char* name) { return campo(b, name); };
            row = {
                {c(FAT_CODSBG), b.codigoSubgrupo()},
                {c(FAT_FATURA), v::numero(b.NUMFAT)},
                {c(FAT_REFATURA), v::numero(b.NUMREFAT)},
                {c(FAT_DTVENCTO), v::data(s("DTVCTO"))},
                {c(FAT_DTEMISS), v::data(s("DTEMIS"))},
                {c(FAT_SUBGRUPO), s("SUBGRUPO")},
                {c(FAT_PARCELA), s("PARCELA")},
                {c(FAT_NUMDOCTO), s("NUMDOCTO")},
                {c(FAT_COD_BANCO), s("COD_BCO")},
                {c(FAT_NOME_BANCO), s("NOME_BCO")},
                {c(FAT_AGENCIA), s("AGENCIA")},
                {c(FAT_CEDENTE), s("CEDENTE")},
                {c(FAT_BARRAS), s("CODIGO_BARRA")},
                {c(FAT_COD_BARRAS), s("COD_BARRA")},
                {c(FAT_CARTEIRA), s("CARTEIRA")},
                {c(FAT_ACEITE), s("ACEITE")},
                {c(FAT_MOEDA), s("MOEDA")},
                {c(FAT_QTDE), v::numero(s("QTDE_MOEDA"))},
                {c(FAT_LOCPGTO_1), s("LOCPGTO1")},
                {c(FAT_LOCPGTO_2), s("LOCPGTO2")},
                {c(FAT_DESCR_1), s("DESCRICAO_1")},
                {c(FAT_DESCR_2), s("DESCRICAO_2")},
                {c(FAT_DESCR_3), s("DESCRICAO_3")},
                {c(FAT_DESCR_4), s("DESCRICAO_4")},
                {c(FAT_DESCR_QUIT), s("DESCR_PREST_QUIT")},
                {c(FAT_VALOR), v::centavos(s("PREMIO_TOT"))},
                {c(FAT_VL_PROLABORE), v::centavos(s("PROLOBORE"))},
                {c(FAT_IR_PROLABORE), v::centavos(s("IRPROLABORE"))},
            };
        } else {
            row = {
                {c(FAT_CODSBG), t.codigoSubgrupo()},      {c(FAT_FATURA), v::numero(t.NUMFAT)},
                {c(FAT_REFATURA), v::numero(t.NUMREFAT)}, {c(FAT_DTVENCTO), v::data(f("DTVENCTO"))},
                {c(FAT_DTEMISS), v::data(f("DTEMISS"))},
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
        const Row totals = {
            {c(FAT_PREMIO_VG), v::centavos(f("TOT_PR_VGA"))},
            {c(FAT_PREMIO_AP), v::centavos(f("TOT_PR_AP"))},
            {c(FAT_PREMIO_TOT), v::centavos(f("TOT_PR_TOTAL"))},
            {c(FAT_PG_ANTECIP), v::centavos(f("PAGTO_ANTEC"))},
            {c(FAT_VL_ABERTO), v::centavos(f("VAL_ABERTO"))},
            {c(FAT_VL_TOTAL), v::centavos(f("VALOR_TOTAL"))},
            {c(FAT_IOF), v::centavos(f("TOT_IOF"))},
            {c(FAT_VIDAS_TOT), v::numero(f("QTD_VIDAS"))},
            {c(FAT_VIDAS_INCL), v::numero(f("QTD_INC"))},
            {c(FAT_VIDAS_ALTER), v::numero(f("QTD_ALT"))},
            {c(FAT_VIDAS_EXCL), v::numero(f("QTD_EXC"))},
            {c(FAT_DTINICVIG), v::data(f("DT_INICVIG"))},
            {c(FAT_DTTERMVIG), v::data(f("DT_TERMVIG"))},
            {c(FAT_LIT_QUIT), f("LIT_QUIT_COMPL")},
            {c(FAT_LIT_RENOV), f("RENOVACAO")},
            {c(FAT_FLAG_IOF), v::numero(f("FLAG_IOF"))},
            {c(FAT_EMISSAO), m_estado.ordemEmissao},
            {c(FAT_AGRUP), m_estado.agrupamento},
            {c(FAT_LANC_FINANC), f("LANC_FINANC")},
            {c(FAT_RET_IMPOSTO), v::centavos(f("RET_IMPOSTO"))},
            {c(FAT_NUMERO_FAC), v::numero(f("NUMERO_FAC"))},
            {c(FAT_ACERTO_COBR), v::centavos(f("ACERTO_COBR"))},
            {c(FAT_ACERTO_DEVOL), v::centavos(f("ACERTO_DEVOL"))},
            {c(FAT_PRO_LABORE), v::centavos(f("PRO_LABORE"))},
            {c(FAT_SIAPE), v::centavos(f("VAL_SIAPE"))},
        };
        row.insert(row.end(), totals.begin(), totals.end());
        for (int i = 1; i <= 9; ++i)
            row.push_back(
                {num("FAT_CAP_COBERT_", i), v::numero(t.value(num("TOT_CAP_COBERT_", i)))});
        insert(m_sessao.Conexao, FATURA, row);
    });
}

void ATUALIZACAO::ATUALIZA_BOLETO_NTV(const CPY_Bol_ntv& b) {
    labelled(QStringLiteral("BOLETO_NTV"), [&] {
        using namespace db;
        const auto s = [&](const char* name) { return campo(b, name); };
        Row row = {
            {c(BOL_CODSBG), b.codigoSubgrupo()},
            {c(BOL_FATURA), v::numero(b.NUMFAT)},
            {c(BOL_REFATURA), v::numero(b.NUMREFAT)},
            {c(BOL_PRODUTO), s("PRODUTO_ntv")},
            {c(BOL_COD_BANCO), s("COD_BCO_ntv")},
            {c(BOL_PARCELA), s("PARCELA_ntv")},
            {c(BOL_PARCELA_TOT), s("PARCELA_TOT_ntv")},
            {c(BOL_ACEITE), s("ACEITE_ntv")},
            {c(BOL_CARTEIRA), s("CARTEIRA_ntv")},
            {c(BOL_ESPECIE), s("ESPECIE_ntv")},
            {c(BOL_MOEDA), s("MOEDA_ntv")},
            {c(BOL_QTDE), s("QTDE_MOEDA_ntv")},
            {c(BOL_VAL_MOEDA), s("VAL_MOEDA_ntv")},
            {c(BOL_CEDENTE), s("CEDENTE_ntv")},
            {c(BOL_NUMDOCTO), s("NUMDOCTO_ntv")},
            {c(BOL_NUMREFCLI), s("REF_CLI_ntv")},
            {c(BOL_ENDOSSO), s("ENDOSSO_ntv")},
            {c(BOL_DTVENCTO), s("DTVCTO_ntv")},
            {c(BOL_OBS_VENCTO), s("OBS_VCTO_ntv")},
            {c(BOL_DTEMISS), s("DTEMIS_ntv")},
            {c(BOL_DTPROC), s("DTPROC_ntv")},
            {c(BOL_BAIXA_BCO), s("BAIXA_BCO_ntv")},
            {c(BOL_VAL_DOCTO), s("VAL_DOCTO_ntv")},
            {c(BOL_VAL_DESC), s("VAL_DESC_ntv")},
            {c(BOL_VAL_MULTA), s("VAL_MULTA_ntv")},
            {c(BOL_VAL_DEDUCAO), s("VAL_DEDUCAO_ntv")},
            {c(BOL_VAL_ACRES), s("VAL_ACRESC_ntv")},
            {c(BOL_VAL_TOTAL), s("VAL_TOTAL_ntv")},
            {c(BOL_BARRAS), s("CODIGO_BARRA_ntv")},
            {c(BOL_COD_BARRAS), s("COD_BARRA_ntv")},
            {c(BOL_LANCAM_FINAN), s("LANCAM_FINANC_ntv")},
            {c(BOL_LOCPGTO_1), s("LOCPGTO1_ntv")},
            {c(BOL_LOCPGTO_2), s("LOCPGTO2_ntv")},
        };
        for (int i = 1; i <= 9; ++i)
            row.push_back({num("BOL_DESCR_", i), b.value(QStringLiteral("DESCR%1_ntv").arg(i))});
        insert(m_sessao.Conexao, BOLETO, row);
    });
}

void ATUALIZACAO::ATUALIZA_LAYOUT(const CPY_LAYOUT& l) {
    labelled(QStringLiteral("ATUALIZA_LAYOUT"), [&] {
        // Deleted and inserted under the same code: the record's own, which
        // in a transfer is the new policy's.
        const QString code = l.codigoSubgrupo();
        Row row = {{c(db::LAY_CODSBG), code}};
        for (const db::ColumnDef& col : db::table(QLatin1String(db::LAYOUT)).columns) {
            const QString name = QLatin1String(col.name);
            if (name == QLatin1String(db::LAY_CODSBG))
                continue;
            const bool isText = name.startsWith(QStringLiteral("LAY_TIP_")) ||
                                name.startsWith(QStringLiteral("LAY_LIT_"));
            row.push_back({name, isText ? v::texto(l.value(name)) : v::numero(l.value(name))});
        }
        Database& db = m_sessao.Conexao;
        Transaction t(db);
        db.exec(QStringLiteral("DELETE FROM LAYOUT WHERE LAY_CODSBG = ?"), {code});
        insert(db, db::LAYOUT, row);
        t.commit();
    });
}

}  // namespace quorvel::exchange
