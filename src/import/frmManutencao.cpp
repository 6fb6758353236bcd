/*
 * A form that lets the user choose between typing entries and importing an HR file, and browse
 * folders for .TXT files. It then steps through the views that the import logic in m_logica
 * reports, all in one window, by showing and hiding widgets. The buttons forward to m_logica and
 * then call mostrar with the resulting view, and mostrar reloads the table and legend from
 * m_logica. Errors from the logic go to the quorlink handler given at construction, and progress
 * arrives through the callback set on m_logica. The Fim view, like Voltar, deletes the form.
 */
#include "import/frmManutencao.h"

#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>
#include <climits>

#include "common/EnterTab.h"
#include "common/ExportButton.h"
#include "common/ListHelpers.h"
#include "common/Tabela.h"
#include "common/Twips.h"
#include "connlib/Erro.h"
#include "session/Sessao.h"

namespace quorvel::importacao {

using Vista = ImportacaoRH::Vista;

namespace {

// This is the parent-folder entry; abrirPasta resolves it through the absolute path and cleanPath.
const QString kAcima = QStringLiteral("..");

}  // namespace

frmManutencao::frmManutencao(Sessao& s, QWidget* parent)
    : QWidget(parent), m_s(s), m_logica(s, [](const Error& e) { quorlink::Erro().Tratar(e); }) {
    setObjectName(QStringLiteral("frmManutencao"));
    setFixedSize(twips(6300), twips(7100));
    setAutoFillBackground(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(6);
    m_titulo = new QLabel(QStringLiteral("Manutenção"), this);
    QFont f = m_titulo->font();
    f.setPointSize(f.pointSize() + 6);
    f.setBold(true);
    m_titulo->setFont(f);
    m_titulo->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_titulo);

    m_opcoes = new QGroupBox(this);
    auto* ol = new QVBoxLayout(m_opcoes);
    m_digitacao = new QRadioButton(QStringLiteral("Digitação"), m_opcoes);
    m_importacao = new QRadioButton(QStringLiteral("Importação de Arquivo do RH"), m_opcoes);
    // Typing is the default, so the file frame starts hidden once mostrar runs.
    m_digitacao->setChecked(true);
    ol->addWidget(m_digitacao);
    ol->addWidget(m_importacao);
    layout->addWidget(m_opcoes);

    // The file frame: folders at the left, the folder's HR files at the
    // right, the chosen file below.
    m_quadro = new QGroupBox(this);
    m_quadro->setObjectName(QStringLiteral("Frame1"));
    auto* ql = new QGridLayout(m_quadro);
    ql->setContentsMargins(6, 6, 6, 6);
    ql->addWidget(new QLabel(QStringLiteral("Selecione o diretório : "), m_quadro), 0, 0);
    ql->addWidget(new QLabel(QStringLiteral("Selecione o arquivo :"), m_quadro), 0, 1);
    m_pasta = new QLabel(m_quadro);
    m_pasta->setTextFormat(Qt::PlainText);
    m_pasta->setObjectName(QStringLiteral("Dir1Path"));
    m_pasta->setMinimumWidth(1);
    // The current path spans both columns, above the two lists.
    ql->addWidget(m_pasta, 1, 0, 1, 2);
    m_pastas = new QListWidget(m_quadro);
    m_pastas->setObjectName(QStringLiteral("Dir1"));
    m_arquivos = new QListWidget(m_quadro);
    m_arquivos->setObjectName(QStringLiteral("File1"));
    ql->addWidget(m_pastas, 2, 0);
    ql->addWidget(m_arquivos, 2, 1);
    ql->addWidget(
        new QLabel(QStringLiteral("Clique duas vezes no arquivo selecionado :"), m_quadro), 3, 0, 1,
        2);
    m_escolhido = new QLabel(m_quadro);
    m_escolhido->setObjectName(QStringLiteral("lblArquivo"));
    m_escolhido->setTextFormat(Qt::PlainText);
    m_escolhido->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_escolhido->setMinimumWidth(1);
    ql->addWidget(m_escolhido, 4, 0, 1, 2);
    layout->addWidget(m_quadro, 1);

    m_aviso = new QLabel(kAvisoAusentes, this);
    m_aviso->setWordWrap(true);
    m_aviso->setTextFormat(Qt::PlainText);
    layout->addWidget(m_aviso);
    m_legenda = new QLabel(this);
    m_legenda->setTextFormat(Qt::PlainText);
    QFont lf = m_legenda->font();
    lf.setBold(true);
    m_legenda->setFont(lf);
    layout->addWidget(m_legenda);

    m_modelo = new TabelaModel(this);
    m_lista = new QTableView(this);
    m_lista->setObjectName(QStringLiteral("ListView1"));
    m_lista->setModel(m_modelo);
    m_lista->setShowGrid(true);
    m_lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lista->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lista->setWordWrap(false);
    m_lista->verticalHeader()->hide();
    m_lista->verticalHeader()->setDefaultSectionSize(20);
    m_lista->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(m_lista, 1);

    m_barra = new QProgressBar(this);
    m_barra->setTextVisible(false);
    layout->addWidget(m_barra);

    auto* botoes = new QHBoxLayout;
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_voltar = new QPushButton(QStringLiteral("Voltar"), this);
    m_continuar = new QPushButton(QStringLiteral("Continuar"), this);
    m_excluir = new QPushButton(QStringLiteral("Excluir Segurados"), this);
    m_exportar = botaoExportar(this);
    botoes->addWidget(m_exportar);
    botoes->addStretch();
    botoes->addWidget(m_excluir);
    botoes->addWidget(m_continuar);
    botoes->addWidget(m_ok);
    botoes->addWidget(m_voltar);
    layout->addLayout(botoes);

    // This is set before any import, so the bar follows a pass from its first byte.
    m_logica.setProgresso([this](qint64 feito, qint64 total) { progresso(feito, total); });

    // toggled fires when Digitação is checked and when it is unchecked, so escolherOpcao runs
    // whichever option is picked.
    connect(m_digitacao, &QRadioButton::toggled, this, &frmManutencao::escolherOpcao);
    connect(m_pastas, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        // ".." becomes an absolute path that abrirPasta cleans into the parent folder; any other
        // entry is a child of the current folder.
        abrirPasta(item->text() == kAcima ? QDir(m_pastaAtual).absoluteFilePath(kAcima)
                                          : QDir(m_pastaAtual).filePath(item->text()));
    });
    connect(m_arquivos, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // Only a double click chooses a file; its full path is kept for importar and its name is
        // shown below the lists.
        m_caminho = ImportacaoRH::caminhoCompleto(m_pastaAtual, item->text());
        m_escolhido->setText(item->text());
    });
    connect(m_ok, &QPushButton::clicked, this, [this] {
        if (m_digitacao->isChecked())
            emit digitacaoEscolhida();
        else
            importar();
    });
    // Voltar closes the form by deleting it once control returns to the event loop.
    connect(m_voltar, &QPushButton::clicked, this, &QObject::deleteLater);
    connect(m_exportar, &QPushButton::clicked, this, [this] {
        // The export takes its name, rows and column types from m_logica's current list, and its
        // file name from the subgroup and today's date.
        exportarLista(
            this, m_s.ui,
            exportOf(m_logica.nomeDaLista(), m_modelo->tabela(), m_logica.tiposDasColunas()),
            exportFileName(m_logica.nomeDaLista(), m_s.CodSubgrupo, m_s.clock.today()));
    });
    // Continuar moves to whatever view m_logica.continuar returns, which may be Fim.
    connect(m_continuar, &QPushButton::clicked, this, [this] { mostrar(m_logica.continuar()); });
    connect(m_excluir, &QPushButton::clicked, this, [this] {
        // The buttons stay disabled for the whole deletion, and only a deletion that succeeds ends
        // the form.
        habilitar(false);
        const bool excluiu = m_logica.excluirSegurados();
        habilitar(true);
        if (excluiu)
            mostrar(Vista::Fim);
    });
    Enter_Tab::install(this);

    mostrar(Vista::Opcoes);
}

