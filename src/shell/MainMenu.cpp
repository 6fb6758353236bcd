/*
 * Decides what each toolbar press on the main screen may do and handles the OK of the new-subgroup
 * frame. press reads the session's subgroup code, the clock and the two dates handed in through
 * setShownDates, shows any warnings itself, and returns an Outcome for the caller to act on.
 * release checks a typed code against the installation's PARAMETRO rows, writes it to LIBERADO.TXT
 * and, on success, moves the session's code to kNewSubgroups. Neither method changes the widgets.
 */
#include "shell/MainMenu.h"

#include <QFile>
#include <QSaveFile>

#include "common/DurableFile.h"
#include "database/Database.h"
#include "session/Sessao.h"
#include "session/SubgroupState.h"

namespace quorvel {

MainMenu::Outcome MainMenu::press(Button b) {
    const QString& cod = m_s.CodSubgrupo;
    const QDate today = m_s.clock.today();
    // Every button but "Sair" goes through the checks below; "Sair" only stops here when the
    // session is locked.
    if (b != Button::Sair) {
        // These two states are ignored without a message, so the press leaves the screen as it
        // was.
        if (cod == kLocked || cod == kNewSubgroups)
            return Outcome::Nothing;
        if (cod == kNoSubgroup) {
            m_s.ui.message(QStringLiteral("Selecione o subgrupo desejado"), Icon::Warning, kTitle);
            return Outcome::Nothing;
        }
        // A null invoice date skips this check. A clock earlier than the last invoice refuses
        // every function and shows two warnings in a row.
        if (m_ultimaFatura.isValid() && today < m_ultimaFatura) {
            m_s.ui.message(QStringLiteral("Atencao! Data do sistema menor que a data da fatura."),
                           Icon::Warning, kTitle);
            m_s.ui.message(QStringLiteral("Subgrupo Bloqueado"), Icon::Warning, kTitle);
            return Outcome::Nothing;
        }
    } else if (cod == kLocked) {
        return Outcome::QuitNow;
    }

    // This is only a warning: control falls through, so the chosen screen still opens. It applies
    // to "Sair" too, and never to a subgroup that Subgrupo_Bloqueado reports as blocked.
    const bool subgroupShown = isValidSubgroupCode(cod);
    if (subgroupShown && m_prazoEnvio.isValid() && today > m_prazoEnvio &&
        !Subgrupo_Bloqueado(m_s.Conexao, cod)) {
        m_s.ui.message(
            QStringLiteral("Data limite para envio excedida! Enviar movimentação ainda hoje!"),
            Icon::Warning, kTitle);
    }
    // A blocked subgroup keeps every other function but maintenance.
    if (b == Button::Manutencao && Subgrupo_Bloqueado(m_s.Conexao, cod)) {
        m_s.ui.message(QStringLiteral("Subgrupo aguardando recepção de fatura"), Icon::Warning,
                       kTitle);
        return Outcome::Nothing;
    }
    return b == Button::Sair ? Outcome::Quit : Outcome::OpenScreen;
}

MainMenu::NewSubgroup MainMenu::release(const QString& code) {
    // The code reaches file names, FTP names and SQL: exactly 11 digits.
    if (!isValidSubgroupCode(code)) {
        m_s.ui.message(QStringLiteral("Código do subgrupo inválido"), Icon::Warning, kTitle);
        return NewSubgroup::Invalid;
    }
    // The test subgroup and official ones must not share a PARAMETRO table. A new official code in
    // a database that holds the test row ends the program.
    if (code != kTestSubgroup &&
        m_s.Conexao.exists(QStringLiteral("SELECT 1 FROM PARAMETRO WHERE SBG_CODSBG = ?"),
                           {kTestSubgroup})) {
        m_s.ui.message(
            QStringLiteral("A versão instalada é apenas para teste. Favor desinstala-la."),
            Icon::None, kTitle);
        m_s.ui.endProgram(0);
        return NewSubgroup::Ended;
    }
    // The opposite case: the test code typed into a database that already holds any other
    // subgroup.
    if (code == kTestSubgroup &&
        m_s.Conexao.exists(QStringLiteral("SELECT 1 FROM PARAMETRO WHERE SBG_CODSBG <> ?"),
                           {kTestSubgroup})) {
        m_s.ui.message(
            QStringLiteral("A versão instalada é oficial, não pode ser usada para teste."),
            Icon::None, kTitle);
        m_s.ui.endProgram(0);
        return NewSubgroup::Ended;
    }
    // The code is written through a QSaveFile, so LIBERADO.TXT is only replaced when commitDurably
    // succeeds. A failed open, a write returning -1 or a failed commit shows the error and returns
    // Invalid. The code is 11 digits, so Latin-1 holds it without loss.
    QSaveFile file(m_s.paths.liberado());
    if (!file.open(QIODevice::WriteOnly) || file.write(code.toLatin1() + "\r\n") < 0 ||
        !commitDurably(file)) {
        m_s.ui.message(
            QStringLiteral("Não foi possível gravar o arquivo LIBERADO.TXT: ") + file.errorString(),
            Icon::Critical, kTitle);
        return NewSubgroup::Invalid;
    }
    // Only after the file is written does the session enter the new-subgroups state. From then on,
    // press ignores every button but "Sair".
    m_s.CodSubgrupo = kNewSubgroups;
    return NewSubgroup::Released;
}

}  // namespace quorvel
