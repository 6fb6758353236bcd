// Lays out a demo data root: the database with two believable subgroups,
// and two more with a received invoice each (standard and migrated). Leaves
// an existing database alone.
#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

#include "common/Clock.h"
#include "common/Paths.h"
#include "common/UserInteraction.h"
#include "database/Database.h"
#include "database/Schema.h"
#include "session/Sessao.h"
#include "tools/DemoData.h"
#include "tools/DemoInvoices.h"

using namespace quorvel;

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        err << "uso: quorvel-demo-home PASTA" << Qt::endl;
        return 2;
    }
    const Paths paths(args.at(1));
    if (QFileInfo::exists(paths.database()))
        return 0;
    if (!paths.ensureFolders()) {
        err << "não foi possível criar " << paths.root() << Qt::endl;
        return 1;
    }
    Database db(QStringLiteral("demo"));
    if (!db.open(paths.database())) {
        err << db.lastError() << Qt::endl;
        return 1;
    }
    try {
        db::createSchema(db);
        demo::insertDemoSubgroups(db);
        RecordingInteraction ui;
        SystemClock clock;
        Sessao s(db, ui, clock, paths);
        demo::receiveDemoInvoices(s);
    } catch (const Error& e) {
        err << e.description() << Qt::endl;
        return 1;
    }
    return 0;
}
