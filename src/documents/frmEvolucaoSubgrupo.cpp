/*
 * Shows how a subgroup's invoices evolve, from one evolucaoDoSubgrupo call made in the
 * constructor. The rows of the resulting Quadro feed a line chart of lives and premium, a bar
 * chart of the premium's change and a table. Row i of the table and bar i are both taken to be
 * m_evolucao.faturas[i], which is how a click on either reaches abrirConferencia. Only one invoice
 * check is open at a time: it is held in a QPointer, parented to this screen's parent and deleted
 * with this screen. Both charts can be saved together as one PNG, and the table can be exported.
 */
#include "documents/frmEvolucaoSubgrupo.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFileDialog>
#include <QGraphicsLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QSaveFile>
#include <QTableView>
#include <QVBoxLayout>
#include <QValueAxis>

#include "common/DurableFile.h"
#include "common/ExportButton.h"
#include "common/ScreenParts.h"
#include "common/Tabela.h"
#include "common/Twips.h"
#include "connlib/Erro.h"
#include "documents/frmConferenciaFatura.h"
#include "session/Sessao.h"

namespace quorvel::documents {

namespace {

// Values are whole cents, so 123456 becomes 1234.56, and a value that does not convert gives 0.
double emReais(const QVariant& centavos) {
    return double(centavos.toLongLong()) / 100.0;
}

// Shared styling: a bottom legend, a 7.5-point font and no margins or rounded corners. It styles
// only the axes already added, so it must run after addAxis. The view takes the chart.
QChartView* vistaDoGrafico(QChart* grafico, const QString& nome, QWidget* parent) {
    grafico->legend()->setAlignment(Qt::AlignBottom);
    QFont pequena = parent->font();
    pequena.setPointSizeF(7.5);
    grafico->legend()->setFont(pequena);
    for (QAbstractAxis* eixo : grafico->axes()) {
        eixo->setLabelsFont(pequena);
        eixo->setTitleFont(pequena);
    }
    grafico->setMargins(QMargins(0, 0, 0, 0));
    grafico->layout()->setContentsMargins(0, 0, 0, 0);
    grafico->setBackgroundRoundness(0);
    auto* v = new QChartView(grafico, parent);
    v->setObjectName(nome);
    v->setRenderHint(QPainter::Antialiasing);
    return v;
}

}  // namespace

// An empty Relatorio falls back to quorlink::Erro().Tratar. A failed load is reported and montar
// still runs on the default Evolucao, so the screen opens with no rows.
frmEvolucaoSubgrupo::frmEvolucaoSubgrupo(Sessao& s, Relatorio relatar, QWidget* parent)
    : QWidget(parent),
      m_s(s),
      m_relatar(relatar ? std::move(relatar) : [](const Error& e) { quorlink::Erro().Tratar(e); }) {
    setObjectName(QStringLiteral("frmEvolucaoSubgrupo"));
    setFixedSize(twips(6300), twips(7100));
    setAutoFillBackground(true);
    try {
        const BusyScope busy(m_s.ui);
        m_evolucao = evolucaoDoSubgrupo(m_s.Conexao, m_s.CodSubgrupo);
    } catch (const Error& e) {
        m_relatar(e);
    }
    montar();
}

// Once the check has closed itself, the QPointer is null and the delete does nothing.
frmEvolucaoSubgrupo::~frmEvolucaoSubgrupo() {
    // The check stands over the frame, not inside this screen.
    delete m_conferencia;
}

void frmEvolucaoSubgrupo::montar() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(4);
    layout->addWidget(tituloDeTela(QStringLiteral("Evolução do Subgrupo"), this));

    const Quadro& q = m_evolucao.tabela;
    QStringList faturas;
    for (const IdFatura& f : m_evolucao.faturas)
        faturas << textoDaFatura(f);

    m_graficos = new QWidget(this);
    auto* gl = new QVBoxLayout(m_graficos);
    gl->setContentsMargins(0, 0, 0, 0);

