/*
 * Builds and drives the movement entry screen: a toolbar of actions, the identification row, the
 * data panels, the Alteração frame and the Salvar/Desprezar buttons, all feeding one
 * MovementEntry. Every operation makes the same round trip. puxar copies the widgets into
 * m_e.campos, a MovementEntry call decides the outcome, mostrar repaints values and visibility
 * from the fields and m_e.aparencia(), and focar moves the cursor to the CampoVida that call
 * returned. Focus-out on key fields starts operations through eventFilter, so m_ocupado blocks
 * re-entry while one runs. The consultation, the follow-along list and the print screen open
 * beside or in front of this screen and are tracked through guarded pointers.
 */
#include "movement/frmPrincipal.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "common/Dates.h"
#include "common/EnterTab.h"
#include "common/KeyFilters.h"
#include "common/Twips.h"
#include "movement/frmConsulta.h"
#include "session/Sessao.h"

namespace quorvel {

namespace {

using Acao = MovementEntry::Acao;
using Alteracao = MovementEntry::Alteracao;

// Date fields take digits and the slashes the screen adds while typing.
QValidator* dateFilter(QObject* parent) {
    // The pattern allows up to ten characters of digits and '/', the length of a dd/mm/yyyy text
    // with the slashes that datas inserts; it does not check that the date exists.
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9/]{0,10}")),
                                           parent);
}

// Creates a line edit under parent with a length cap and, when one is given, a validator. The
// validator is reparented to the edit, so callers may create it unowned (as dateFilter(nullptr)
// does) and it is still deleted with the edit.
QLineEdit* edit(QWidget* parent, int maxLength, QValidator* v = nullptr) {
    auto* e = new QLineEdit(parent);
    e->setMaxLength(maxLength);
    if (v) {
        v->setParent(e);
        e->setValidator(v);
    }
    return e;
}

QLabel* label(const QString& text, QWidget* parent) {
    return new QLabel(text, parent);
}

}  // namespace

// m_e is built from the same session. construir creates every widget before mostrar fills them
// from the fields MovementEntry starts with.
frmPrincipal::frmPrincipal(Sessao& s, QWidget* parent) : QWidget(parent), m_s(s), m_e(s) {
    setObjectName(QStringLiteral("frmPrincipal"));
    // The size is fixed in twips, the same unit used to place the lists in abrirConsulta and
    // emFrente.
    setFixedSize(twips(6300), twips(7100));
    setAutoFillBackground(true);
    construir();
    Enter_Tab::install(this);
    mostrar();
}

frmPrincipal::~frmPrincipal() {
    // The list dies with this screen (it may stand beside it, over the main
    // panel); it must not call back.
    if (m_consulta) {
        // Disconnecting first keeps the destroyed handlers connected in abrirConsulta and emFrente
        // from running against a screen that is already being torn down.
        disconnect(m_consulta, nullptr, this, nullptr);
        delete m_consulta;
    }
    if (m_impressao) {
        disconnect(m_impressao, nullptr, this, nullptr);
        delete m_impressao;
    }
}

// An empty factory disables Imprimir again, and abrirImpressao also refuses to run without one.
void frmPrincipal::setTelaImpressao(FabricaTela fabrica) {
    m_fabricaImpressao = std::move(fabrica);
    m_acoes[Acao::Imprimir]->setEnabled(bool(m_fabricaImpressao));
}

