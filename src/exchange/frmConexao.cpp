/*
 * Builds the connection screen at fixed twip positions, passes the checked option to
 * ConnectionRoads when OK is clicked, and shows the message it returns. The screen owns the
 * services object and lends it to the roads at construction. While the roads report a notice for
 * the marker, the options box is hidden and the enlarged message label shows the notice in its
 * place.
 */
#include "exchange/frmConexao.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "common/EnterTab.h"
#include "common/Twips.h"
#include "exchange/LiveConnectionServices.h"
#include "session/Sessao.h"

namespace quorvel::exchange {

namespace {
// Converts a rectangle given in twips, as in the form's layout, to pixels.
QRect at(int left, int top, int width, int height) {
    return QRect(twips(left), twips(top), twips(width), twips(height));
}
// Works on a copy, so the widget's own font is left unchanged.
QFont sized(QFont f, qreal points, bool bold) {
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}
}  // namespace

frmConexao::frmConexao(Sessao& s, std::unique_ptr<ConnectionServices> services, QWidget* parent)
    : QWidget(parent),
      m_s(s),
      m_services(std::move(services)),
      m_roads(s, *m_services),
      m_newSubgroups(s.CodSubgrupo == kNewSubgroups) {
    setObjectName(QStringLiteral("frmConexao"));
    setAutoFillBackground(true);
    const QFont buttons = sized(font(), 8.25, true);

    auto* title = new QLabel(QStringLiteral("Comunicação com Trevalinos"), this);
    title->setObjectName(QStringLiteral("Label1"));
    title->setFont(sized(font(), 18, true));
    title->setStyleSheet(QStringLiteral("color: #0b2a6b;"));
    title->setAlignment(Qt::AlignCenter);
    // The whole width: the 18-point caption is wider than its Windows box.
    title->setGeometry(0, twips(840) - 4, twips(6300), twips(435) + 8);

    m_options = new QGroupBox(QStringLiteral("Opções"), this);
    m_options->setFont(sized(font(), 9.75, true));
    m_options->setGeometry(at(1320, 2100, 3915, 1875));
    m_pre = new QRadioButton(QStringLiteral("Pré-validação da Movimentação"), m_options);
    m_pre->setObjectName(QStringLiteral("OptPre"));
    m_pre->setGeometry(at(420, 480, 3300, 315));
    m_enviar = new QRadioButton(QStringLiteral("Enviar Movimentação"), m_options);
    m_enviar->setObjectName(QStringLiteral("OptEnviar"));
    m_enviar->setGeometry(at(420, 840, 3000, 375));
    m_receber = new QRadioButton(QStringLiteral("Receber Fatura"), m_options);
    m_receber->setObjectName(QStringLiteral("OptReceber"));
    m_receber->setGeometry(at(420, 1260, 3000, 375));
    // Grouping the three radios in one exclusive QButtonGroup lets at most one option be checked.
    auto* group = new QButtonGroup(this);
    for (QRadioButton* r : {m_pre, m_enviar, m_receber}) {
        r->setFont(buttons);
        group->addButton(r);
    }

    m_mens = new QLabel(QStringLiteral("Mensagem"), this);
    m_mens->setObjectName(QStringLiteral("lblMens"));
    m_mens->setAlignment(Qt::AlignCenter);
    m_mens->setWordWrap(true);
    m_mens->setFont(buttons);
    m_mens->setGeometry(at(1380, 1560, 3975, 495));
    // Stays hidden unless there is a notice or until ok() returns a message.
    m_mens->hide();

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("Command1"));
    m_ok->setFont(buttons);
    m_ok->setGeometry(at(1740, 4320, 975, 435));
    m_back = new QPushButton(QStringLiteral("Voltar"), this);
    m_back->setObjectName(QStringLiteral("Command2"));
    m_back->setFont(buttons);
    m_back->setGeometry(at(3780, 4320, 975, 435));

    const QString notice = m_roads.noticeForMarker();
    // The notice takes the options' place: the options cannot be chosen, and the label is moved
    // and widened to hold the text.
    if (!notice.isEmpty()) {
        m_options->hide();
        m_mens->setGeometry(at(1000, 2900, 4400, 700));
        m_mens->setText(notice);
        m_mens->show();
    }

    connect(m_ok, &QPushButton::clicked, this, &frmConexao::onOk);
    // Closing brings back the picture panel and the main screen.
    connect(m_back, &QPushButton::clicked, this, &QObject::deleteLater);
    Enter_Tab::install(this);
}

frmConexao::~frmConexao() = default;

void frmConexao::onOk() {
    // If no radio is checked, Option::None goes to the roads. Otherwise the checked radio decides,
    // since the group is exclusive.
    ConnectionRoads::Option option = ConnectionRoads::Option::None;
    if (m_pre->isChecked())
        option = ConnectionRoads::Option::PreValidacao;
    if (m_enviar->isChecked())
        option = ConnectionRoads::Option::Enviar;
    if (m_receber->isChecked())
        option = ConnectionRoads::Option::Receber;
    // The whole form is disabled while ok() runs, so no input reaches it until the call returns.
    setEnabled(false);
    m_roads.ok(option, m_newSubgroups);
    setEnabled(true);
    // An empty message leaves the label's previous text in place.
    if (!m_roads.message().isEmpty())
        m_mens->setText(m_roads.message());
    // Nothing in this form enables OK again once the roads disable it.
    if (m_roads.okDisabled())
        m_ok->setEnabled(false);
}

}  // namespace quorvel::exchange
