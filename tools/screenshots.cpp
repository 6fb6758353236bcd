// Saves a PNG of every screen built so far, over a small demo database, so
// that a person can look at them. Run through scripts/screenshots.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include "app/Screens.h"
#include "common/Clock.h"
#include "common/UserInteraction.h"
#include "database/Database.h"
#include "database/Schema.h"
#include "documents/frmConferenciaFatura.h"
#include "documents/frmControles.h"
#include "documents/frmEvolucaoSubgrupo.h"
#include "documents/frmFatura.h"
#include "documents/frmVisualizaFatura.h"
#include "exchange/LiveConnectionServices.h"
#include "exchange/frmConexao.h"
#include "import/frmManutencao.h"
#include "insurer/HrFile.h"
#include "movement/frmConsulta.h"
#include "movement/frmPrincipal.h"
#include "session/Regional.h"
#include "session/Sessao.h"
#include "session/Startup.h"
#include "shell/HelpWindow.h"
#include "shell/MainFrame.h"
#include "shell/frmMestre.h"
#include "shell/frmSplash.h"
#include "tools/DemoData.h"
#include "tools/DemoInvoices.h"

using namespace quorvel;
using documents::frmConferenciaFatura;
using documents::frmControles;
using documents::frmControles2;
using documents::frmEvolucaoSubgrupo;
using documents::frmFatura;
using documents::frmVisualizaFatura;
using exchange::frmConexao;
using exchange::LiveConnectionServices;
using importacao::frmManutencao;

