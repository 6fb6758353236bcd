/*
 * Builds the invoice screen over an InvoiceMenu, which holds the invoice list and the chosen
 * entry, and turns the checked option into an action. The constructor opens the menu under a busy
 * cursor, fills the combo from its texts and sends each user pick back through escolher. On OK the
 * menu's answer picks one of three paths: open the viewer, open the check window, or run a print
 * with both buttons off. The viewer and the check window are parented to this screen's parent and
 * tracked through QPointer members, so OK does nothing while either is open and the destructor
 * deletes whichever is still alive.
 */
#include "documents/frmFatura.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <iterator>

#include "common/EnterTab.h"
#include "common/ScreenParts.h"
#include "common/Twips.h"
#include "connlib/Erro.h"
#include "documents/PrintDialog.h"
#include "documents/frmConferenciaFatura.h"
#include "documents/frmVisualizaFatura.h"
#include "session/Sessao.h"

namespace quorvel::documents {

namespace {

// Screen order of the options. Button i in m_opcoes stands for kOrdem[i], and opcao and escolhida
// search this array, so reordering it changes only the layout.
constexpr OpcaoFatura kOrdem[] = {OpcaoFatura::Visualizar,    OpcaoFatura::Boleto,
                                  OpcaoFatura::Demonstrativo, OpcaoFatura::Resumido,
                                  OpcaoFatura::Pdf,           OpcaoFatura::Conferir};
// Keeps the array and m_opcoes the same length, so index i stays in range in every loop over both.
static_assert(std::size(kOrdem) == frmFatura::kOpcoes);

}  // namespace

// An empty dialog or reporter falls back to the system print dialog and the Erro handler, so later
// code uses m_dialog and m_relatar without checking them. The printer name current at construction
// is kept and handed to every print run.
frmFatura::frmFatura(Sessao& s, std::unique_ptr<PrintDialog> dialog,
                     InvoicePrint::Relatorio relatar, QWidget* parent)
    : QWidget(parent),
      m_s(s),
      m_logica(s),
      m_dialog(dialog ? std::move(dialog) : std::make_unique<SystemPrintDialog>()),
      m_relatar(relatar ? std::move(relatar) : [](const Error& e) { quorlink::Erro().Tratar(e); }),
      m_impressoraSalva(currentPrinterName()) {
    setObjectName(QStringLiteral("frmFatura"));
    setFixedSize(twips(6300), twips(7100));
    setAutoFillBackground(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addWidget(tituloDeTela(QStringLiteral("Fatura"), this));
    layout->addSpacing(16);

    auto* options = new QGroupBox(this);
    auto* ol = new QVBoxLayout(options);
    for (int i = 0; i < kOpcoes; ++i) {
        m_opcoes[i] = new QRadioButton(tituloDaOpcao(kOrdem[i]), options);
        ol->addWidget(m_opcoes[i]);
    }
    layout->addWidget(options);
    layout->addSpacing(16);

    auto* rotulo = new QLabel(QStringLiteral("Selecione o número da Fatura"), this);
    m_faturas = new QComboBox(this);
    m_faturas->setObjectName(QStringLiteral("cboFatura"));
    rotulo->setBuddy(m_faturas);
    layout->addWidget(rotulo);
    layout->addWidget(m_faturas);
    layout->addStretch();

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_voltar = new QPushButton(QStringLiteral("Voltar"), this);
    layout->addLayout(botoesADireita({m_ok, m_voltar}));

    // A failure to open the menu is reported and the screen is still built; the combo then gets
    // whatever textos and escolhida return.
    try {
        const BusyScope busy(m_s.ui);
        m_logica.abrir();
    } catch (const Error& e) {
        m_relatar(e);
    }
    m_faturas->addItems(m_logica.textos());
    m_faturas->setCurrentIndex(m_logica.escolhida());

    // activated fires only on a user choice, not on the setCurrentIndex call above, so the first
    // selection never reaches escolher.
    connect(m_faturas, &QComboBox::activated, this, [this](int i) { m_logica.escolher(i); });
    connect(m_ok, &QPushButton::clicked, this, &frmFatura::confirmar);
    connect(m_voltar, &QPushButton::clicked, this, [this] {
        m_logica.voltar();
        // Deferred because the screen is deleted from inside its own button's signal.
        deleteLater();
    });
    Enter_Tab::install(this);
}

// The two windows are children of the parent widget, not of this screen, so Qt would not delete
// them with it. A QPointer is null once its window has deleted itself, and deleting null does
// nothing.
frmFatura::~frmFatura() {
    // The viewer and the check stand over the frame, not inside this screen.
    delete m_visualizacao;
    delete m_conferencia;
}

// Null for any option not in kOrdem, such as Nenhuma.
QRadioButton* frmFatura::opcao(OpcaoFatura o) const {
    for (int i = 0; i < kOpcoes; ++i) {
        if (kOrdem[i] == o)
            return m_opcoes[i];
    }
    return nullptr;
}

// Returns the first checked button's option. None is checked when the screen opens, so the answer
// is Nenhuma until the user picks one.
OpcaoFatura frmFatura::escolhida() const {
    for (int i = 0; i < kOpcoes; ++i) {
        if (m_opcoes[i]->isChecked())
            return kOrdem[i];
    }
    return OpcaoFatura::Nenhuma;
}

void frmFatura::confirmar() {
    // Allows only one viewer or check window at a time.
    if (m_visualizacao || m_conferencia)
        return;
    const OpcaoFatura o = escolhida();
    InvoiceMenu::Acao acao = InvoiceMenu::Acao::Nada;
    try {
        // An exception from the menu is reported and no action runs.
        acao = m_logica.ok(o);
    } catch (const Error& e) {
        m_relatar(e);
        return;
    }
    if (acao == InvoiceMenu::Acao::Visualizar) {
        visualizar();
        return;
    }
    if (acao == InvoiceMenu::Acao::Conferir) {
        conferir();
        return;
    }
    // Any other answer, such as Nada, ends here.
    if (acao != InvoiceMenu::Acao::Imprimir)
        return;
    // Nothing re-enters while a run lets events through.
    m_ok->setEnabled(false);
    m_voltar->setEnabled(false);
    // The run lives only for this call; both buttons are turned back on once imprimir returns.
    InvoicePrint run(m_s, *m_dialog, m_impressoraSalva, m_relatar, this);
    run.imprimir(o, m_logica.entrada(), m_logica.flag());
    m_ok->setEnabled(true);
    m_voltar->setEnabled(true);
}

void frmFatura::visualizar() {
    const EntradaFatura e = m_logica.entrada();
    // In front of the whole frame, at its top left.
    auto* tela = new frmVisualizaFatura(m_s, e.fatura, e.refatura, m_relatar, parentWidget());
    // When the invoice could not be opened, no pointer is kept, so OK stays usable.
    if (!tela->aberta()) {
        delete tela;
        return;
    }
    m_visualizacao = tela;
    // The position is relative to the parent widget, which puts the window at the frame's top
    // left.
    tela->move(0, 0);
    tela->show();
    tela->raise();
    tela->activateWindow();
}

}  // namespace quorvel::documents

namespace quorvel::documents {

// Same pattern as visualizar: a check window that fails to open is deleted at once and leaves
// m_conferencia null.
void frmFatura::conferir() {
    const EntradaFatura e = m_logica.entrada();
    auto* tela = new frmConferenciaFatura(m_s, e.fatura, e.refatura, m_relatar, parentWidget());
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

}  // namespace quorvel::documents