void frmPrincipal::construir() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    m_toolbar = new QToolBar(this);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Each action is stored in m_acoes under its Acao and routed to acao(). The capture a = a
    // gives the lambda its own copy, because a structured binding cannot be captured directly
    // before C++20.
    const std::pair<Acao, QString> acoes[] = {
        {Acao::Incluir, QStringLiteral("Incluir")},
        {Acao::Alterar, QStringLiteral("Alterar")},
        {Acao::Excluir, QStringLiteral("Excluir")},
        {Acao::Consultar, QStringLiteral("Consultar")},
        {Acao::Imprimir, QStringLiteral("Imprimir")},
    };
    for (const auto& [a, text] : acoes) {
        QAction* act = m_toolbar->addAction(text);
        m_acoes[a] = act;
        connect(act, &QAction::triggered, this, [this, a = a] { acao(a); });
    }
    // Until the program hands over the print screen.
    m_acoes[Acao::Imprimir]->setEnabled(false);
    m_voltar = m_toolbar->addAction(QStringLiteral("Voltar"));
    // Voltar is ignored while an operation runs. It copies the screen into m_e first so that
    // livre() judges what is typed, and the screen deletes itself (deferred) only when livre()
    // agrees.
    connect(m_voltar, &QAction::triggered, this, [this] {
        if (m_ocupado)
            return;
        puxar();
        if (m_e.livre())
            deleteLater();
    });
    outer->addWidget(m_toolbar);

    m_corpo = new QWidget(this);
    auto* body = new QVBoxLayout(m_corpo);
    body->setContentsMargins(8, 4, 8, 6);
    body->setSpacing(4);
    outer->addWidget(m_corpo, 1);

    auto* head = new QHBoxLayout;
    m_titulo = new QLabel(m_corpo);
    QFont hf = m_titulo->font();
    hf.setBold(true);
    hf.setPointSize(hf.pointSize() + 2);
    m_titulo->setFont(hf);
    m_acompanhar = new QPushButton(QStringLiteral("Acompanhar Digitação"), m_corpo);
    m_acompanhar->setAutoDefault(false);
    head->addWidget(m_titulo);
    head->addStretch();
    head->addWidget(m_acompanhar);
    body->addLayout(head);

    // Identification, type and the spouse's titular.
    auto* idRow = new QGridLayout;
    idRow->setHorizontalSpacing(6);
    // The identification length cap comes from m_e, so it follows whatever tamanhoIdentificacao()
    // reports for the session.
    m_ident = edit(m_corpo, m_e.tamanhoIdentificacao(), new Filtra_Numero);
    m_ident->setFixedWidth(110);
    m_rotuloIdent = label(m_e.rotuloIdentificacao(), m_corpo);
    m_titular = new QRadioButton(QStringLiteral("Titular"), m_corpo);
    m_conjuge = new QRadioButton(QStringLiteral("Cônjuge"), m_corpo);
    // The group is owned by this screen. mostrar reaches it through m_titular->group() to clear
    // both buttons at once.
    auto* tipoGroup = new QButtonGroup(this);
    tipoGroup->addButton(m_titular);
    tipoGroup->addButton(m_conjuge);
    idRow->addWidget(label(QStringLiteral("Identificação"), m_corpo), 0, 0);
    idRow->addWidget(m_ident, 0, 1);
    idRow->addWidget(m_rotuloIdent, 0, 2);
    idRow->addWidget(m_titular, 0, 3);
    idRow->addWidget(m_conjuge, 0, 4);
    m_rotuloTitular = label(QStringLiteral("Ident.Titular"), m_corpo);
    m_identTitular = edit(m_corpo, m_e.tamanhoIdentificacao(), new Filtra_Numero);
    m_identTitular->setFixedWidth(110);
    // Filled by the logic rather than typed. It is still watched by eventFilter, whose focus-out
    // runs sairIdentTitular.
    m_identTitular->setReadOnly(true);
    idRow->addWidget(m_rotuloTitular, 1, 0);
    idRow->addWidget(m_identTitular, 1, 1);
    idRow->setColumnStretch(2, 1);
    body->addLayout(idRow);

    // The data panels.
    m_paineis = new QWidget(m_corpo);
    auto* g = new QGridLayout(m_paineis);
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(3);
    // r counts grid rows; each r++ in a column call closes the current row.
    int r = 0;
    m_nome = edit(m_paineis, 30, new Filtra_Alfanumerico);
    g->addWidget(label(QStringLiteral("Nome"), m_paineis), r, 0);
    g->addWidget(m_nome, r++, 1, 1, 5);
    // Date fields get an unowned validator that edit() reparents.
    m_nascimento = edit(m_paineis, 10, dateFilter(nullptr));
    m_admissao = edit(m_paineis, 10, dateFilter(nullptr));
    m_rotuloAdmissao = label(QStringLiteral("Admissão"), m_paineis);
    g->addWidget(label(QStringLiteral("Nascimento"), m_paineis), r, 0);
    g->addWidget(m_nascimento, r, 1, 1, 2);
    g->addWidget(m_rotuloAdmissao, r, 3);
    g->addWidget(m_admissao, r++, 4, 1, 2);
    m_estCivil = new QComboBox(m_paineis);
    m_estCivil->addItems(m_e.estadosCivis());
    m_masculino = new QRadioButton(QStringLiteral("Masculino"), m_paineis);
    m_feminino = new QRadioButton(QStringLiteral("Feminino"), m_paineis);
    auto* sexGroup = new QButtonGroup(this);
    sexGroup->addButton(m_masculino);
    sexGroup->addButton(m_feminino);
    g->addWidget(label(QStringLiteral("Estado Civil"), m_paineis), r, 0);
    g->addWidget(m_estCivil, r, 1, 1, 2);
    g->addWidget(m_masculino, r, 3, 1, 2);
    g->addWidget(m_feminino, r++, 5);
    m_cpf = edit(m_paineis, 12, new Filtra_Numero);
    m_pis = edit(m_paineis, 14, new Filtra_Numero);
    g->addWidget(label(QStringLiteral("CPF"), m_paineis), r, 0);
    g->addWidget(m_cpf, r, 1, 1, 2);
    g->addWidget(label(QStringLiteral("PIS"), m_paineis), r, 3);
    g->addWidget(m_pis, r++, 4, 1, 2);
    m_matricula = edit(m_paineis, 7, new Filtra_Numero);
    g->addWidget(label(QStringLiteral("Matrícula"), m_paineis), r, 0);
    g->addWidget(m_matricula, r++, 1, 1, 2);
    m_docNumero = edit(m_paineis, 12, new Filtra_Alfanumerico);
    m_docDigito = edit(m_paineis, 1, new Filtra_Alfanumerico);
    m_docDigito->setFixedWidth(28);
    g->addWidget(label(QStringLiteral("Documento"), m_paineis), r, 0);
    g->addWidget(m_docNumero, r, 1, 1, 2);
    g->addWidget(m_docDigito, r, 3);
    m_orgao = edit(m_paineis, 6, new Filtra_Nome);
    g->addWidget(label(QStringLiteral("Órgão"), m_paineis), r, 4);
    g->addWidget(m_orgao, r++, 5);
    m_uf = new QComboBox(m_paineis);
    m_uf->addItems(MovementEntry::ufs());
    m_emissao = edit(m_paineis, 10, dateFilter(nullptr));
    g->addWidget(label(QStringLiteral("UF"), m_paineis), r, 0);
    g->addWidget(m_uf, r, 1);
    g->addWidget(label(QStringLiteral("Emissão"), m_paineis), r, 3);
    g->addWidget(m_emissao, r++, 4, 1, 2);
    m_rotuloValor = label(m_e.rotuloValor(), m_paineis);
    // SBG_TPVALOR 3 restricts the value to digits through Filtra_Numero; any other setting uses
    // Filtra_Valor. The same choice is repeated for m_valorUnico.
    QValidator* valueFilter = m_s.parametros.SBG_TPVALOR == 3
                                  ? static_cast<QValidator*>(new Filtra_Numero)
                                  : static_cast<QValidator*>(new Filtra_Valor);
    m_valor = edit(m_paineis, 10, valueFilter);
    // Its text changes with the mode; room for the longer one keeps it whole.
    m_rotuloMov = label(QStringLiteral("Data Movimento"), m_paineis);
    // The width is measured while the label still holds the longer text, and only then is the
    // short text set, so switching texts in mostrar does not change the column.
    m_rotuloMov->setMinimumWidth(m_rotuloMov->minimumSizeHint().width());
    m_rotuloMov->setText(QStringLiteral("Capital"));
    m_campoMov = edit(m_paineis, 10, dateFilter(nullptr));
    g->addWidget(m_rotuloValor, r, 0);
    g->addWidget(m_valor, r, 1, 1, 2);
    g->addWidget(m_rotuloMov, r, 3);
    g->addWidget(m_campoMov, r++, 4, 1, 2);
    m_certificado = new QLabel(m_paineis);
    g->addWidget(m_certificado, r++, 0, 1, 6);
    // Columns 1 and 5 absorb any extra width; the others keep their hint sizes.
    g->setColumnStretch(1, 1);
    g->setColumnStretch(5, 1);
    body->addWidget(m_paineis);

    m_aviso = new QLabel(
        QStringLiteral("Para a seguradora acatar qualquer alteração nos dados cadastrais do "
                       "funcionário será necessário envio do documento comprobatório.Enquanto "
                       "isto a movimentação ficará bloqueada.   "),
        m_corpo);
    m_aviso->setWordWrap(true);
    m_aviso->setStyleSheet(QStringLiteral("color: #a00000;"));
    body->addWidget(m_aviso);

    // The frame "Alteração".
    m_quadro = new QGroupBox(QStringLiteral("Alteração"), m_corpo);
    auto* q = new QGridLayout(m_quadro);
    m_individual = new QRadioButton(QStringLiteral("Individualizada"), m_quadro);
    m_unico = new QRadioButton(m_e.rotuloValorUnico(), m_quadro);
    m_fator = new QRadioButton(QStringLiteral("Aplicar fator sobre os valores"), m_quadro);
    m_valorUnico =
        edit(m_quadro, 10,
             m_s.parametros.SBG_TPVALOR == 3 ? static_cast<QValidator*>(new Filtra_Numero)
                                             : static_cast<QValidator*>(new Filtra_Valor));
    m_capitalUnico = new QLabel(m_quadro);
    m_valorFator = edit(m_quadro, 10, new Filtra_Valor);
    m_okAlteracao = new QPushButton(QStringLiteral("OK"), m_quadro);
    q->addWidget(m_individual, 0, 0, 1, 3);
    q->addWidget(m_unico, 1, 0);
    q->addWidget(m_valorUnico, 1, 1);
    q->addWidget(m_capitalUnico, 1, 2);
    q->addWidget(m_fator, 2, 0);
    q->addWidget(m_valorFator, 2, 1);
    q->addWidget(m_okAlteracao, 3, 2);
    body->addWidget(m_quadro);
    body->addStretch();

    auto* buttons = new QHBoxLayout;
    m_salvar = new QPushButton(QStringLiteral("Salvar"), m_corpo);
    m_desprezar = new QPushButton(QStringLiteral("Desprezar"), m_corpo);
    buttons->addStretch();
    buttons->addWidget(m_salvar);
    buttons->addWidget(m_desprezar);
    body->addLayout(buttons);

    // The type buttons are disabled here once, for the life of the screen; mostrar later changes
    // only which one is checked and whether they are visible.
    if (!m_e.tipoHabilitado()) {
        m_titular->setEnabled(false);
        m_conjuge->setEnabled(false);
    }

    connect(m_salvar, &QPushButton::clicked, this, &frmPrincipal::gravar);
    // Desprezar discards through the logic and repaints without calling puxar, so what was typed
    // is dropped, then returns to the identification.
    connect(m_desprezar, &QPushButton::clicked, this, [this] {
        m_e.desprezar();
        mostrar();
        focar(CampoVida::Identificacao);
    });
    // Choosing a type goes through executar, so the fields are copied first and the focus target
    // comes from escolherTipo. The codes 1 and 2 are the same ones puxar writes for titular and
    // cônjuge.
    connect(m_titular, &QRadioButton::clicked, this,
            [this] { executar([this] { return m_e.escolherTipo(1); }); });
    connect(m_conjuge, &QRadioButton::clicked, this,
            [this] { executar([this] { return m_e.escolherTipo(2); }); });
    connect(m_acompanhar, &QPushButton::clicked, this, &frmPrincipal::alternarAcompanhamento);
    // Enables only the input tied to the option clicked. Individualizada passes no field and so
    // disables both; on is not used.
    auto choose = [this](QRadioButton* on, QLineEdit* field) {
        m_valorUnico->setEnabled(field == m_valorUnico);
        m_valorFator->setEnabled(field == m_valorFator);
        if (field)
            field->setFocus();
        Q_UNUSED(on);
    };
    connect(m_individual, &QRadioButton::clicked, this,
            [choose, this] { choose(m_individual, nullptr); });
    connect(m_unico, &QRadioButton::clicked, this,
            [choose, this] { choose(m_unico, m_valorUnico); });
    connect(m_fator, &QRadioButton::clicked, this,
            [choose, this] { choose(m_fator, m_valorFator); });
    // Reads the option as ValorUnico, Fator or, when neither is checked, Individualizada, and
    // passes both inputs' text whatever the option. Any open list is reloaded afterwards, whether
    // or not it is the follow-along one, even when executar returned early because another
    // operation was running.
    connect(m_okAlteracao, &QPushButton::clicked, this, [this] {
        const Alteracao a = m_unico->isChecked()   ? Alteracao::ValorUnico
                            : m_fator->isChecked() ? Alteracao::Fator
                                                   : Alteracao::Individualizada;
        executar([this, a] {
            return m_e.aplicarAlteracao(a, m_valorUnico->text(), m_valorFator->text());
        });
        if (m_consulta)
            m_consulta->recarregar();
    });

    // These eight fields get focus handling in eventFilter. Without it, leaving m_ident would not
    // run LER_MOVIMENTO.
    for (QLineEdit* e : {m_ident, m_identTitular, m_valor, m_valorUnico, m_nascimento, m_admissao,
                         m_emissao, m_campoMov})
        e->installEventFilter(this);
    // Only the four date fields get the automatic slashes.
    for (QLineEdit* e : {m_nascimento, m_admissao, m_emissao, m_campoMov})
        datas(e);
}

