/*
 * Builds the check of one invoice in three stages, each filling tables of a Conferencia. First it
 * compares the invoice's totals with sums over its lives in VIDAS. Next it compares the lives in
 * the sent copy chosen for this invoice with the lives billed. Last it compares the billed lives
 * with those of the previous invoice and splits the premium change by cause. Both sides' lives are
 * matched by one numeric key built from type and identification or CPF. conferir runs the stages
 * in order and reports four progress steps, and a guard's destructor ends the progress on any
 * exit.
 */
#include "documents/InvoiceCheck.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlRecord>
#include <algorithm>
#include <optional>

#include "common/Collation.h"
#include "common/Dates.h"
#include "common/Error.h"
#include "common/Money.h"
#include "database/Database.h"
#include "documents/IMPRIME_FATURA.h"
#include "documents/InvoiceRows.h"
#include "documents/InvoiceViewer.h"
#include "documents/SendHistory.h"
#include "exchange/Reconciliation.h"
#include "session/Sessao.h"

namespace quorvel::documents {

namespace {

// The origin text passed to linhas::fatura on every invoice record conferir reads.
const QString kOrigem = QStringLiteral("Conferência da Fatura -");

// A life as both sides name it: a titular of a short-variant subgroup by its
// identification, anyone else by CPF (a spouse's line carries its titular's
// identification, and the long variant its certificate), with its type.
qint64 chave(int tipo, qint64 numero) {
    // The type sits in the low two bits, so one number with different types gives different keys
    // while tipo stays within 0-3: number 123 gives 493 as type 1 and 494 as type 2.
    return numero * 4 + tipo;
}
// Keys a titular of the short variant by MOV_IDENT and everyone else by MOV_CPF, the same choice
// chaveFaturada makes, so a sent record and its billed life land on one key when both callers pass
// the same variant flag.
qint64 chaveEnviada(const importacao::RegistroImportacao& r, bool longa) {
    const int tipo = r.MOV_TIPO.toInt();
    return chave(tipo, tipo == 1 && !longa ? r.MOV_IDENT.toLongLong() : r.MOV_CPF.toLongLong());
}
qint64 chaveFaturada(const exchange::VidaFaturada& v, bool longa) {
    return chave(v.VIDA_TIPO, v.VIDA_TIPO == 1 && !longa ? v.VIDA_IDENT : v.VIDA_CPF);
}

// What the check keeps of a billed life.
struct Vida {
    // ident is the billed identification, shown in rows even when the key was built from the CPF.
    qint64 ident = 0;
    int tipo = 1;
    QString nome;
    QDate nascimento;
    int tpmov = 0;
    // Set by exchange::vidaVigente; the grouping and both comparisons treat a life that is not in
    // force as excluded or refused.
    bool vigente = false;
    // Only the first coverage's capital; the cause split compares it to detect a capital change.
    qint64 capital = 0;
    Money salario;
    Money premio;
    Money valor;  // the value the movement keeps, by the subgroup's value type
};

// porChave holds one Vida per key; ordem records each key once, at its first appearance, so
// listings follow the invoice rather than hash order.
struct Vidas {
    QHash<qint64, Vida> porChave;
    QList<qint64> ordem;  // as the invoice gives them
};

Vidas lerVidas(Database& db, const Parametros& p, const IdFatura& f) {
    // The same long-variant flag conferir calls longa, and it picks the key in chaveFaturada.
    const bool novo = p.SBG_MIGR_NTV == QLatin1String("S");
    Vidas out;
    exchange::VidasDaFatura vidas(db, p.SBG_CODSBG, f.fatura, f.refatura);
    vidas.paraCada(
        [&](const exchange::VidaFaturada& v) {
            Vida x;
            x.ident = v.VIDA_IDENT;
            x.tipo = v.VIDA_TIPO;
            x.nome = v.VIDA_NOME;
            x.nascimento = v.VIDA_DTNASC;
            x.tpmov = v.VIDA_TPMOV;
            x.vigente = exchange::vidaVigente(v, novo);
            x.capital = v.VIDA_CAP_COBERT_1;
            x.salario = v.VIDA_SALARIO;
            x.premio = v.VIDA_PREMIO_TOTAL;
            x.valor = exchange::valorDoMovimento(p, v.VIDA_CAP_COBERT_1, v.VIDA_PREMIO_TOTAL,
                                                 v.VIDA_SALARIO);
            const qint64 k = chaveFaturada(v, novo);
            // A key read twice keeps its first place in ordem, but the later Vida replaces the
            // earlier one in porChave.
            if (!out.porChave.contains(k))
                out.ordem << k;
            out.porChave.insert(k, x);
        },
        exchange::LeituraVida::Reconstrucao);
    return out;
}

// The billing group's name, as the viewer's options name them.
QString textoDoGrupoFaturado(int tpmov) {
    // Indexed by tpmov - 1, so tpmov 4 gives "Alter.c/retro"; anything outside 1-7 gives an empty
    // string.
    static const char* const nomes[] = {"Incluídos",     "Alterados",    "Reabilitados",
                                        "Alter.c/retro", "Excl.c/retro", "Mov.Diversas",
                                        "Excluídos"};
    return tpmov >= 1 && tpmov <= 7 ? QString::fromUtf8(nomes[tpmov - 1]) : QString();
}

// A billed life that carries a movement of the month.
bool comMovimento(int tpmov) {
    // Type 6 ("Mov.Diversas"), 0 and values outside 1-7 are not movements, so such lives never
    // become "Faturada sem envio" rows.
    return tpmov >= 1 && tpmov <= 7 && tpmov != 6;
}

// Short labels for the sent codes 1, 2 and 7; any other code is shown as it came.
QString textoDoEnvio(const QString& tipmov) {
    if (tipmov == QLatin1String("1"))
        return QStringLiteral("Incl");
    if (tipmov == QLatin1String("2"))
        return QStringLiteral("Alt");
    if (tipmov == QLatin1String("7"))
        return QStringLiteral("Excl");
    return tipmov;
}

QString textoDoTipo(int tipo) {
    // Any type other than 1 reads as a spouse.
    return tipo == 1 ? QStringLiteral("Tit") : QStringLiteral("Conj");
}

// The age tier of a life on DAY: the first of the subgroup's tiers whose
// upper age holds it; without tiers, its age itself.
int faixaEtaria(const Parametros& p, const QDate& nascimento, const QDate& dia) {
    // -1 when either date is invalid, so two such lives compare as the same tier and show no tier
    // change.
    if (!nascimento.isValid() || !dia.isValid())
        return -1;
    // The year difference, less one when DAY's month and day come before the birthday, so a life
    // turning 40 the day after DAY is 39.
    int idade = dia.year() - nascimento.year();
    if (dia.month() < nascimento.month() ||
        (dia.month() == nascimento.month() && dia.day() < nascimento.day()))
        --idade;
    // A zero first bound means the subgroup has no tiers, and the raw age stands as the tier.
    if (p.SBG_IDADE_MAX[0] == 0)
        return idade;
    // Bounds are read until the first zero; the result is the index of the first bound at or above
    // the age, so bounds 18, 40, 60, 0 place age 41 in tier 2.
    for (int i = 0; i < int(p.SBG_IDADE_MAX.size()) && p.SBG_IDADE_MAX[size_t(i)] != 0; ++i) {
        if (idade <= p.SBG_IDADE_MAX[size_t(i)])
            return i;
    }
    // Every age above all the listed bounds gets size(), one past any index the loop can return.
    return int(p.SBG_IDADE_MAX.size());
}

// The reconciliation's entries of the reception that followed the send at
// DESDE (until ATE when valid), by the prefix of the life they name
// ("<identification> <type>").
QHash<QString, QStringList> motivosDaRecepcao(Database& db, const QString& code,
                                              const QDateTime& desde, const QDateTime& ate) {
    // Only the subgroup's rows with LOG_TIPO 1 and LOG_STATUS 3 are read; a row whose date or time
    // does not parse, or that falls before DESDE or at or after ATE, is skipped.
    QHash<QString, QStringList> out;
    db.forEachRow(QStringLiteral("SELECT LOG_DATA, LOG_HORA, LOG_OBS FROM CONTROLES "
                                 "WHERE LOG_CODSBG = ? AND LOG_TIPO = 1 AND LOG_STATUS = 3"),
                  {code}, [&](const Row& r) {
                      const QDateTime quando(
                          dates::fromScreen(r.text(0)),
                          QTime::fromString(r.text(1), QStringLiteral("HH:mm:ss")));
                      if (!quando.isValid() || quando < desde || (ate.isValid() && quando >= ate))
                          return;
                      const QString obs = r.text(2);
                      // The key is the text before the second space and the reason is the trimmed
                      // rest, so "123 1 Recusa X" files "Recusa X" under "123 1"; an observation
                      // with fewer than two spaces is dropped, and repeated keys collect reasons
                      // in reading order.
                      const qsizetype a = obs.indexOf(u' ');
                      const qsizetype b = a < 0 ? -1 : obs.indexOf(u' ', a + 1);
                      if (b < 0)
                          return;
                      out[obs.left(b)] << obs.mid(b + 1).trimmed();
                  });
    return out;
}

// grupo drives both the sort and the per-group counts; celulas is the row exactly as shown.
struct Linha {
    GrupoConferencia grupo;
    QVariantList celulas;
    QString nome;  // folded once, for the sort
};

// The rows by group, then by name as the Portuguese collation orders it.
void ordenar(QList<Linha>& linhas) {
    // The fold, then the exact text for names that fold alike.
    for (Linha& l : linhas)
        l.nome = collation::fold(l.nome) + QChar(u'\0') + l.nome;
    // The stable sort keeps rows with equal group and equal key in the order they were appended.
    std::stable_sort(linhas.begin(), linhas.end(), [](const Linha& a, const Linha& b) {
        if (a.grupo != b.grupo)
            return a.grupo < b.grupo;
        return a.nome < b.nome;
    });
}

// Both totals tables share these five columns; TIPO sets only the three number columns, and Item
// and Situação stay text.
Quadro quadroDeTotais(const QString& titulo, TipoColuna tipo) {
    Quadro q;
    q.titulo = titulo;
    q.coluna(QStringLiteral("Item"), TipoColuna::Texto);
    q.coluna(QStringLiteral("Fatura"), tipo);
    q.coluna(QStringLiteral("Soma"), tipo);
    q.coluna(QStringLiteral("Diferença"), tipo);
    q.coluna(QStringLiteral("Situação"), TipoColuna::Texto);
    return q;
}

}  // namespace

QString textoDaFatura(const IdFatura& f) {
    return QString::number(f.fatura) + u'/' + QString::number(f.refatura);
}

// Rows come in kOrdemDasFaturas order; emissao is the FAT_DTEMISS date, which copiasDasFaturas
// uses as bounds.
QList<IdFatura> faturasDoSubgrupo(Database& db, const QString& code) {
    QList<IdFatura> out;
    db.forEachRow(QStringLiteral("SELECT FAT_FATURA, FAT_REFATURA, FAT_DTEMISS FROM FATURA "
                                 "WHERE FAT_CODSBG = ? ") +
                      kOrdemDasFaturas,
                  {code}, [&](const Row& r) {
                      out.append(IdFatura{r.integer(0), r.integer(1), r.date(2)});
                  });
    return out;
}

// Only a name ending in "_", 14 digits and ".txt", in any case, yields a time; digits that are no
// valid date-time, such as month 13, also give an invalid result.
QDateTime horaDaCopia(const QString& nome) {
    static const QRegularExpression re(QStringLiteral("_(\\d{14})\\.txt$"),
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(nome);
    if (!m.hasMatch())
        return {};
    return QDateTime::fromString(m.captured(1), QStringLiteral("yyyyMMddHHmmss"));
}

QStringList copiasDasFaturas(const QList<IdFatura>& faturas, const QStringList& copias) {
    QStringList out(faturas.size());
    qsizetype limite = copias.size();
    // Going from the newest invoice back, limite shrinks to the index of the copy just taken, so
    // an older invoice searches only copies before it and no copy serves two invoices.
    for (qsizetype k = faturas.size() - 1; k >= 0; --k) {
        const QDate emissao = faturas.at(k).emissao;
        const QDate desde = k > 0 ? faturas.at(k - 1).emissao : QDate();
        for (qsizetype i = limite - 1; i >= 0; --i) {
            const QDateTime h = horaDaCopia(copias.at(i));
            // A copy dated after the issue date is passed over, since an earlier copy may still
            // fit; an invalid issue date sets no upper bound.
            if (!h.isValid() || (emissao.isValid() && h.date() > emissao))
                continue;
            // The first copy dated before the previous invoice's issue date ends the search and
            // leaves this entry empty; the oldest invoice has no lower bound.
            if (desde.isValid() && h.date() < desde)
                break;
            out[k] = copias.at(i);
            limite = i;
            break;
        }
    }
    return out;
}

// Each enumerator has a title; the empty string is returned only for a value outside the enum.
QString tituloDoGrupo(GrupoConferencia g) {
    switch (g) {
        case GrupoConferencia::IncluidaComoEnviada:
            return QStringLiteral("Incluída como enviada");
        case GrupoConferencia::AlteradaComoEnviada:
            return QStringLiteral("Alterada como enviada");
        case GrupoConferencia::OutroValor:
            return QStringLiteral("Com outro valor");
        case GrupoConferencia::ExcluidaComoEnviada:
            return QStringLiteral("Excluída como enviada");
        case GrupoConferencia::Recusada:
            return QStringLiteral("Recusada");
        case GrupoConferencia::EnviadaNaoFaturada:
            return QStringLiteral("Enviada e não faturada");
        case GrupoConferencia::FaturadaSemEnvio:
            return QStringLiteral("Faturada sem envio");
    }
    return QString();
}

QList<const Quadro*> Conferencia::quadros() const {
    return {&quantidades, &valores, &grupos, &vidas, &movimento, &causas};
}

ConferenciaFatura::ConferenciaFatura(Sessao& s, qint64 fatura, qint64 refatura)
    : m_s(s), m_fatura(fatura), m_refatura(refatura) {}

Conferencia ConferenciaFatura::conferir() {
    Database& db = m_s.Conexao;
    const Parametros& p = m_s.parametros;
    const QString code = m_s.CodSubgrupo;
    // The same flag lerVidas reads as novo, so sent and billed keys are built alike.
    const bool longa = p.SBG_MIGR_NTV == QLatin1String("S");
    Conferencia c;

    const QSqlRecord fat =
        linhas::fatura(db, EntradaFatura{code, m_fatura, m_refatura, false}, kOrigem);
    InvoiceViewer viewer(db, code, m_fatura, m_refatura);
    // The viewer only supplies the displayed code and subgroup name; when abrir fails, both stay
    // empty.
    if (viewer.abrir()) {
        c.codigoExibido = viewer.codigoExibido();
        c.nomeSubgrupo = viewer.nomeSubgrupo();
    }
    // Both lambdas read fat by column name; a missing or null value converts to 0.
    auto money = [&](const char* column) {
        return Money::fromDouble(fat.value(column).toDouble());
    };
    auto whole = [&](const char* column) { return fat.value(column).toLongLong(); };

    const QList<IdFatura> faturas = faturasDoSubgrupo(db, code);
    qsizetype pos = -1;
    // The scan keeps the last match; pos stays -1 when the invoice is not in the subgroup's list,
    // and then c.fatura has no issue date, no previous invoice and no sent copy.
    for (qsizetype i = 0; i < faturas.size(); ++i) {
        if (faturas.at(i).fatura == m_fatura && faturas.at(i).refatura == m_refatura)
            pos = i;
    }
    c.fatura = pos >= 0 ? faturas.at(pos) : IdFatura{m_fatura, m_refatura, {}};
    c.temAnterior = pos > 0;
    if (c.temAnterior)
        c.anterior = faturas.at(pos - 1);
    else
        c.avisos << kSemFaturaAnterior;

    // Four steps: totals, changes against the copy, previous invoice read, causes.
    m_s.ui.progressStart(QString(), QStringLiteral("Aguarde. Conferindo a fatura."), 4);
    struct FimDoProgresso {
        UserInteraction& ui;
        ~FimDoProgresso() { ui.progressEnd(); }
    } fim{m_s.ui};

    // 1. The totals against the sum of the lives.
    {
        c.quantidades = quadroDeTotais(QStringLiteral("Vidas e capitais"), TipoColuna::Inteiro);
        c.valores = quadroDeTotais(QStringLiteral("Valores (R$)"), TipoColuna::Dinheiro);
        // The short variant also counts movement 3 (reabilitados) as an inclusion; the long one
        // counts only 1.
        const QString inclusoes =
            longa ? QStringLiteral("VIDA_TPMOV = 1") : QStringLiteral("VIDA_TPMOV IN (1, 3)");
        // Result columns: 0 count, 1 lives in force, 2 inclusions, 3 alterations, 4 exclusions,
        // 5-7 AP, VG and total premiums as whole cents rounded per life, 8-13 capitals 1-6 of
        // lives not excluded, so capital i is soma[7 + i].
        QString sql = QStringLiteral(
                          "SELECT count(*), "
                          "coalesce(sum(VIDA_TPMOV <> 7), 0), "
                          "coalesce(sum(%1), 0), "
                          "coalesce(sum(VIDA_TPMOV = 2), 0), "
                          "coalesce(sum(VIDA_TPMOV = 7), 0)")
                          .arg(inclusoes);
        for (const char* col : {"VIDA_PREMIO_AP", "VIDA_PREMIO_VG", "VIDA_PREMIO_TOTAL"})
            sql += QStringLiteral(", coalesce(sum(CAST(round(%1 * 100) AS INTEGER)), 0)")
                       .arg(QLatin1String(col));
        for (int i = 1; i <= 6; ++i)
            sql += QStringLiteral(
                       ", coalesce(sum(CASE WHEN VIDA_TPMOV <> 7 THEN VIDA_CAP_COBERT_%1 END), 0)")
                       .arg(i);
        sql += QStringLiteral(
            " FROM VIDAS WHERE VIDA_CODSBG = ? AND VIDA_FATURA = ? AND "
            "VIDA_REFAT = ?");
        std::vector<qint64> soma;
        // An aggregate without GROUP BY always returns one row, and coalesce turns the sums of an
        // invoice without lives into 0, so all 14 values exist.
        db.forEachRow(sql, {code, m_fatura, m_refatura}, [&](const Row& r) {
            for (int i = 0; i < 14; ++i)
                soma.push_back(r.integer(i));
        });
        // The difference is invoice minus sum, so 120 billed lives against 118 counted gives 2 and
        // "não confere"; any non-zero difference clears totaisConferem for good.
        auto linha = [&](Quadro& q, const QString& item, qint64 fatura, qint64 somado) {
            const qint64 diferenca = fatura - somado;
            if (diferenca != 0)
                c.totaisConferem = false;
            q.linhas << QVariantList{item, inteiro(fatura), inteiro(somado), inteiro(diferenca),
                                     diferenca == 0 ? kConfere : kNaoConfere};
        };
        linha(c.quantidades, QStringLiteral("Vidas em vigor"), whole("FAT_VIDAS_TOT"), soma[1]);
        linha(c.quantidades, QStringLiteral("Incluídos"), whole("FAT_VIDAS_INCL"), soma[2]);
        linha(c.quantidades, QStringLiteral("Alterados"), whole("FAT_VIDAS_ALTER"), soma[3]);
        linha(c.quantidades, QStringLiteral("Excluídos"), whole("FAT_VIDAS_EXCL"), soma[4]);
        for (int i = 1; i <= 6; ++i) {
            const QString nome = p.SBG_COBERT[size_t(i - 1)].trimmed();
            const QByteArray col = "FAT_CAP_COBERT_" + QByteArray::number(i);
            const qint64 total = whole(col.constData());
            // A coverage is left out only when it has no name, no invoice total and no summed
            // capital; an unnamed coverage with amounts is labelled by its number.
            if (nome.isEmpty() && total == 0 && soma[size_t(7 + i)] == 0)
                continue;
            linha(c.quantidades,
                  QStringLiteral("Capital ") + (nome.isEmpty() ? QString::number(i) : nome), total,
                  soma[size_t(7 + i)]);
        }
        linha(c.valores, QStringLiteral("Prêmio AP"), money("FAT_PREMIO_AP").cents(), soma[5]);
        linha(c.valores, QStringLiteral("Prêmio VG"), money("FAT_PREMIO_VG").cents(), soma[6]);
        linha(c.valores, QStringLiteral("Prêmio Total"), money("FAT_PREMIO_TOT").cents(), soma[7]);
        const Money valorFatura = money("FAT_VL_TOTAL");
        // The expected invoice value is the total premium plus IOF plus the charge adjustment
        // minus the refund adjustment, compared in cents with FAT_VL_TOTAL.
        const Money composto = money("FAT_PREMIO_TOT") + money("FAT_IOF") +
                               money("FAT_ACERTO_COBR") - money("FAT_ACERTO_DEVOL");
        linha(c.valores, QStringLiteral("Valor da Fatura (Prêmio Total + IOF + acertos)"),
              valorFatura.cents(), composto.cents());
        // The slip: the short layout's in FATURA, the long one's in BOLETO.
        std::optional<Money> boleto;
        db.forEachRow(QStringLiteral("SELECT BOL_VAL_TOTAL FROM BOLETO WHERE BOL_CODSBG = ? AND "
                                     "BOL_FATURA = ? AND BOL_REFATURA = ?"),
                      {code, m_fatura, m_refatura}, [&](const Row& r) {
                          // BOL_VAL_TOTAL is read as whole cents in text; text that is not a
                          // number gives a zero amount, and with several rows the last one read
                          // wins.
                          const QString t = r.text(0).trimmed();
                          bool ok = false;
                          const qint64 centavos = t.toLongLong(&ok);
                          boleto = ok ? Money::fromCents(centavos) : Money();
                      });
        // FAT_VALOR serves only when BOLETO has no row and it is non-zero; with neither, no slip
        // row is added.
        if (!boleto && money("FAT_VALOR").cents() != 0)
            boleto = money("FAT_VALOR");
        // The slip is compared with FAT_VL_TOTAL itself, not with the composed value.
        if (boleto)
            linha(c.valores, QStringLiteral("Valor do Boleto"), boleto->cents(),
                  valorFatura.cents());
    }
    m_s.ui.progressSet(1);

    // 2. What the insurer changed against the sent copy.
    const Vidas atuais = lerVidas(db, p, c.fatura);
    {
        const QString bkp = m_s.paths.bkpDir();
        const QStringList copias = arquivosDoHistorico(bkp, p);
        const QStringList escolhidas = copiasDasFaturas(faturas, copias);
        // The copy is picked by the invoice's position, so an invoice missing from the list gets
        // none and the kSemCopia warning.
        if (pos >= 0)
            c.copia = escolhidas.at(pos);
        c.vidas.titulo = QStringLiteral("Alterações da seguradora");
        c.vidas.coluna(QStringLiteral("Grupo"), TipoColuna::Texto);
        c.vidas.coluna(QStringLiteral("Mov"), TipoColuna::Texto);
        c.vidas.coluna(QStringLiteral("Identificação"), TipoColuna::Texto);
        c.vidas.coluna(QStringLiteral("T/C"), TipoColuna::Texto);
        c.vidas.coluna(QStringLiteral("Nome"), TipoColuna::Texto);
        c.vidas.coluna(QStringLiteral("Faturada em"), TipoColuna::Texto);
        c.vidas.coluna(tituloDoValor(p.SBG_TPVALOR) + QStringLiteral(" enviado"),
                       TipoColuna::Dinheiro);
        c.vidas.coluna(tituloDoValor(p.SBG_TPVALOR) + QStringLiteral(" faturado"),
                       TipoColuna::Dinheiro);
        c.vidas.coluna(QStringLiteral("Motivo"), TipoColuna::Texto);
        c.grupos.titulo = QStringLiteral("Vidas por grupo");
        c.grupos.coluna(QStringLiteral("Grupo"), TipoColuna::Texto);
        c.grupos.coluna(QStringLiteral("Vidas"), TipoColuna::Inteiro);

        if (c.copia.isEmpty()) {
            c.avisos << kSemCopia;
        } else {
            const qsizetype i = copias.indexOf(c.copia);
            // The next copy's time caps the reception entries at those logged before the next
            // send; the last copy leaves them unbounded.
            const QDateTime ate =
                i + 1 < copias.size() ? horaDaCopia(copias.at(i + 1)) : QDateTime();
            const QHash<QString, QStringList> motivos =
                motivosDaRecepcao(db, code, horaDaCopia(c.copia), ate);
            // Reasons are looked up under the sent identification and, when it differs, under the
            // billed one, then deduplicated and joined with "; ".
            auto motivo = [&](qint64 identA, qint64 identB, int tipo) {
                QStringList m = motivos.value(exchange::prefixoVida(identA, tipo).trimmed());
                if (identB != identA)
                    m += motivos.value(exchange::prefixoVida(identB, tipo).trimmed());
                m.removeDuplicates();
                return m.join(QStringLiteral("; "));
            };
            QList<Linha> linhas;
            QSet<qint64> enviadas;
            lerEnviados(
                QDir(bkp).filePath(c.copia), p, m_s.clock,
                [&](const importacao::RegistroImportacao& r) {
                    const qint64 k = chaveEnviada(r, longa);
                    // Every sent key is recorded, so the loop after the file can find billed lives
                    // that no record sent.
                    enviadas.insert(k);
                    const int tipo = r.MOV_TIPO.toInt();
                    const bool exclusao = r.tipoMovimento == QLatin1String("7");
                    const auto it = atuais.porChave.constFind(k);
                    GrupoConferencia g;
                    QVariant faturado;
                    QString grupoFaturado;
                    qint64 identFaturada = r.MOV_IDENT.toLongLong();
                    if (it == atuais.porChave.cend()) {
                        g = GrupoConferencia::EnviadaNaoFaturada;
                    } else {
                        identFaturada = it->ident;
                        grupoFaturado = textoDoGrupoFaturado(it->tpmov);
                        faturado = dinheiro(it->valor.cents());
                        // An exclusion still in force was refused, otherwise excluded as sent. Any
                        // other record is refused when the life is not in force, OutroValor when
                        // the values differ, and otherwise alteration or inclusion by its code. A
                        // sent inclusion of 100.00 billed in force at 95.00 is OutroValor.
                        if (exclusao)
                            g = it->vigente ? GrupoConferencia::Recusada
                                            : GrupoConferencia::ExcluidaComoEnviada;
                        else if (!it->vigente)
                            g = GrupoConferencia::Recusada;
                        else if (it->valor != r.MOV_VALOR)
                            g = GrupoConferencia::OutroValor;
                        else if (r.tipoMovimento == QLatin1String("2"))
                            g = GrupoConferencia::AlteradaComoEnviada;
                        else
                            g = GrupoConferencia::IncluidaComoEnviada;
                    }
                    linhas << Linha{
                        g,
                        {tituloDoGrupo(g), textoDoEnvio(r.tipoMovimento),
                         QString::number(r.MOV_IDENT.toLongLong()), textoDoTipo(tipo), r.MOV_NOME,
                         grupoFaturado, exclusao ? QVariant() : dinheiro(r.MOV_VALOR.cents()),
                         faturado, motivo(r.MOV_IDENT.toLongLong(), identFaturada, tipo)},
                        r.MOV_NOME};
                });
            // Walked in invoice order: billed lives with a month's movement and a key absent from
            // the sent file become "Faturada sem envio".
            for (const qint64 k : atuais.ordem) {
                const Vida& v = atuais.porChave[k];
                if (enviadas.contains(k) || !comMovimento(v.tpmov))
                    continue;
                const GrupoConferencia g = GrupoConferencia::FaturadaSemEnvio;
                linhas << Linha{
                    g,
                    {tituloDoGrupo(g), QString(), QString::number(v.ident), textoDoTipo(v.tipo),
                     v.nome, textoDoGrupoFaturado(v.tpmov), QVariant(), dinheiro(v.valor.cents()),
                     motivo(v.ident, v.ident, v.tipo)},
                    v.nome};
            }
            ordenar(linhas);
            for (const Linha& l : linhas) {
                // Counts are indexed by the group's enum value, after the sort, from the same rows
                // the table shows.
                ++c.porGrupo[size_t(l.grupo)];
                c.vidas.linhas << l.celulas;
            }
            // Every group gets a row in enum order, including those with zero lives.
            for (int g = 0; g < kGruposConferencia; ++g) {
                c.grupos.linhas << QVariantList{tituloDoGrupo(GrupoConferencia(g)),
                                                inteiro(c.porGrupo[size_t(g)])};
            }
        }
    }
    m_s.ui.progressSet(2);

    // 3. Against the previous invoice.
    c.movimento.titulo = QStringLiteral("Vidas que entraram e saíram");
    c.movimento.coluna(QStringLiteral("Situação"), TipoColuna::Texto);
    c.movimento.coluna(QStringLiteral("Identificação"), TipoColuna::Texto);
    c.movimento.coluna(QStringLiteral("T/C"), TipoColuna::Texto);
    c.movimento.coluna(QStringLiteral("Nome"), TipoColuna::Texto);
    c.movimento.coluna(QStringLiteral("Prêmio"), TipoColuna::Dinheiro);
    c.causas.titulo = QStringLiteral("Variação do prêmio");
    c.causas.coluna(QStringLiteral("Causa"), TipoColuna::Texto);
    c.causas.coluna(QStringLiteral("Vidas"), TipoColuna::Inteiro);
    c.causas.coluna(QStringLiteral("Valor"), TipoColuna::Dinheiro);
    // For the first invoice this stage is skipped, and movimento and causas keep only their
    // columns.
    if (c.temAnterior) {
        const Vidas anteriores = lerVidas(db, p, c.anterior);
        m_s.ui.progressSet(3);
        const QSqlRecord fatAnterior = linhas::fatura(
            db, EntradaFatura{code, c.anterior.fatura, c.anterior.refatura, false}, kOrigem);
        const Money premioAnterior =
            Money::fromDouble(fatAnterior.value("FAT_PREMIO_TOT").toDouble());
        const Money premioAtual = money("FAT_PREMIO_TOT");
        // Each invoice's age tier is taken on its own FAT_DTINICVIG, so an aging life can change
        // tier between the two.
        const QDate hoje = dates::fromStored(fat.value("FAT_DTINICVIG").toString());
        const QDate ontem = dates::fromStored(fatAnterior.value("FAT_DTINICVIG").toString());
        struct Causa {
            int vidas = 0;
            Money valor;
        };
        Causa novas, excluidas, faixa, capital, semCausa;
        QList<Linha> entradas;
        for (const qint64 k : atuais.ordem) {
            const Vida& v = atuais.porChave[k];
            const auto it = anteriores.porChave.constFind(k);
            // A life was there before only when the previous invoice has its key and it was in
            // force there.
            const bool antes = it != anteriores.porChave.cend() && it->vigente;
            if (v.vigente && !antes) {
                ++novas.vidas;
                novas.valor += v.premio;
                // The group only orders these rows: IncluidaComoEnviada sorts before
                // ExcluidaComoEnviada, so every "Entrou" row comes before every "Saiu" row.
                entradas << Linha{GrupoConferencia::IncluidaComoEnviada,
                                  {QStringLiteral("Entrou"), QString::number(v.ident),
                                   textoDoTipo(v.tipo), v.nome, dinheiro(v.premio.cents())},
                                  v.nome};
            } else if (!v.vigente && antes) {
                ++excluidas.vidas;
                // A life billed but no longer in force adds its current premium minus its previous
                // one, while the row shows the previous premium.
                excluidas.valor += v.premio - it->premio;
                entradas << Linha{GrupoConferencia::ExcluidaComoEnviada,
                                  {QStringLiteral("Saiu"), QString::number(v.ident),
                                   textoDoTipo(v.tipo), v.nome, dinheiro(it->premio.cents())},
                                  v.nome};
            } else if (v.vigente && antes && v.premio != it->premio) {
                const Money d = v.premio - it->premio;
                // A capital or salary change takes precedence over a tier change. A premium going
                // from 50 to 55 with the same capital and salary but a new tier adds 1 life and 5
                // to faixa.
                Causa& causa =
                    (v.capital != it->capital || v.salario != it->salario) ? capital
                    : faixaEtaria(p, v.nascimento, hoje) != faixaEtaria(p, it->nascimento, ontem)
                        ? faixa
                        : semCausa;
                ++causa.vidas;
                causa.valor += d;
            }
        }
        // A life of the previous invoice that this one does not bill at all
        // went out too.
        for (const qint64 k : anteriores.ordem) {
            const Vida& v = anteriores.porChave[k];
            if (!v.vigente || atuais.porChave.contains(k))
                continue;
            ++excluidas.vidas;
            // A life missing from this invoice adds its whole previous premium as a loss.
            excluidas.valor += -v.premio;
            entradas << Linha{GrupoConferencia::ExcluidaComoEnviada,
                              {QStringLiteral("Saiu"), QString::number(v.ident),
                               textoDoTipo(v.tipo), v.nome, dinheiro(v.premio.cents())},
                              v.nome};
        }
        ordenar(entradas);
        for (const Linha& l : entradas)
            c.movimento.linhas << l.celulas;
        // What the lives do not explain (premiums of lives that went out,
        // amounts outside the lives) is the rest of the change.
        const Money explicado =
            novas.valor + excluidas.valor + faixa.valor + capital.valor + semCausa.valor;
        // The remainder goes to semCausa without changing its life count, so the five causes add
        // up to the exact change: previous 1000, current 1100 and 80 explained add 20.
        semCausa.valor += (premioAtual - premioAnterior) - explicado;
        // The rows run from the previous premium through each cause to this invoice's premium.
        auto linha = [&](const QString& nome, const QVariant& vidas, Money valor) {
            c.causas.linhas << QVariantList{nome, vidas, dinheiro(valor.cents())};
        };
        linha(QStringLiteral("Prêmio da fatura anterior ") + textoDaFatura(c.anterior), QVariant(),
              premioAnterior);
        linha(QStringLiteral("Vidas novas"), inteiro(novas.vidas), novas.valor);
        linha(QStringLiteral("Vidas excluídas"), inteiro(excluidas.vidas), excluidas.valor);
        linha(QStringLiteral("Mudança de faixa etária"), inteiro(faixa.vidas), faixa.valor);
        linha(QStringLiteral("Mudança de capital ou salário"), inteiro(capital.vidas),
              capital.valor);
        linha(QStringLiteral("Não explicada"), inteiro(semCausa.vidas), semCausa.valor);
        linha(QStringLiteral("Prêmio desta fatura"), QVariant(), premioAtual);
    }
    m_s.ui.progressSet(4);
    return c;
}

}  // namespace quorvel::documents
