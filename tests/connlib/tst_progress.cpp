/*
 * Tests the progress window that BarraDeProgresso drives through Animar. One shared
 * frmBarraDeProgresso, reached through the static janela(), is created by the first display,
 * reused by later ones and closed by a display whose last argument is false.
 * BarraDeProgressoLigada reads and sets an on/off state that decides whether a new clip is loaded.
 * Refused input throws with the Animar source, and Erro().Tratar closes the window before showing
 * its message.
 */
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QtTest>

#include "LibraryHome.h"
#include "connlib/BarraDeProgresso.h"
#include "connlib/Erro.h"
#include "connlib/frmBarraDeProgresso.h"

using namespace quorlink;
using quorvel::test::LibraryHome;

class TestProgress : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void showsCaptionLabelAndValue();
    void userCannotCloseIt();
    void displayWithFalseClosesIt();
    void clipRestartsOnlyWhenSwitchedOff();
    void emptyClipStillSwitchesOn();
    void refusals_data();
    void refusals();
    void errorReportClosesTheWindow();
    void everyDisplayPutsThePointerBack_data();
    void everyDisplayPutsThePointerBack();
};

// Closes any window a test left open and then sends the deferred deletes, so the closed widget is
// really freed before the next test runs.
void TestProgress::cleanup() {
    if (BarraDeProgresso::janela())
        BarraDeProgresso().Animar(QString(), QString(), QString(), 0, false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestProgress::showsCaptionLabelAndValue() {
    LibraryHome home;
    BarraDeProgresso b;
    b.BarraDeProgressoLigada(0);
    b.Animar(QStringLiteral("FindComp.avi"), QStringLiteral("Conectando..."),
             QStringLiteral("Trevalinos..."), 6);
    frmBarraDeProgresso* w = BarraDeProgresso::janela();
    QVERIFY(w);
    QVERIFY(w->isVisible());
    // The caption comes back as the title with one leading space added.
    QCOMPARE(w->windowTitle(), QStringLiteral(" Conectando..."));
    QCOMPARE(w->lblBarraDeProgresso->text(), QStringLiteral("Trevalinos..."));
    QCOMPARE(w->pgbBarraDeProgresso->value(), 6);
    QCOMPARE(w->pgbBarraDeProgresso->maximum(), 100);
    // Clip names are kept lower-cased: FindComp.avi becomes findcomp.avi.
    QCOMPARE(w->aniBarraDeProgresso->clip(), QStringLiteral("findcomp.avi"));
    QVERIFY(w->aniBarraDeProgresso->tocando());
    QVERIFY(!(w->windowFlags() & Qt::WindowCloseButtonHint));
    // The same window takes the next display.
    b.Animar(QStringLiteral("FindFile.avi"), QStringLiteral("Pesquisando..."),
             QStringLiteral("Arquivos"), 7);
    QCOMPARE(BarraDeProgresso::janela(), w);
    QCOMPARE(w->lblBarraDeProgresso->text(), QStringLiteral("Arquivos"));
    QCOMPARE(w->pgbBarraDeProgresso->value(), 7);
}

void TestProgress::userCannotCloseIt() {
    LibraryHome home;
    BarraDeProgresso().Animar(QStringLiteral("DownNet.avi"), QStringLiteral("Enviando..."),
                              QStringLiteral("Arquivos"), 10);
    frmBarraDeProgresso* w = BarraDeProgresso::janela();
    QVERIFY(w);
    // close() returns false and a sent close event comes back not accepted, so the window stays
    // visible and stays the shared one.
    QVERIFY(!w->close());
    QCloseEvent event;
    QApplication::sendEvent(w, &event);
    QVERIFY(!event.isAccepted());
    QVERIFY(w->isVisible());
    QCOMPARE(BarraDeProgresso::janela(), w);
}

void TestProgress::displayWithFalseClosesIt() {
    LibraryHome home;
    BarraDeProgresso b;
    b.Animar(QStringLiteral("FindComp.avi"), QStringLiteral("a"), QStringLiteral("b"), 50);
    QPointer<frmBarraDeProgresso> w = BarraDeProgresso::janela();
    QVERIFY(w);
    // A display with false clears janela() at once, but the widget goes only when deferred deletes
    // run, which the QPointer observes.
    b.Animar(QStringLiteral("FindComp.avi"), QString(), QString(), 100, false);
    QVERIFY(!BarraDeProgresso::janela());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(w.isNull());
    // The next display opens a new window.
    b.Animar(QStringLiteral("FindComp.avi"), QStringLiteral("c"), QStringLiteral("d"), 8);
    QVERIFY(BarraDeProgresso::janela());
}

void TestProgress::clipRestartsOnlyWhenSwitchedOff() {
    LibraryHome home;
    BarraDeProgresso b;
    b.BarraDeProgressoLigada(0);
    b.Animar(QStringLiteral("FindComp.avi"), QStringLiteral("a"), QStringLiteral("b"), 6);
    // The first display switches the state from 0 to 1.
    QCOMPARE(b.BarraDeProgressoLigada(), qint16(1));
    AnimacaoDeProgresso* ani = BarraDeProgresso::janela()->aniBarraDeProgresso;
    // While the state is 1 a new clip is ignored; only after setting it back to 0 does the next
    // display load findfile.avi.
    b.Animar(QStringLiteral("FindFile.avi"), QStringLiteral("a"), QStringLiteral("b"), 7);
    QCOMPARE(ani->clip(), QStringLiteral("findcomp.avi"));
    b.BarraDeProgressoLigada(0);
    b.Animar(QStringLiteral("FindFile.avi"), QStringLiteral("a"), QStringLiteral("b"), 8);
    QCOMPARE(ani->clip(), QStringLiteral("findfile.avi"));
}

void TestProgress::emptyClipStillSwitchesOn() {
    LibraryHome home;
    BarraDeProgresso b;
    b.BarraDeProgressoLigada(0);
    b.Animar(QString(), QStringLiteral("a"), QStringLiteral("b"), 6);
    QCOMPARE(b.BarraDeProgressoLigada(), qint16(1));
    // An empty clip still switches the state on, but nothing plays.
    QVERIFY(!BarraDeProgresso::janela()->aniBarraDeProgresso->tocando());
}

void TestProgress::refusals_data() {
    QTest::addColumn<QString>("clip");
    QTest::addColumn<int>("value");
    // Rows for an unknown clip, a value of 101 just above the maximum of 100, and -1 just below
    // zero.
    QTest::newRow("unknown clip") << "Nothing.avi" << 10;
    QTest::newRow("above the maximum") << "FindComp.avi" << 101;
    QTest::newRow("negative") << "FindComp.avi" << -1;
}

void TestProgress::refusals() {
    QFETCH(QString, clip);
    QFETCH(int, value);
    LibraryHome home;
    BarraDeProgresso b;
    b.BarraDeProgressoLigada(0);
    try {
        b.Animar(clip, QStringLiteral("a"), QStringLiteral("b"), value);
        QFAIL("the display was taken");
    } catch (const quorvel::Error& e) {
        QCOMPARE(e.source(), QStringLiteral("Barra De Progresso - Animar"));
    }
}

void TestProgress::errorReportClosesTheWindow() {
    LibraryHome home;
    BarraDeProgresso().Animar(QStringLiteral("DownNet.avi"), QStringLiteral("Enviando..."),
                              QStringLiteral("Arquivos"), 10);
    QVERIFY(BarraDeProgresso::janela());
    // Reporting any error must close the progress window before the single message is shown.
    Erro().Tratar(quorvel::Error::user(QStringLiteral("Movimento - Upload Do Movimento"),
                                       QStringLiteral("x")));
    QVERIFY(!BarraDeProgresso::janela());
    QCOMPARE(home.ui.shown.size(), std::size_t(1));
}

void TestProgress::everyDisplayPutsThePointerBack_data() {
    QTest::addColumn<bool>("animar");
    QTest::newRow("display") << true;
    QTest::newRow("closing display") << false;
}

// The first Animar makes sure a window exists. Then a single display, whether it shows or closes
// the window, must pop both override cursors the caller pushed.
void TestProgress::everyDisplayPutsThePointerBack() {
    QFETCH(bool, animar);
    LibraryHome home;
    BarraDeProgresso().Animar(QString(), QStringLiteral("Enviando..."), QString(), 10);
    // The caller's hourglass, set twice over.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    BarraDeProgresso b;
    b.BarraDeProgressoLigada(0);
    b.Animar(QString(), QStringLiteral("Enviando..."), QString(), 20, animar);
    QVERIFY(!QApplication::overrideCursor());
}

// Real widgets are created, so a full application object is needed.
QTEST_MAIN(TestProgress)
#include "tst_progress.moc"