// Adds '/' after the day and the month as the user types. textEdited fires only for user edits, so
// the setText here does not re-enter the lambda. Example: typing 1 then 2 gives '12', n == 2, so
// it becomes '12/'; typing 0 then 3 gives '12/03', n == 5, so it becomes '12/03/'. A full
// 10-character movement date sends focus to Salvar.
void frmPrincipal::datas(QLineEdit* e) {
    connect(e, &QLineEdit::textEdited, this, [this, e](const QString& text) {
        const int n = text.trimmed().size();
        if ((n == 2 || n == 5) && !text.endsWith(QLatin1Char('/'))) {
            e->setText(text + QLatin1Char('/'));
            e->setCursorPosition(e->text().size());
        }
        if (e == m_campoMov && n == 10)
            m_salvar->setFocus();
    });
}

// Maps a CampoVida to its line edit. Values with no line edit, such as the radio buttons, the
// combo and Salvar that focar handles itself, give nullptr.
QLineEdit* frmPrincipal::campo(CampoVida c) const {
    switch (c) {
        case CampoVida::Identificacao:
            return m_ident;
        case CampoVida::IdentTitular:
            return m_identTitular;
        case CampoVida::Nome:
            return m_nome;
        case CampoVida::Nascimento:
            return m_nascimento;
        case CampoVida::Admissao:
            return m_admissao;
        case CampoVida::Cpf:
            return m_cpf;
        case CampoVida::Matricula:
            return m_matricula;
        case CampoVida::Pis:
            return m_pis;
        case CampoVida::DocumentoNumero:
            return m_docNumero;
        case CampoVida::Valor:
            return m_valor;
        case CampoVida::DataMovimento:
            return m_campoMov;
        case CampoVida::ValorUnico:
            return m_valorUnico;
        case CampoVida::Fator:
            return m_valorFator;
        default:
            return nullptr;
    }
}

