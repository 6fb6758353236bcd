/*
 * Drives the "Imprimir" print screen through its widgets, against a test installation that holds a
 * database, a session and a recording UI, and a scripted print dialog that either cancels or
 * redirects the job into a PDF file. Most tests build their own installation, select a subgroup,
 * insert rows, click an option and OK, and then check three things: the PDF through pdfinfo and
 * pdftotext, the print flags left in the database, and the messages the UI recorded. One test
 * reaches the screen through the main frame and the entry screen to check how it opens and closes;
 * another shows the real system print dialog.
 */
#include <QAction>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QToolBar>
#include <QtTest>

#include "ReportFixture.h"
#include "app/Screens.h"
#include "common/QtTranslations.h"
#include "common/Twips.h"
#include "connlib/Biblioteca.h"
#include "documents/PrintDialog.h"
#include "documents/frmImprimir.h"
#include "import/frmManutencao.h"
#include "movement/frmPrincipal.h"
#include "session/Startup.h"
#include "shell/MainFrame.h"
#include "shell/frmMestre.h"
#include "support/Programs.h"
#include "support/ScriptedPrintDialog.h"

using namespace quorvel;
using documents::frmImprimir;
using documents::OpcaoImpressao;
using importacao::frmManutencao;

// The print screen "Imprimir" through its widgets: opened by the entry
// screen, printing through the (scripted) print dialog.
class TestPrintScreen : public QObject {
    Q_OBJECT
private slots:
    void entryScreenOpensAndGetsBackThePrintScreen();
    void declarationsGoToTheChosenPrinter();
    void listPrintsLandscape();
    void cancelPrintsNothingAndMarksNothing();
    void nothingToPrintIsSaid();
    void failureGoesToTheErrorReport();
    void printDialogSpeaksPortugueseAndOffersNoRange();
    void exampleCompanySettingsAreAskedAboutFirst();
};

namespace {

// Runs the pending DeferredDelete events of every object, so screens closed with deleteLater are
// really gone, and QPointers to them read null, before the next check.
void closeDeleted() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Inserts the test subgroup under the given name and selects it in the session, which the print
// options read from.
void useSubgroup(test::Installation& inst) {
    test::insertSubgroup(inst.db, test::kSubgrupo, QStringLiteral("METALÚRGICA AURORA"));
    QCOMPARE(inst.session.SelecionarSubgrupo(test::kSubgrupo), Sessao::Selecao::Selecionado);
}

// A dialog whose OK sends the job into PDF.
std::unique_ptr<test::ScriptedPrintDialog> toPdf(const QString& path) {
    // The path is captured by value, so the setup lambda stays valid after this function returns;
    // when the dialog is accepted it turns the printer into a PDF writer aimed at that file.
    auto d = std::make_unique<test::ScriptedPrintDialog>();
    d->setup = [path](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
    };
    return d;
}

}  // namespace