    // Lives and premium over time, each on its own axis.
    auto* vidas = new QLineSeries;
    vidas->setName(QStringLiteral("Vidas"));
    auto* premio = new QLineSeries;
    premio->setName(QStringLiteral("Prêmio Total (R$)"));
    // Both maxima start at 1, so an empty or all-zero series still gets an axis from 0 to 1.1.
    // Each point's x is its row index, which lines up with the invoice categories.
    double maxVidas = 1;
    double maxPremio = 1;
    for (int i = 0; i < q.linhas.size(); ++i) {
        const double v = double(q.linhas.at(i).at(Evolucao::kColunaVidas).toLongLong());
        const double p = emReais(q.linhas.at(i).at(Evolucao::kColunaPremio));
        vidas->append(i, v);
        premio->append(i, p);
        maxVidas = std::max(maxVidas, v);
        maxPremio = std::max(maxPremio, p);
    }
    auto* g1 = new QChart;
    g1->addSeries(vidas);
    g1->addSeries(premio);
    auto* x1 = new QBarCategoryAxis;
    x1->append(faturas);
    g1->addAxis(x1, Qt::AlignBottom);
    auto* eixoVidas = new QValueAxis;
    eixoVidas->setRange(0, maxVidas * 1.1);
    eixoVidas->setLabelFormat(QStringLiteral("%d"));
    eixoVidas->setTickCount(5);
    g1->addAxis(eixoVidas, Qt::AlignLeft);
    auto* eixoPremio = new QValueAxis;
    eixoPremio->setRange(0, maxPremio * 1.1);
    eixoPremio->setLabelFormat(QStringLiteral("%.0f"));
    g1->addAxis(eixoPremio, Qt::AlignRight);
    vidas->attachAxis(x1);
    vidas->attachAxis(eixoVidas);
    premio->attachAxis(x1);
    premio->attachAxis(eixoPremio);
    m_vidas = vistaDoGrafico(g1, QStringLiteral("graficoVidas"), m_graficos);
    gl->addWidget(m_vidas, 4);

    // The premium's change per invoice, as bars.
    m_barras = new QBarSet(QStringLiteral("Variação do prêmio (R$)"));
    // The range always includes 0 to 1 and grows downward for negative changes; for example, -500
    // and 200 give -550 to 220.
    double menor = 0;
    double maior = 1;
    for (const QVariantList& l : q.linhas) {
        const double d = emReais(l.at(Evolucao::kColunaVariacao));
        m_barras->append(d);
        menor = std::min(menor, d);
        maior = std::max(maior, d);
    }
    auto* barras = new QBarSeries;
    barras->append(m_barras);
    auto* g2 = new QChart;
    g2->addSeries(barras);
    auto* x2 = new QBarCategoryAxis;
    x2->append(faturas);
    g2->addAxis(x2, Qt::AlignBottom);
    auto* y2 = new QValueAxis;
    y2->setRange(menor * 1.1, maior * 1.1);
    y2->setLabelFormat(QStringLiteral("%.0f"));
    y2->setTickCount(3);
    g2->addAxis(y2, Qt::AlignLeft);
    barras->attachAxis(x2);
    barras->attachAxis(y2);
    m_variacao = vistaDoGrafico(g2, QStringLiteral("graficoVariacao"), m_graficos);
    gl->addWidget(m_variacao, 3);
    layout->addWidget(m_graficos, 1);
    // The bar index is the row.
    connect(m_barras, &QBarSet::clicked, this, [this](int i) { abrirConferencia(i); });