// Any value other than ValorUnico or Fator maps to the Individualizada button.
QRadioButton* frmPrincipal::opcaoAlteracao(Alteracao a) const {
    switch (a) {
        case Alteracao::ValorUnico:
            return m_unico;
        case Alteracao::Fator:
            return m_fator;
        default:
            return m_individual;
    }
}

// Copies every widget into m_e.campos; each operation calls it first so the logic sees the current
// text. A radio pair becomes 1, 2, or 0 when neither is checked. The marital status is the combo
// index plus one, so an empty combo (index -1) gives 0. UF is empty when nothing is selected.
void frmPrincipal::puxar() {
    CamposEntrada& c = m_e.campos;
    c.identificacao = m_ident->text();
    c.tipo = m_titular->isChecked() ? 1 : m_conjuge->isChecked() ? 2 : 0;
    c.identTitular = m_identTitular->text();
    c.nome = m_nome->text();
    c.nascimento = m_nascimento->text();
    c.admissao = m_admissao->text();
    c.estadoCivil = m_estCivil->currentIndex() + 1;
    c.sexo = m_masculino->isChecked() ? 1 : m_feminino->isChecked() ? 2 : 0;
    c.cpf = m_cpf->text();
    c.pis = m_pis->text();
    c.matricula = m_matricula->text();
    c.docNumero = m_docNumero->text();
    c.docDigito = m_docDigito->text();
    c.orgao = m_orgao->text();
    c.uf = m_uf->currentIndex() < 0 ? QString() : m_uf->currentText();
    c.emissao = m_emissao->text();
    c.valor = m_valor->text();
    // m_campoMov shows either the movement date or the capital, depending on the mode. Only the
    // date is copied back, so a capital shown on screen never overwrites c.capital.
    const bool isDate = m_e.aparencia().campoMov == AparenciaEntrada::CampoMov::DataMovimento;
    if (isDate)
        c.dataMovimento = m_campoMov->text();
}