// Takes the clerk's path: start the frame, open maintenance from the master menu, confirm it to
// reach the entry screen, then trigger its print action.
void TestPrintScreen::entryScreenOpensAndGetsBackThePrintScreen() {
    test::Installation inst;
    test::insertSubgroup(inst.db, test::kSubgrupo, QStringLiteral("ALFA"));
    inst.db.close();
    MainFrame frame(inst.session, QString());
    registrarTelas(frame);
    Startup st(inst.session, [] { return false; });
    QVERIFY(frame.start(st));
    frame.mestre()->button(MainMenu::Button::Manutencao)->trigger();
    auto* m = qobject_cast<frmManutencao*>(frame.rightScreen());
    QVERIFY(m);
    m->ok()->click();
    // A zero wait lets the events queued by OK run, so the screen switch has happened before
    // rightScreen is read again.
    QTest::qWait(0);
    closeDeleted();
    auto* p = qobject_cast<frmPrincipal*>(frame.rightScreen());
    QVERIFY(p);
    QAction* imprimir = p->botao(MovementEntry::Acao::Imprimir);
    QVERIFY(imprimir->isEnabled());
    imprimir->trigger();
    QCOMPARE(inst.session.Modo, QStringLiteral("imprimir"));
    // Held through a QPointer so that, after "voltar", the check can see the screen has been
    // deleted.
    QPointer<frmImprimir> tela = qobject_cast<frmImprimir*>(p->impressao());
    QVERIFY(tela);
    QVERIFY(!tela->isHidden());
    QCOMPARE(tela->parentWidget(), p->parentWidget());
    // The position is given in twips, 5650 across and 950 down, and converted to pixels by
    // twips().
    QCOMPARE(tela->pos(), QPoint(twips(5650), twips(950)));
    // The entry screen waits, toolbar and all.
    QVERIFY(!p->findChild<QToolBar*>()->isEnabled());
    QVERIFY(!p->acompanhar()->isEnabled());
    // Five options, none chosen.
    for (OpcaoImpressao o :
         {OpcaoImpressao::Completa, OpcaoImpressao::Erros, OpcaoImpressao::Alfabetica,
          OpcaoImpressao::Movimento, OpcaoImpressao::Declaracao})
        QVERIFY(!tela->opcao(o)->isChecked());
    QCOMPARE(tela->escolhida(), OpcaoImpressao::Nenhuma);
    QCOMPARE(tela->opcao(OpcaoImpressao::Declaracao)->text(),
             QStringLiteral("Declaração de Saúde e Atividade"));
    // The close is deferred, so closeDeleted must run before the pointer can be expected null;
    // after that the entry screen's toolbar and acompanhar control are enabled again.
    tela->voltar()->click();
    closeDeleted();
    QVERIFY(!tela);
    QVERIFY(p->findChild<QToolBar*>()->isEnabled());
    QVERIFY(p->acompanhar()->isEnabled());
    QCOMPARE(frame.rightScreen(), p);
    // And it opens again.
    imprimir->trigger();
    QVERIFY(qobject_cast<frmImprimir*>(p->impressao()));
}

void TestPrintScreen::declarationsGoToTheChosenPrinter() {
    test::Installation inst;
    useSubgroup(inst);
    test::insertDeclarationRows(inst.db);
    const QString pdf = QDir(inst.root()).filePath(QStringLiteral("dsa.pdf"));
    auto dialog = toPdf(pdf);
    // A raw pointer is kept before ownership moves into the screen, so that the number of times
    // the dialog was shown can still be read afterwards.
    test::ScriptedPrintDialog* d = dialog.get();
    frmImprimir tela(inst.session, std::move(dialog));
    tela.show();
    tela.opcao(OpcaoImpressao::Declaracao)->click();
    tela.ok()->click();
    QCOMPARE(d->shown, 1);
    QVERIFY(QFileInfo::exists(pdf));
    const QString info = test::outputOf(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("595 x 842 pts (A4)")), qPrintable(info));  // A4 portrait
    const QString text = test::outputOf(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    QCOMPARE(text.count(QStringLiteral("DECLARAÇÃO DE SAÚDE E ATIVIDADE")), 2);
    QVERIFY(text.contains(QStringLiteral("ASSINATURA DO PROPONENTE")));
    // Of the four declaration rows inserted, only the two that were printed end up marked "S",
    // matching the two titles in the text and the count in the end message.
    QCOMPARE(test::flagsOfDeclarationRows(inst.db), (QStringList{"S", "N", "S", "N"}));
    // Under a progress display, closed at the end, and an end message that
    // says what was printed.
    QCOMPARE(
        inst.ui.progressLabels,
        (QStringList{QString(), QStringLiteral("Imprimindo Declaração de Saúde e Atividade")}));
    QVERIFY(inst.ui.progressMaximum > 0);
    QVERIFY(!inst.ui.progressOpen);
    QCOMPARE(inst.ui.texts(),
             QStringList{QStringLiteral(
                 "Impressão concluída: 2 declaração(ões) de saúde impressa(s) e marcada(s)")});
    QVERIFY(tela.isEnabled());
}

