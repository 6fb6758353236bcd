#pragma once

#include <QWidget>
#include <array>

#include "shell/MainMenu.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolBar;

namespace quorvel {

class Sessao;
struct SubgroupList;
struct SubgroupPanel;

// The main screen at the left of the frame: the subgroup choice list, the
// subgroup panel, the send deadline, the new-subgroup frame and the toolbar
// that reaches every function.
class frmMestre : public QWidget {
    Q_OBJECT
public:
    using Button = MainMenu::Button;
    static constexpr int kButtons = 6;

    frmMestre(Sessao& s, QWidget* parent = nullptr);

    void showSubgroups(const SubgroupList& list);
    // Only "Sair" works while updates wait.
    void setLockedState();
    // A button whose screen does not exist yet stays disabled and says so.
    void setScreenAvailable(Button b, bool available);
    // The screen at the right closed: the toolbar works again and the panel
    // shows what that screen may have changed (a reception moves the dates).
    void screenClosed();

    // EXIBE_SUBGRUPO: shows the chosen subgroup, or the new-subgroup frame.
    void EXIBE_SUBGRUPO();

    QComboBox* subgroupList() const { return m_list; }
    QAction* button(Button b) const { return m_buttons[int(b)]; }
    QWidget* panel() const { return m_panel; }
    QLabel* deadline() const { return m_deadline; }
    QGroupBox* newSubgroupFrame() const { return m_newFrame; }
    QLineEdit* codeField() const { return m_code; }
    QLabel* field(const QString& name) const;

signals:
    void openScreen(MainMenu::Button b);
    void newSubgroupReleased();
    void quitRequested();

private:
    void buildPanel();
    void fill(const SubgroupPanel& p);
    // Reads the chosen subgroup and shows it; the transfer warning comes when
    // ANNOUNCE, or when the subgroup has just been transferred.
    void showChosen(bool announce);
    void onChosen(int index);
    void onButton(Button b);
    void onNewSubgroupOk();
    void refreshButtons();

    Sessao& m_s;
    MainMenu m_menu;
    QComboBox* m_list;
    QToolBar* m_toolbar;
    std::array<QAction*, kButtons> m_buttons{};
    std::array<bool, kButtons> m_available{};
    bool m_transferred = false;
    bool m_screenOpen = false;
    bool m_locked = false;
    QWidget* m_panel = nullptr;
    QLabel* m_deadlineCaption = nullptr;
    QLabel* m_deadline = nullptr;
    QGroupBox* m_newFrame = nullptr;
    QLineEdit* m_code = nullptr;
    QPushButton* m_ok = nullptr;
};

}  // namespace quorvel
