/*
 * Builds the main screen in code and keeps it in step with the session. Choosing a list entry sets
 * the session's subgroup code, and EXIBE_SUBGRUPO then shows either the new-subgroup frame or a
 * SubgroupPanel, loaded and written into labels found by object name. Toolbar presses go through
 * MainMenu::press and reach the frame as signals. An opened screen disables the toolbar until
 * screenClosed. refreshButtons combines four pieces of state into each button's enabled flag:
 * availability, an open screen, the locked state and a transfer. The names given in buildPanel
 * must match those used in fill.
 */
#include "shell/frmMestre.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include "common/Dates.h"
#include "common/EnterTab.h"
#include "common/KeyFilters.h"
#include "common/Twips.h"
#include "database/Database.h"
#include "session/Sessao.h"
#include "session/Startup.h"
#include "shell/SubgroupPanel.h"

namespace quorvel {

namespace {

// Tooltip of every button whose screen is not available.
const QString kNotYet = QStringLiteral("Esta tela ainda não está disponível nesta versão.");

// A sunken, framed value cell. A minWidth of 0 leaves the width free. The object name is what
// field and fill look it up by.
QLabel* value(QWidget* parent, const QString& name, int minWidth = 0) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumHeight(16);
    if (minWidth > 0)
        l->setMinimumWidth(minWidth);
    return l;
}

// Captions get a name only when one is passed; the only named ones are the ones fill shows or
// hides.
QLabel* caption(QWidget* parent, const QString& text, const QString& name = QString()) {
    auto* l = new QLabel(text, parent);
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}

// The bold font is set on the box and passes to the children added later, so plainChildren resets
// them.
QGroupBox* group(QWidget* parent, const QString& title) {
    auto* g = new QGroupBox(title, parent);
    QFont f = g->font();
    f.setBold(true);
    g->setFont(f);
    return g;
}

QGridLayout* groupGrid(QGroupBox* g) {
    auto* grid = new QGridLayout(g);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setSpacing(2);
    return grid;
}

// Children of a bold group box keep the normal weight.
void plainChildren(QGroupBox* g) {
    // Must run after all of the box's children exist: findChildren only reaches the widgets
    // present at the time, and later ones stay bold.
    QFont f = g->font();
    f.setBold(false);
    for (QWidget* w : g->findChildren<QWidget*>())
        w->setFont(f);
}

}  // namespace