void TestPrintScreen::listPrintsLandscape() {
    test::Installation inst;
    useSubgroup(inst);
    // Thirty-five movement rows fill two landscape pages; "842 x 595" is A4 with width and height
    // swapped.
    for (int i = 1; i <= 35; ++i)
        test::insertMovement(inst.db, i, 1, 1, QStringLiteral("S"));
    const QString pdf = QDir(inst.root()).filePath(QStringLiteral("lista.pdf"));
    frmImprimir tela(inst.session, toPdf(pdf));
    tela.show();
    tela.opcao(OpcaoImpressao::Alfabetica)->click();
    tela.ok()->click();
    const QString info = test::outputOf(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("842 x 595 pts (A4)")), qPrintable(info));
    const QString text = test::outputOf(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    QVERIFY(
        text.simplified().contains(QStringLiteral("Relação Completa do Subgrupo: 12345678901")));
    QVERIFY(text.contains(QStringLiteral("Página: 2")));
}

// With accept false the dialog is still shown once, but no file is written, no row changes flag,
// no message is shown, and the busy depth falls back to zero.
void TestPrintScreen::cancelPrintsNothingAndMarksNothing() {
    test::Installation inst;
    useSubgroup(inst);
    test::insertDeclarationRows(inst.db);
    const QString pdf = QDir(inst.root()).filePath(QStringLiteral("dsa.pdf"));
    auto dialog = toPdf(pdf);
    dialog->accept = false;
    test::ScriptedPrintDialog* d = dialog.get();
    frmImprimir tela(inst.session, std::move(dialog));
    tela.opcao(OpcaoImpressao::Declaracao)->click();
    tela.ok()->click();
    QCOMPARE(d->shown, 1);
    QVERIFY(!QFileInfo::exists(pdf));
    QCOMPARE(test::flagsOfDeclarationRows(inst.db), (QStringList{"N", "N", "N", "N"}));
    QVERIFY(inst.ui.shown.empty());
    QCOMPARE(inst.ui.busyDepth, 0);
}

// With this single movement row nothing qualifies for the declaration, so the screen says so
// without ever showing the print dialog.
void TestPrintScreen::nothingToPrintIsSaid() {
    test::Installation inst;
    useSubgroup(inst);
    test::insertMovement(inst.db, 1, 1, 0, QStringLiteral("N"));
    auto dialog = std::make_unique<test::ScriptedPrintDialog>();
    test::ScriptedPrintDialog* d = dialog.get();
    frmImprimir tela(inst.session, std::move(dialog));
    tela.opcao(OpcaoImpressao::Declaracao)->click();
    tela.ok()->click();
    QCOMPARE(d->shown, 0);
    QCOMPARE(inst.ui.texts(), QStringList{QStringLiteral("Não há itens a imprimir")});
}

void TestPrintScreen::failureGoesToTheErrorReport() {
    test::Installation inst;
    // The error report shows through the test's dialogs.
    qputenv("QUORVEL_HOME", inst.root().toUtf8());
    const quorlink::UsoDaBiblioteca biblioteca(inst.ui, inst.clock);
    quorlink::InicializarBiblioteca();
    useSubgroup(inst);
    test::insertDeclarationRows(inst.db);
    // A printer that cannot start the document.
    const QString pdf = QDir(inst.root()).filePath(QStringLiteral("falta/dsa.pdf"));
    frmImprimir tela(inst.session, toPdf(pdf));
    tela.opcao(OpcaoImpressao::Declaracao)->click();
    tela.ok()->click();
    // Exactly one critical report that names the form and the step; the rows stay unmarked and the
    // screen is usable again.
    QCOMPARE(inst.ui.shown.size(), size_t(1));
    const auto& report = inst.ui.shown.back();
    QCOMPARE(report.icon, Icon::Critical);
    QVERIFY2(report.text.contains(QStringLiteral("Form Imprimir - Iniciar Impressão")),
             qPrintable(report.text));
    QCOMPARE(test::flagsOfDeclarationRows(inst.db), (QStringList{"N", "N", "N", "N"}));
    QVERIFY(tela.isEnabled());
}

