/*
 * Drives the two Controles screens through their widgets. On frmControles an option is checked,
 * and OK opens a frmControles2 showing the control list, the validation list or the history of
 * sent files. The history first lists the copies in the BKP folder. A click on a file fills the
 * name field, and OK reads that file into rows while a progress bar runs and the buttons stay off.
 * The helpers write CONTROLES rows and backup copies built line by line through Embaralha_Linha,
 * select a subgroup in the session and click through the screens. Each slot starts from a fresh
 * Installation.
 */
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>

#include "app/Screens.h"
#include "common/Scrambler.h"
#include "connlib/Biblioteca.h"
#include "documents/frmControles.h"
#include "session/Startup.h"
#include "shell/MainFrame.h"
#include "shell/frmMestre.h"
#include "support/ScriptedSaveDialog.h"
#include "support/TestSupport.h"
#include "support/XlsxReadBack.h"

using namespace quorvel;
using documents::frmControles;
using documents::frmControles2;
using documents::Opcao;

// The two screens of "Controles" through their widgets.
class TestControlScreens : public QObject {
    Q_OBJECT
private slots:
    void firstScreenWithNoOptionChosen();
    void controlListOpensAndFecharCloses();
    void validationListShowsTheObservations();
    void historyFromFileListToRowsAndBack();
    void historyWithoutFiles();
    void damagedFileIsReportedAndTheFileListStays();
    void rowsReadBeforeADamagedLineStayListed();
    void loadingKeepsButtonsOffAndLetsEventsThrough();
    void voltarGivesTheToolbarBackForATransferredSubgroup();
    void eachListExportsItsRows();
};