frmMestre::frmMestre(Sessao& s, QWidget* parent) : QWidget(parent), m_s(s), m_menu(s) {
    setObjectName(QStringLiteral("frmMestre"));
    // The screen has a fixed size, so the layout below must fit inside it and never grows it.
    setFixedSize(twips(5600), twips(7100));
    QFont small = font();
    small.setPointSizeF(8);
    setFont(small);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 4);
    layout->setSpacing(3);

    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("toolbar"));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolbar->setIconSize(QSize(22, 22));
    // Six buttons share the screen's width: none may fall into the overflow.
    m_toolbar->layout()->setSpacing(0);
    m_toolbar->layout()->setContentsMargins(0, 0, 0, 0);
    QFont botoes = small;
    botoes.setPointSizeF(7.5);
    m_toolbar->setFont(botoes);
    // A fixed 6-pixel spacer before the first button.
    auto* gap = new QWidget(m_toolbar);  // the first position stays empty
    gap->setFixedWidth(6);
    m_toolbar->addWidget(gap);

    struct Def {
        Button b;
        const char* text;
        const char* key;
        QStyle::StandardPixmap icon;
    };
    // The key becomes the action's object name, so each button can be found by name. Each Button
    // value needs one row here: m_buttons is indexed by the enum, and refreshButtons uses every
    // slot.
    const Def defs[] = {
        {Button::Manutencao, "Manutenção", "manutenção", QStyle::SP_FileDialogDetailedView},
        {Button::Conexao, "Conexão", "Conexao", QStyle::SP_DriveNetIcon},
        {Button::Controles, "Controles", "log", QStyle::SP_FileDialogInfoView},
        {Button::Fatura, "Fatura", "fatura", QStyle::SP_FileIcon},
        {Button::Evolucao, "Evolução", "evolucao", QStyle::SP_FileDialogContentsView},
        {Button::Sair, "Sair", "sair", QStyle::SP_DialogCloseButton},
    };
    for (const Def& d : defs) {
        QAction* a = m_toolbar->addAction(style()->standardIcon(d.icon), QString::fromUtf8(d.text));
        a->setObjectName(QString::fromUtf8(d.key));
        m_buttons[int(d.b)] = a;
        const Button b = d.b;
        // The button is captured by value, so each action reports its own button.
        connect(a, &QAction::triggered, this, [this, b] { onButton(b); });
    }
    // Only "Sair" starts available. Every other button stays disabled until setScreenAvailable
    // marks it.
    m_available[int(Button::Sair)] = true;

    m_list = new QComboBox(this);
    m_list->setObjectName(QStringLiteral("cboSubgrupo"));
    m_list->setEditable(false);
    // activated fires only on a user's choice, not on setCurrentIndex, which is why showSubgroups
    // calls onChosen itself.
    connect(m_list, &QComboBox::activated, this, &frmMestre::onChosen);

    layout->addWidget(m_toolbar);
    layout->addWidget(caption(this, QStringLiteral(" Subgrupo")));
    layout->addWidget(m_list);

    buildPanel();
    layout->addWidget(m_panel);

    m_deadlineCaption = caption(this, QStringLiteral("Enviar próximo arquivo até"));
    m_deadline = new QLabel(this);
    m_deadline->setObjectName(QStringLiteral("lblPrazo"));
    // The deadline caption and its value both use 12-point bold red text.
    for (QLabel* l : {m_deadlineCaption, m_deadline}) {
        QFont big = font();
        big.setPointSize(12);
        big.setBold(true);
        l->setFont(big);
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, Qt::red);
        l->setPalette(pal);
    }
    auto* deadlineRow = new QHBoxLayout;
    deadlineRow->addWidget(m_deadlineCaption);
    deadlineRow->addWidget(m_deadline);
    deadlineRow->addStretch(1);
    layout->addLayout(deadlineRow);

    m_newFrame = new QGroupBox(QStringLiteral("Informe dados do novo subgrupo"), this);
    m_newFrame->setObjectName(QStringLiteral("fraNovo"));
    auto* nf = new QHBoxLayout(m_newFrame);
    nf->addSpacing(twips(1300) - 20);
    nf->addWidget(caption(m_newFrame, QStringLiteral("Código")));
    m_code = new QLineEdit(m_newFrame);
    m_code->setObjectName(QStringLiteral("txtCodigo"));
    // The length limit and the validator admit up to 11 digits, so partial input is accepted while
    // typing. release rejects any code that is not a full, valid one.
    m_code->setMaxLength(11);
    m_code->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,11}")), m_code));
    m_code->setFixedWidth(100);
    m_ok = new QPushButton(QStringLiteral("OK"), m_newFrame);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    nf->addWidget(m_code);
    nf->addWidget(m_ok);
    nf->addStretch(1);
    // Once the eleventh digit is typed, focus moves to OK.
    connect(m_code, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (t.size() == 11)
            m_ok->setFocus();
    });
    connect(m_ok, &QPushButton::clicked, this, &frmMestre::onNewSubgroupOk);
    layout->addWidget(m_newFrame);
    layout->addStretch(1);

    Enter_Tab::install(this);
    // The panel, the deadline and the new-subgroup frame stay hidden until EXIBE_SUBGRUPO chooses
    // what to show.
    m_panel->hide();
    m_newFrame->hide();
    m_deadlineCaption->hide();
    m_deadline->hide();
    // At this point only "Sair" is available, so it is the only button enabled.
    refreshButtons();
}

