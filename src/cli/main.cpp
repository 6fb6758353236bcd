#include <QGuiApplication>
#include <QTextStream>

#include "cli/Cli.h"
#include "common/Paths.h"

using namespace quorvel;

namespace {
void listCommands(QTextStream& to) {
    to << "uso: quorvel-cli [--home PASTA] [--yes|--no] COMANDO [ARGUMENTOS]" << Qt::endl;
    to << "     quorvel-cli --help" << Qt::endl;
    to << "comandos:" << Qt::endl;
    for (const cli::Command& c : cli::commands())
        to << "  " << c.usage << Qt::endl;
}

int usage(QTextStream& err) {
    listCommands(err);
    return cli::Usage;
}

// Qt's notice that XDG_RUNTIME_DIR is not set (a root shell, cron, CI) is
// not the program's: a command's output carries only its own messages.
QtMessageHandler g_qtHandler = nullptr;
void quietRuntimeDirNotice(QtMsgType type, const QMessageLogContext& context,
                           const QString& message) {
    if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    if (g_qtHandler)
        g_qtHandler(type, context, message);
}

bool isHelp(const QString& arg) {
    return arg == QStringLiteral("--help") || arg == QStringLiteral("-h");
}
}  // namespace

int main(int argc, char* argv[]) {
    // The printed documents measure their fonts, which needs a GUI
    // application; it runs offscreen unless told otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    g_qtHandler = qInstallMessageHandler(quietRuntimeDirNotice);
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Quorvel"));
    QTextStream err(stderr);

    QStringList args = QCoreApplication::arguments().mid(1);
    QString home;
    int answer = -1;
    while (!args.isEmpty() && args.front().startsWith(QLatin1Char('-'))) {
        const QString opt = args.takeFirst();
        if (isHelp(opt)) {
            QTextStream out(stdout);
            listCommands(out);
            return cli::Ok;
        }
        // An option is never a folder: "--home --help" must not create one.
        if (opt == QStringLiteral("--home") && !args.isEmpty() &&
            !args.front().startsWith(QLatin1Char('-'))) {
            home = args.takeFirst();
        } else if (opt == QStringLiteral("--yes")) {
            answer = 1;
        } else if (opt == QStringLiteral("--no")) {
            answer = 0;
        } else {
            return usage(err);
        }
    }
    if (args.isEmpty())
        return usage(err);
    const QString name = args.takeFirst();
    for (const cli::Command& c : cli::commands()) {
        if (name != QLatin1String(c.name))
            continue;
        if (!home.isEmpty())
            qputenv("QUORVEL_HOME", home.toLocal8Bit());
        cli::Context ctx(Paths::resolveRoot(QCoreApplication::applicationDirPath()), answer);
        ctx.tela = c.tela;
        ctx.envia = c.envia;
        const int rc = c.run(ctx, args);
        if (rc == cli::Usage)
            err << "uso: quorvel-cli " << c.usage << Qt::endl;
        return rc;
    }
    return usage(err);
}
