/*
 * Holds the library's per-thread shared state and the accessors that every class goes through.
 * InicializarBiblioteca refills the constant fields, and the message, clock and folder accessors
 * fall back to built-in defaults when the caller has routed nothing. Each thread gets its own
 * state and its own fallback interaction objects.
 */
#include "connlib/Biblioteca.h"

#include <QApplication>
#include <QThread>
#include <cstdio>
#include <memory>

#include "common/Clock.h"
#include "common/Paths.h"
#include "common/QtInteraction.h"
#include "connlib/Configuracao.h"
#include "connlib/Mensagens.h"
#include "connlib/ProgramFolder.h"

namespace quorlink {

namespace {
thread_local EstadoBiblioteca g_estado;
}  // namespace

EstadoBiblioteca& estado() {
    return g_estado;
}

void InicializarBiblioteca() {
    EstadoBiblioteca& e = g_estado;
    QString root = quorvel::Paths::resolveRoot(programFolder());
    // The data root always gets a trailing slash, so callers can append file names to it directly.
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    e.appPath = root;
    e.tituloEmpresa = QStringLiteral("TREVALINOS S/A");
    e.nomeCliente = QStringLiteral("Trevalinos");
    e.descricaoSistema = QStringLiteral("Conexão com Trevalinos");
    // The catalogue is built from the support phone read from configuration and the description
    // assigned just above, so that assignment must come first.
    e.mensagens = CatalogoDeMensagens(LerTelefoneSuporte(), e.descricaoSistema);
    e.inicioProgresso = 5;
    e.maximoProgresso = 100;
}

void usarInteracao(quorvel::UserInteraction* ui) {
    g_estado.interacao = ui;
}

void usarRelogio(const quorvel::Clock* clock) {
    g_estado.relogio = clock;
}

void usarPastaDeProgramas(const QString& pasta) {
    g_estado.pastaProgramas = pasta;
}

QString PastaDeProgramas() {
    QString pasta = g_estado.pastaProgramas.isEmpty() ? programFolder() : g_estado.pastaProgramas;
    // Trailing slashes are stripped but a lone "/" is kept, so "/opt/x//" becomes "/opt/x".
    while (pasta.size() > 1 && pasta.endsWith(QLatin1Char('/')))
        pasta.chop(1);
    return pasta;
}

quorvel::UserInteraction& interacao() {
    if (g_estado.interacao)
        return *g_estado.interacao;
    // Without a GUI application (a console program such as the simulator)
    // no dialog nor pointer may be touched: messages go to standard error.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        // Created on first use and kept for the life of the thread; each shown message is written
        // to stderr followed by a newline.
        thread_local std::unique_ptr<quorvel::RecordingInteraction> console;
        if (!console) {
            console = std::make_unique<quorvel::RecordingInteraction>();
            console->onShown = [](const quorvel::RecordingInteraction::Shown& s) {
                std::fputs(qPrintable(s.text + QLatin1Char('\n')), stderr);
            };
        }
        return *console;
    }
    thread_local std::unique_ptr<quorvel::QtInteraction> proprio;
    if (!proprio)
        proprio = std::make_unique<quorvel::QtInteraction>();
    return *proprio;
}

const quorvel::Clock& relogio() {
    if (g_estado.relogio)
        return *g_estado.relogio;
    static const quorvel::SystemClock sistema;
    return sistema;
}

QString Mensagem(int linha) {
    // An empty catalogue means this thread never initialised the library, so it is filled before
    // the lookup.
    if (g_estado.mensagens.isEmpty())
        InicializarBiblioteca();
    // Row 0 and any row past the end give an empty string instead of raising.
    if (linha < 1 || linha >= g_estado.mensagens.size())
        return QString();
    return g_estado.mensagens.at(linha);
}

void ProcessarEventos() {
    QCoreApplication* app = QCoreApplication::instance();
    // processEvents runs only on the application's own thread; other threads, and programs with no
    // application object, skip it.
    if (app && QThread::currentThread() == app->thread())
        QCoreApplication::processEvents();
}

}  // namespace quorlink