    m_tabela = new QTableView(this);
    m_tabela->setObjectName(QStringLiteral("grdEvolucao"));
    auto* modelo = new TabelaModel(m_tabela);
    modelo->setTabela(q.tabela());
    m_tabela->setModel(modelo);
    m_tabela->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tabela->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tabela->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tabela->verticalHeader()->hide();
    m_tabela->verticalHeader()->setDefaultSectionSize(m_tabela->fontMetrics().height() + 4);
    m_tabela->resizeColumnsToContents();
    // Four rows in sight; the charts take the rest.
    m_tabela->setFixedHeight(m_tabela->horizontalHeader()->sizeHint().height() +
                             4 * m_tabela->verticalHeader()->defaultSectionSize() + 20);
    layout->addWidget(m_tabela);
    // Both signals may fire for one click, but the second one does nothing because a check is
    // already open.
    connect(m_tabela, &QTableView::activated, this,
            [this](const QModelIndex& i) { abrirConferencia(i.row()); });
    connect(m_tabela, &QTableView::clicked, this,
            [this](const QModelIndex& i) { abrirConferencia(i.row()); });

    m_salvar = new QPushButton(QStringLiteral("Salvar Gráfico"), this);
    m_voltar = new QPushButton(QStringLiteral("Voltar"), this);
    // With no rows there is nothing to draw, so saving is disabled.
    m_salvar->setEnabled(!q.linhas.isEmpty());
    m_exportar = botaoExportar(this);
    layout->addLayout(botoesADireita({m_exportar, m_salvar, m_voltar}));
    connect(m_exportar, &QPushButton::clicked, this, [this] {
        exportarLista(this, m_s.ui, exportOf(m_evolucao.tabela),
                      exportFileName(m_evolucao.tabela.titulo, m_s.CodSubgrupo, m_s.clock.today()));
    });
    connect(m_salvar, &QPushButton::clicked, this, &frmEvolucaoSubgrupo::aoSalvar);
    connect(m_voltar, &QPushButton::clicked, this, &QWidget::deleteLater);
}

void frmEvolucaoSubgrupo::abrirConferencia(int linha) {
    // Ignores the request while a check is open and for rows outside faturas, such as -1.
    if (m_conferencia || linha < 0 || linha >= m_evolucao.faturas.size())
        return;
    const IdFatura& f = m_evolucao.faturas.at(linha);
    // In front of the whole frame, at its top left, as from "Fatura".
    auto* tela = new frmConferenciaFatura(m_s, f.fatura, f.refatura, m_relatar, parentWidget());
    if (!tela->aberta()) {
        delete tela;
        return;
    }
    m_conferencia = tela;
    tela->move(0, 0);
    tela->show();
    tela->raise();
    tela->activateWindow();
}

// Grabs the widget that holds both chart views as one image. QSaveFile replaces PATH only when
// commitDurably commits, so a failure leaves any earlier file untouched. Permissions are narrowed
// to the owner after the commit.
bool frmEvolucaoSubgrupo::salvarGrafico(const QString& path) {
    const QImage imagem = m_graficos->grab().toImage();
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || !imagem.save(&f, "PNG") || !commitDurably(f))
        return false;
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

// Suggests "Evolucao <subgroup>.png" in the PDF folder, and a set EscolhaDeArquivo replaces the
// dialog. An empty answer saves nothing, and a failed write shows a warning naming the path.
void frmEvolucaoSubgrupo::aoSalvar() {
    const QString sugerido =
        QDir(m_s.paths.pdfDir())
            .filePath(QStringLiteral("Evolucao ") + m_s.CodSubgrupo + QStringLiteral(".png"));
    const QString path =
        m_escolha ? m_escolha(sugerido)
                  : QFileDialog::getSaveFileName(this, QStringLiteral("Salvar Gráfico"), sugerido,
                                                 QStringLiteral("Imagem PNG (*.png)"));
    if (path.isEmpty())
        return;
    if (!salvarGrafico(path)) {
        m_s.ui.message(QStringLiteral("Não foi possível gravar o arquivo ") + path, Icon::Warning,
                       kTitle);
    }
}

}  // namespace quorvel::documents
