// Saves a PNG of every screen built so far, over a small demo database, so
// that a person can look at them. Run through scripts/screenshots.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include "common/Clock.h"
#include "common/UserInteraction.h"
#include "database/Database.h"
#include "database/Schema.h"
#include "shell/HelpWindow.h"
#include "shell/MainFrame.h"
#include "shell/Sessao.h"
#include "shell/Startup.h"
#include "shell/frmMestre.h"
#include "shell/frmSplash.h"
#include "tools/DemoData.h"

using namespace quorvel;

namespace {

void save(QWidget& w, const QString& dir, const QString& name) {
    w.show();
    QApplication::processEvents();
    w.grab().save(QDir(dir).absoluteFilePath(name + QStringLiteral(".png")));
    QTextStream(stdout) << name << Qt::endl;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const QString outDir = args.size() > 1 ? args.at(1) : QStringLiteral("screenshots");
    QDir().mkpath(outDir);
    const QString programDir = QCoreApplication::applicationDirPath();

    QTemporaryDir home;
    RecordingInteraction ui;
    FixedClock clock(QDate(2026, 12, 12));
    Database db(QStringLiteral("shots"));
    Sessao s(db, ui, clock, Paths(home.path()));
    s.paths.ensureFolders();
    db.open(s.paths.database());
    db::createSchema(db);
    demo::insertDemoSubgroups(db);
    db.close();

    {
        frmSplash splash;
        save(splash, outDir, QStringLiteral("01-splash"));
    }

    MainFrame frame(s, HelpWindow::helpDirBeside(programDir));
    frame.resize(1280, 800);
    Startup startup(s, [] { return false; });
    frame.start(startup);
    save(frame, outDir, QStringLiteral("02-main"));
    QComboBox* list = frame.mestre()->subgroupList();
    list->setCurrentIndex(0);
    emit list->activated(0);
    save(frame, outDir, QStringLiteral("03-main-subgroup"));
    list->setCurrentIndex(1);
    emit list->activated(1);
    save(frame, outDir, QStringLiteral("04-main-subgroup-single-tier"));
    list->setCurrentIndex(list->count() - 1);
    emit list->activated(list->count() - 1);
    save(frame, outDir, QStringLiteral("05-main-new-subgroup"));

    {
        HelpWindow help(HelpWindow::helpDirBeside(programDir));
        save(help, outDir, QStringLiteral("99-help"));
    }
    return 0;
}