// Reverse of puxar: paints the fields, then the layout chosen by m_e.aparencia(). It runs after
// every operation, so the visibility and read-only states it sets are reapplied each time and
// override changes made elsewhere in between.
void frmPrincipal::mostrar() {
    const CamposEntrada& c = m_e.campos;
    const AparenciaEntrada& a = m_e.aparencia();
    mostrarTexto(m_ident, c.identificacao);
    m_titular->setChecked(c.tipo == 1);
    m_conjuge->setChecked(c.tipo == 2);
    if (c.tipo == 0) {
        // Neither type chosen: the save asks for it.
        m_titular->group()->setExclusive(false);
        m_titular->setChecked(false);
        m_conjuge->setChecked(false);
        m_titular->group()->setExclusive(true);
    }
    mostrarTexto(m_identTitular, c.identTitular);
    mostrarTexto(m_nome, c.nome);
    mostrarTexto(m_nascimento, c.nascimento);
    mostrarTexto(m_admissao, c.admissao);
    // A status of 0 gives index -1, which leaves the combo with no selection; this inverts puxar's
    // plus one.
    m_estCivil->setCurrentIndex(c.estadoCivil - 1);
    m_masculino->setChecked(c.sexo == 1);
    m_feminino->setChecked(c.sexo == 2);
    mostrarTexto(m_cpf, c.cpf);
    mostrarTexto(m_pis, c.pis);
    mostrarTexto(m_matricula, c.matricula);
    mostrarTexto(m_docNumero, c.docNumero);
    mostrarTexto(m_docDigito, c.docDigito);
    mostrarTexto(m_orgao, c.orgao);
    // A UF not in the list gives indexOf -1, which clears the selection.
    m_uf->setCurrentIndex(MovementEntry::ufs().indexOf(c.uf));
    mostrarTexto(m_emissao, c.emissao);
    mostrarTexto(m_valor, c.valor);
    using CM = AparenciaEntrada::CampoMov;
    // The same field shows c.dataMovimento or c.capital according to the mode.
    mostrarTexto(m_campoMov, a.campoMov == CM::DataMovimento ? c.dataMovimento : c.capital);
    m_certificado->setText(
        c.certificado.isEmpty() ? QString() : QStringLiteral("Certificado: ") + c.certificado);

    m_titulo->setText(a.titulo);
    m_salvar->setText(a.botaoSalvar);
    m_paineis->setVisible(a.paineis);
    m_quadro->setVisible(a.quadroAlteracao);
    m_aviso->setVisible(a.aviso);
    m_certificado->setVisible(a.certificado);
    m_valor->setReadOnly(a.valorSomenteLeitura);
    m_rotuloMov->setVisible(a.campoMov != CM::Oculto);
    m_campoMov->setVisible(a.campoMov != CM::Oculto);
    m_campoMov->setReadOnly(true);
    m_rotuloMov->setText(m_e.rotuloCampoMov());
    m_rotuloTitular->setVisible(a.identTitular);
    m_identTitular->setVisible(a.identTitular);
    m_rotuloAdmissao->setVisible(a.admissao);
    m_admissao->setVisible(a.admissao);
    m_admissao->setReadOnly(a.admissaoSomenteLeitura);
    m_capitalUnico->setText(m_e.capitalUnico());
    // The field that mirrors the identification cannot be edited.
    QLineEdit* mirror[] = {m_cpf, m_matricula, m_pis};
    // campoEspelho() must return 1, 2 or 3, which picks CPF, matrícula or PIS. That field is
    // read-only unless espelhoEditavel() is true.
    mirror[m_e.campoEspelho() - 1]->setReadOnly(!m_e.espelhoEditavel());
    // The save buttons, the identification and the type buttons are usable only while the data
    // panels are shown.
    const bool entering = a.paineis;
    m_salvar->setVisible(entering);
    m_desprezar->setVisible(entering);
    m_ident->setEnabled(entering);
    m_titular->setVisible(entering);
    m_conjuge->setVisible(entering);
}

