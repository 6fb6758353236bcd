/*
 * Widget tests for the main window MainFrame, its menu panel frmMestre, the splash dialog and the
 * help window. Most cases build a test::Installation, insert subgroups and close the database.
 * They then create MainFrame, register a screen factory for each toolbar button as needed, and
 * call start() with a Startup. The test drives the subgroup combo's activated signal or triggers
 * the buttons, then checks window titles, enabled states, panel texts, session fields and recorded
 * messages. Two cases work on the source and help trees found through an environment variable.
 * They check that each screen has a help page and that F1 picks the page of the screen at work.
 * QTEST_MAIN is used because these widgets need a full application object.
 */
#include <QAction>
#include <QComboBox>
#include <QDirIterator>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTextBrowser>
#include <QToolBar>
#include <QtTest>

#include "common/QtInteraction.h"
#include "session/Startup.h"
#include "shell/HelpWindow.h"
#include "shell/MainFrame.h"
#include "shell/frmMestre.h"
#include "shell/frmSplash.h"
#include "support/TestSupport.h"

using namespace quorvel;

class TestMainFrame : public QObject {
    Q_OBJECT
private slots:
    void opensWithTheSubgroupList();
    void singleTestSubgroupIsChosenAndCaptioned();
    void lockedLeavesOnlySair();
    void panelShowsTheChosenSubgroup();
    void transferredSubgroupDisablesMaintenanceAndConnection();
    void openingAScreenDisablesTheToolbarUntilItCloses();
    void closingAScreenShowsWhatItChanged();
    void splashGoesOnWithEnterAndEndsOnAnyOtherKey();
    void helpClosesWithEscapeAndItsButton();
    void helpHasAPageForEveryScreen();
    void f1OpensThePageOfTheScreenAtWork();
    void statusLineShowsWhatHappened();
};

void TestMainFrame::opensWithTheSubgroupList() {
    test::Installation inst;
    test::insertSubgroup(inst.db, QStringLiteral("10000000001"), QStringLiteral("ALFA"));
    test::insertSubgroup(inst.db, QStringLiteral("20000000002"), QStringLiteral("BETA"));
    inst.db.close();
    // An empty help folder is passed because these cases never open help.
    MainFrame frame(inst.session, QString());
    Startup st(inst.session, [] { return false; });
    QVERIFY(frame.start(st));
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QCOMPARE(frame.windowTitle(), QStringLiteral("QUORVEL 8.1"));
    QComboBox* list = frame.mestre()->subgroupList();
    // Two subgroups plus "Novos subgrupos". With more than one subgroup nothing is preselected, so
    // the current index is -1.
    QCOMPARE(list->count(), 3);
    QCOMPARE(list->itemText(0), QStringLiteral("10000000001     ALFA"));
    QCOMPARE(list->itemText(2), QStringLiteral("Novos subgrupos"));
    QCOMPARE(list->currentIndex(), -1);
    QCOMPARE(frame.mestre()->size(), QSize(373, 473));

    // Choosing an entry sets the session's subgroup.
    emit list->activated(1);
    // Index 1 is the second subgroup, so its code becomes the session's subgroup.
    QCOMPARE(inst.session.CodSubgrupo, QStringLiteral("20000000002"));
}

// A lone test subgroup is chosen without user action, and the window title switches to the test
// caption.
void TestMainFrame::singleTestSubgroupIsChosenAndCaptioned() {
    test::Installation inst;
    test::insertSubgroup(inst.db, kTestSubgroup, QStringLiteral("TESTE"));
    inst.db.close();
    MainFrame frame(inst.session, QString());
    Startup st(inst.session, [] { return false; });
    QVERIFY(frame.start(st));
    QCOMPARE(frame.windowTitle(), QStringLiteral("QUORVEL (Versão para testes)"));
    QCOMPARE(frame.mestre()->subgroupList()->currentIndex(), 0);
    QCOMPARE(inst.session.CodSubgrupo, kTestSubgroup);
}

