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

// The connection screen: pre-validate, send or receive for the selected
// subgroup; also the initial load of new subgroups and the locked state.
class FrmConexao : public QWidget {
    Q_OBJECT
public:
    FrmConexao(Sessao& s, std::unique_ptr<ConnectionServices> services, QWidget* parent = nullptr);
    ~FrmConexao() override;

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

class MainFrame;

// Makes "Conexão" open the connection screen (also for a new subgroup's
// initial load and while updates wait).
void registrarConexao(MainFrame& frame);

}  // namespace quorvel