// Nenhum leaves the focus where it is. Salvar and the non-text targets are handled one by one. Any
// other value goes through campo(), and its text is selected so that typing replaces it.
void frmPrincipal::focar(CampoVida c) {
    if (c == CampoVida::Nenhum)
        return;
    if (c == CampoVida::Salvar) {
        m_salvar->setFocus();
        return;
    }
    if (c == CampoVida::OpcaoTitular) {
        m_titular->setFocus();
        return;
    }
    if (c == CampoVida::OpcaoMasculino) {
        m_masculino->setFocus();
        return;
    }
    if (c == CampoVida::EstadoCivil) {
        m_estCivil->setFocus();
        return;
    }
    if (QLineEdit* e = campo(c)) {
        e->setFocus();
        e->selectAll();
    }
}

// Runs one logic step in the standard cycle. The flag is cleared before focar, so the focus-out
// caused by moving the focus off the current field is handled by eventFilter as usual.
void frmPrincipal::executar(const std::function<CampoVida()>& op) {
    // A message box takes the focus away; its focus-out must not run again.
    if (m_ocupado)
        return;
    m_ocupado = true;
    puxar();
    const CampoVida f = op();
    mostrar();
    m_ocupado = false;
    focar(f);
}

// Ignored while an operation runs. m_e.toolbar decides whether the action goes ahead; on false
// nothing is repainted. Consultar and Imprimir close any open list before mostrar.
void frmPrincipal::acao(Acao a) {
    if (m_ocupado)
        return;
    puxar();
    if (!m_e.toolbar(a))
        return;
    if (a == Acao::Consultar || a == Acao::Imprimir)
        fecharConsulta();
    mostrar();
    if (a == Acao::Incluir || a == Acao::Excluir)
        focar(CampoVida::Identificacao);
    // Alterar starts the frame at Individualizada with both inputs disabled, the same state a
    // click on that option gives.
    if (a == Acao::Alterar) {
        m_individual->setChecked(true);
        m_valorUnico->setEnabled(false);
        m_valorFator->setEnabled(false);
    }
    if (a == Acao::Consultar)
        abrirConsulta(false);
    if (a == Acao::Imprimir)
        abrirImpressao();
}