// The system's dialog as the clerk sees it: Qt's own texts in Portuguese and
// no page range to choose (every page is printed whatever it would say).
void TestPrintScreen::printDialogSpeaksPortugueseAndOffersNoRange() {
    // Fails with a clear message when the Qt Portuguese translation package is missing, because
    // every text checked below depends on it.
    QVERIFY2(instalarTraducoesDoQt(), "qt6-translations-l10n is not installed");
    QPrinter printer;
    const std::unique_ptr<QPrintDialog> dialog =
        documents::SystemPrintDialog::make(printer, nullptr);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    // Its options opened, as the clerk opens them.
    for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
        if (b->text().startsWith(QStringLiteral("&Opções")))
            b->click();
    QStringList shown;
    for (const QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
        if (b->isVisible())
            shown << b->text();
    QVERIFY2(shown.contains(QStringLiteral("Cancelar")), qPrintable(shown.join(u'|')));
    QVERIFY2(shown.contains(QStringLiteral("&Imprimir")), qPrintable(shown.join(u'|')));
    QVERIFY2(shown.contains(QStringLiteral("Agrupar")), qPrintable(shown.join(u'|')));
    // Neither page-range label may be visible once the options are open.
    for (const QString& range : {QStringLiteral("Páginas de"), QStringLiteral("Páginas")})
        QVERIFY2(!shown.contains(range), qPrintable(shown.join(u'|')));
    dialog->reject();
}

// A migrated subgroup's declarations print the insurer's header: with its
// settings still at their example values the clerk is asked first (No
// prints nothing), and told which settings to fill.
void TestPrintScreen::exampleCompanySettingsAreAskedAboutFirst() {
    test::Installation inst;
    // Marks the subgroup as migrated, which makes the declarations carry the insurer's header and
    // its company settings.
    test::insertSubgroup(inst.db, test::kSubgrupo, QStringLiteral("METALÚRGICA AURORA"),
                         {{QStringLiteral("SBG_MIGR_NTV"), QStringLiteral("S")}});
    QCOMPARE(inst.session.SelecionarSubgrupo(test::kSubgrupo), Sessao::Selecao::Selecionado);
    test::insertDeclarationRows(inst.db);
    const QString pdf = QDir(inst.root()).filePath(QStringLiteral("dsa.pdf"));
    auto dialog = toPdf(pdf);
    test::ScriptedPrintDialog* d = dialog.get();
    frmImprimir tela(inst.session, std::move(dialog));
    tela.opcao(OpcaoImpressao::Declaracao)->click();
    // Answers the upcoming question with No, which must print nothing, leave no file behind and
    // mark no row.
    inst.ui.answers = {false};
    tela.ok()->click();
    QCOMPARE(d->shown, 0);
    QVERIFY(!QFileInfo::exists(pdf));
    QCOMPARE(inst.ui.shown.size(), size_t(1));
    QCOMPARE(inst.ui.shown.front().kind, RecordingInteraction::Shown::Question);
    // No is the default answer, so simply dismissing the question is refused in the same way.
    QCOMPARE(inst.ui.shown.front().byDefault, Answer::No);
    QCOMPARE(inst.ui.shown.front().text,
             QStringLiteral("Dados da empresa ainda com valores de exemplo, que sairão assim no "
                            "documento: company/insurerCnpj, company/susepProcessVG, "
                            "company/susepProcessAP. Preencha-os em ") +
                 inst.session.paths.settings() + QStringLiteral(".\r\nImprimir assim mesmo?"));
    QCOMPARE(test::flagsOfDeclarationRows(inst.db), (QStringList{"N", "N", "N", "N"}));

    // Filled in: printed without a question.
    {
        QSettings s(inst.session.paths.settings(), QSettings::IniFormat);
        s.setValue(QStringLiteral("company/insurerCnpj"), QStringLiteral("11.111.111/0001-11"));
        s.setValue(QStringLiteral("company/susepProcessVG"),
                   QStringLiteral("15414.000001/2001-01"));
        s.setValue(QStringLiteral("company/susepProcessAP"),
                   QStringLiteral("15414.000002/2001-02"));
    }
    // Cleared so that front() below is the first thing shown by the second attempt.
    inst.ui.shown.clear();
    tela.ok()->click();
    QCOMPARE(d->shown, 1);
    QVERIFY(QFileInfo::exists(pdf));
    // Once the values are filled in, the first thing shown is a plain message, the end notice,
    // rather than a question.
    QCOMPARE(inst.ui.shown.front().kind, RecordingInteraction::Shown::Message);
}

QTEST_MAIN(TestPrintScreen)
#include "tst_printscreen.moc"