namespace {

const QString kCode = QStringLiteral("12345678901");

// Right-pads s with spaces to n bytes, giving the fixed-width fields of the copy lines.
QByteArray pad(const QByteArray& s, int n) {
    return s + QByteArray(n - int(s.size()), ' ');
}

// One detail line of fixed-width fields, with the given name in a 30-byte field; the history list
// shows that name in column 3, as "VIDA 3".
QByteArray detail(const QByteArray& name) {
    return "1" + QByteArray("00012345678909") + "1" + pad(name, 30) + "10051980" + "1" + "2" +
           "012345678909" + "0004242" + "00000012345678" + pad("", 12) + " " + " " + pad("", 6) +
           "  " + "00000000" + "00000000" + "0000000150075" + "00000000000000";
}

// A copy of a sent file in BKP/: header, LINES detail lines, trailer; BAD
// (scrambled already) replaces the detail line at that number when given.
void history(test::Installation& inst, const QString& name, int lines, int badAt = 0) {
    QDir().mkpath(inst.session.paths.bkpDir());
    QFile f(QDir(inst.session.paths.bkpDir()).filePath(name));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Header and trailer are padded to 154 bytes, and every line ends with CR LF.
    f.write(Embaralha_Linha(pad("012345678901", 154)) + "\r\n");
    for (int i = 1; i <= lines; ++i) {
        if (i + 1 == badAt)
            f.write(QByteArray("\x01\x01\x01") + "\r\n");
        else
            f.write(Embaralha_Linha(detail("VIDA " + QByteArray::number(i))) + "\r\n");
    }
    f.write(Embaralha_Linha(pad("9000001", 154)) + "\r\n");
}

// Inserts the subgroup with the given migration flag and makes it the session's, with its
// parameters loaded. The dereference requires load to find the row just inserted.
void select(test::Installation& inst, const QString& migr = QStringLiteral("N")) {
    test::insertSubgroup(inst.db, kCode, QStringLiteral("ACME"),
                         {{QStringLiteral("SBG_MIGR_NTV"), migr},
                          {QStringLiteral("SBG_TPVALOR"), 1},
                          {QStringLiteral("SBG_INICVIG"), QStringLiteral("2026-11-01")}});
    inst.session.CodSubgrupo = kCode;
    inst.session.parametros = *Parametros::load(inst.db, kCode);
}

void logRow(test::Installation& inst, const QString& data, int seq, int tipo, int status,
            const QString& obs) {
    test::insertRow(inst.db, QStringLiteral("CONTROLES"),
                    {{QStringLiteral("LOG_CODSBG"), kCode},
                     {QStringLiteral("LOG_DATA"), data},
                     {QStringLiteral("LOG_HORA"), QStringLiteral("10:00:00")},
                     {QStringLiteral("LOG_SEQUENCIA"), seq},
                     {QStringLiteral("LOG_TIPO"), tipo},
                     {QStringLiteral("LOG_STATUS"), status},
                     {QStringLiteral("LOG_OBS"), obs}});
}

// Checks option o, presses OK and returns the second screen, or null when none opened.
frmControles2* open(frmControles& first, Opcao o) {
    first.opcao(o)->setChecked(true);
    first.ok()->click();
    return first.segunda();
}

void closeDeleted() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Sends a real mouse click at the item's centre in the viewport. setCurrentRow alone leaves the
// name field empty, as historyFromFileListToRowsAndBack shows.
void clickFile(QListWidget* list, int row) {
    QListWidgetItem* item = list->item(row);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

QString cell(QTableView* view, int row, int column) {
    return view->model()->index(row, column).data().toString();
}

// The connection library's error report shows through the test's dialogs.
struct Library {
    // Points QUORVEL_HOME at the installation root and routes the library's messages to inst.ui
    // before initialising it, so a read error lands in inst.ui.shown.
    explicit Library(test::Installation& inst) {
        qputenv("QUORVEL_HOME", inst.root().toUtf8());
        quorlink::usarInteracao(&inst.ui);
        quorlink::InicializarBiblioteca();
    }
    // Detaches inst.ui again. A Library is declared after inst and so destroyed first, which means
    // the library never keeps a pointer to a recorder already gone.
    ~Library() { quorlink::usarInteracao(nullptr); }
};

}  // namespace

// OK with no option checked opens nothing and shows one warning under the program's title.
void TestControlScreens::firstScreenWithNoOptionChosen() {
    test::Installation inst;
    select(inst);
    frmControles first(inst.session);
    first.show();
    QCOMPARE(first.opcao(Opcao::Controle)->text(),
             QStringLiteral("Controle dos Envios e Recepções"));
    QCOMPARE(first.opcao(Opcao::Historico)->text(),
             QStringLiteral("Histórico das Movimentações Enviadas"));
    QCOMPARE(first.opcao(Opcao::Validacao)->text(),
             QStringLiteral("Verificação da Validação da Movimentação"));
    for (Opcao o : {Opcao::Controle, Opcao::Historico, Opcao::Validacao})
        QVERIFY(!first.opcao(o)->isChecked());
    first.ok()->click();
    QVERIFY(!first.segunda());
    QCOMPARE(inst.ui.texts(), QStringList{QStringLiteral("Selecione a opção desejada")});
    QCOMPARE(inst.ui.shown.back().icon, Icon::Warning);
    QCOMPARE(inst.ui.shown.back().title, kTitle);
}

void TestControlScreens::controlListOpensAndFecharCloses() {
    test::Installation inst;
    select(inst);
    logRow(inst, QStringLiteral("28/11/2026"), 1, 2, 1, QStringLiteral("OK"));
    logRow(inst, QStringLiteral("05/12/2026"), 1, 1, 3, QStringLiteral("obs"));
    frmControles first(inst.session);
    first.show();
    frmControles2* second = open(first, Opcao::Controle);
    QVERIFY(second);
    QVERIFY(second->isVisible());
    // The second screen covers the first exactly, taking the first screen's rect as its geometry.
    QCOMPARE(second->geometry(), first.rect());
    QCOMPARE(second->titulo()->text(), QStringLiteral("Controle dos Envios e Recepções"));
    QVERIFY(second->lista()->isVisible());
    QVERIFY(second->fechar()->isVisible());
    // In list mode the history widgets stay hidden: the file list, name field, OK, Voltar and
    // progress bar.
    for (QWidget* w :
         std::initializer_list<QWidget*>{second->arquivos(), second->nomeArquivo(), second->ok(),
                                         second->voltar(), second->barra()})
        QVERIFY(!w->isVisible());
    QCOMPARE(second->lista()->model()->rowCount(), 2);
    QCOMPARE(cell(second->lista(), 0, 2), QStringLiteral("Envio"));
    QCOMPARE(cell(second->lista(), 1, 2), QStringLiteral("Recepção"));
    QCOMPARE(cell(second->lista(), 1, 3), QStringLiteral("OK com OBS"));
    QCOMPARE(second->lista()->columnWidth(1), 60);  // 900 twips

    // The first screen stays underneath with its option.
    second->fechar()->click();
    closeDeleted();
    QVERIFY(!first.segunda());
    QVERIFY(first.opcao(Opcao::Controle)->isChecked());
    // Each opening rebuilds the list.
    logRow(inst, QStringLiteral("12/12/2026"), 1, 2, 2, QString());
    // The third log row, written while no second screen was open, appears, so each opening reads
    // the list again instead of keeping the old one.
    second = open(first, Opcao::Controle);
    QCOMPARE(second->lista()->model()->rowCount(), 3);
}

void TestControlScreens::validationListShowsTheObservations() {
    test::Installation inst;
    select(inst);
    logRow(inst, QStringLiteral("05/12/2026"), 1, 1, 3, QStringLiteral("<i>D'ÁGUA</i>"));
    logRow(inst, QStringLiteral("05/12/2026"), 2, 1, 3, QStringLiteral("segunda"));
    logRow(inst, QStringLiteral("06/12/2026"), 1, 2, 1, QStringLiteral("OK"));
    frmControles first(inst.session);
    first.show();
    frmControles2* second = open(first, Opcao::Validacao);
    QCOMPARE(second->titulo()->text(), QStringLiteral("Verificação da Validação da Movimentação"));
    // Only the two status 3 rows of 05/12 are listed, not the status 1 row of 06/12, and the
    // markup shows as plain text.
    QCOMPARE(second->lista()->model()->rowCount(), 2);
    QCOMPARE(second->lista()->model()->headerData(2, Qt::Horizontal).toString(),
             QStringLiteral("OBS"));
    QCOMPARE(cell(second->lista(), 0, 2), QStringLiteral("<i>D'ÁGUA</i>"));
    QCOMPARE(cell(second->lista(), 1, 2), QStringLiteral("segunda"));
    second->fechar()->click();
    closeDeleted();
    QVERIFY(!first.segunda());
}

void TestControlScreens::historyFromFileListToRowsAndBack() {
    test::Installation inst;
    select(inst);
    history(inst, QStringLiteral("12345678901_20261205100000.txt"), 3);
    history(inst, QStringLiteral("12345678901_20261128080509.TXT"), 1);
    frmControles first(inst.session);
    first.show();
    frmControles2* second = open(first, Opcao::Historico);
    QCOMPARE(second->titulo()->text(), QStringLiteral("Histórico das Movimentações Enviadas"));
    QListWidget* files = second->arquivos();
    QVERIFY(files->isVisible());
    QCOMPARE(files->count(), 2);
    // Files are listed by name: the 20261128 copy comes first although it was written second, and
    // the upper-case .TXT is listed alongside .txt.
    QCOMPARE(files->item(0)->text(), QStringLiteral("12345678901_20261128080509.TXT"));
    QVERIFY(second->nomeArquivo()->text().isEmpty());
    QVERIFY(second->ok()->isVisible());
    QVERIFY(second->voltar()->isVisible());
    QVERIFY(!second->fechar()->isVisible());
    QVERIFY(!second->lista()->isVisible());
    QVERIFY(!second->barra()->isVisible());

    // With no file chosen, OK only warns, and the screen stays on the file list.
    second->ok()->click();
    QCOMPARE(inst.ui.texts(), QStringList{QStringLiteral("Não há movimentos a exibir")});
    QCOMPARE(inst.ui.shown.back().icon, Icon::Warning);
    QCOMPARE(inst.ui.shown.back().title, kTitle);
    // Selected without a click: the boxed field is still empty.
    files->setCurrentRow(1);
    second->ok()->click();
    QCOMPARE(inst.ui.texts().last(), QStringLiteral("Selecione um arquivo com duplo clique"));
    QVERIFY(!second->lista()->isVisible());

    clickFile(files, 1);
    QCOMPARE(second->nomeArquivo()->text(), QStringLiteral("12345678901_20261205100000.txt"));
    second->ok()->click();
    // Loading a file shows no further message, so the count of shown dialogs stays at the two
    // warnings.
    QCOMPARE(inst.ui.shown.size(), size_t(2));
    QVERIFY(second->lista()->isVisible());
    QVERIFY(second->fechar()->isVisible());
    QVERIFY(!files->isVisible());
    QVERIFY(!second->nomeArquivo()->isVisible());
    QVERIFY(!second->ok()->isVisible());
    QVERIFY(!second->barra()->isVisible());
    QCOMPARE(second->lista()->model()->rowCount(), 3);
    // Each detail line becomes one row of 16 columns, so row 2 holds the third detail's name.
    QCOMPARE(second->lista()->model()->columnCount(), 16);
    QCOMPARE(cell(second->lista(), 0, 0), QStringLiteral("Incl"));
    QCOMPARE(cell(second->lista(), 2, 3), QStringLiteral("VIDA 3"));
    QCOMPARE(cell(second->lista(), 0, 15), QStringLiteral("1500,75"));

    // "Fechar" goes back to the file list as it opened.
    second->fechar()->click();
    closeDeleted();
    // Fechar on a history list keeps the same second screen alive and resets it to the file list
    // with an empty name; only Voltar closes it.
    QCOMPARE(first.segunda(), second);
    QVERIFY(files->isVisible());
    QCOMPARE(files->count(), 2);
    QVERIFY(second->nomeArquivo()->text().isEmpty());
    QVERIFY(!second->lista()->isVisible());
    QVERIFY(!second->fechar()->isVisible());
    second->voltar()->click();
    closeDeleted();
    QVERIFY(!first.segunda());
}

void TestControlScreens::historyWithoutFiles() {
    test::Installation inst;
    select(inst, QStringLiteral("S"));
    // Another subgroup's copy, and an ordinary copy of this code: a migrated
    // subgroup lists only its "00" copies.
    history(inst, QStringLiteral("12345678901_20261205100000.txt"), 1);
    // The copy is written and then the whole folder removed, so the history opens with no BKP
    // folder at all.
    QDir(inst.session.paths.bkpDir()).removeRecursively();
    frmControles first(inst.session);
    first.show();
    frmControles2* second = open(first, Opcao::Historico);
    QVERIFY(QFileInfo(inst.session.paths.bkpDir()).isDir());  // made when missing
    QCOMPARE(second->arquivos()->count(), 0);
    history(inst, QStringLiteral("12345678901_20261205100000.txt"), 1);
    second->voltar()->click();
    closeDeleted();
    second = open(first, Opcao::Historico);
    QCOMPARE(second->arquivos()->count(), 0);
    second->ok()->click();
    QCOMPARE(inst.ui.texts(), QStringList{QStringLiteral("Não há movimentos a exibir")});
}

void TestControlScreens::damagedFileIsReportedAndTheFileListStays() {
    // The first detail line is damaged: no row was read.
    test::Installation inst;
    Library library(inst);
    select(inst);
    history(inst, QStringLiteral("12345678901_20261205100000.txt"), 3, 2);
    frmControles first(inst.session);
    first.show();
    frmControles2* second = open(first, Opcao::Historico);
    clickFile(second->arquivos(), 0);
    second->ok()->click();
    QCOMPARE(inst.ui.shown.size(), size_t(1));
    const auto& report = inst.ui.shown.back();
    QCOMPARE(report.icon, Icon::Critical);
    QVERIFY2(report.text.contains(QStringLiteral("Local do Erro: Módulo Quorvel -")),
             qPrintable(report.text));
    QVERIFY2(report.text.contains(QStringLiteral("12345678901_20261205100000.txt, linha 2")),
             qPrintable(report.text));
    QVERIFY(second->arquivos()->isVisible());
    QVERIFY(second->ok()->isVisible());
    QVERIFY(second->ok()->isEnabled());
    QVERIFY(!second->barra()->isVisible());
    QVERIFY(!second->lista()->isVisible());
    QCOMPARE(second->nomeArquivo()->text(), QStringLiteral("12345678901_20261205100000.txt"));
}

void TestControlScreens::rowsReadBeforeADamagedLineStayListed() {
    test::Installation inst;
    Library library(inst);
    select(inst);
    history(inst, QStringLiteral("12345678901_20261205100000.txt"), 4, 4);
    frmControles first(inst.session);
    first.show();
    frmControles2* second = open(first, Opcao::Historico);
    clickFile(second->arquivos(), 0);
    second->ok()->click();
    QCOMPARE(inst.ui.shown.size(), size_t(1));
    QVERIFY2(inst.ui.shown.back().text.contains(
                 QStringLiteral("12345678901_20261205100000.txt, linha 4")),
             qPrintable(inst.ui.shown.back().text));
    // Lines 2 and 3 were read before the damaged one.
    QVERIFY(second->lista()->isVisible());
    QCOMPARE(second->lista()->model()->rowCount(), 2);
    QVERIFY(!second->barra()->isVisible());
    QVERIFY(second->fechar()->isVisible());
    // Fechar returns to the file list without a deferred-deletion flush, because the second screen
    // is kept.
    second->fechar()->click();
    QVERIFY(second->arquivos()->isVisible());
}

namespace {

// Looks at the screen whenever events are let through.
class Watching : public RecordingInteraction {
public:
    // Stays null until the test assigns it just before the load; calls is counted even while it is
    // null.
    frmControles2* screen = nullptr;
    int calls = 0;
    // Both flags start true and are ANDed at every call, so one observation with a button enabled
    // or the bar hidden leaves them false.
    bool buttonsOff = true;
    bool barShown = true;
    // Samples, at each point where the screen lets events through, whether OK, Voltar and the file
    // list are enabled and whether the bar is visible.
    void keepAlive() override {
        ++calls;
        if (!screen)
            return;
        buttonsOff = buttonsOff && !screen->ok()->isEnabled() && !screen->voltar()->isEnabled() &&
                     !screen->arquivos()->isEnabled();
        barShown = barShown && screen->barra()->isVisible();
    }
};

}  // namespace

void TestControlScreens::loadingKeepsButtonsOffAndLetsEventsThrough() {
    test::Installation inst;
    select(inst);
    history(inst, QStringLiteral("12345678901_20261205100000.txt"), 2000);
    // A session of its own over the same database, clock and paths, but with Watching as its
    // interaction, so every keepAlive during the load reaches the watcher.
    Watching ui;
    Sessao s(inst.db, ui, inst.clock, inst.paths());
    s.CodSubgrupo = inst.session.CodSubgrupo;
    s.parametros = inst.session.parametros;
    frmControles first(s);
    first.show();
    frmControles2* second = open(first, Opcao::Historico);
    clickFile(second->arquivos(), 0);
    ui.screen = second;
    second->ok()->click();
    QCOMPARE(second->lista()->model()->rowCount(), 2000);
    // 2,002 lines: the start, every 256 lines, the end; never per line.
    QCOMPARE(ui.calls, 9);
    QVERIFY(ui.buttonsOff);
    QVERIFY(ui.barShown);
    // The bar's maximum is the file size in bytes and the bar ends at its maximum, so progress is
    // counted in bytes read.
    QCOMPARE(second->barra()->value(), second->barra()->maximum());
    QCOMPARE(qint64(second->barra()->maximum()),
             QFileInfo(QDir(inst.session.paths.bkpDir())
                           .filePath(QStringLiteral("12345678901_20261205100000.txt")))
                 .size());
    // Fechar is enabled again once the load has ended.
    QVERIFY(second->fechar()->isEnabled());
}

// A subgroup with migration flag X. Placeholder screens are registered for Manutenção, Conexão and
// Fatura so their buttons have something to open.
void TestControlScreens::voltarGivesTheToolbarBackForATransferredSubgroup() {
    test::Installation inst;
    test::insertSubgroup(inst.db, kCode, QStringLiteral("ALFA"),
                         {{QStringLiteral("SBG_MIGR_NTV"), QStringLiteral("X")}});
    inst.db.close();
    MainFrame frame(inst.session, QString());
    using B = MainMenu::Button;
    for (auto b : {B::Manutencao, B::Conexao, B::Fatura})
        frame.registerScreen(b, [](Sessao&) { return new QWidget; });
    registrarTelas(frame);
    Startup st(inst.session, [] { return false; });
    QVERIFY(frame.start(st));
    frmMestre* m = frame.mestre();
    emit m->subgroupList()->activated(0);
    m->button(B::Controles)->trigger();
    auto* first = qobject_cast<frmControles*>(frame.rightScreen());
    QVERIFY(first);
    QVERIFY(!m->isEnabled());
    first->voltar()->click();
    closeDeleted();
    QVERIFY(!frame.rightScreen());
    QVERIFY(m->isEnabled());
    // After Voltar, Controles, Fatura and Sair are enabled again for this subgroup, while
    // Manutenção and Conexão stay disabled.
    QVERIFY(m->button(B::Controles)->isEnabled());
    QVERIFY(m->button(B::Fatura)->isEnabled());
    QVERIFY(m->button(B::Sair)->isEnabled());
    QVERIFY(!m->button(B::Manutencao)->isEnabled());
    QVERIFY(!m->button(B::Conexao)->isEnabled());
}

// "Exportar" on each of the three lists writes the rows the list shows.
void TestControlScreens::eachListExportsItsRows() {
    test::Installation inst;
    select(inst);
    logRow(inst, QStringLiteral("28/11/2026"), 1, 2, 1, QString());
    logRow(inst, QStringLiteral("05/12/2026"), 1, 1, 3, QString());
    // An observation holding a semicolon and quotes, which must reach the sheet exactly as the
    // list shows it.
    logRow(inst, QStringLiteral("05/12/2026"), 2, 1, 3, QStringLiteral("Vida; \"não\" encontrada"));
    // 300 detail lines, so the history list shows 301 rows once shownRows adds the titles row
    // first.
    history(inst, QStringLiteral("12345678901_20261205100000.txt"), 300);
    QTemporaryDir out;
    test::ScriptedSaveDialog dialog;
    frmControles first(inst.session);
    first.show();

    struct Case {
        Opcao opcao;
        QString sugerido;
        QList<int> texto;  // the columns written as the text shown
    };
    // Column 15 of the history is left out of the text comparison because the screen shows 1500,75
    // and the sheet holds 1500.75.
    const QList<Case> cases = {
        {Opcao::Controle, QStringLiteral("Controles 12345678901 2026-12-12.xlsx"), {0, 1, 2, 3}},
        {Opcao::Validacao, QStringLiteral("Validação 12345678901 2026-12-12.xlsx"), {0, 1, 2}},
        {Opcao::Historico,
         QStringLiteral("Histórico 12345678901 2026-12-12.xlsx"),
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
    };
    for (const Case& c : cases) {
        frmControles2* second = open(first, c.opcao);
        if (c.opcao == Opcao::Historico) {
            QVERIFY(!second->exportar()->isVisible());  // the file list is no list of rows
            clickFile(second->arquivos(), 0);
            second->ok()->click();
        }
        QVERIFY(second->exportar()->isVisible());
        // Each list exports to its own file, named after the option's number.
        dialog.answer = out.filePath(QStringLiteral("lista %1.xlsx").arg(int(c.opcao)));
        second->exportar()->click();
        QCOMPARE(QFileInfo(dialog.suggested.last()).fileName(), c.sugerido);
        QCOMPARE(inst.ui.statuses.last(), QStringLiteral("Lista exportada para ") + dialog.answer);
        const QList<QStringList> tela = test::shownRows(*second->lista()->model());
        const QList<QStringList> planilha = test::xlsxRows(dialog.answer);
        QCOMPARE(planilha.at(0), tela.at(0));
        QVERIFY(test::sameColumns(planilha, tela, c.texto));
        if (c.opcao == Opcao::Historico) {
            QCOMPARE(tela.size(), 301);
            QCOMPARE(tela.at(1).at(15), QStringLiteral("1500,75"));
            QCOMPARE(planilha.at(1).at(15), QStringLiteral("1500.75"));
        }
        second->fechar()->click();
        closeDeleted();
        // Fechar closes the second screen for the control and validation lists. For the history it
        // returns to the file list, so Voltar must still close it before the next case opens.
        if (first.segunda()) {
            first.segunda()->voltar()->click();
            closeDeleted();
        }
    }
    // No message box appeared during any of the three exports.
    QVERIFY(inst.ui.shown.empty());
}

QTEST_MAIN(TestControlScreens)
#include "tst_controlscreens.moc"
