#include "documents/frmVisualizaFatura.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "common/EnterTab.h"
#include "common/ExportButton.h"
#include "common/Twips.h"
#include "documents/InvoiceLivesModel.h"
#include "session/Sessao.h"

namespace quorvel::documents {

namespace {

// Typing reloads the grid once the user pauses, not on every key.
constexpr int kPausaMs = 300;

// Plain text, so received values containing '<' or '&' show as typed; selectable so the user can
// copy them.
QLabel* valorFixo(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

}  // namespace

frmVisualizaFatura::frmVisualizaFatura(Sessao& s, qint64 fatura, qint64 refatura, Relatorio relatar,
                                       QWidget* parent)
    : QWidget(parent),
      m_s(s),
      m_relatar(std::move(relatar)),
      m_logica(s.Conexao, s.CodSubgrupo, fatura, refatura) {
    setObjectName(QStringLiteral("frmVisualizaFatura"));
    setWindowTitle(QStringLiteral("Fatura"));
    setFixedSize(twips(11800), twips(7100));
    setAutoFillBackground(true);
    // The busy cursor covers both the open and the first load.
    try {
        const BusyScope busy(m_s.ui);
        m_aberta = m_logica.abrir();
        // Returning before montar leaves m_grade, m_nome and m_pausa null and m_modelo empty; the
        // destructor and recarregar check for this.
        if (!m_aberta) {
            m_s.ui.message(QStringLiteral("Fatura/boleto não encontrado"), Icon::None, kTitle);
            return;
        }
        m_modelo = std::make_unique<InvoiceLivesModel>(m_s.Conexao, m_logica);
        montar();
        // setChecked does not emit clicked, so the first load is started by hand on the next line.
        m_opcoes.value(Exibir::Todos)->setChecked(true);
        recarregar();
    } catch (const Error& e) {
        // On any failure the caller sees aberta() false and deletes the window.
        m_aberta = false;
        m_relatar(e);
    }
}

// Members such as m_modelo are destroyed after this body runs, but the grid, a child widget, is
// deleted later still by the QWidget base. Detaching the model here means the grid never refers to
// a model that is already gone.
frmVisualizaFatura::~frmVisualizaFatura() {
    // The grid lets go of the model before it goes.
    if (m_grade)
        m_grade->setModel(nullptr);
}

void frmVisualizaFatura::montar() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(4);

    // The header frames, one value each.
    auto* topo = new QHBoxLayout;
    // Each frame's value label is stored under the frame's title, so valor(title) reads it back.
    // QMap::insert replaces an existing entry, so a title equal to a "Totalização" label would
    // hide one of the two.
    const auto quadro = [&](const QString& titulo, const QString& prefixo, const QString& texto,
                            int stretch) {
        auto* g = new QGroupBox(titulo, this);
        auto* gl = new QHBoxLayout(g);
        gl->setContentsMargins(6, 2, 6, 4);
        if (!prefixo.isEmpty())
            gl->addWidget(new QLabel(prefixo, g));
        QLabel* v = valorFixo(texto, g);
        gl->addWidget(v, 1);
        m_valores.insert(titulo, v);
        topo->addWidget(g, stretch);
        return g;
    };
    QGroupBox* subgrupo =
        quadro(QStringLiteral("Subgrupo"), QString(), m_logica.codigoExibido(), 5);
    QLabel* nomeSubgrupo = valorFixo(m_logica.nomeSubgrupo(), subgrupo);
    // The cast holds because quadro gave every frame a QHBoxLayout. The name is added after the
    // code, stretches 1 and 3.
    static_cast<QHBoxLayout*>(subgrupo->layout())->addWidget(nomeSubgrupo, 3);
    quadro(QStringLiteral("Fatura"), QString(), m_logica.faturaExibida(), 2);
    quadro(QStringLiteral("Emissão"), QString(), m_logica.emissao(), 2);
    quadro(QStringLiteral("Vencimento"), QString(), m_logica.vencimento(), 2);
    QGroupBox* total =
        quadro(QStringLiteral("Valor Total"), QStringLiteral("R$"), m_logica.valorTotal(), 2);
    // The label is looked up by the title under which quadro stored it.
    m_valores.value(QStringLiteral("Valor Total"))->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    total->setMinimumWidth(twips(1500));
    layout->addLayout(topo);

    auto* corpo = new QHBoxLayout;
    auto* totalizacao = new QGroupBox(QStringLiteral("Totalização"), this);
    auto* form = new QFormLayout(totalizacao);
    form->setContentsMargins(6, 2, 6, 2);
    form->setVerticalSpacing(0);
    form->setLabelAlignment(Qt::AlignLeft);
    // Rows follow the order of totalizacao; each row's label text is also its key in m_valores.
    for (const CampoVisto& c : m_logica.totalizacao()) {
        QLabel* v = valorFixo(c.valor, totalizacao);
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        form->addRow(c.rotulo, v);
        m_valores.insert(c.rotulo, v);
    }
    corpo->addWidget(totalizacao);

