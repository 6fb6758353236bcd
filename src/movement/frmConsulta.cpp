/*
 * Shows the movement in a searchable grid, either as the full consultation list or as a
 * follow-along list that keeps only the search box and the grid. Each keystroke restarts a
 * single-shot timer, and its timeout reloads through buscaMudou; the type and key options reload
 * at once. Every load ends in mostrar, which swaps the grid's model for one built from the session
 * connection and widens columns to fit. The counts per type are refreshed only in "consultar"
 * mode. A double-click emits the chosen row's identification and type.
 */
#include "movement/frmConsulta.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQueryModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "common/ExportButton.h"
#include "common/KeyFilters.h"
#include "common/Twips.h"
#include "database/Database.h"
#include "session/Sessao.h"

namespace quorvel {

namespace {
// Typing reloads the list once the user pauses, not on every key.
constexpr int kPauseMs = 300;
// In mostrar, this column's contents, not only its heading, set its minimum width.
constexpr int kColunaIdentificacao = 0;
// Centred only in the full list.
constexpr int kColunaCertificado = 9;

// Sets centred text after the base class has filled in the option, so any alignment the model
// gives is overridden.
class Centralizado : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->displayAlignment = Qt::AlignCenter;
    }
};
}  // namespace

frmConsulta::frmConsulta(Sessao& s, bool acompanhamento, QWidget* parent)
    : QWidget(parent), m_s(s), m_q(s), m_acompanhamento(acompanhamento) {
    setObjectName(QStringLiteral("frmConsulta"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);

    auto* top = new QHBoxLayout;
    m_rotulo = new QLabel(QStringLiteral("Nome"), this);
    m_busca = new QLineEdit(this);
    m_busca->setValidator(new Filtra_Apostrofo(m_busca));
    m_nome = new QRadioButton(QStringLiteral("Nome"), this);
    m_cpf = new QRadioButton(QStringLiteral("Cpf"), this);
    top->addWidget(m_rotulo);
    top->addWidget(m_busca, 1);
    top->addWidget(m_nome);
    top->addWidget(m_cpf);
    layout->addLayout(top);

    auto* exibir = new QGroupBox(QStringLiteral("Exibir"), this);
    auto* eg = new QGridLayout(exibir);
    eg->setContentsMargins(4, 2, 4, 2);
    eg->setVerticalSpacing(0);
    // Option and count i stand for MovementQuery::Tipo(i), with 0 meaning all rows. tipo(),
    // contagem and opcao rely on this order.
    for (int i = 0; i < 4; ++i) {
        m_tipos[i] = new QRadioButton(MovementQuery::titulosDosTipos().at(i), exibir);
        m_contagens[i] = new QLabel(exibir);
        m_contagens[i]->setAlignment(Qt::AlignCenter);
        eg->addWidget(m_tipos[i], 0, i);
        eg->addWidget(m_contagens[i], 1, i);
    }
    layout->addWidget(exibir);

    m_grade = new QTableView(this);
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->verticalHeader()->setDefaultSectionSize(20);
    m_grade->verticalHeader()->hide();
    if (!m_acompanhamento)
        m_grade->setItemDelegateForColumn(kColunaCertificado, new Centralizado(m_grade));
    layout->addWidget(m_grade, 1);

    auto* bottom = new QHBoxLayout;
    m_sair = new QPushButton(QStringLiteral("Sair"), this);
    m_exportar = botaoExportar(this);
    bottom->addStretch();
    bottom->addWidget(m_exportar);
    bottom->addWidget(m_sair);
    layout->addLayout(bottom);

    // The follow-along window shows only the search and the grid.
    if (m_acompanhamento) {
        m_nome->hide();
        m_cpf->hide();
        exibir->hide();
        m_sair->hide();
        m_exportar->hide();
    }

    m_pausa = new QTimer(this);
    m_pausa->setSingleShot(true);
    m_pausa->setInterval(kPauseMs);
    // Each text change restarts the timer, so buscaMudou runs once, 300 ms after the last
    // keystroke.
    connect(m_busca, &QLineEdit::textChanged, m_pausa, qOverload<>(&QTimer::start));
    connect(m_pausa, &QTimer::timeout, this, &frmConsulta::buscaMudou);
    for (int i = 1; i < 4; ++i)
        connect(m_tipos[i], &QRadioButton::clicked, this,
                [this] { CARREGA_DATAGRID(m_busca->text()); });
    // Going back to all rows also refreshes the four counts, but only in "consultar" mode.
    connect(m_tipos[0], &QRadioButton::clicked, this, [this] {
        if (m_s.Modo == QStringLiteral("consultar"))
            Obtem_Qtde_Movim();
        CARREGA_DATAGRID(m_busca->text());
    });
    connect(m_nome, &QRadioButton::clicked, this, [this] { CARREGA_DATAGRID(m_busca->text()); });
    connect(m_cpf, &QRadioButton::clicked, this, [this] { CARREGA_DATAGRID(m_busca->text()); });
    connect(m_grade, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        if (!i.isValid())
            return;
        const auto* m = m_grade->model();
        // The identification comes from column 0 and the type from column 1 of the clicked row.
        emit linhaEscolhida(m->index(i.row(), 0).data().toLongLong(),
                            m->index(i.row(), 1).data().toInt());
    });
    connect(m_exportar, &QPushButton::clicked, this, &frmConsulta::exportarLista);
    // fechada is emitted before the deferred deletion, while the widget still exists.
    connect(m_sair, &QPushButton::clicked, this, [this] {
        emit fechada();
        deleteLater();
    });

    // setChecked emits no clicked signal, so these defaults set what tipo() and chave() read
    // without loading anything. The single first load follows.
    m_tipos[0]->setChecked(true);
    m_nome->setChecked(true);
    if (m_s.Modo == QStringLiteral("consultar"))
        Obtem_Qtde_Movim();
    CARREGA_DATAGRID(QString());
}

