#pragma once

#include <QString>
#include <QStringList>

namespace quorlink {

// Update check and system lock of the connection library.
class Atualizar {
public:
    Atualizar();

    // Looks for update files on the server ("ATIVA"), takes the highest
    // version of each program file that is newer than the installed one and
    // than the version last applied, and signed with the key of update.pub
    // in the program folder, and leaves it in UPD/ with its ".sig"
    // companion. A download that fails is logged and skipped. Nothing is
    // downloaded when the program folder cannot be written. True when at
    // least one was downloaded. With nothing pending a stale lock is
    // cleared. The progress window stays open for the caller.
    bool ExisteUpdateDoSistema();

    // Locks the system, registers the updater for the next logon (with
    // --home and the data root) and asks to restart. Declined: raises.
    // Accepted: the program is asked to end (UserInteraction::endProgram)
    // and the updater starts once it has (IniciarAtualizadorAgendado);
    // callers stop their work at once.
    void TravarSistema();

    // True while the system is locked for program updates: the lock value
    // is "TRAV", or downloaded updates wait in UPD/.
    bool SistemaTravado();

    // The update files of the last listing, in the server's order.
    const QStringList& Lista() const { return m_lista; }

private:
    QStringList m_lista;
};

// Starts the updater that an accepted restart left waiting; nothing when
// none waits. Runs on its own when the application object goes.
void IniciarAtualizadorAgendado();

// The text of the refusal to send or receive on a locked system.
QString TextoSistemaTravado();

}  // namespace quorlink