void frmManutencao::abrirPasta(const QString& pasta) {
    QDir dir(pasta);
    // A folder that no longer exists is ignored, leaving the lists and the shown path unchanged.
    if (!dir.exists())
        return;
    m_pastaAtual = QDir::cleanPath(dir.absolutePath());
    m_pasta->setText(QDir::toNativeSeparators(m_pastaAtual));
    m_pastas->clear();
    // A root folder gets no parent entry.
    if (!dir.isRoot())
        m_pastas->addItem(kAcima);
    m_pastas->addItems(dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name));
    m_arquivos->clear();
    // *.TXT in any letter case: the name filter ignores case.
    dir.setNameFilters({QStringLiteral("*.TXT")});
    m_arquivos->addItems(dir.entryList(QDir::Files, QDir::Name));
}

void frmManutencao::escolherOpcao() {
    const bool importar = m_importacao->isChecked();
    m_quadro->setVisible(importar);
    if (importar) {
        // Switching to import forgets any earlier choice and starts browsing at the home folder.
        m_caminho.clear();
        m_escolhido->clear();
        abrirPasta(QDir::homePath());
    }
}

void frmManutencao::habilitar(bool sim) {
    // Nothing re-enters while a pass lets events through.
    for (QWidget* w : {static_cast<QWidget*>(m_ok), static_cast<QWidget*>(m_voltar),
                       static_cast<QWidget*>(m_continuar), static_cast<QWidget*>(m_excluir),
                       static_cast<QWidget*>(m_exportar), static_cast<QWidget*>(m_opcoes),
                       static_cast<QWidget*>(m_quadro)})
        w->setEnabled(sim);
}

