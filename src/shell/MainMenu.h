#pragma once

#include <QDate>
#include <QString>

namespace quorvel {

class Sessao;

// The rules behind the main screen's toolbar and its new-subgroup frame.
class MainMenu {
public:
    enum class Button { Manutencao, Conexao, Controles, Fatura, Evolucao, Sair };
    enum class Outcome {
        Nothing,     // refused or ignored; the screen stays as it was
        OpenScreen,  // the chosen screen opens at the right
        Quit,        // restore the regional settings and end
        QuitNow,     // end at once
    };

    explicit MainMenu(Sessao& s) : m_s(s) {}

    // The dates of the subgroup last shown, which the toolbar checks use.
    void setShownDates(QDate ultimaFatura, QDate prazoEnvio) {
        m_ultimaFatura = ultimaFatura;
        m_prazoEnvio = prazoEnvio;
    }

    Outcome press(Button b);

    enum class NewSubgroup { Invalid, Ended, Released };
    // "OK" of the new-subgroup frame: checks the code, refuses to mix test
    // and official installations, writes LIBERADO.TXT.
    NewSubgroup release(const QString& code);

private:
    Sessao& m_s;
    QDate m_ultimaFatura;
    QDate m_prazoEnvio;
};

}  // namespace quorvel