// Repeats the executar cycle inline because it also needs g.gravou. Only a successful save reloads
// the list, and only when that list is the follow-along one.
void frmPrincipal::gravar() {
    if (m_ocupado)
        return;
    m_ocupado = true;
    puxar();
    const MovementEntry::Gravacao g = m_e.salvar();
    mostrar();
    m_ocupado = false;
    if (g.gravou && m_consulta && m_acompanhando)
        m_consulta->recarregar();
    focar(g.foco);
}

// Called by the list's linhaEscolhida signal. When the logic returns no field, the choice was not
// taken, and the screen is neither repainted nor refocused, though puxar has already copied the
// fields.
void frmPrincipal::escolherDaConsulta(qint64 ident, int tipo) {
    if (m_ocupado)
        return;
    m_ocupado = true;
    puxar();
    const std::optional<CampoVida> f = m_e.escolherDaConsulta(ident, tipo);
    if (f)
        mostrar();
    m_ocupado = false;
    if (f)
        focar(*f);
}

// Replaces any open list. The follow-along list is placed directly and leaves the entry screen
// usable; the plain consultation goes through emFrente and blocks it.
void frmPrincipal::abrirConsulta(bool acompanhamento) {
    fecharConsulta();
    m_acompanhando = acompanhamento;
    // Both lists are placed in the main window's area, where this screen
    // stands at the right of the main panel; the follow-along list covers
    // the main panel, so the fields being keyed stay in sight.
    QWidget* area = parentWidget() ? parentWidget() : this;
    // Without a parent, the list becomes a child of this screen, so the origin moves 5600 twips
    // left and negative positions clamp to 0. Example: the follow-along list at left 150 gives x =
    // twips(150) - twips(5600), below 0, so it sits at x 0 and y twips(1450).
    const QPoint origem = area == this ? QPoint(-twips(5600), 0) : QPoint();
    auto* c = new frmConsulta(m_s, acompanhamento, area);
    m_consulta = c;
    auto colocar = [c, origem](int left, int top, int width, int height) {
        const QPoint p = origem + QPoint(twips(left), twips(top));
        c->setGeometry(std::max(p.x(), 0), std::max(p.y(), 0), twips(width), twips(height));
    };
    if (acompanhamento) {
        colocar(150, 1450, 5300, 4650);
        m_acompanhar->setText(QStringLiteral("Desativar Acompanhamento"));
        // Runs only when the follow-along list is destroyed some other way than through
        // fecharConsulta, which disconnects it first. It resets the flag and the button text.
        connect(c, &QObject::destroyed, this, [this] {
            m_acompanhando = false;
            m_acompanhar->setText(QStringLiteral("Acompanhar Digitação"));
        });
        c->show();
        c->raise();
    } else {
        emFrente(c);
    }
    // Both kinds of list report a chosen row back here.
    connect(c, &frmConsulta::linhaEscolhida, this, &frmPrincipal::escolherDaConsulta);
}

