/*
 * Registers with the main frame, for each toolbar button that has a screen, a lambda that builds
 * that screen for a given session. The maintenance lambda also connects the screen's "digitação"
 * signal. Each time that signal fires, a new entry screen is built and shown on the right, and it
 * is given a lambda that builds the print screen. The connection screen gets live connection
 * services made for the same session and takes them over through a unique pointer.
 */
#include "app/Screens.h"

#include <memory>

#include "documents/frmControles.h"
#include "documents/frmEvolucaoSubgrupo.h"
#include "documents/frmFatura.h"
#include "documents/frmImprimir.h"
#include "exchange/LiveConnectionServices.h"
#include "exchange/frmConexao.h"
#include "import/frmManutencao.h"
#include "movement/frmPrincipal.h"
#include "session/Sessao.h"
#include "shell/MainFrame.h"

namespace quorvel {

void registrarTelas(MainFrame& frame) {
    // "Digitação" replaces the maintenance screen with the entry screen.
    frame.registerScreen(MainMenu::Button::Manutencao, [&frame](Sessao& s) -> QWidget* {
        auto* screen = new importacao::frmManutencao(s);
        QObject::connect(screen, &importacao::frmManutencao::digitacaoEscolhida, &frame,
                         [&frame, &s] {
                             auto* entrada = new frmPrincipal(s);
                             // "Imprimir" opens the print screen, a documents screen.
                             entrada->setTelaImpressao([](Sessao& sessao, QWidget* parent) {
                                 return new documents::frmImprimir(sessao, parent);
                             });
                             frame.showRight(entrada);
                         });
        return screen;
    });
    // Also for a new subgroup's initial load and while updates wait.
    frame.registerScreen(MainMenu::Button::Conexao, [](Sessao& s) {
        return new exchange::frmConexao(s, std::make_unique<exchange::LiveConnectionServices>(s));
    });
    frame.registerScreen(MainMenu::Button::Controles,
                         [](Sessao& s) -> QWidget* { return new documents::frmControles(s); });
    frame.registerScreen(MainMenu::Button::Fatura,
                         [](Sessao& s) -> QWidget* { return new documents::frmFatura(s); });
    frame.registerScreen(MainMenu::Button::Evolucao, [](Sessao& s) -> QWidget* {
        return new documents::frmEvolucaoSubgrupo(s);
    });
}

}  // namespace quorvel
