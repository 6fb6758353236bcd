// quorvel-bench NAME WORKDIR: runs one benchmark (scripts/bench runs each in
// a process of its own so that peak memory is its own).
#include <QGuiApplication>
#include <QTextStream>

#include "tools/bench/Bench.h"

using namespace quorvel;

int main(int argc, char* argv[]) {
    // The statement measures its fonts: a GUI application, offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 2 && args.at(1) == QStringLiteral("--list")) {
        for (const bench::Benchmark& b : bench::all())
            QTextStream(stdout) << b.name << Qt::endl;
        return 0;
    }
    if (args.size() != 3) {
        err << "uso: quorvel-bench NOME PASTA | --list" << Qt::endl;
        return 2;
    }
    if (args.at(1) == bench::kImportGrande)
        return bench::runImportGrande(args.at(2));
    for (const bench::Benchmark& b : bench::all()) {
        if (args.at(1) == QLatin1String(b.name))
            return b.run(args.at(2));
    }
    err << "benchmark desconhecido: " << args.at(1) << Qt::endl;
    return 2;
}
