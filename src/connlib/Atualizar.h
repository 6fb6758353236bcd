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
    // signed with the key of the settings, and leaves it in UPD/. True when
    // at least one was downloaded. With nothing pending a stale lock is
    // cleared. The progress window stays open for the caller.
    bool ExisteUpdateDoSistema();

    // Locks the system, registers the updater for the next logon and asks
    // to restart. Declined: raises. Accepted: the updater is started now
    // and the program is asked to end (UserInteraction::endProgram); the
    // caller's work goes on until control returns to the event loop.
    void TravarSistema();

    // True while the system is locked for program updates: the lock value
    // is "TRAV", or downloaded updates wait in UPD/.
    bool SistemaTravado();

    // The update files of the last listing, in the server's order.
    const QStringList& Lista() const { return m_lista; }

private:
    QStringList m_lista;
};

// The text of the refusal to send or receive on a locked system.
QString TextoSistemaTravado();

}  // namespace quorlink