// Creates every panel label with the object name that fill later looks up. Renaming one here
// without renaming it in fill makes field return null.
void frmMestre::buildPanel() {
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("panel"));
    auto* grid = new QGridLayout(m_panel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);

    auto* cob = group(m_panel, QStringLiteral("Coberturas Contratadas"));
    auto* cg = groupGrid(cob);
    for (int k = 0; k < 9; ++k) {
        // Nine coverages in a 3 by 3 grid, each followed by its percentage. For example, k = 4
        // goes to row 1, columns 2 and 3.
        cg->addWidget(value(cob, QStringLiteral("cob%1").arg(k + 1), 40), k / 3, (k % 3) * 2);
        cg->addWidget(value(cob, QStringLiteral("perc%1").arg(k + 1), 44), k / 3, (k % 3) * 2 + 1);
    }
    plainChildren(cob);
    grid->addWidget(cob, 0, 0, 1, 2);

    auto* conj = group(m_panel, QStringLiteral("Cobertura Cônjuge"));
    auto* jg = groupGrid(conj);
    jg->addWidget(value(conj, QStringLiteral("conjTipo")), 0, 0, 1, 3);
    jg->addWidget(value(conj, QStringLiteral("conjPerc"), 34), 0, 3);
    for (int k = 0; k < 4; ++k)
        jg->addWidget(value(conj, QStringLiteral("conjCob%1").arg(k + 1), 34), 1, k);
    plainChildren(conj);
    grid->addWidget(conj, 1, 0);

    auto* fil = group(m_panel, QStringLiteral("Cobertura Filhos"));
    auto* fg = groupGrid(fil);
    fg->addWidget(value(fil, QStringLiteral("filTipo")), 0, 0, 1, 2);
    fg->addWidget(value(fil, QStringLiteral("filPerc"), 34), 1, 0);
    fg->addWidget(value(fil, QStringLiteral("filCob"), 34), 1, 1);
    plainChildren(fil);
    grid->addWidget(fil, 1, 1);

    auto* lim = group(m_panel, QStringLiteral("Limites"));
    auto* lg = groupGrid(lim);
    lg->addWidget(caption(lim, QStringLiteral("Idade"), QStringLiteral("hdrIdade1")), 0, 0);
    lg->addWidget(caption(lim, QStringLiteral("Capital"), QStringLiteral("hdrCapital1")), 0, 1);
    lg->addWidget(caption(lim, QStringLiteral("Idade"), QStringLiteral("hdrIdade2")), 0, 2);
    lg->addWidget(caption(lim, QStringLiteral("Capital"), QStringLiteral("hdrCapital2")), 0, 3);
    for (int k = 0; k < 6; ++k) {
        // Tiers 1, 3, 5 on the left; 2, 4, 6 on the right.
        const int row = 1 + k / 2;
        const int c = (k % 2) * 2;
        lg->addWidget(value(lim, QStringLiteral("idade%1").arg(k + 1), 28), row, c);
        lg->addWidget(value(lim, QStringLiteral("capital%1").arg(k + 1), 62), row, c + 1);
    }
    plainChildren(lim);
    grid->addWidget(lim, 2, 0, 1, 2);

    auto* vig = group(m_panel, QStringLiteral("Vigência da Fatura"));
    auto* vg = groupGrid(vig);
    vg->addWidget(caption(vig, QStringLiteral("Início:")), 0, 0);
    vg->addWidget(value(vig, QStringLiteral("inicio"), 66), 0, 1);
    vg->addWidget(caption(vig, QStringLiteral("Término:")), 1, 0);
    vg->addWidget(value(vig, QStringLiteral("termino"), 66), 1, 1);
    plainChildren(vig);
    grid->addWidget(vig, 3, 0);

    auto* ass = group(m_panel, QStringLiteral("Assistência"));
    auto* ag = groupGrid(ass);
    ag->addWidget(value(ass, QStringLiteral("assist1")), 0, 0, 1, 2);
    ag->addWidget(value(ass, QStringLiteral("assist2")), 0, 2);
    // assist3 to assist5 fill the second row from column 0.
    for (int k = 2; k < 5; ++k)
        ag->addWidget(value(ass, QStringLiteral("assist%1").arg(k + 1)), 1, k - 2);
    plainChildren(ass);
    grid->addWidget(ass, 3, 1);

    // These pairs sit directly on the panel rather than in a group box. lblMultiplo is named so
    // that fill can hide it along with its value.
    auto* singles = new QGridLayout;
    singles->setSpacing(2);
    singles->addWidget(
        caption(m_panel, QStringLiteral("Múltiplo Salarial"), QStringLiteral("lblMultiplo")), 0, 0);
    singles->addWidget(value(m_panel, QStringLiteral("multiplo"), 40), 0, 1);
    singles->addWidget(caption(m_panel, QStringLiteral("Idade Máxima")), 0, 2);
    singles->addWidget(value(m_panel, QStringLiteral("idadeMaxima"), 40), 0, 3);
    singles->addWidget(caption(m_panel, QStringLiteral("Capital Mínimo")), 1, 0);
    singles->addWidget(value(m_panel, QStringLiteral("capitalMinimo"), 60), 1, 1);
    singles->addWidget(caption(m_panel, QStringLiteral("Última Fatura")), 1, 2);
    singles->addWidget(value(m_panel, QStringLiteral("ultimaFatura"), 66), 1, 3);
    grid->addLayout(singles, 4, 0, 1, 2);
}

