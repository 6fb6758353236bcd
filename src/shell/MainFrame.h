#pragma once

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <map>

#include "shell/MainMenu.h"

namespace quorvel {

class Sessao;
class Startup;
class frmMestre;

// The frame: the main screen at the left, the picture panel or one function
// screen at a time at the right.
class MainFrame : public QMainWindow {
    Q_OBJECT
public:
    MainFrame(Sessao& s, QString helpDir, QWidget* parent = nullptr);
    // The screen at the right dies with the frame; it must not call back.
    ~MainFrame() override {
        if (m_right)
            disconnect(m_right, nullptr, this, nullptr);
    }

    // Runs start-up and shows its result. False when the program ends.
    bool start(Startup& startup);

    frmMestre* mestre() const { return m_mestre; }
    // Puts SCREEN at the right; null brings the picture panel back.
    void showRight(QWidget* screen);
    QWidget* rightScreen() const { return m_right; }
    // Where F1 looks for its page: the focused widget of the screen being
    // worked on, or the screen on top.
    QWidget* screenAtWork() const;

    // Each function screen registers how it is made; a toolbar button
    // without one stays disabled. The screen closes itself (its widget is
    // destroyed) and the main screen works again.
    using ScreenFactory = std::function<QWidget*(Sessao&)>;
    void registerScreen(MainMenu::Button b, ScreenFactory make);

public slots:
    void showHelp();

protected:
    // Every end through the frame ("Sair" closes it too) gives the regional
    // settings back.
    void closeEvent(QCloseEvent* event) override;

private:
    void openScreen(MainMenu::Button b);
    void openNewSubgroupLoad();
    void screenGone(QObject* screen);

    Sessao& m_s;
    std::map<MainMenu::Button, ScreenFactory> m_factories;
    QString m_helpDir;
    QWidget* m_area;
    frmMestre* m_mestre;
    QWidget* m_figura;
    QPointer<QWidget> m_right;
};

}  // namespace quorvel