MovementQuery::Tipo frmConsulta::tipo() const {
    for (int i = 1; i < 4; ++i) {
        if (m_tipos[i]->isChecked())
            return MovementQuery::Tipo(i);
    }
    return MovementQuery::Tipo::Todos;
}

MovementQuery::Chave frmConsulta::chave() const {
    return m_cpf->isChecked() ? MovementQuery::Chave::Cpf : MovementQuery::Chave::Nome;
}

// Only "consultar" mode searches by type and key. In any other mode, typing loads the follow-along
// list.
void frmConsulta::buscaMudou() {
    if (m_s.Modo == QStringLiteral("consultar"))
        CARREGA_DATAGRID(m_busca->text());
    else
        Carrega_Acompanhamento(m_busca->text());
}

void frmConsulta::exportarLista() {
    // The grid reads its rows as they are scrolled to: the file gets them all.
    QAbstractItemModel* m = m_grade->model();
    while (m->canFetchMore({}))
        m->fetchMore({});
    const QString nome = QStringLiteral("Consulta");
    quorvel::exportarLista(this, m_s.ui, exportOf(nome, *m, MovementQuery::tiposDasColunas()),
                           exportFileName(nome, m_s.CodSubgrupo, m_s.clock.today()));
}

void frmConsulta::CARREGA_DATAGRID(const QString& texto) {
    // The busy indication lasts until the grid holds the new rows.
    BusyScope busy(m_s.ui);
    m_rotulo->setText(MovementQuery::rotuloBusca(chave()));
    mostrar(m_q.CARREGA_DATAGRID(tipo(), chave(), texto));
}

// Runs without a busy indication and ignores the type and key options.
void frmConsulta::Carrega_Acompanhamento(const QString& texto) {
    mostrar(m_q.Carrega_Acompanhamento(texto));
}

void frmConsulta::recarregar() {
    // Stops a pending search so it cannot replace this reload. It also blocks the box's signals so
    // clearing it does not start a new search.
    m_pausa->stop();
    {
        const QSignalBlocker block(m_busca);
        m_busca->clear();
    }
    Carrega_Acompanhamento(QString());
}

void frmConsulta::Obtem_Qtde_Movim() {
    const MovementQuery::Contagem c = m_q.Obtem_Qtde_Movim();
    // Kept in the same order as the options, so count i lands under option i.
    const qint64 n[4] = {c.todos, c.incluidos, c.alterados, c.excluidos};
    for (int i = 0; i < 4; ++i)
        m_contagens[i]->setText(MovementQuery::formatarContagem(n[i]));
}

void frmConsulta::mostrar(const MovementQuery::Consulta& c) {
    QAbstractItemModel* old = m_grade->model();
    // The new model is parented to the grid, and the old one is deleted only after the grid has
    // let go of it.
    m_grade->setModel(m_s.Conexao.model(c.sql, c.valores, m_grade));
    delete old;
    const std::vector<int> widths = MovementQuery::larguras(m_acompanhamento);
    for (int i = 0; i < int(widths.size()); ++i) {
        // Widths are given in twips, and a width of 0 keeps the grid's default.
        if (widths[i] > 0)
            m_grade->setColumnWidth(i, twips(widths[i]));
    }
    // An identification is read whole and no heading is cut: a column
    // grows past its width when its heading or contents need it.
    const QAbstractItemView* grade = m_grade;
    for (int i = 0; i < m_grade->model()->columnCount(); ++i) {
        const int cabe = std::max(i == kColunaIdentificacao ? grade->sizeHintForColumn(i) : 0,
                                  m_grade->horizontalHeader()->sectionSizeHint(i));
        // Columns only grow here; they never shrink below the width already set.
        if (cabe > m_grade->columnWidth(i))
            m_grade->setColumnWidth(i, cabe);
    }
}

}  // namespace quorvel