// The Startup callback reports waiting updates and the one question is answered yes, so start()
// still succeeds but in the locked state.
void TestMainFrame::lockedLeavesOnlySair() {
    test::Installation inst;
    inst.db.close();
    inst.ui.answers = {true};
    MainFrame frame(inst.session, QString());
    Startup st(inst.session, [] { return true; });
    QVERIFY(frame.start(st));
    using B = MainMenu::Button;
    // Even a registered screen stays closed while updates wait.
    frame.registerScreen(B::Controles, [](Sessao&) { return new QWidget; });
    QVERIFY(frame.mestre()->button(B::Sair)->isEnabled());
    // Every button except Sair stays disabled in that state.
    for (auto b : {B::Manutencao, B::Conexao, B::Controles, B::Fatura})
        QVERIFY(!frame.mestre()->button(b)->isEnabled());
}

void TestMainFrame::panelShowsTheChosenSubgroup() {
    test::Installation inst;
    // Sets ages for tiers 2 and 4 and the response type. Only tier 2 is expected visible, and 70
    // becomes the maximum age rather than 80.
    test::insertSubgroup(inst.db, QStringLiteral("10000000001"), QStringLiteral("ALFA"),
                         {{QStringLiteral("SBG_IDADE_MAX_2"), 70},
                          {QStringLiteral("SBG_CAPMAX_2"), 50000},
                          {QStringLiteral("SBG_IDADE_MAX_4"), 80},
                          {QStringLiteral("SBG_TPRESP"), 4}});
    inst.db.close();
    MainFrame frame(inst.session, QString());
    Startup st(inst.session, [] { return false; });
    QVERIFY(frame.start(st));
    frame.show();
    frmMestre* m = frame.mestre();
    QVERIFY(m->panel()->isVisible());
    QVERIFY(!m->newSubgroupFrame()->isVisible());
    QCOMPARE(m->field(QStringLiteral("idade2"))->text(), QStringLiteral("70"));
    QVERIFY(m->field(QStringLiteral("idade2"))->isVisible());
    QVERIFY(!m->field(QStringLiteral("idade4"))->isVisible());
    QCOMPARE(m->field(QStringLiteral("idadeMaxima"))->text(), QStringLiteral("70"));
    // Capitals are shown with a dot as the thousands separator.
    QCOMPARE(m->field(QStringLiteral("capital2"))->text(), QStringLiteral("50.000"));
    QCOMPARE(m->deadline()->text(), QStringLiteral("20/12/2026"));
    // The deadline is painted red.
    QCOMPARE(m->deadline()->palette().color(QPalette::WindowText), QColor(Qt::red));
    // TipoResp now comes from the chosen subgroup's SBG_TPRESP, and the session's parametros are
    // loaded for the same code.
    QCOMPARE(inst.session.TipoResp, 4);
    QCOMPARE(inst.session.parametros.idadeLimite(), 70);
    QCOMPARE(inst.session.parametros.SBG_CODSBG, QStringLiteral("10000000001"));

    // "Novos subgrupos" swaps the panel for the new-subgroup frame.
    emit m->subgroupList()->activated(1);
    QVERIFY(!m->panel()->isVisible());
    QVERIFY(!m->deadline()->isVisible());
    QVERIFY(m->newSubgroupFrame()->isVisible());
}

void TestMainFrame::transferredSubgroupDisablesMaintenanceAndConnection() {
    // SBG_MIGR_NTV "X" marks the first subgroup as transferred.
    test::Installation inst;
    test::insertSubgroup(inst.db, QStringLiteral("10000000001"), QStringLiteral("ALFA"),
                         {{QStringLiteral("SBG_MIGR_NTV"), QStringLiteral("X")}});
    test::insertSubgroup(inst.db, QStringLiteral("20000000002"), QStringLiteral("BETA"));
    inst.db.close();
    MainFrame frame(inst.session, QString());
    using B = MainMenu::Button;
    // Factories are registered for every button, because a button with no screen behind it stays
    // disabled whatever the subgroup.
    for (auto b : {B::Manutencao, B::Conexao, B::Controles, B::Fatura})
        frame.registerScreen(b, [](Sessao&) { return new QWidget; });
    Startup st(inst.session, [] { return false; });
    QVERIFY(frame.start(st));
    frmMestre* m = frame.mestre();
    emit m->subgroupList()->activated(0);
    // Choosing the transferred subgroup shows the transfer notice. It disables only maintenance
    // and connection, while Controles stays on.
    QCOMPARE(inst.ui.shown.back().text,
             QStringLiteral("Subgrupo disponível apenas para consulta pois foi foi transferido "
                            "para uma nova apólice! "));
    QVERIFY(!m->button(B::Manutencao)->isEnabled());
    QVERIFY(!m->button(B::Conexao)->isEnabled());
    QVERIFY(m->button(B::Controles)->isEnabled());
    emit m->subgroupList()->activated(1);
    // Choosing a subgroup that was not transferred enables both buttons again.
    QVERIFY(m->button(B::Manutencao)->isEnabled());
    QVERIFY(m->button(B::Conexao)->isEnabled());
}

