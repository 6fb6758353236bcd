#pragma once

#include <QWidget>

class QPushButton;
class QRadioButton;

namespace quorvel {

class Sessao;

// The maintenance screen: how the movement of the chosen subgroup is kept,
// by keying it ("Digitação") or from the HR file (not available yet).
class frmManutencao : public QWidget {
    Q_OBJECT
public:
    explicit frmManutencao(Sessao& s, QWidget* parent = nullptr);

    QRadioButton* digitacao() const { return m_digitacao; }
    QRadioButton* importacao() const { return m_importacao; }
    QPushButton* ok() const { return m_ok; }
    QPushButton* voltar() const { return m_voltar; }

signals:
    // "Digitação" and "OK": the entry screen takes this screen's place.
    void digitacaoEscolhida();

private:
    QRadioButton* m_digitacao;
    QRadioButton* m_importacao;
    QPushButton* m_ok;
    QPushButton* m_voltar;
};

}  // namespace quorvel
