/*
 * Runs the print screen's jobs for the selected subgroup. Each option becomes a query that is read
 * whole into memory before any device is opened. The rows are then either printed one health
 * declaration per due row, or handed to RelacaoMovimento as a list. Only after the page ends and
 * the destination concludes are the printed declarations marked, in one transaction. DestinoPdf
 * writes to a sibling ".parcial" file and renames it durably, so the final name appears only for a
 * complete document.
 */
#include "documents/ImpressaoMovimento.h"

#include <QFile>
#include <algorithm>
#include <climits>

#include "common/DurableFile.h"
#include "common/Error.h"
#include "common/Paths.h"
#include "common/UserInteraction.h"
#include "database/Database.h"
#include "documents/CompanyLines.h"
#include "documents/DeclaracaoSaude.h"
#include "documents/PdfDevice.h"
#include "documents/RelacaoMovimento.h"
#include "session/Sessao.h"

namespace quorvel::documents {

namespace {

// Every Error that leaves imprimir or marcar is relabelled with this source, so the caller sees
// one origin whichever step failed.
const QString kSource = QStringLiteral("Form Imprimir - Iniciar Impressão");
// Every 500 rows read or declarations printed, the screen gets a keepAlive; in the declaration
// loop it also gets a progress update.
constexpr int kLinhasPorPausa = 500;

// A row is due a declaration only when its type is neither 0 nor 7 and its proposal flag, trimmed,
// is "N". This is the same rule as the Declaracao query, checked again for each row.
bool devida(const MovimentoValores& v) {
    return v.MOV_TPMOV != 0 && v.MOV_TPMOV != 7 &&
           v.MOV_FLAG_PROPOSTA.trimmed() == QLatin1String("N");
}

}  // namespace

DestinoPdf::DestinoPdf(QString path) : m_path(std::move(path)) {}

DestinoPdf::~DestinoPdf() = default;

PrintDevice* DestinoPdf::abrir() {
    // Removing any leftover partial file first gives the PdfDevice a fresh file. A second abrir
    // replaces m_device, and with it the device returned earlier.
    m_parcial = m_path + QStringLiteral(".parcial");
    QFile::remove(m_parcial);
    m_device = std::make_unique<PdfDevice>(m_parcial, QStringLiteral("Quorvel"));
    return m_device.get();
}

bool DestinoPdf::concluir() {
    // Permissions are narrowed before the rename, so the file never carries wider permissions
    // under its final name.
    Paths::ownerOnlyFile(m_parcial);
    // On the disk before it replaces an earlier file, in one step.
    if (!renameDurably(m_parcial, m_path)) {
        // On a failed rename the partial file is removed, so no ".parcial" file is left behind.
        QFile::remove(m_parcial);
        return false;
    }
    return true;
}

// The subgroup code is the only bound value; each option appends its filter and order. Nenhuma
// reads every row of the subgroup in no set order.
ImpressaoMovimento::Consulta ImpressaoMovimento::consulta(OpcaoImpressao o, const QString& codigo) {
    QString sql = QStringLiteral("SELECT * FROM MOVIMENTO WHERE MOV_CODSBG = ? ");
    switch (o) {
        case OpcaoImpressao::Nenhuma:
            break;
        case OpcaoImpressao::Completa:
            sql += QStringLiteral("AND MOV_TPMOV <> 0 ORDER BY MOV_TPMOV, MOV_NOME COLLATE PTBR");
            break;
        case OpcaoImpressao::Erros:
            sql += QStringLiteral(
                "AND MOV_FLAG_PROPOSTA = 'X' ORDER BY MOV_TPMOV, "
                "MOV_NOME COLLATE PTBR");
            break;
        case OpcaoImpressao::Alfabetica:
            sql += QStringLiteral("ORDER BY MOV_NOME COLLATE PTBR");
            break;
        case OpcaoImpressao::Movimento:
            sql += QStringLiteral("ORDER BY MOV_TPMOV, MOV_NOME COLLATE PTBR");
            break;
        case OpcaoImpressao::Declaracao:
            // Nothing due for an unchanged row either: an empty job is no job.
            sql += QStringLiteral(
                "AND MOV_FLAG_PROPOSTA = 'N' AND MOV_TPMOV <> 7 AND "
                "MOV_TPMOV <> 0");
            break;
    }
    // One placeholder, so one value.
    return {sql, {codigo}};
}

QString ImpressaoMovimento::legenda(OpcaoImpressao o) {
    switch (o) {
        case OpcaoImpressao::Completa:
            return QStringLiteral("Movimentação Completa");
        case OpcaoImpressao::Erros:
            return QStringLiteral("Movimentação com erro");
        case OpcaoImpressao::Alfabetica:
            return QStringLiteral("Relação Completa em ordem alfabética");
        case OpcaoImpressao::Movimento:
            return QStringLiteral("Relação Completa em ordem de movimento");
        case OpcaoImpressao::Declaracao:
            return QStringLiteral("Declaração de Saúde e Atividade");
        case OpcaoImpressao::Nenhuma:
            break;
    }
    // Nenhuma has no caption and yields an empty string.
    return {};
}

QStringList ImpressaoMovimento::exemplos(OpcaoImpressao o) const {
    // Only the declaration prints company settings. The subgroup's migration flag "S" chooses
    // which example set applies.
    if (o != OpcaoImpressao::Declaracao)
        return {};
    return LinhasEmpresa::ler(m_s.paths.settings())
        .exemplosNaDeclaracao(m_s.parametros.SBG_MIGR_NTV == QLatin1String("S"));
}

QString ImpressaoMovimento::titulo(OpcaoImpressao o, const QString& codigo) {
    switch (o) {
        case OpcaoImpressao::Completa:
            return QStringLiteral("Relação dos Movimentos do Subgrupo:  ") + codigo;
        case OpcaoImpressao::Erros:
            return QStringLiteral("Relação dos Erros do Subgrupo:  ") + codigo;
        case OpcaoImpressao::Alfabetica:
        case OpcaoImpressao::Movimento:
            return QStringLiteral("Relação Completa do Subgrupo:  ") + codigo;
        case OpcaoImpressao::Nenhuma:
        case OpcaoImpressao::Declaracao:
            break;
    }
    // Nenhuma and Declaracao get an empty title; the declaration path never passes a title to
    // RelacaoMovimento.
    return {};
}

std::vector<MovimentoValores> ImpressaoMovimento::ler(OpcaoImpressao o) const {
    // All rows are read before printing starts, so a query failure happens before any device or
    // file exists.
    const Consulta c = consulta(o, m_s.CodSubgrupo);
    std::vector<MovimentoValores> linhas;
    ResultSet r = m_s.Conexao.query(c.sql, c.valores);
    while (r.next()) {
        linhas.push_back(MovimentoValores::fromRow(r));
        if (linhas.size() % kLinhasPorPausa == 0)
            m_s.ui.keepAlive();
    }
    return linhas;
}

ImpressaoMovimento::Resultado ImpressaoMovimento::imprimir(OpcaoImpressao o,
                                                           DestinoImpressao& destino) {
    // Both counters are reset first, so paginas and marcadas report 0 after an early return or an
    // exception.
    m_paginas = 0;
    m_marcadas = 0;
    std::vector<MovimentoValores> linhas;
    {
        // The busy indicator covers only the read and ends before abrir, which can involve the
        // user (nullptr on cancel).
        const BusyScope busy(m_s.ui);
        try {
            linhas = ler(o);
        } catch (const Error& e) {
            throw e.relabelled(kSource);
        }
    }
    // With no rows, no device is opened and nothing is written or marked.
    if (linhas.empty()) {
        m_s.ui.message(kNadaAImprimir, Icon::Warning, kTitle);
        return Resultado::NadaAImprimir;
    }

    PrintDevice* device = destino.abrir();
    if (!device)
        return Resultado::Cancelado;
    const BusyScope busy(m_s.ui);
    ProgressScope progresso(m_s.ui);
    // The row count is clamped to INT_MAX because the progress maximum is an int.
    progresso.start(QString(), QStringLiteral("Imprimindo ") + legenda(o),
                    int(std::min<size_t>(linhas.size(), INT_MAX)));
    const bool declaracao = o == OpcaoImpressao::Declaracao;
    std::vector<const MovimentoValores*> impressas;
    try {
        Page page(*device, declaracao ? Orientation::Portrait : Orientation::Landscape);
        EstadoImpressao estado;
        // The list counts on from 1, so its pages are the final counter minus one: a counter
        // ending at 4 reports 3 pages.
        estado.contadorPagina = 1;
        if (declaracao) {
            DeclaracaoSaude dsa(page, m_s.parametros, m_s.CodSubgrupo, m_s.clock.today(),
                                LinhasEmpresa::ler(m_s.paths.settings()));
            for (const MovimentoValores& v : linhas) {
                if (!devida(v))
                    continue;
                dsa.imprimir(v);
                // These pointers into linhas stay valid because linhas is not changed after the
                // read.
                impressas.push_back(&v);
                if (impressas.size() % kLinhasPorPausa == 0) {
                    // Progress is the row's index in linhas plus one, so skipped rows count too:
                    // the 500th declaration printed from row index 611 sets 612.
                    m_s.ui.progressSet(int(&v - linhas.data()) + 1);
                    m_s.ui.keepAlive();
                }
            }
            // For declarations, the page count reported is the number of declarations printed.
            m_paginas = int(impressas.size());
        } else {
            RelacaoMovimento lista(page, estado, m_s.parametros, titulo(o, m_s.CodSubgrupo),
                                   m_s.clock.today());
            lista.setInteraction(&m_s.ui);
            lista.imprimir(linhas);
            m_paginas = estado.contadorPagina - 1;
        }
        // The page must end before the destination concludes. If either fails this throws, and
        // marcar is never reached, so nothing is marked.
        if (!page.end() || !destino.concluir())
            throw Error::user(kSource, QStringLiteral("O documento não pôde ser concluído"));
    } catch (const Error& e) {
        throw e.relabelled(kSource);
    }
    // For the list options impressas is empty, so marcar returns at once.
    marcar(impressas);
    m_s.ui.message(declaracao ? QStringLiteral("Impressão concluída: %1 declaração(ões) de saúde "
                                               "impressa(s) e marcada(s)")
                                    .arg(m_marcadas)
                              : QStringLiteral("Impressão concluída: %1, %2 página(s)")
                                    .arg(legenda(o))
                                    .arg(m_paginas),
                   Icon::Information, kTitle);
    return Resultado::Impresso;
}

void ImpressaoMovimento::marcar(const std::vector<const MovimentoValores*>& impressas) {
    // With nothing printed, no transaction is opened and m_marcadas stays 0.
    if (impressas.empty())
        return;
    try {
        Database& db = m_s.Conexao;
        Transaction t(db);
        // Each row is identified by subgroup, MOV_IDENT and MOV_TIPO. All the updates commit
        // together at t.commit, and an error before it skips the commit.
        for (const MovimentoValores* v : impressas) {
            db.exec(QStringLiteral("UPDATE MOVIMENTO SET MOV_FLAG_PROPOSTA = 'S' WHERE "
                                   "MOV_CODSBG = ? AND MOV_IDENT = ? AND MOV_TIPO = ?"),
                    {m_s.CodSubgrupo, v->MOV_IDENT, v->MOV_TIPO});
        }
        t.commit();
    } catch (const Error& e) {
        throw e.relabelled(kSource);
    }
    // The count is set only after the commit succeeded.
    m_marcadas = int(impressas.size());
}

}  // namespace quorvel::documents