void TestMainFrame::openingAScreenDisablesTheToolbarUntilItCloses() {
    test::Installation inst;
    test::insertSubgroup(inst.db, QStringLiteral("10000000001"), QStringLiteral("ALFA"));
    inst.db.close();
    MainFrame frame(inst.session, QString());
    using B = MainMenu::Button;
    // Before any factory is registered and before start(), the button is disabled but still
    // carries a tooltip.
    QVERIFY(!frame.mestre()->button(B::Controles)->isEnabled());
    QVERIFY(!frame.mestre()->button(B::Controles)->toolTip().isEmpty());
    // A QPointer becomes null when the screen is deleted, so it both records the screen the
    // factory built and shows whether it still exists.
    QPointer<QWidget> opened;
    frame.registerScreen(B::Controles, [&](Sessao&) { return opened = new QWidget; });
    Startup st(inst.session, [] { return false; });
    QVERIFY(frame.start(st));
    QVERIFY(frame.mestre()->button(B::Controles)->isEnabled());
    // Triggering calls the factory, and the widget it returns becomes the frame's right-hand
    // screen.
    frame.mestre()->button(B::Controles)->trigger();
    QVERIFY(opened);
    QCOMPARE(frame.rightScreen(), opened.data());
    // While a screen is open the whole menu panel is disabled, Sair included.
    QVERIFY(!frame.mestre()->isEnabled());
    for (auto b : {B::Manutencao, B::Conexao, B::Controles, B::Fatura, B::Sair})
        QVERIFY(!frame.mestre()->button(b)->isEnabled());
    // Deleting the screen re-enables the panel, so MainFrame must react to the screen's
    // destruction rather than to any explicit close call.
    delete opened.data();
    QVERIFY(frame.mestre()->isEnabled());
    QVERIFY(frame.mestre()->button(B::Controles)->isEnabled());
    QVERIFY(frame.mestre()->button(B::Sair)->isEnabled());
}

// A reception in the connection screen moves the subgroup's dates or
// transfers it: the panel and the session show it once the screen closes.
void TestMainFrame::closingAScreenShowsWhatItChanged() {
    test::Installation inst;
    test::insertSubgroup(inst.db, QStringLiteral("10000000001"), QStringLiteral("ALFA"));
    inst.db.close();
    MainFrame frame(inst.session, QString());
    using B = MainMenu::Button;
    QPointer<QWidget> opened;
    frame.registerScreen(B::Conexao, [&](Sessao&) { return opened = new QWidget; });
    Startup st(inst.session, [] { return false; });
    QVERIFY(frame.start(st));
    frmMestre* m = frame.mestre();
    QCOMPARE(m->deadline()->text(), QStringLiteral("20/12/2026"));
    // Number of messages shown so far, so that only the transfer notice added on close is counted.
    const qsizetype messages = inst.ui.shown.size();

    m->button(B::Conexao)->trigger();
    QVERIFY(opened);
    // The subgroup row is changed through the session's connection while the screen is open. The
    // panel must keep the old deadline until the screen closes.
    inst.session.Conexao.exec(
        QStringLiteral("UPDATE PARAMETRO SET SBG_DTPROXENV = ?, "
                       "SBG_MIGR_NTV = ? WHERE SBG_CODSBG = ?"),
        {QStringLiteral("2027-01-20"), QStringLiteral("X"), QStringLiteral("10000000001")});
    QCOMPARE(m->deadline()->text(), QStringLiteral("20/12/2026"));
    delete opened.data();

    // On close the panel and session.parametros are reloaded. The new deadline appears, Conexao is
    // disabled, and exactly one transfer notice is added.
    QCOMPARE(m->deadline()->text(), QStringLiteral("20/01/2027"));
    QCOMPARE(inst.session.parametros.SBG_DTPROXENV, QDate(2027, 1, 20));
    QVERIFY(!m->button(B::Conexao)->isEnabled());
    QCOMPARE(inst.ui.shown.size(), messages + 1);
    QVERIFY(inst.ui.shown.back().text.startsWith(QStringLiteral("Subgrupo disponível apenas")));

    // Closing another screen says nothing new of a subgroup already known
    // to be transferred.
    frame.registerScreen(B::Controles, [&](Sessao&) { return opened = new QWidget; });
    m->button(B::Controles)->trigger();
    delete opened.data();
    // The count is still one above the baseline, so the notice is not repeated.
    QCOMPARE(inst.ui.shown.size(), messages + 1);
}

