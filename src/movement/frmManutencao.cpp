/*
 * Builds a fixed-size screen that offers two ways to keep the movement, keying or importing the HR
 * file. Keying is preselected and the import option is disabled. OK emits digitacaoEscolhida only
 * while keying is checked. Voltar deletes the screen without emitting anything.
 */
#include "movement/frmManutencao.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/EnterTab.h"
#include "common/Twips.h"

namespace quorvel {

frmManutencao::frmManutencao(Sessao&, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmManutencao"));
    // The fixed size is given in twips.
    setFixedSize(twips(6300), twips(7100));
    setAutoFillBackground(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    auto* title = new QLabel(QStringLiteral("Manutenção"), this);
    QFont f = title->font();
    f.setPointSize(f.pointSize() + 6);
    f.setBold(true);
    title->setFont(f);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    layout->addSpacing(24);

    auto* options = new QGroupBox(this);
    auto* ol = new QVBoxLayout(options);
    m_digitacao = new QRadioButton(QStringLiteral("Digitação"), options);
    m_importacao = new QRadioButton(QStringLiteral("Importação de Arquivo do RH"), options);
    m_digitacao->setChecked(true);
    // The HR import comes with its own screen; until then it cannot be chosen.
    m_importacao->setEnabled(false);
    ol->addWidget(m_digitacao);
    ol->addWidget(m_importacao);
    layout->addWidget(options);
    layout->addStretch();

    auto* buttons = new QHBoxLayout;
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_voltar = new QPushButton(QStringLiteral("Voltar"), this);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_voltar);
    layout->addLayout(buttons);

    connect(m_ok, &QPushButton::clicked, this, [this] {
        // When keying is not checked, OK does nothing.
        if (m_digitacao->isChecked())
            emit digitacaoEscolhida();
    });
    // Deletes the screen on a later pass of the event loop and emits no signal, unlike the Sair
    // button of frmConsulta.
    connect(m_voltar, &QPushButton::clicked, this, &QObject::deleteLater);
    Enter_Tab::install(this);
}

}  // namespace quorvel
