#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QToolBar;
class QAction;

namespace quorvel {

class Sessao;
struct SubgroupList;

// The main screen at the left of the frame: the subgroup choice list and the
// toolbar that reaches every function.
class frmMestre : public QWidget {
    Q_OBJECT
public:
    enum Button { Manutencao, Conexao, Controles, Fatura, Sair, ButtonCount };

    frmMestre(Sessao& s, QWidget* parent = nullptr);

    void showSubgroups(const SubgroupList& list);
    // Only "Sair" works while updates wait.
    void setLockedState();

    QComboBox* subgroupList() const { return m_list; }
    QAction* button(Button b) const { return m_buttons[b]; }

signals:
    void subgroupChosen(const QString& code);
    void quitRequested();

private:
    void onChosen(int index);
    void onButton(Button b);

    Sessao& m_s;
    QComboBox* m_list;
    QToolBar* m_toolbar;
    QAction* m_buttons[ButtonCount];
};

}  // namespace quorvel