// Return accepts the splash, and any other key rejects it and hides it.
void TestMainFrame::splashGoesOnWithEnterAndEndsOnAnyOtherKey() {
    frmSplash ok;
    ok.show();
    QTest::keyClick(&ok, Qt::Key_Return);
    QCOMPARE(ok.result(), int(QDialog::Accepted));
    QCOMPARE(ok.windowTitle(), QStringLiteral("QUORVEL 8.1"));

    frmSplash other;
    other.show();
    QTest::keyClick(&other, Qt::Key_X);
    QCOMPARE(other.result(), int(QDialog::Rejected));
    QVERIFY(!other.isVisible());
}

void TestMainFrame::helpClosesWithEscapeAndItsButton() {
    QTemporaryDir dir;
    QFile page(dir.filePath(QStringLiteral("index.html")));
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.write("<html><body><p>Ajuda</p></body></html>");
    page.close();
    HelpWindow w(dir.path());
    w.show();
    w.activateWindow();
    // The window must be active before a key click, or the key may not reach the focused browser.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.browser()->setFocus();
    // Escape pressed inside the browser closes the whole help window.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!w.isVisible());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.fechar()->text(), QStringLiteral("Fechar"));
    // The Fechar button closes it as well once it is shown again.
    w.fechar()->click();
    QVERIFY(!w.isVisible());
}

namespace {

// The help folder is under the source tree named by the environment variable. If the variable is
// unset, the path becomes just "/help".
QString helpDir() {
    return qEnvironmentVariable("QUORVEL_SOURCE") + QStringLiteral("/help");
}

// Returns an empty string when the file cannot be opened. A missing source file then adds no
// screens, and a missing index fails every contains check.
QString readText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

}  // namespace