// findChild searches the panel's whole subtree and returns null for an unknown name. Every caller
// here uses the result without a check.
QLabel* frmMestre::field(const QString& name) const {
    return m_panel->findChild<QLabel*>(name);
}

void frmMestre::fill(const SubgroupPanel& p) {
    auto set = [this](const QString& name, const QString& text) { field(name)->setText(text); };
    set(QStringLiteral("capitalMinimo"), p.capitalMinimo);
    set(QStringLiteral("ultimaFatura"), p.ultimaFatura);
    // The deadline label lives outside the panel, so it is set directly and not through field.
    m_deadline->setText(p.prazoEnvio);
    for (int k = 0; k < 9; ++k) {
        set(QStringLiteral("cob%1").arg(k + 1), p.cobertura[k]);
        set(QStringLiteral("perc%1").arg(k + 1), p.percentual[k]);
    }
    set(QStringLiteral("conjTipo"), p.conjugeTipo);
    set(QStringLiteral("conjPerc"), p.conjugePercentual);
    for (int k = 0; k < 4; ++k)
        set(QStringLiteral("conjCob%1").arg(k + 1), p.conjugeCobertura[k]);
    // The caption and the value are hidden together whenever the subgroup has no salary multiple.
    field(QStringLiteral("lblMultiplo"))->setVisible(p.mostraMultiplo);
    field(QStringLiteral("multiplo"))->setVisible(p.mostraMultiplo);
    set(QStringLiteral("multiplo"), p.multiploSalarial);
    set(QStringLiteral("filTipo"), p.filhosTipo);
    set(QStringLiteral("filPerc"), p.filhosPercentual);
    set(QStringLiteral("filCob"), p.filhosCobertura);
    set(QStringLiteral("inicio"), p.inicioVigencia);
    set(QStringLiteral("termino"), p.terminoVigencia);
    for (int k = 0; k < 5; ++k)
        set(QStringLiteral("assist%1").arg(k + 1), p.assistencia[k]);
    // Hidden tiers still receive their texts, which are empty in the panel.
    for (int k = 0; k < 6; ++k) {
        QLabel* idade = field(QStringLiteral("idade%1").arg(k + 1));
        QLabel* capital = field(QStringLiteral("capital%1").arg(k + 1));
        idade->setText(p.faixaIdade[k]);
        capital->setText(p.faixaCapital[k]);
        idade->setVisible(p.faixaVisivel[k]);
        capital->setVisible(p.faixaVisivel[k]);
    }
    for (const char* h : {"hdrIdade2", "hdrCapital2"})
        field(QLatin1String(h))->setVisible(p.segundaColunaTitulos);
    set(QStringLiteral("idadeMaxima"), p.idadeMaxima);
}

// The session's code decides what is shown. kNewSubgroups shows the code-entry frame with a
// cleared field ready for typing. Any other code reloads and shows that subgroup.
void frmMestre::EXIBE_SUBGRUPO() {
    if (m_s.CodSubgrupo == kNewSubgroups) {
        m_deadlineCaption->hide();
        m_panel->hide();
        m_deadline->hide();
        m_newFrame->show();
        m_code->clear();
        m_code->setFocus();
        return;
    }
    m_newFrame->hide();
    showChosen(true);
}

