#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

namespace quorvel {
class Clock;
class UserInteraction;
}  // namespace quorvel

namespace quorlink {

// What every class of the connection library shares. One copy per thread:
// a second thread using the library sees a state of its own.
struct EstadoBiblioteca {
    // The data root, always ending in "/".
    QString appPath;
    QString tituloEmpresa;
    QString nomeCliente;
    QString descricaoSistema;
    // Catalogue rows 1 to 72; position 0 stays empty.
    QStringList mensagens;
    int inicioProgresso = 5;
    int maximoProgresso = 100;
    int contadorProgresso = 0;
    bool cargaInicial = false;
    QString pastaTransferencia;
    QString extensaoArquivo;
    QString pastaEnvio;
    bool entradaAtualizador = false;
    // The shared progress window while it is shown. Held as an object so
    // that programs without screens need nothing of Qt Widgets from here.
    QPointer<QObject> janelaProgresso;
    // Where messages go and where the time comes from; null means the
    // library's own Qt dialogs and the system clock.
    quorvel::UserInteraction* interacao = nullptr;
    const quorvel::Clock* relogio = nullptr;
    // The folder of the installed program files (the programs, the library,
    // the help); empty means the folder this library was loaded from.
    QString pastaProgramas;
};

EstadoBiblioteca& estado();

// Runs at the creation of every library object; repeating it is harmless.
// Refills the constant fields and leaves counter, flags and window alone.
void InicializarBiblioteca();

// Lets the calling program route the library's messages and clock (the
// screens pass their own, the command line and the tests theirs).
void usarInteracao(quorvel::UserInteraction* ui);
void usarRelogio(const quorvel::Clock* clock);

// Routes the library's messages and clock to UI and CLOCK while it lives,
// then back to the library's own, whichever way the caller leaves.
class UsoDaBiblioteca {
public:
    UsoDaBiblioteca(quorvel::UserInteraction& ui, const quorvel::Clock& clock) {
        usarInteracao(&ui);
        usarRelogio(&clock);
    }
    ~UsoDaBiblioteca() {
        usarInteracao(nullptr);
        usarRelogio(nullptr);
    }
    UsoDaBiblioteca(const UsoDaBiblioteca&) = delete;
    UsoDaBiblioteca& operator=(const UsoDaBiblioteca&) = delete;
};
// Points the update check at another installation folder (the tests);
// empty goes back to the library's own folder.
void usarPastaDeProgramas(const QString& pasta);
// The folder of the installed program files, without a final "/".
QString PastaDeProgramas();

quorvel::UserInteraction& interacao();
const quorvel::Clock& relogio();

// Catalogue row N (1 to 72).
QString Mensagem(int linha);

// Lets pending window events run (the progress window repaints); nothing
// happens without a running Qt application on this thread.
void ProcessarEventos();

}  // namespace quorlink
