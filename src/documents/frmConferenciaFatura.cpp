/*
 * Builds the invoice check screen for one invoice and re-invoice. The constructor calls
 * ConferenciaFatura::conferir once, and montar lays out the screen only when that call succeeds.
 * The screen has a header, a warning label, three tabs that each hold two titled tables, and the
 * buttons. Export, PDF and tabela all read the stored Conferencia, which is set only in the
 * constructor. Failures are passed to the Relatorio callback and are not shown by this screen.
 */
#include "documents/frmConferenciaFatura.h"

#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "common/ExportButton.h"
#include "common/ScreenParts.h"
#include "common/Tabela.h"
#include "common/Twips.h"
#include "documents/CheckPdf.h"
#include "session/Sessao.h"

namespace quorvel::documents {

namespace {

// Makes a read-only table for one Quadro and names it after the Quadro's title, so that tabela can
// find it by that title. The model is a child of the view and is destroyed with it. Each row is
// the font height plus 4 pixels, and columns are sized to their contents before the last one
// stretches.
QTableView* vista(const Quadro& q, QWidget* parent) {
    auto* v = new QTableView(parent);
    v->setObjectName(q.titulo);
    auto* modelo = new TabelaModel(v);
    modelo->setTabela(q.tabela());
    v->setModel(modelo);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->verticalHeader()->hide();
    v->verticalHeader()->setDefaultSectionSize(v->fontMetrics().height() + 4);
    v->horizontalHeader()->setStretchLastSection(true);
    v->resizeColumnsToContents();
    return v;
}

// Plain text keeps a table title from being read as rich text.
QLabel* titulo(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

}  // namespace

frmConferenciaFatura::frmConferenciaFatura(Sessao& s, qint64 fatura, qint64 refatura,
                                           Relatorio relatar, QWidget* parent)
    : QWidget(parent), m_s(s), m_relatar(std::move(relatar)) {
    setObjectName(QStringLiteral("frmConferenciaFatura"));
    setWindowTitle(QStringLiteral("Conferência da Fatura"));
    setFixedSize(twips(11800), twips(7100));
    setAutoFillBackground(true);
    // The busy indicator lasts only while conferir runs. On an Error, m_aberta stays false and
    // montar is never called, so every widget accessor returns null. Callers must check aberta()
    // before showing the screen.
    try {
        const BusyScope busy(m_s.ui);
        m_conferencia = ConferenciaFatura(m_s, fatura, refatura).conferir();
        m_aberta = true;
    } catch (const Error& e) {
        m_relatar(e);
        return;
    }
    montar();
}

void frmConferenciaFatura::montar() {
    const Conferencia& c = m_conferencia;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->addWidget(tituloDeTela(QStringLiteral("Conferência da Fatura"), this));

    // The first line gives the subgroup code and name and the invoice, plus the previous invoice
    // when temAnterior is set. The second line names the sent file, or "(não encontrado)" when
    // copia is empty, and says whether the totals agree.
    QString texto = QStringLiteral("Subgrupo %1  %2    Fatura %3")
                        .arg(c.codigoExibido, c.nomeSubgrupo, textoDaFatura(c.fatura));
    texto += c.temAnterior ? QStringLiteral("    Fatura anterior ") + textoDaFatura(c.anterior)
                           : QString();
    texto += QStringLiteral("\nArquivo enviado: ") +
             (c.copia.isEmpty() ? QStringLiteral("(não encontrado)") : c.copia) +
             QStringLiteral("    Totais: ") + (c.totaisConferem ? kConfere : kNaoConfere);
    m_cabecalho = new QLabel(texto, this);
    m_cabecalho->setObjectName(QStringLiteral("lblCabecalho"));
    m_cabecalho->setTextFormat(Qt::PlainText);
    layout->addWidget(m_cabecalho);
    // Warnings appear one per line, and the label is hidden when there are none so it takes no
    // space.
    m_avisos = new QLabel(c.avisos.join(u'\n'), this);
    m_avisos->setObjectName(QStringLiteral("lblAvisos"));
    m_avisos->setTextFormat(Qt::PlainText);
    m_avisos->setWordWrap(true);
    m_avisos->setStyleSheet(QStringLiteral("color: #a00000;"));
    m_avisos->setVisible(!c.avisos.isEmpty());
    layout->addWidget(m_avisos);

    m_abas = new QTabWidget(this);
    // Adds a tab with two titled tables stacked. The stretch factors split the spare height
    // between them; for example, 2 and 3 give the second table three fifths. Each view is appended
    // to m_tabelas.
    const auto aba = [&](const QString& nome, const Quadro& a, const Quadro& b, int esticaA,
                         int esticaB) {
        auto* w = new QWidget(m_abas);
        auto* l = new QVBoxLayout(w);
        for (const auto& [q, estica] : {std::pair{&a, esticaA}, std::pair{&b, esticaB}}) {
            l->addWidget(titulo(q->titulo, w));
            QTableView* v = vista(*q, w);
            m_tabelas << v;
            l->addWidget(v, estica);
        }
        m_abas->addTab(w, nome);
    };
    aba(QStringLiteral("Totais"), c.quantidades, c.valores, 1, 1);
    aba(QStringLiteral("Alterações da Seguradora"), c.grupos, c.vidas, 2, 3);
    aba(QStringLiteral("Fatura Anterior"), c.causas, c.movimento, 2, 3);
    layout->addWidget(m_abas, 1);

    m_pdf = new QPushButton(QStringLiteral("Salvar PDF"), this);
    m_exportar = botaoExportar(this);
    m_voltar = new QPushButton(QStringLiteral("Voltar"), this);
    layout->addLayout(botoesADireita({m_exportar, m_pdf, m_voltar}));
    // Exports one ExportList per Quadro together under one name. For example, fatura 12 and
    // refatura 0 give "Conferência 12-0", which goes with the subgroup code and today's date to
    // exportFileName.
    connect(m_exportar, &QPushButton::clicked, this, [this] {
        // Every table of the check, each to a file of its own.
        std::vector<ExportList> listas;
        for (const Quadro* q : m_conferencia.quadros())
            listas.push_back(exportOf(*q));
        const QString nome = QStringLiteral("Conferência %1-%2")
                                 .arg(m_conferencia.fatura.fatura)
                                 .arg(m_conferencia.fatura.refatura);
        exportarListas(this, m_s.ui, listas,
                       exportFileName(nome, m_s.CodSubgrupo, m_s.clock.today()));
    });
    connect(m_voltar, &QPushButton::clicked, this, &QWidget::deleteLater);
    connect(m_pdf, &QPushButton::clicked, this, &frmConferenciaFatura::salvarPdf);
}

// Searches the views in order by object name. The first of any repeated titles wins, and the
// result is null when nothing matches.
QTableView* frmConferenciaFatura::tabela(const QString& titulo) const {
    for (QTableView* v : m_tabelas) {
        if (v->objectName() == titulo)
            return v;
    }
    return nullptr;
}

void frmConferenciaFatura::salvarPdf() {
    // Nothing re-enters while the file is drawn.
    m_pdf->setEnabled(false);
    m_voltar->setEnabled(false);
    try {
        const BusyScope busy(m_s.ui);
        const QString path =
            gravarPdfDaConferencia(m_s.paths, m_s.CodSubgrupo, m_conferencia, m_s.clock.today());
        m_s.ui.message(kPdfGravado + QDir::toNativeSeparators(path), Icon::None, kTitle);
    } catch (const Error& e) {
        m_relatar(e);
    }
    // Reached after success and after a caught Error alike, so those paths re-enable both buttons.
    m_pdf->setEnabled(true);
    m_voltar->setEnabled(true);
}

}  // namespace quorvel::documents