void frmManutencao::progresso(qint64 feito, qint64 total) {
    // The bar counts bytes; a file beyond its range is counted in larger steps.
    const qint64 passo = total / INT_MAX + 1;
    // The maximum is at least 1, so an empty file still gives the bar a valid range.
    m_barra->setMaximum(int(std::max<qint64>(total / passo, 1)));
    // feito is held to total, so the bar never passes its maximum.
    m_barra->setValue(int(std::min(feito, total) / passo));
}

void frmManutencao::importar() {
    habilitar(false);
    m_barra->setValue(0);
    // The bar appears only when a file was chosen, since without one there is no pass to follow.
    m_barra->setVisible(!m_caminho.isEmpty());
    const ImportacaoRH::Resultado r = m_logica.importar(m_caminho);
    m_barra->setVisible(false);
    habilitar(true);
    // After a completed import that returns to the options, the choice goes back to Digitação,
    // which also hides the file frame through escolherOpcao.
    if (r == ImportacaoRH::Resultado::Importado && m_logica.vista() == Vista::Opcoes)
        m_digitacao->setChecked(true);
    mostrar(m_logica.vista());
}

void frmManutencao::mostrar(Vista v) {
    if (v == Vista::Fim) {
        // Fim closes the form only after the current event ends.
        deleteLater();
        return;
    }
    const bool opcoes = v == Vista::Opcoes;
    const bool lista = !opcoes;
    m_titulo->setVisible(opcoes);
    m_opcoes->setVisible(opcoes);
    m_quadro->setVisible(opcoes && m_importacao->isChecked());
    m_ok->setVisible(opcoes);
    // Voltar stays on the option screen and on the Ausentes and Layout lists, while Erros and
    // Desprezados offer Continuar instead.
    m_voltar->setVisible(opcoes || v == Vista::Ausentes || v == Vista::Layout);
    m_continuar->setVisible(v == Vista::Erros || v == Vista::Desprezados);
    m_excluir->setVisible(v == Vista::Ausentes);
    m_exportar->setVisible(lista);
    m_aviso->setVisible(v == Vista::Ausentes);
    m_legenda->setText(m_logica.legenda());
    // The legend shows only when m_logica has one for this view.
    m_legenda->setVisible(!m_logica.legenda().isEmpty());
    m_lista->setVisible(lista);
    m_barra->setVisible(false);
    // The table is replaced on every view, including the option screen, where it stays hidden.
    m_modelo->setTabela(m_logica.tabela());
    if (lista) {
        // Columns sized to their contents; the last one takes what is left.
        Ajusta_Colunas(m_lista, false);
        m_lista->horizontalHeader()->setStretchLastSection(true);
    }
}

}  // namespace quorvel::importacao