void TestMainFrame::helpHasAPageForEveryScreen() {
    // The screens: every frm object name the sources give a widget.
    QStringList screens;
    // Only names passed literally as setObjectName(QStringLiteral("frm...")) are found. Names set
    // in any other form are not counted.
    const QRegularExpression named(
        QStringLiteral("setObjectName\\(QStringLiteral\\(\"(frm\\w+)\"\\)"));
    QDirIterator sources(qEnvironmentVariable("QUORVEL_SOURCE") + QStringLiteral("/src"),
                         {QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (sources.hasNext()) {
        auto it = named.globalMatch(readText(sources.next()));
        while (it.hasNext())
            screens << it.next().captured(1);
    }
    screens.removeAll(QStringLiteral("frmFigura"));  // the picture beside the main screen
    // Both names must be found, so a wrong source path or a scan that finds nothing cannot pass
    // the checks below without testing anything.
    QVERIFY(screens.contains(QStringLiteral("frmConexao")));
    QVERIFY(screens.contains(QStringLiteral("frmSplash")));

    const QString index = readText(helpDir() + QStringLiteral("/index.html"));
    // Each screen needs its own .html page and a link to it in the index, written exactly as
    // href="page".
    for (const QString& screen : screens) {
        const QString page = screen + QStringLiteral(".html");
        QVERIFY2(QFileInfo::exists(helpDir() + QLatin1Char('/') + page), qPrintable(page));
        QVERIFY2(index.contains(QStringLiteral("href=\"") + page + QLatin1Char('"')),
                 qPrintable(page + QStringLiteral(" is not in the index")));
    }
    // Every link of every page leads to a page that is there.
    const QRegularExpression link(QStringLiteral("href=\"([^\"#]+)"));
    // The link pattern stops at '#' or the closing quote, so an anchor is dropped and only the
    // file part is checked, relative to the help folder.
    for (const QString& page : QDir(helpDir()).entryList({QStringLiteral("*.html")})) {
        auto it = link.globalMatch(readText(helpDir() + QLatin1Char('/') + page));
        while (it.hasNext()) {
            const QString target = it.next().captured(1);
            QVERIFY2(QFileInfo::exists(helpDir() + QLatin1Char('/') + target),
                     qPrintable(page + QStringLiteral(" -> ") + target));
        }
    }
}

void TestMainFrame::f1OpensThePageOfTheScreenAtWork() {
    test::Installation inst;
    MainFrame frame(inst.session, helpDir());
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    // Calls showHelp and reads the file name of the last help window opened. It then deletes every
    // help window, so each call starts with none open. It returns an empty string if no window
    // appeared.
    const auto shownPage = [&frame] {
        frame.showHelp();
        const QList<HelpWindow*> open = frame.findChildren<HelpWindow*>();
        if (open.isEmpty())
            return QString();
        const QString page = open.back()->browser()->source().fileName();
        for (HelpWindow* w : open)
            delete w;
        return page;
    };
    // With no screen open, F1 shows the main panel's page.
    QCOMPARE(shownPage(), QStringLiteral("frmMestre.html"));

    auto* screen = new QWidget;
    screen->setObjectName(QStringLiteral("frmConexao"));
    auto* field = new QLineEdit(screen);
    // showRight places the screen in the area to the right, so its object name picks the page.
    frame.showRight(screen);
    QCOMPARE(shownPage(), QStringLiteral("frmConexao.html"));
    // A screen inside another one, with the focus: its own page.
    auto* inner = new QWidget(screen);
    inner->setObjectName(QStringLiteral("frmPrincipal"));
    auto* innerField = new QLineEdit(inner);
    inner->show();
    // The frame must be active for setFocus to move the focus.
    frame.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&frame));
    innerField->setFocus();
    QCOMPARE(shownPage(), QStringLiteral("frmPrincipal.html"));
    field->setFocus();
    QCOMPARE(shownPage(), QStringLiteral("frmConexao.html"));
    // A screen opened over the one with the focus (the consultation, the
    // print screen, the invoice viewer stand in the area beside it): the
    // one on top is at work.
    QWidget* area = screen->parentWidget();
    auto* over = new QWidget(area);
    over->setObjectName(QStringLiteral("frmVisualizaFatura"));
    // It covers the whole area, and raise puts it on top of the focused screen.
    over->setGeometry(0, 0, area->width(), area->height());
    over->show();
    over->raise();
    // The focus stays in the field, yet the page shown is that of the screen on top.
    QVERIFY(field->hasFocus());
    QCOMPARE(shownPage(), QStringLiteral("frmVisualizaFatura.html"));
    delete over;
    // One beside it that covers only the main panel (the follow-along
    // list): the focused screen stays at work.
    auto* beside = new QWidget(area);
    beside->setObjectName(QStringLiteral("frmConsulta"));
    // Its width ends one pixel before the screen's left edge, so it covers only the panel beside
    // the screen and not the screen itself.
    beside->setGeometry(0, 0, screen->x() - 1, 50);
    beside->show();
    beside->raise();
    field->setFocus();
    QCOMPARE(shownPage(), QStringLiteral("frmConexao.html"));
    delete beside;
    // A screen without a page: the index.
    screen->setObjectName(QStringLiteral("frmSemPagina"));
    QCOMPARE(shownPage(), QStringLiteral("index.html"));
}

void TestMainFrame::statusLineShowsWhatHappened() {
    test::Installation inst;
    MainFrame frame(inst.session, QString());
    // QtInteraction's status call writes to the status bar of the window it was given.
    QtInteraction ui(&frame);
    ui.status(QStringLiteral("Fatura 7 do subgrupo 12345678901 recebida: 3 vidas."));
    QCOMPARE(frame.statusBar()->currentMessage(),
             QStringLiteral("Fatura 7 do subgrupo 12345678901 recebida: 3 vidas."));
}

QTEST_MAIN(TestMainFrame)
#include "tst_mainframe.moc"
