/*
 * Starts the desktop program. A "--data-root" run prints the data folder and ends. Otherwise the
 * shared interaction, clock, database and session are built and the splash is shown; leaving it
 * without accepting ends with 0. After that the main frame is built, screens are registered, and
 * the connection library is pointed at the same interaction and clock. Startup then runs with a
 * lock check from the updater. The event loop runs only when the frame starts and no end was
 * requested.
 */
#include <QApplication>
#include <QTextStream>

#include "app/Screens.h"
#include "common/Clock.h"
#include "common/Paths.h"
#include "common/QtInteraction.h"
#include "common/QtTranslations.h"
#include "connlib/Atualizar.h"
#include "connlib/Biblioteca.h"
#include "database/Database.h"
#include "session/Regional.h"
#include "session/SchemaUpgradeRun.h"
#include "session/Sessao.h"
#include "session/Startup.h"
#include "shell/HelpWindow.h"
#include "shell/MainFrame.h"
#include "shell/frmSplash.h"

using namespace quorvel;

namespace {
// The data root by the rule every program shares.
QString dataRoot() {
    return Paths::resolveRoot(QCoreApplication::applicationDirPath());
}
}  // namespace

int main(int argc, char* argv[]) {
    // "quorvel --data-root" prints the folder the program would use and
    // ends, without a display.
    if (argc == 2 && qstrcmp(argv[1], "--data-root") == 0) {
        // A core application without a GUI is enough for applicationDirPath to work, so no display
        // is needed.
        QCoreApplication core(argc, argv);
        QTextStream(stdout) << dataRoot() << Qt::endl;
        return 0;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
    QApplication::setOrganizationName(QStringLiteral("Trevalinos"));
    instalarTraducoesDoQt();

    const QString programDir = QCoreApplication::applicationDirPath();
    QtInteraction ui;
    SystemClock clock;
    Database db;
    Sessao s(db, ui, clock, Paths(dataRoot()));

    {
        // The splash sits in its own scope, so it is destroyed before the main frame is built.
        frmSplash splash;
        if (splash.exec() != QDialog::Accepted)
            return 0;
    }

    MainFrame frame(s, HelpWindow::helpDirBeside(programDir));
    registrarTelas(frame);
    // Setting the frame as the parent needs the frame to exist, which is why this comes after its
    // construction.
    ui.setParent(&frame);
    // The connection library reports through the same dialogs and clock.
    quorlink::usarInteracao(&ui);
    quorlink::usarRelogio(&clock);
    frame.showMaximized();
    Salva_Regional();
    Ajusta_Regional();

    quorlink::Atualizar atualizar;
    // The lock check captures the updater by reference; the updater lives until main returns.
    Startup startup(
        s, [&atualizar] { return atualizar.SistemaTravado(); }, upgraderFor(s));
    // Both a failed start and a requested end return the interaction's exit code without entering
    // the event loop.
    if (!frame.start(startup) || ui.endRequested())
        return ui.exitCode();
    return QApplication::exec();
}
