/*
 * Two screens for "Controles". frmControles offers three radio options, and its OK opens one
 * frmControles2 as a child at its top left. frmControles2 holds no state of its own. It forwards
 * each click to its Controles object (m_logica), then redraws from it with mostrarArquivos and
 * mostrar, which show the file view or the list view according to m_logica.vista(). Loading a file
 * goes through carregar, which disables the controls, feeds a progress bar and redraws only when
 * the load succeeds.
 */
#include "documents/frmControles.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>

#include "common/EnterTab.h"
#include "common/ExportButton.h"
#include "common/ListHelpers.h"
#include "common/ScreenParts.h"
#include "common/Twips.h"
#include "connlib/Erro.h"
#include "session/Sessao.h"

namespace quorvel::documents {

namespace {

// Both screens fill the right side of the frame.
constexpr int kLargura = 6300;
constexpr int kAltura = 7100;
// The row of buttons at the bottom, and the lists end above it.
constexpr int kTopoBotoes = 6500;

}  // namespace

// The logic reports its errors through quorlink::Erro().Tratar. Widgets sit at fixed twips
// positions, and the list is placed later at the position m_logica.posicao() gives.
frmControles2::frmControles2(Sessao& s, Opcao opcao, QWidget* parent)
    : QWidget(parent), m_s(s), m_logica(s, [](const Error& e) { quorlink::Erro().Tratar(e); }) {
    setObjectName(QStringLiteral("frmControles2"));
    setFixedSize(twips(kLargura), twips(kAltura));
    setAutoFillBackground(true);

    m_titulo = tituloDeTela(QString(), this);
    m_titulo->setWordWrap(true);
    m_titulo->setGeometry(twips(200), twips(200), twips(kLargura - 400), twips(800));

    m_arquivos = new QListWidget(this);
    m_arquivos->setObjectName(QStringLiteral("File1"));
    m_arquivos->setGeometry(twips(500), twips(1200), twips(5500), twips(4300));
    m_nome = new QLineEdit(this);
    m_nome->setObjectName(QStringLiteral("Text1"));
    m_nome->setReadOnly(true);
    m_nome->setGeometry(twips(500), twips(5700), twips(5500), twips(350));

    m_modelo = new TabelaModel(this);
    m_lista = new QTableView(this);
    m_lista->setObjectName(QStringLiteral("ListView1"));
    m_lista->setModel(m_modelo);
    m_lista->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_lista->setLineWidth(1);
    m_lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lista->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lista->setShowGrid(false);
    m_lista->setWordWrap(false);
    m_lista->verticalHeader()->hide();
    m_lista->verticalHeader()->setDefaultSectionSize(20);
    m_lista->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    m_barra = new QProgressBar(this);
    m_barra->setGeometry(twips(500), twips(6150), twips(5500), twips(250));
    m_barra->setTextVisible(false);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_voltar = new QPushButton(QStringLiteral("Voltar"), this);
    m_fechar = new QPushButton(QStringLiteral("Fechar"), this);
    m_exportar = botaoExportar(this);
    // OK and Voltar belong to the file view, and Fechar and Exportar to the list view. Because
    // mostrar shows only one pair at a time, Fechar can share Voltar's place.
    m_ok->setGeometry(twips(3300), twips(kTopoBotoes), twips(1200), twips(400));
    m_voltar->setGeometry(twips(4800), twips(kTopoBotoes), twips(1200), twips(400));
    m_fechar->setGeometry(twips(4800), twips(kTopoBotoes), twips(1200), twips(400));
    // Where "OK" stands in the file list, which the list replaces.
    m_exportar->setGeometry(twips(3300), twips(kTopoBotoes), twips(1200), twips(400));

    // Clicking or double-clicking only picks the file in the logic and shows the name the logic
    // now holds. Loading waits for OK.
    const auto escolher = [this](QListWidgetItem* item) {
        m_logica.escolher(item->text());
        m_nome->setText(m_logica.arquivoEscolhido());
    };
    connect(m_arquivos, &QListWidget::itemClicked, this, escolher);
    connect(m_arquivos, &QListWidget::itemDoubleClicked, this, escolher);
    connect(m_ok, &QPushButton::clicked, this, &frmControles2::carregar);
    connect(m_voltar, &QPushButton::clicked, this, &QObject::deleteLater);
    connect(m_exportar, &QPushButton::clicked, this, [this] {
        exportarLista(this, m_s.ui, m_logica.exportacao(),
                      exportFileName(m_logica.nomeDaLista(), m_s.CodSubgrupo, m_s.clock.today()));
    });
    // When the logic says it is finished, the screen closes. Otherwise both the file list and the
    // view are redrawn from the logic's new state.
    connect(m_fechar, &QPushButton::clicked, this, [this] {
        if (m_logica.fechar()) {
            deleteLater();
            return;
        }
        mostrarArquivos();
        mostrar();
    });

    {
        // The busy indicator covers only abrir and ends before anything is drawn.
        BusyScope busy(m_s.ui);
        m_logica.abrir(opcao);
    }
    mostrarArquivos();
    mostrar();
    Enter_Tab::install(this);
}

// Shows what the logic holds: the file list or the list.
void frmControles2::mostrar() {
    // Visibility follows the view, and the progress bar is always hidden here. The model receives
    // the logic's table even in the file view.
    const Controles::Vista v = m_logica.vista();
    const bool arquivos = v == Controles::Vista::Arquivos;
    const bool lista = v == Controles::Vista::Lista;
    m_titulo->setText(m_logica.titulo());

    m_arquivos->setVisible(arquivos);
    m_nome->setVisible(arquivos);
    m_ok->setVisible(arquivos);
    m_voltar->setVisible(arquivos);
    m_barra->setVisible(false);
    m_fechar->setVisible(lista);
    m_exportar->setVisible(lista);
    m_lista->setVisible(lista);
    m_modelo->setTabela(m_logica.tabela());
    if (lista) {
        const Posicao p = m_logica.posicao();
        // Positions are in twips. Height is capped so the list ends 100 twips above the buttons;
        // for example, top 1000 and height 6000 give min(6000, 5400) = 5400.
        const int altura = std::min(p.height, kTopoBotoes - 100 - p.top);
        int largura = twips(p.width);
        const Tabela& t = m_logica.tabela();
        if (m_logica.opcao() == Opcao::Historico) {
            Ajusta_Colunas(m_lista, true);
        } else {
            // The given widths, widened where this font needs more; the list
            // grows with them as far as the screen allows.
            m_lista->horizontalHeader()->setStretchLastSection(false);
            const QAbstractItemView* vista = m_lista;
            int soma = 0;
            // Each column takes the largest of its stored width, the width its cells need and its
            // header's width.
            for (int c = 0; c < t.larguras.size(); ++c) {
                const int w = std::max({twips(t.larguras.at(c)), vista->sizeHintForColumn(c),
                                        m_lista->horizontalHeader()->sectionSizeHint(c)});
                m_lista->setColumnWidth(c, w);
                soma += w;
            }
            // The needed width adds both frame edges and a vertical scroll bar. The list takes at
            // least its given width and at most 200 twips short of the screen's right edge; for
            // example, left 500 caps it at twips(5600).
            const int precisa =
                soma + 2 * m_lista->frameWidth() + m_lista->verticalScrollBar()->sizeHint().width();
            largura = std::min(std::max(largura, precisa), twips(kLargura - 200 - p.left));
        }
        m_lista->setGeometry(twips(p.left), twips(p.top), largura, twips(altura));
    }
}

// The file list and the boxed field as the logic has them, nothing selected.
void frmControles2::mostrarArquivos() {
    // Refilling drops any selection, and row -1 leaves no current item. OK therefore passes an
    // empty name to the logic until a file is clicked again.
    m_arquivos->clear();
    m_arquivos->addItems(m_logica.arquivos());
    m_arquivos->setCurrentRow(-1);
    m_nome->setText(m_logica.arquivoEscolhido());
}

// QProgressBar takes an int, so larger totals are scaled down. Any total up to INT_MAX gives passo
// 1. A 5,000,000,000-byte file gives passo 3 and a maximum of 1,666,666,666. Clamping lidos keeps
// the bar within its maximum, and keepAlive runs on every report.
void frmControles2::progresso(qint64 lidos, qint64 total) {
    // The bar counts bytes; a file beyond its range is counted in larger steps.
    const qint64 passo = total / INT_MAX + 1;
    m_barra->setMaximum(int(total / passo));
    m_barra->setValue(int(std::min(lidos, total) / passo));
    m_s.ui.keepAlive();
}

void frmControles2::carregar() {
    // Only an item that is both current and selected counts.
    const QString selecionado = m_arquivos->currentItem() && m_arquivos->currentItem()->isSelected()
                                    ? m_arquivos->currentItem()->text()
                                    : QString();
    // Nothing re-enters while the file loads and events are let through.
    const QList<QWidget*> botoes = {m_ok, m_voltar, m_fechar, m_exportar, m_arquivos};
    for (QWidget* w : botoes)
        w->setEnabled(false);
    m_barra->setValue(0);
    // The bar appears only when the logic already has a file chosen and a selected item is being
    // loaded.
    m_barra->setVisible(!m_logica.arquivoEscolhido().isEmpty() && !selecionado.isEmpty());
    bool carregou = false;
    {
        BusyScope busy(m_s.ui);
        // ok reports whether the load succeeded. On failure, only the bar is hidden and the screen
        // keeps its previous view.
        carregou = m_logica.ok(selecionado,
                               [this](qint64 lidos, qint64 total) { progresso(lidos, total); });
    }
    for (QWidget* w : botoes)
        w->setEnabled(true);
    if (carregou)
        mostrar();
    else
        m_barra->setVisible(false);
}

frmControles::frmControles(Sessao& s, QWidget* parent) : QWidget(parent), m_s(s) {
    setObjectName(QStringLiteral("frmControles"));
    setFixedSize(twips(kLargura), twips(kAltura));
    setAutoFillBackground(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addWidget(tituloDeTela(QStringLiteral("Controles"), this));
    layout->addSpacing(24);

    auto* options = new QGroupBox(this);
    auto* ol = new QVBoxLayout(options);
    m_controle = new QRadioButton(tituloDaOpcao(Opcao::Controle), options);
    m_historico = new QRadioButton(tituloDaOpcao(Opcao::Historico), options);
    m_validacao = new QRadioButton(tituloDaOpcao(Opcao::Validacao), options);
    ol->addWidget(m_controle);
    ol->addWidget(m_historico);
    ol->addWidget(m_validacao);
    layout->addWidget(options);
    layout->addStretch();

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_voltar = new QPushButton(QStringLiteral("Voltar"), this);
    layout->addLayout(botoesADireita({m_ok, m_voltar}));

    // OK does nothing while a second screen is open, so at most one frmControles2 exists at a
    // time, and it warns when no option is checked. The second screen is a child raised at 0,0
    // over this one.
    connect(m_ok, &QPushButton::clicked, this, [this] {
        const Opcao o = escolhida();
        if (segunda())
            return;
        if (o == Opcao::Nenhuma) {
            m_s.ui.message(QStringLiteral("Selecione a opção desejada"), Icon::Warning, kTitle);
            return;
        }
        auto* second = new frmControles2(m_s, o, this);
        second->move(0, 0);
        second->show();
        second->raise();
    });
    connect(m_voltar, &QPushButton::clicked, this, &QObject::deleteLater);
    Enter_Tab::install(this);
}

// Nenhuma has no button and gives null.
QRadioButton* frmControles::opcao(Opcao o) const {
    switch (o) {
        case Opcao::Controle:
            return m_controle;
        case Opcao::Historico:
            return m_historico;
        case Opcao::Validacao:
            return m_validacao;
        case Opcao::Nenhuma:
            break;
    }
    return nullptr;
}

// The buttons share one group box, so at most one is checked; none checked gives Nenhuma.
Opcao frmControles::escolhida() const {
    if (m_controle->isChecked())
        return Opcao::Controle;
    if (m_historico->isChecked())
        return Opcao::Historico;
    if (m_validacao->isChecked())
        return Opcao::Validacao;
    return Opcao::Nenhuma;
}

// Only direct children are searched, which is where OK puts the second screen. Once its
// deleteLater runs, it is no longer found.
frmControles2* frmControles::segunda() const {
    return findChild<frmControles2*>(QString(), Qt::FindDirectChildrenOnly);
}

}  // namespace quorvel::documents