namespace {

// processEvents lets the shown widget lay itself out and paint before grab() renders it. The shot
// is saved as NAME.png, and its name is printed so a script can follow the progress.
void save(QWidget& w, const QString& dir, const QString& name) {
    w.show();
    QApplication::processEvents();
    w.grab().save(QDir(dir).absoluteFilePath(name + QStringLiteral(".png")));
    QTextStream(stdout) << name << Qt::endl;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // The program's own regional settings, so the shots show what a user sees.
    Ajusta_Regional();
    const QStringList args = QCoreApplication::arguments();
    // The output folder is the first argument, or "screenshots" under the current folder. mkpath
    // also creates missing parents.
    const QString outDir = args.size() > 1 ? args.at(1) : QStringLiteral("screenshots");
    QDir().mkpath(outDir);
    const QString programDir = QCoreApplication::applicationDirPath();

    // The session's home is a temporary folder that is removed when main returns, so every run
    // starts from a fresh demo database.
    QTemporaryDir home;
    // The recording interaction stands in for the dialogs. Its answers are set further down,
    // before the steps that ask.
    RecordingInteraction ui;
    // A fixed clock keeps every date in the shots the same from run to run, and the HR file below
    // is dated from it.
    FixedClock clock(QDate(2026, 12, 12));
    Database db(QStringLiteral("shots"));
    Sessao s(db, ui, clock, Paths(home.path()));
    s.paths.ensureFolders();
    db.open(s.paths.database());
    // The order matters: the schema comes before the demo rows. receiveDemoInvoices returns the
    // subgroups it billed, which name the invoice shots further down.
    db::createSchema(db);
    demo::insertDemoSubgroups(db);
    demo::insertDemoLives(db, 60);
    demo::insertDemoControls(db);
    const QStringList billed = demo::receiveDemoInvoices(s);
    db.close();

    {
        // The splash lives in its own scope, so it is destroyed before the main frame is built.
        frmSplash splash;
        save(splash, outDir, QStringLiteral("01-splash"));
    }

    MainFrame frame(s, HelpWindow::helpDirBeside(programDir));
    registrarTelas(frame);
    frame.resize(1280, 800);
    Startup startup(s, [] { return false; });
    frame.start(startup);
    save(frame, outDir, QStringLiteral("02-main"));
    // setCurrentIndex does not emit activated, which Qt raises only for user choices. Each
    // selection below therefore emits it by hand to run the same handlers a user's pick would.
    QComboBox* list = frame.mestre()->subgroupList();
    list->setCurrentIndex(0);
    emit list->activated(0);
    save(frame, outDir, QStringLiteral("03-main-subgroup"));
    list->setCurrentIndex(1);
    emit list->activated(1);
    save(frame, outDir, QStringLiteral("04-main-subgroup-single-tier"));
    // The last entry is shot as the new-subgroup choice.
    list->setCurrentIndex(list->count() - 1);
    emit list->activated(list->count() - 1);
    save(frame, outDir, QStringLiteral("05-main-new-subgroup"));

    // Maintenance, then the entry screen in its place, in each mode.
    list->setCurrentIndex(0);
    emit list->activated(0);
    frame.mestre()->button(MainMenu::Button::Manutencao)->trigger();
    save(frame, outDir, QStringLiteral("10-manutencao"));
    auto* manutencao = qobject_cast<frmManutencao*>(frame.rightScreen());
    // Confirming maintenance replaces it on the right with the entry screen. processEvents lets
    // that switch finish before the cast below.
    if (manutencao)
        manutencao->ok()->click();
    QApplication::processEvents();
    if (auto* entry = qobject_cast<frmPrincipal*>(frame.rightScreen())) {
        save(frame, outDir, QStringLiteral("11-principal"));
        entry->botao(MovementEntry::Acao::Incluir)->trigger();
        // A fixed identification is typed so the inclusion shot shows a filled field.
        entry->identificacao()->setText(QStringLiteral("12345678909"));
        save(frame, outDir, QStringLiteral("12-principal-inclusao"));
        entry->desprezar()->click();
        entry->botao(MovementEntry::Acao::Alterar)->trigger();
        save(frame, outDir, QStringLiteral("13-principal-alteracao"));
        entry->botao(MovementEntry::Acao::Excluir)->trigger();
        entry->escolherDaConsulta(10000000000LL + 7919, 1);
        save(frame, outDir, QStringLiteral("14-principal-exclusao"));
        entry->desprezar()->click();
        entry->acompanhar()->click();
        save(frame, outDir, QStringLiteral("15-principal-acompanhamento"));
        entry->acompanhar()->click();
        entry->botao(MovementEntry::Acao::Consultar)->trigger();
        save(frame, outDir, QStringLiteral("16-consulta"));
        // The query window is deleted and events are processed, so it is gone before the print
        // shot.
        delete entry->consulta();
        QApplication::processEvents();
        entry->botao(MovementEntry::Acao::Imprimir)->trigger();
        save(frame, outDir, QStringLiteral("17-imprimir"));
        delete entry->impressao();
        QApplication::processEvents();
    }

    // The HR import: the file frame, a file with errors, the lives to exclude.
    frame.showRight(nullptr);
    // After the right side is cleared, the master is told its screen closed, and the same pair
    // follows each section.
    frame.mestre()->screenClosed();
    QTemporaryDir rh;
    {
        insurer::HrRequest req;
        req.layout = insurer::HrLayout::Current;
        req.seed = 5;
        req.lives = 6;
        req.tpident = 1;
        req.today = clock.today();
        // Seed 5, six lives and the fixed date give the same valid file on every run.
        const QByteArray bom = insurer::makeHrFile(req).bytes;
        const auto gravar = [&rh](const char* nome, const QByteArray& bytes) {
            QFile f(rh.filePath(QString::fromLatin1(nome)));
            f.open(QIODevice::WriteOnly);
            f.write(bytes);
        };
        // The same file is written twice under names of different case, beside a file with another
        // extension and the subfolder made below, so the folder list shows several kinds of
        // entries.
        gravar("RH_DEZEMBRO.TXT", bom);
        gravar("rh_novembro.txt", bom);
        gravar("LEIAME.DOC", "-");
        // A line without a name, one with an unknown sex.
        QList<QByteArray> linhas = bom.split('\n');
        // Splitting on LF leaves each CR on its line, so joining with LF gives CR LF lines again.
        // The edits assume at least four lines and a fourth line longer than 54 bytes.
        linhas[1].replace(16, 30, QByteArray(30, ' '));
        linhas[3][54] = '9';
        gravar("RH_COM_ERROS.TXT", linhas.join('\n'));
        QDir(rh.path()).mkdir(QStringLiteral("2025"));
    }
    // Ticks the import option, opens the HR folder and double-clicks the exact file name as a user
    // would. If the name is not found, nothing is chosen.
    const auto escolher = [&rh](frmManutencao* m, const QString& nome) {
        m->importacao()->setChecked(true);
        m->abrirPasta(rh.path());
        const QList<QListWidgetItem*> achados = m->arquivos()->findItems(nome, Qt::MatchExactly);
        if (!achados.isEmpty()) {
            m->arquivos()->setCurrentItem(achados.first());
            emit m->arquivos()->itemDoubleClicked(achados.first());
        }
    };
    list->setCurrentIndex(0);
    emit list->activated(0);
    frame.mestre()->button(MainMenu::Button::Manutencao)->trigger();
    if (auto* m = qobject_cast<frmManutencao*>(frame.rightScreen())) {
        escolher(m, QStringLiteral("RH_COM_ERROS.TXT"));
        save(frame, outDir, QStringLiteral("17-importacao-arquivo"));
        // The scripted answer to the question the confirmation raises, set before OK is clicked.
        ui.answers = {false};
        m->ok()->click();
        save(frame, outDir, QStringLiteral("18-importacao-erros"));
        m->continuar()->click();
        // Runs the pending deleteLater calls, so the closed screens are gone before the next
        // section starts.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    frame.showRight(nullptr);
    frame.mestre()->screenClosed();
    frame.mestre()->button(MainMenu::Button::Manutencao)->trigger();
    if (auto* m = qobject_cast<frmManutencao*>(frame.rightScreen())) {
        escolher(m, QStringLiteral("RH_DEZEMBRO.TXT"));
        ui.answers = {true};
        m->ok()->click();
        save(frame, outDir, QStringLiteral("19-importacao-ausentes"));
    }
    frame.showRight(nullptr);
    frame.mestre()->screenClosed();

    // The connection screen, for a subgroup and for a new subgroup's load.
    frame.showRight(nullptr);
    frame.mestre()->screenClosed();
    list->setCurrentIndex(0);
    emit list->activated(0);
    frame.mestre()->button(MainMenu::Button::Conexao)->trigger();
    save(frame, outDir, QStringLiteral("20-conexao"));
    frame.showRight(nullptr);
    frame.mestre()->screenClosed();
    // The new-subgroups connection screen is built directly for the session set to kNewSubgroups,
    // not opened through the menu.
    s.CodSubgrupo = kNewSubgroups;
    frame.showRight(new frmConexao(s, std::make_unique<LiveConnectionServices>(s)));
    save(frame, outDir, QStringLiteral("21-conexao-novos-subgrupos"));
    frame.showRight(nullptr);
    frame.mestre()->screenClosed();

    // The control screen, each option's second screen, a loaded history.
    list->setCurrentIndex(0);
    emit list->activated(0);
    // Writes a history for the demo and returns the sent file's name, which is picked later in the
    // history list.
    const QString sent = demo::writeDemoHistory(s);
    frame.mestre()->button(MainMenu::Button::Controles)->trigger();
    save(frame, outDir, QStringLiteral("30-controles"));
    if (auto* controles = qobject_cast<frmControles*>(frame.rightScreen())) {
        // Chooses an option, confirms and returns the second screen it opens. closeSecond deletes
        // that screen and processes events before the next option.
        const auto second = [&](documents::Opcao o) {
            controles->opcao(o)->setChecked(true);
            controles->ok()->click();
            return controles->segunda();
        };
        const auto closeSecond = [&](frmControles2* screen) {
            delete screen;
            QApplication::processEvents();
        };
        frmControles2* screen = second(documents::Opcao::Controle);
        save(frame, outDir, QStringLiteral("31-controles-envios"));
        closeSecond(screen);
        screen = second(documents::Opcao::Validacao);
        save(frame, outDir, QStringLiteral("32-controles-validacao"));
        closeSecond(screen);
        screen = second(documents::Opcao::Historico);
        // The sent file is selected and its click emitted, so the history loads as it would for a
        // user.
        const QList<QListWidgetItem*> found = screen->arquivos()->findItems(sent, Qt::MatchExactly);
        if (!found.isEmpty()) {
            screen->arquivos()->setCurrentItem(found.first());
            emit screen->arquivos()->itemClicked(found.first());
        }
        save(frame, outDir, QStringLiteral("33-controles-historico"));
        screen->ok()->click();
        save(frame, outDir, QStringLiteral("34-controles-historico-carregado"));
        closeSecond(screen);
    }
    frame.showRight(nullptr);
    frame.mestre()->screenClosed();

    // The invoice screen and the viewer over it, for the standard and the
    // migrated subgroup with a received invoice.
    const QStringList shotNames = {QStringLiteral("padrao"), QStringLiteral("migrado")};
    for (int i = 0; i < billed.size(); ++i) {
        // The match is on the start of the entry, so the billed code finds its line in the list.
        const int index = list->findText(billed.at(i), Qt::MatchStartsWith);
        list->setCurrentIndex(index);
        emit list->activated(index);
        frame.mestre()->button(MainMenu::Button::Fatura)->trigger();
        auto* fatura = qobject_cast<frmFatura*>(frame.rightScreen());
        if (!fatura)
            continue;
        // Each subgroup takes a block of four numbers: i = 0 gives 40, 41 and 42, and i = 1 gives
        // 44, 45 and 46.
        const QString n = QString::number(40 + 4 * i);
        save(frame, outDir, n + QStringLiteral("-fatura-") + shotNames.at(i));
        fatura->opcao(documents::OpcaoFatura::Visualizar)->setChecked(true);
        fatura->ok()->click();
        if (frmVisualizaFatura* v = fatura->visualizacao()) {
            save(frame, outDir,
                 QString::number(41 + 4 * i) + QStringLiteral("-visualizar-") + shotNames.at(i));
            // The viewer is switched to the excluded lives and filtered by the name "MA".
            // recarregar applies both before the shot.
            v->opcao(documents::Exibir::Excluidos)->click();
            v->nome()->setText(QStringLiteral("MA"));
            v->recarregar();
            save(frame, outDir,
                 QString::number(42 + 4 * i) + QStringLiteral("-visualizar-filtro-") +
                     shotNames.at(i));
        }
        frame.showRight(nullptr);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        frame.mestre()->screenClosed();
    }

    // A second month of the standard subgroup: its check against the sent
    // copy and the first invoice, and the subgroup's evolution.
    if (!billed.isEmpty()) {
        // A second month is received for the first billed subgroup, so its check has a first
        // invoice to compare with.
        demo::receiveSecondMonth(s, billed.at(0));
        const int index = list->findText(billed.at(0), Qt::MatchStartsWith);
        list->setCurrentIndex(index);
        emit list->activated(index);
        frame.mestre()->button(MainMenu::Button::Fatura)->trigger();
        if (auto* fatura = qobject_cast<frmFatura*>(frame.rightScreen())) {
            // Picks the first invoice in the list and emits activated, as the combo does for a
            // user.
            fatura->faturas()->setCurrentIndex(0);
            emit fatura->faturas()->activated(0);
            fatura->opcao(documents::OpcaoFatura::Conferir)->setChecked(true);
            fatura->ok()->click();
            if (frmConferenciaFatura* c = fatura->conferencia()) {
                const QStringList abas = {QStringLiteral("50-conferencia-totais"),
                                          QStringLiteral("51-conferencia-alteracoes"),
                                          QStringLiteral("52-conferencia-anterior")};
                // Each tab is shown in turn and saved under the name at its index.
                for (int i = 0; i < abas.size(); ++i) {
                    c->abas()->setCurrentIndex(i);
                    save(frame, outDir, abas.at(i));
                }
            }
        }
        frame.showRight(nullptr);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        frame.mestre()->screenClosed();
        frame.mestre()->button(MainMenu::Button::Evolucao)->trigger();
        if (auto* evolucao = qobject_cast<frmEvolucaoSubgrupo*>(frame.rightScreen())) {
            save(frame, outDir, QStringLiteral("53-evolucao"));
            // Opens the check from the first row of the evolution. A shot is saved only if that
            // check opened.
            evolucao->abrirConferencia(0);
            if (evolucao->conferencia())
                save(frame, outDir, QStringLiteral("54-conferencia-primeira-fatura"));
        }
        frame.showRight(nullptr);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        frame.mestre()->screenClosed();
    }

    {
        // The help window has its own scope, so it is destroyed before main returns.
        HelpWindow help(HelpWindow::helpDirBeside(programDir));
        save(help, outDir, QStringLiteral("99-help"));
    }
    return 0;
}