// Does nothing without a factory, or while a print screen is still alive. m_impressao, a QPointer,
// becomes null once that screen is destroyed, which allows a new one to open.
void frmPrincipal::abrirImpressao() {
    if (!m_fabricaImpressao || m_impressao)
        return;
    QWidget* area = parentWidget() ? parentWidget() : this;
    m_impressao = m_fabricaImpressao(m_s, area);
    emFrente(m_impressao);
}

// The consultation and the print screen stand in front of the entry screen,
// which waits, disabled, until they close.
void frmPrincipal::emFrente(QWidget* tela) {
    QWidget* area = parentWidget() ? parentWidget() : this;
    const QPoint origem = area == this ? QPoint(-twips(5600), 0) : QPoint();
    const QPoint p = origem + QPoint(twips(5650), twips(950));
    tela->setGeometry(std::max(p.x(), 0), std::max(p.y(), 0), twips(6200), twips(6050));
    // The body and toolbar stay disabled until the front screen is destroyed. The handler also
    // clears the follow-along state, since a consultation opened this way has replaced any
    // follow-along list.
    m_corpo->setEnabled(false);
    m_toolbar->setEnabled(false);
    connect(tela, &QObject::destroyed, this, [this] {
        m_acompanhando = false;
        m_acompanhar->setText(QStringLiteral("Acompanhar Digitação"));
        m_corpo->setEnabled(true);
        m_toolbar->setEnabled(true);
    });
    tela->show();
    tela->raise();
}

// The pointer is cleared and the list disconnected before deleteLater, so its destroyed handlers
// never run. That is why this function resets the follow-along flag and button text itself. hide()
// takes the list away at once, while deletion waits for the event loop.
void frmPrincipal::fecharConsulta() {
    if (m_consulta) {
        frmConsulta* c = m_consulta;
        m_consulta = nullptr;
        disconnect(c, nullptr, this, nullptr);
        c->hide();
        c->deleteLater();
    }
    m_acompanhando = false;
    m_acompanhar->setText(QStringLiteral("Acompanhar Digitação"));
}

// The button toggles. It closes the follow-along list when one is open; otherwise it opens one,
// replacing a plain consultation if present.
void frmPrincipal::alternarAcompanhamento() {
    if (m_consulta && m_acompanhando)
        fecharConsulta();
    else
        abrirConsulta(true);
}

// Watches the eight fields registered in construir and always returns false, so every event still
// reaches the field.
bool frmPrincipal::eventFilter(QObject* watched, QEvent* event) {
    auto* e = qobject_cast<QLineEdit*>(watched);
    if (!e)
        return false;
    if (event->type() == QEvent::FocusIn && (e == m_valor || e == m_nascimento || e == m_admissao ||
                                             e == m_emissao || e == m_campoMov)) {
        // Deferred to the next event-loop pass, so the selection is made after the field finishes
        // its own focus handling. m_ident and m_identTitular are not auto-selected.
        QTimer::singleShot(0, e, &QLineEdit::selectAll);
    }
    // Focus-outs that arrive while an operation runs, such as when a message box takes the focus,
    // are ignored.
    if (event->type() != QEvent::FocusOut || m_ocupado)
        return false;
    if (e == m_ident) {
        executar([this] { return m_e.LER_MOVIMENTO(); });
    } else if (e == m_identTitular) {
        executar([this] { return m_e.sairIdentTitular(); });
    } else if (e == m_valor) {
        executar([this] {
            m_e.sairValor();
            return CampoVida::Nenhum;
        });
    } else if (e == m_valorUnico && m_unico->isChecked() && !m_valorUnico->text().isEmpty()) {
        executar([this] { return m_e.sairValorUnico(m_valorUnico->text()); });
    } else if (e == m_admissao && m_admissao->text().trimmed().isEmpty() && !e->isReadOnly()) {
        mostrarTexto(m_admissao, dates::toScreen(m_s.parametros.SBG_INICVIG));
    }
    return false;
}

}  // namespace quorvel