void frmMestre::showChosen(bool announce) {
    std::optional<SubgroupPanel> p;
    bool selected = false;
    {
        // The block limits the busy state to the database work, so it has ended before the panel
        // is filled or the transfer warning appears.
        BusyScope busy(m_s.ui);
        try {
            p = SubgroupPanel::load(m_s.Conexao, m_s.CodSubgrupo);
            // Selecting also refreshes m_s.parametros, whose dates are read below. A failed
            // selection shows nothing new.
            selected = m_s.SelecionarSubgrupo(m_s.CodSubgrupo) == Sessao::Selecao::Selecionado;
        } catch (const Error& e) {
            m_s.ui.message(e.description(), Icon::Critical, kTitle);
            return;
        }
    }
    // A missing row or a refused selection leaves the screen unchanged, with no message from this
    // method.
    if (!p || !selected)
        return;
    fill(*p);
    const Parametros& params = m_s.parametros;
    // The menu compares real QDates, so it gets the session's parameters rather than the panel's
    // formatted strings.
    m_menu.setShownDates(params.SBG_DTULTFAT, params.SBG_DTPROXENV);
    // True only when the subgroup shown last was not transferred and this one is. When called from
    // screenClosed with announce false, the warning therefore appears only if the transfer is new.
    const bool justTransferred = p->transferido && !m_transferred;
    m_transferred = p->transferido;
    // Runs after m_transferred changes, so maintenance and connection are disabled for a
    // transferred subgroup.
    refreshButtons();
    m_deadlineCaption->show();
    m_panel->show();
    m_deadline->show();
    if (p->transferido && (announce || justTransferred))
        m_s.ui.message(p->mensagemTransferencia, Icon::Warning, kTitle);
}

void frmMestre::showSubgroups(const SubgroupList& list) {
    m_list->clear();
    m_list->addItems(list.entries);
    m_list->setCurrentIndex(list.selected);
    // An index of -1 leaves the list without a choice and shows nothing.
    if (list.selected >= 0)
        onChosen(list.selected);
}

void frmMestre::setLockedState() {
    // No method of this class clears the locked state.
    m_locked = true;
    m_list->setEnabled(false);
    refreshButtons();
}

void frmMestre::setScreenAvailable(Button b, bool available) {
    m_available[int(b)] = available;
    refreshButtons();
}

void frmMestre::screenClosed() {
    m_screenOpen = false;
    setEnabled(true);
    refreshButtons();
    // The panel is reloaded only when a subgroup was already on screen, and quietly unless a
    // transfer has just appeared.
    if (!m_panel->isHidden() && m_s.CodSubgrupo != kNewSubgroups)
        showChosen(false);
}

// Later rules override earlier ones. A button starts from its availability and an open screen. The
// locked state then enables "Sair" alone. A transfer finally disables maintenance and connection.
// For example, locked and transferred together leave only "Sair" on.
void frmMestre::refreshButtons() {
    for (int i = 0; i < kButtons; ++i) {
        const auto b = Button(i);
        bool on = m_available[i] && !m_screenOpen;
        if (m_locked)
            on = b == Button::Sair;
        if (m_transferred && (b == Button::Manutencao || b == Button::Conexao))
            on = false;
        m_buttons[i]->setEnabled(on);
        // Only unavailable buttons carry a tooltip. A button disabled for any other reason has
        // none.
        m_buttons[i]->setToolTip(m_available[i] ? QString() : kNotYet);
    }
}

void frmMestre::onChosen(int index) {
    // An invalid index or an empty entry warns and keeps the current subgroup.
    const QString entry = index >= 0 ? m_list->itemText(index) : QString();
    if (entry.isEmpty()) {
        m_s.ui.message(QStringLiteral("Selecione o subgrupo desejado"), Icon::Warning, kTitle);
        return;
    }
    // The session's code must be set first, because EXIBE_SUBGRUPO reads it.
    m_s.CodSubgrupo = Startup::codeOfEntry(entry);
    EXIBE_SUBGRUPO();
}

void frmMestre::onButton(Button b) {
    switch (m_menu.press(b)) {
        case MainMenu::Outcome::Nothing:
            return;
        case MainMenu::Outcome::Quit:
        case MainMenu::Outcome::QuitNow:
            emit quitRequested();
            return;
        case MainMenu::Outcome::OpenScreen:
            // The toolbar is disabled before the signal goes out, so no second screen opens until
            // screenClosed.
            m_screenOpen = true;
            refreshButtons();
            emit openScreen(b);
            return;
    }
}

void frmMestre::onNewSubgroupOk() {
    switch (m_menu.release(m_code->text())) {
        case MainMenu::NewSubgroup::Invalid:
            // The code stays in the field for correction.
            m_code->setFocus();
            return;
        case MainMenu::NewSubgroup::Ended:
            // The program is already ending, so nothing more is done.
            return;
        case MainMenu::NewSubgroup::Released:
            emit newSubgroupReleased();
            return;
    }
}

}  // namespace quorvel
