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

bool isHelp(const QString& arg) {
    return arg == QStringLiteral("--help") || arg == QStringLiteral("-h");
}
}  // namespace

int main(int argc, char* argv[]) {
    // The printed documents measure their fonts, which needs a GUI
    // application; it runs offscreen unless told otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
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
