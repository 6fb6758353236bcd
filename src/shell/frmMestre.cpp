#include "shell/frmMestre.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include "common/Twips.h"
#include "shell/Sessao.h"
#include "shell/Startup.h"

namespace quorvel {

namespace {
const QString kNotYet = QStringLiteral("Esta tela ainda não está disponível nesta versão.");
}

frmMestre::frmMestre(Sessao& s, QWidget* parent) : QWidget(parent), m_s(s) {
    setObjectName(QStringLiteral("frmMestre"));
    setFixedSize(twips(5600), twips(7100));
    setAutoFillBackground(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 6);
    layout->setSpacing(4);

    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("toolbar"));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolbar->setIconSize(QSize(24, 24));
    // The first position stays empty.
    auto* gap = new QWidget(m_toolbar);
    gap->setFixedWidth(8);
    m_toolbar->addWidget(gap);

    struct Def {
        Button b;
        const char* text;
        const char* key;
        QStyle::StandardPixmap icon;
    };
    const Def defs[] = {
        {Manutencao, "Manutenção", "manutenção", QStyle::SP_FileDialogDetailedView},
        {Conexao, "Conexão", "Conexao", QStyle::SP_DriveNetIcon},
        {Controles, "Controles", "log", QStyle::SP_FileDialogInfoView},
        {Fatura, "Fatura", "fatura", QStyle::SP_FileIcon},
        {Sair, "Sair", "sair", QStyle::SP_DialogCloseButton},
    };
    for (const Def& d : defs) {
        QAction* a = m_toolbar->addAction(style()->standardIcon(d.icon), QString::fromUtf8(d.text));
        a->setObjectName(QString::fromUtf8(d.key));
        m_buttons[d.b] = a;
        const Button b = d.b;
        connect(a, &QAction::triggered, this, [this, b] { onButton(b); });
    }
    // Screens not built yet stay disabled and say so.
    for (Button b : {Manutencao, Conexao, Controles, Fatura}) {
        m_buttons[b]->setEnabled(false);
        m_buttons[b]->setToolTip(kNotYet);
    }

    auto* caption = new QLabel(QStringLiteral(" Subgrupo"), this);
    m_list = new QComboBox(this);
    m_list->setObjectName(QStringLiteral("cboSubgrupo"));
    m_list->setEditable(false);
    connect(m_list, &QComboBox::activated, this, &frmMestre::onChosen);

    layout->addWidget(m_toolbar);
    layout->addWidget(caption);
    layout->addWidget(m_list);
    layout->addStretch(1);
}

void frmMestre::showSubgroups(const SubgroupList& list) {
    m_list->clear();
    m_list->addItems(list.entries);
    m_list->setCurrentIndex(list.selected);
    if (list.selected >= 0)
        onChosen(list.selected);
}

void frmMestre::setLockedState() {
    for (QAction* a : m_buttons)
        a->setEnabled(false);
    m_buttons[Sair]->setEnabled(true);
    m_list->setEnabled(false);
}

void frmMestre::onChosen(int index) {
    const QString entry = index >= 0 ? m_list->itemText(index) : QString();
    if (entry.isEmpty()) {
        m_s.ui.message(QStringLiteral("Selecione o subgrupo desejado"), Icon::Warning, kTitle);
        return;
    }
    m_s.CodSubgrupo = Startup::codeOfEntry(entry);
    emit subgroupChosen(m_s.CodSubgrupo);
}

void frmMestre::onButton(Button b) {
    if (b == Sair)
        emit quitRequested();
}

}  // namespace quorvel
