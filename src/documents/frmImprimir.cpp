/*
 * Builds the print screen for movement lists and health declarations, plus a print target that
 * only asks for a printer when the print logic opens it. OK takes the checked option and asks
 * ImpressaoMovimento for its example keys. If there are any, the user must confirm before
 * printing. The print then goes to a local DestinoImpressora, whose printer dialog appears only if
 * the logic calls abrir. While the work runs the whole screen is disabled, and any Error is passed
 * to the Erro handler.
 */
#include "documents/frmImprimir.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/EnterTab.h"
#include "common/Error.h"
#include "common/Twips.h"
#include "common/UserInteraction.h"
#include "connlib/Erro.h"
#include "documents/CompanyLines.h"
#include "documents/PrinterDevice.h"
#include "session/Sessao.h"

namespace quorvel::documents {

// The printer is held by value; the device made in abrir wraps it, so this target owns both and
// has to outlive the device.
DestinoImpressora::DestinoImpressora(PrintDialog& dialog, QWidget* owner)
    : m_dialog(dialog), m_owner(owner), m_printer(QPrinter::HighResolution) {}

DestinoImpressora::~DestinoImpressora() = default;

// Returns null when the user cancels the dialog. Otherwise it returns a device owned by this
// target; a second call replaces the first device, which is destroyed.
PrintDevice* DestinoImpressora::abrir() {
    if (!choosePrinter(m_dialog, m_printer, currentPrinterName(), m_owner))
        return nullptr;
    m_device = std::make_unique<PrinterDevice>(m_printer);
    return m_device.get();
}

// Delegates to the full constructor with the system's print dialog.
frmImprimir::frmImprimir(Sessao& s, QWidget* parent)
    : frmImprimir(s, std::make_unique<SystemPrintDialog>(), parent) {}

frmImprimir::frmImprimir(Sessao& s, std::unique_ptr<PrintDialog> dialog, QWidget* parent)
    : QWidget(parent), m_s(s), m_dialog(std::move(dialog)), m_logica(s) {
    setObjectName(QStringLiteral("frmImprimir"));
    setAutoFillBackground(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(twips(300), twips(200), twips(300), twips(200));
    auto* titulo = new QLabel(QStringLiteral("Imprimir"), this);
    QFont f = titulo->font();
    f.setPointSize(f.pointSize() + 3);
    f.setBold(true);
    titulo->setFont(f);
    titulo->setAlignment(Qt::AlignCenter);
    layout->addWidget(titulo);

    auto* quadro = new QGroupBox(this);
    auto* opcoes = new QVBoxLayout(quadro);
    // The group makes the five buttons exclusive, so at most one is checked.
    auto* grupo = new QButtonGroup(this);
    for (OpcaoImpressao o :
         {OpcaoImpressao::Completa, OpcaoImpressao::Erros, OpcaoImpressao::Alfabetica,
          OpcaoImpressao::Movimento, OpcaoImpressao::Declaracao}) {
        auto* b = new QRadioButton(ImpressaoMovimento::legenda(o), quadro);
        grupo->addButton(b);
        opcoes->addWidget(b);
        // opcao looks buttons up with at(), which throws for an option not among these five.
        m_opcoes[o] = b;
    }
    layout->addWidget(quadro);
    layout->addStretch();

    auto* botoes = new QHBoxLayout;
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_voltar = new QPushButton(QStringLiteral("Voltar"), this);
    botoes->addStretch();
    botoes->addWidget(m_ok);
    botoes->addWidget(m_voltar);
    layout->addLayout(botoes);

    connect(m_ok, &QPushButton::clicked, this, &frmImprimir::imprimir);
    // Hidden at once, deleted once control returns to the event loop.
    connect(m_voltar, &QPushButton::clicked, this, [this] {
        hide();
        deleteLater();
    });
    Enter_Tab::install(this);
}

// The map iterates in enum order, not screen order. That does not matter here, because the group
// allows only one checked button. Nenhuma when none is checked.
OpcaoImpressao frmImprimir::escolhida() const {
    for (const auto& [o, b] : m_opcoes) {
        if (b->isChecked())
            return o;
    }
    return OpcaoImpressao::Nenhuma;
}

void frmImprimir::imprimir() {
    // Nothing re-enters while the document is made.
    setEnabled(false);
    // The catch sits before setEnabled(true), so the screen comes back enabled on error paths too.
    try {
        const OpcaoImpressao o = escolhida();
        const QStringList chaves = m_logica.exemplos(o);
        // With no example keys the print goes ahead. Otherwise the user is asked, with No as the
        // default, and the print runs only if ask returns true.
        if (chaves.isEmpty() ||
            m_s.ui.ask(LinhasEmpresa::perguntaDeExemplos(chaves, m_s.paths.settings()),
                       Icon::Warning, kTitle, Answer::No)) {
            // The target is local: any device it opened is freed when this block ends.
            DestinoImpressora destino(*m_dialog, this);
            m_logica.imprimir(o, destino);
        }
    } catch (const Error& e) {
        quorlink::Erro().Tratar(e);
    }
    setEnabled(true);
}

}  // namespace quorvel::documents
