#pragma once

#include <QWidget>
#include <memory>

#include "exchange/ConnectionRoads.h"

class QLabel;
class QPushButton;
class QRadioButton;
class QGroupBox;

namespace quorvel {
class Sessao;
}  // namespace quorvel

namespace quorvel::exchange {

// The connection screen: pre-validate, send or receive for the selected
// subgroup; also the initial load of new subgroups and the locked state.
class frmConexao : public QWidget {
    Q_OBJECT
public:
    frmConexao(Sessao& s, std::unique_ptr<ConnectionServices> services, QWidget* parent = nullptr);
    ~frmConexao() override;

    QRadioButton* optPre() const { return m_pre; }
    QRadioButton* optEnviar() const { return m_enviar; }
    QRadioButton* optReceber() const { return m_receber; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* backButton() const { return m_back; }
    QLabel* notice() const { return m_mens; }
    QGroupBox* options() const { return m_options; }

private:
    void onOk();

    Sessao& m_s;
    std::unique_ptr<ConnectionServices> m_services;
    ConnectionRoads m_roads;
    bool m_newSubgroups;
    QGroupBox* m_options;
    QRadioButton* m_pre;
    QRadioButton* m_enviar;
    QRadioButton* m_receber;
    QLabel* m_mens;
    QPushButton* m_ok;
    QPushButton* m_back;
};

}  // namespace quorvel::exchange