    auto* direita = new QVBoxLayout;
    auto* exibir = new QGroupBox(QStringLiteral("Exibir"), this);
    auto* eg = new QGridLayout(exibir);
    eg->setContentsMargins(6, 2, 6, 2);
    eg->setVerticalSpacing(0);
    const QList<Exibir> opcoes = m_logica.opcoes();
    for (int i = 0; i < opcoes.size(); ++i) {
        auto* r = new QRadioButton(tituloDeExibir(opcoes.at(i)), exibir);
        // Four options per row: with 6 options, indexes 0 to 3 fill row 0 and indexes 4 and 5 go
        // to row 1, columns 0 and 1.
        eg->addWidget(r, i / 4, i % 4);
        m_opcoes.insert(opcoes.at(i), r);
        connect(r, &QRadioButton::clicked, this, &frmVisualizaFatura::recarregar);
    }
    direita->addWidget(exibir);

    auto* linhaNome = new QHBoxLayout;
    auto* rotuloNome = new QLabel(QStringLiteral("Nome"), this);
    m_nome = new QLineEdit(this);
    m_nome->setObjectName(QStringLiteral("txtNome"));
    rotuloNome->setBuddy(m_nome);
    linhaNome->addWidget(rotuloNome);
    linhaNome->addWidget(m_nome, 1);
    direita->addLayout(linhaNome);

    m_grade = new QTableView(this);
    m_grade->setObjectName(QStringLiteral("DataGrid1"));
    // The grid only borrows the model; m_modelo keeps ownership.
    m_grade->setModel(m_modelo.get());
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->setWordWrap(false);
    m_grade->verticalHeader()->hide();
    m_grade->verticalHeader()->setDefaultSectionSize(18);
    m_grade->horizontalHeader()->setMinimumSectionSize(0);
    m_grade->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    direita->addWidget(m_grade, 1);

    auto* botoes = new QHBoxLayout;
    m_voltar = new QPushButton(QStringLiteral("Voltar"), this);
    m_exportar = botaoExportar(this);
    botoes->addStretch();
    botoes->addWidget(m_exportar);
    botoes->addWidget(m_voltar);
    direita->addLayout(botoes);
    corpo->addLayout(direita, 1);
    layout->addLayout(corpo, 1);

    // Each keystroke restarts the single-shot timer, so it fires kPausaMs after the last one.
    // Typing three letters quickly gives one reload, not three.
    m_pausa = new QTimer(this);
    m_pausa->setSingleShot(true);
    m_pausa->setInterval(kPausaMs);
    connect(m_nome, &QLineEdit::textChanged, m_pausa, qOverload<>(&QTimer::start));
    connect(m_pausa, &QTimer::timeout, this, &frmVisualizaFatura::recarregar);
    // Deleting the window clears the QPointer that the invoice screen keeps for it.
    connect(m_voltar, &QPushButton::clicked, this, &QObject::deleteLater);
    connect(m_exportar, &QPushButton::clicked, this, &frmVisualizaFatura::exportarGrade);
    Enter_Tab::install(this);
}

Exibir frmVisualizaFatura::escolhida() const {
    for (auto it = m_opcoes.begin(); it != m_opcoes.end(); ++it) {
        if (it.value()->isChecked())
            return it.key();
    }
    return Exibir::Todos;
}

void frmVisualizaFatura::recarregar() {
    // There is no model when the invoice could not be opened.
    if (!m_modelo)
        return;
    // Stops a pending pause, so a reload started by a click is not followed by a second one from
    // the timer.
    if (m_pausa)
        m_pausa->stop();
    try {
        const BusyScope busy(m_s.ui);
        // On failure the function returns before resizing, so the grid keeps its previous column
        // widths.
        m_modelo->carregar(escolhida(), m_nome->text());
    } catch (const Error& e) {
        m_relatar(e);
        return;
    }
    // The given widths, widened where this font needs more for a caption
    // or the rows read so far; a column given 0 stays hidden.
    const QList<int> larguras = m_logica.larguras();
    const QAbstractItemView* vista = m_grade;
    for (int c = 0; c < larguras.size(); ++c) {
        // Given widths are in twips. A nonzero width becomes the largest of the converted value,
        // the widest cell read so far and the caption's size hint; a 0 stays 0.
        const int dada = twips(larguras.at(c));
        m_grade->setColumnWidth(
            c, dada == 0 ? 0
                         : std::max({dada, vista->sizeHintForColumn(c),
                                     m_grade->horizontalHeader()->sectionSizeHint(c)}));
    }
}

// Does nothing when no model exists. If reading all the lives fails, the error is reported and no
// file is written.
void frmVisualizaFatura::exportarGrade() {
    if (!m_modelo)
        return;
    try {
        // The grid reads its lives as they are scrolled to: the file gets them all.
        const BusyScope busy(m_s.ui);
        m_modelo->lerTudo();
    } catch (const Error& e) {
        m_relatar(e);
        return;
    }
    // The file is named from the list's name, the session's subgroup code and today's date from
    // the session clock.
    exportarLista(this, m_s.ui,
                  exportOf(m_logica.nomeDaLista(), *m_modelo, m_logica.tiposDasColunas()),
                  exportFileName(m_logica.nomeDaLista(), m_s.CodSubgrupo, m_s.clock.today()));
}

// Empty text for a label that was never stored.
QString frmVisualizaFatura::valor(const QString& rotulo) const {
    const QLabel* l = m_valores.value(rotulo);
    return l ? l->text() : QString();
}

}  // namespace quorvel::documents
