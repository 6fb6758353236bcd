// The screen "Fatura" and the invoice viewer through their widgets, and the
// print runs with a scripted print dialog.
#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTableView>
#include <QtTest>

#include "app/Screens.h"
#include "documents/CompanyLines.h"
#include "documents/InvoicePrint.h"
#include "documents/SlipFixture.h"
#include "documents/StatementFixture.h"
#include "documents/frmFatura.h"
#include "documents/frmVisualizaFatura.h"
#include "session/Startup.h"
#include "shell/MainFrame.h"
#include "shell/frmMestre.h"
#include "support/ScriptedPrintDialog.h"
#include "support/ScriptedSaveDialog.h"
#include "support/TestSupport.h"
#include "support/XlsxReadBack.h"

using namespace quorvel;
using documents::Exibir;
using documents::frmFatura;
using documents::frmVisualizaFatura;
using documents::InvoicePrint;
using documents::OpcaoFatura;

namespace {

// Collects every error the print run reports, so a test can count them and check their source. The
// callback captures this, so a Relatos must outlive any InvoicePrint or screen that was given its
// relatorio().
struct Relatos {
    std::vector<Error> erros;
    InvoicePrint::Relatorio relatorio() {
        return [this](const Error& e) { erros.push_back(e); };
    }
};

// What pdfinfo says of a PDF file ("Pages:", "Page size:").
QString pdfinfo(const QString& path) {
    // Runs the external pdfinfo tool and waits with no time limit (-1). If the tool is missing or
    // fails, the output is empty, so checks on "Pages:" or "(A4)" fail instead of passing.
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    p.waitForFinished(-1);
    return QString::fromUtf8(p.readAllStandardOutput());
}

void closeDeleted() {
    // Widgets closed through deleteLater are destroyed only when their DeferredDelete events are
    // delivered. Sending those events here lets the following checks see a closed screen gone
    // without running an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QStringList pdfFiles(const test::Installation& t) {
    // Lists only plain files in the session's PDF directory, so an empty list means no PDF was
    // written there. A directory that does not exist also yields an empty list.
    return QDir(t.session.paths.pdfDir()).entryList(QDir::Files);
}

// A scripted dialog whose "paper" is a file the test can read.
std::unique_ptr<test::ScriptedPrintDialog> paperTo(const QString& path) {
    // The setup hook is applied to the printer the scripted dialog hands back. It turns paper
    // output into a PDF file at PATH, so a paper run can be read back with pdfinfo or pdftotext.
    auto d = std::make_unique<test::ScriptedPrintDialog>();
    d->setup = [path](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(path);
    };
    return d;
}

// The company settings filled in, so that no statement asks about them.
void preencherEmpresa(const test::Installation& t) {
    // Writes straight into the session's INI settings file. These five keys cover the insurer's
    // and the maker's lines. exampleSettingsAreAskedAboutBeforeTheStatement skips this call to
    // reach the question it asks.
    QSettings s(t.session.paths.settings(), QSettings::IniFormat);
    s.setValue(documents::chave::kSeguradoraEndereco, QStringLiteral("Av. Norte, 1, Recife - PE"));
    s.setValue(documents::chave::kSeguradoraCnpj, QStringLiteral("11.111.111/0001-11"));
    s.setValue(documents::chave::kFabricanteEndereco, QStringLiteral("Rua Sul, 2, Santos - SP"));
    s.setValue(documents::chave::kFabricanteTelefone, QStringLiteral("(13) 3333-3333"));
    s.setValue(documents::chave::kFabricanteCnpj, QStringLiteral("22.222.222/0001-22"));
}

}  // namespace

// Each slot builds its own test::Installation and fills it before use, so no slot reads state left
// by another.
class TestInvoiceScreens : public QObject {
    Q_OBJECT
private slots:
    void cancelPrintsNothing();
    void letterAndLandscapeComeBackA4Portrait();
    void summaryLeavesOutTheLivesWithoutMovement();
    void failedPdfRunThenPaperRunPrintsOnPaper();
    void failedPaperRunIsReportedAndLeavesNoFile();
    void pdfRunWithSlipOfAnotherBranchWritesTheStatement();
    void paperSlipRunPrintsTheSlip_data();
    void paperSlipRunPrintsTheSlip();
    void pdfRunWritesSlipThenStatement();
    void screenOpensFromTheMainScreensButton();
    void screenListsAndRefusesInOrder();
    void viewerOpensInFrontAndGoesBack();
    void viewerOfAMigratedSubgroup();
    void viewerNameFieldReloadsAfterAPause();
    void exampleSettingsAreAskedAboutBeforeTheStatement();
    void viewerExportsItsWholeGrid();
};

// With accept false, the scripted dialog is shown once and refused. imprimir returns false, but it
// reports no error, shows no message and writes no PDF, so Cancel is kept apart from a failure.
void TestInvoiceScreens::cancelPrintsNothing() {
    test::Installation t;
    preencherEmpresa(t);
    test::insertInvoice(t.db);
    test::insertLife(t.db, 1, 1, QStringLiteral("ANA"));
    t.session.SelecionarSubgrupo(test::kCodigo);
    test::ScriptedPrintDialog dialog;
    dialog.accept = false;
    Relatos r;
    InvoicePrint run(t.session, dialog, QString(), r.relatorio());
    const documents::EntradaFatura e{test::kCodigo, test::kFatura, test::kRefatura, false};
    QVERIFY(!run.imprimir(OpcaoFatura::Demonstrativo, e, QStringLiteral("SIM")));
    QCOMPARE(dialog.shown, 1);
    QVERIFY(r.erros.empty());
    QVERIFY(t.ui.shown.empty());
    QVERIFY(pdfFiles(t).isEmpty());
}

// The run must come back A4 portrait even when the dialog hands it Letter, landscape and two
// copies. The result is checked only through pdfinfo's text of the written file.
void TestInvoiceScreens::letterAndLandscapeComeBackA4Portrait() {
    test::Installation t;
    preencherEmpresa(t);
    test::insertInvoice(t.db);
    test::insertLife(t.db, 1, 1, QStringLiteral("ANA"));
    t.session.SelecionarSubgrupo(test::kCodigo);
    const QString out = QDir(t.root()).filePath(QStringLiteral("papel.pdf"));
    auto dialog = paperTo(out);
    // The PDF-redirecting setup is copied by value before it is replaced, so the new lambda can
    // call it first. Capturing dialog->setup by reference would make the lambda call itself.
    const auto write = dialog->setup;
    dialog->setup = [write](QPrinter& p) {
        write(p);
        p.setPageSize(QPageSize(QPageSize::Letter));
        p.setPageOrientation(QPageLayout::Landscape);
        p.setCopyCount(2);
    };
    Relatos r;
    InvoicePrint run(t.session, *dialog, QString(), r.relatorio());
    const documents::EntradaFatura e{test::kCodigo, test::kFatura, test::kRefatura, false};
    QVERIFY(run.imprimir(OpcaoFatura::Demonstrativo, e, QStringLiteral("SIM")));
    QVERIFY(r.erros.empty());
    const QString info = pdfinfo(out);
    QVERIFY2(info.contains(QStringLiteral("(A4)")), qPrintable(info));
    // Portrait: narrower than high.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)")).match(info);
    QVERIFY(m.hasMatch());
    QVERIFY(m.captured(1).toDouble() < m.captured(2).toDouble());
    // The paper run writes nothing under PDF/.
    QVERIFY(pdfFiles(t).isEmpty());
}

// The third argument of insertLife is the movement type the viewer tests filter on. Here a type-0
// life must appear in the full statement (Demonstrativo) but not in the summary (Resumido), while
// the type-1 life appears in both.
void TestInvoiceScreens::summaryLeavesOutTheLivesWithoutMovement() {
    test::Installation t;
    preencherEmpresa(t);
    test::insertInvoice(t.db);
    test::insertLife(t.db, 1, 0, QStringLiteral("SEM MOVIMENTO"));
    test::insertLife(t.db, 2, 1, QStringLiteral("INCLUIDA"));
    t.session.SelecionarSubgrupo(test::kCodigo);
    const documents::EntradaFatura e{test::kCodigo, test::kFatura, test::kRefatura, false};
    // The previous output is removed first, so a run that writes nothing cannot pass by reading
    // the file of an earlier run. Each call builds a fresh dialog and InvoicePrint.
    const auto texto = [&](OpcaoFatura o) {
        const QString out = QDir(t.root()).filePath(QStringLiteral("papel.pdf"));
        QFile::remove(out);
        auto dialog = paperTo(out);
        Relatos r;
        InvoicePrint run(t.session, *dialog, QString(), r.relatorio());
        run.imprimir(o, e, QStringLiteral("SIM"));
        QProcess p;
        // With "-" as its output, pdftotext writes the text to standard output instead of to a
        // file.
        p.start(QStringLiteral("pdftotext"), {out, QStringLiteral("-")});
        p.waitForFinished(-1);
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    const QString full = texto(OpcaoFatura::Demonstrativo);
    QVERIFY(full.contains(QStringLiteral("SEM MOVIMENTO")));
    QVERIFY(full.contains(QStringLiteral("INCLUIDA")));
    const QString summary = texto(OpcaoFatura::Resumido);
    QVERIFY(!summary.contains(QStringLiteral("SEM MOVIMENTO")));
    QVERIFY(summary.contains(QStringLiteral("INCLUIDA")));
}

void TestInvoiceScreens::failedPdfRunThenPaperRunPrintsOnPaper() {
    test::Installation t;
    preencherEmpresa(t);
    test::insertInvoice(t.db);
    test::insertLife(t.db, 1, 1, QStringLiteral("ANA"));
    t.session.SelecionarSubgrupo(test::kCodigo);
    // PDF/ cannot be made: a file stands in its place.
    QDir(t.session.paths.pdfDir()).removeRecursively();
    // An empty regular file is created at the PDF directory's path, so the directory cannot be
    // made. The PDF run must fail with one error from kFonteImpressao, and it must never show the
    // print dialog.
    QFile blocker(t.session.paths.pdfDir());
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString out = QDir(t.root()).filePath(QStringLiteral("papel.pdf"));
    auto dialog = paperTo(out);
    Relatos r;
    InvoicePrint run(t.session, *dialog, QString(), r.relatorio());
    const documents::EntradaFatura e{test::kCodigo, test::kFatura, test::kRefatura, false};
    QVERIFY(!run.imprimir(OpcaoFatura::Pdf, e, QStringLiteral("SIM")));
    QCOMPARE(r.erros.size(), std::size_t(1));
    QCOMPARE(r.erros.front().source(), documents::kFonteImpressao);
    QCOMPARE(dialog->shown, 0);
    // The next run is a paper run through the dialog, whatever came before.
    QVERIFY(run.imprimir(OpcaoFatura::Demonstrativo, e, QStringLiteral("SIM")));
    // The same InvoicePrint object is reused. Its earlier failure must not stop the dialog or the
    // output file, and the error count staying at one shows the paper run added no error of its
    // own.
    QCOMPARE(dialog->shown, 1);
    QVERIFY(pdfinfo(out).contains(QStringLiteral("Pages:")));
    QCOMPARE(r.erros.size(), std::size_t(1));
}

void TestInvoiceScreens::failedPaperRunIsReportedAndLeavesNoFile() {
    test::Installation t;
    preencherEmpresa(t);
    test::insertInvoice(t.db);
    t.session.SelecionarSubgrupo(test::kCodigo);
    // Dropping VIDAS makes the statement's data unreadable. The run must return false and report
    // exactly one error with this screen's source text. It must leave no output file and bring
    // busyDepth back to 0.
    t.db.exec(QStringLiteral("DROP TABLE VIDAS"));
    const QString out = QDir(t.root()).filePath(QStringLiteral("papel.pdf"));
    auto dialog = paperTo(out);
    Relatos r;
    InvoicePrint run(t.session, *dialog, QString(), r.relatorio());
    const documents::EntradaFatura e{test::kCodigo, test::kFatura, test::kRefatura, false};
    QVERIFY(!run.imprimir(OpcaoFatura::Demonstrativo, e, QStringLiteral("SIM")));
    QCOMPARE(r.erros.size(), std::size_t(1));
    QCOMPARE(r.erros.front().source(), QStringLiteral("Form Fatura - Iniciar Impressão"));
    QVERIFY(!QFile::exists(out));
    QCOMPARE(t.ui.busyDepth, 0);
}

void TestInvoiceScreens::pdfRunWithSlipOfAnotherBranchWritesTheStatement() {
    test::Installation t;
    preencherEmpresa(t);
    // FAT_COD_BANCO is set to a single space. With that value, the first message shown is "Boleto
    // impresso por outra filial", and the PDF run writes only the statement file, with no slip
    // file.
    test::insertInvoice(t.db, {}, {{QStringLiteral("FAT_COD_BANCO"), QStringLiteral(" ")}});
    test::insertLife(t.db, 1, 1, QStringLiteral("ANA"));
    t.session.SelecionarSubgrupo(test::kCodigo);
    test::ScriptedPrintDialog dialog;
    Relatos r;
    InvoicePrint run(t.session, dialog, QString(), r.relatorio());
    const documents::EntradaFatura e{test::kCodigo, test::kFatura, test::kRefatura, false};
    QVERIFY(run.imprimir(OpcaoFatura::Pdf, e, QStringLiteral("NAO")));
    QVERIFY(r.erros.empty());
    QCOMPARE(dialog.shown, 0);
    // Exactly one file is expected, so the slip belonging to another branch produced no second
    // file.
    QCOMPARE(pdfFiles(t),
             QStringList({QStringLiteral("Fatura 12345678901 n.4711 0 vigência 01122026.PDF")}));
    QCOMPARE(t.ui.texts().first(), QStringLiteral("Boleto impresso por outra filial"));
    QVERIFY(t.ui.hasText(QStringLiteral("Geração do Boleto/Fatura em PDF Gerados c/ Sucesso!!")));
}

void TestInvoiceScreens::paperSlipRunPrintsTheSlip_data() {
    // Runs the same slip test for a slip stored with the invoice and for a life-company slip
    // (migrado true).
    QTest::addColumn<bool>("migrado");
    QTest::newRow("invoice slip") << false;
    QTest::newRow("life-company slip") << true;
}

void TestInvoiceScreens::paperSlipRunPrintsTheSlip() {
    QFETCH(bool, migrado);
    test::Installation t;
    preencherEmpresa(t);
    // Each fixture inserts its own invoice and slip data, and both must end in the same
    // single-page paper slip.
    if (migrado)
        test::insertLifeCompanySlip(t.db);
    else
        test::insertSlipInvoice(t.db);
    t.session.SelecionarSubgrupo(test::kCodigo);
    documents::InvoiceMenu menu(t.session);
    // abrir() must be called before ok(). For Boleto, the menu must answer Imprimir with the flag
    // "SIM", and its entrada() then feeds the run.
    menu.abrir();
    QCOMPARE(menu.ok(OpcaoFatura::Boleto), documents::InvoiceMenu::Acao::Imprimir);
    QCOMPARE(menu.flag(), QStringLiteral("SIM"));
    const QString out = QDir(t.root()).filePath(QStringLiteral("boleto.pdf"));
    auto dialog = paperTo(out);
    Relatos r;
    InvoicePrint run(t.session, *dialog, QString(), r.relatorio());
    QVERIFY(run.imprimir(OpcaoFatura::Boleto, menu.entrada(), menu.flag()));
    QVERIFY(r.erros.empty());
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {out, QStringLiteral("-")});
    p.waitForFinished(-1);
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // The slip text must be present and the statement's coverage totals absent. Together with
    // exactly one page and nothing under PDF/, this shows the paper slip run printed only the
    // slip.
    QVERIFY2(text.contains(QStringLiteral("RECIBO DO SACADO")), qPrintable(text));
    QVERIFY(!text.contains(QStringLiteral("TOTAIS DE COBERTURAS")));
    QVERIFY(pdfinfo(out).contains(QStringLiteral("Pages:           1")));
    QVERIFY(pdfFiles(t).isEmpty());
}

// A PDF run on an invoice that carries a slip writes two files and never shows the dialog. Sorting
// makes the comparison independent of the order the directory lists them in.
void TestInvoiceScreens::pdfRunWritesSlipThenStatement() {
    test::Installation t;
    preencherEmpresa(t);
    test::insertSlipInvoice(t.db);
    test::insertLife(t.db, 1, 1, QStringLiteral("ANA"));
    t.session.SelecionarSubgrupo(test::kCodigo);
    test::ScriptedPrintDialog dialog;
    Relatos r;
    InvoicePrint run(t.session, dialog, QString(), r.relatorio());
    const documents::EntradaFatura e{test::kCodigo, test::kFatura, test::kRefatura, false};
    QVERIFY(run.imprimir(OpcaoFatura::Pdf, e, QStringLiteral("SIM")));
    QVERIFY(r.erros.empty());
    QCOMPARE(dialog.shown, 0);
    QStringList files = pdfFiles(t);
    files.sort();
    QCOMPARE(files,
             QStringList({QStringLiteral("Boleto 12345678901 ref.fat.4711 0 vigência 01122026.PDF"),
                          QStringLiteral("Fatura 12345678901 n.4711 0 vigência 01122026.PDF")}));
}

void TestInvoiceScreens::screenOpensFromTheMainScreensButton() {
    test::Installation t;
    preencherEmpresa(t);
    test::insertInvoice(t.db);
    t.db.close();
    // Goes through the whole shell: registrarTelas registers the screens with the frame, and start
    // must succeed before mestre() is used.
    MainFrame frame(t.session, QString());
    registrarTelas(frame);
    Startup st(t.session, [] { return false; });
    QVERIFY(frame.start(st));
    frmMestre* m = frame.mestre();
    // The subgroup list's activated signal is emitted by hand, as a user's choice would emit it.
    // Then the Fatura button opens frmFatura on the right and disables the master screen.
    emit m->subgroupList()->activated(0);
    m->button(MainMenu::Button::Fatura)->trigger();
    auto* tela = qobject_cast<frmFatura*>(frame.rightScreen());
    QVERIFY(tela);
    QVERIFY(!m->isEnabled());
    // The subgroup's one invoice is chosen at once.
    QCOMPARE(tela->faturas()->currentIndex(), 0);
    QCOMPARE(tela->faturas()->currentText(),
             QStringLiteral("004711.0 vigência 01/12/2026 à 31/12/2026"));
    // Voltar closes the screen. After the deferred deletes are flushed, the right side is empty
    // and the master screen is enabled again.
    tela->voltar()->click();
    closeDeleted();
    QVERIFY(!frame.rightScreen());
    QVERIFY(m->isEnabled());
}

void TestInvoiceScreens::screenListsAndRefusesInOrder() {
    test::Installation t;
    preencherEmpresa(t);
    test::insertInvoice(t.db);
    // A second invoice with a later vigência is added. It is listed first (index 0), and with two
    // entries nothing is chosen at start, unlike the one-invoice case above.
    test::insertRow(t.db, QStringLiteral("FATURA"),
                    {{QStringLiteral("FAT_CODSBG"), test::kCodigo},
                     {QStringLiteral("FAT_FATURA"), 1234567},
                     {QStringLiteral("FAT_REFATURA"), 12},
                     {QStringLiteral("FAT_DTINICVIG"), QStringLiteral("2027-01-01")},
                     {QStringLiteral("FAT_DTTERMVIG"), QStringLiteral("2027-01-31")}});
    t.session.SelecionarSubgrupo(test::kCodigo);
    auto dialog = std::make_unique<test::ScriptedPrintDialog>();
    dialog->accept = false;
    test::ScriptedPrintDialog* d = dialog.get();
    Relatos r;
    frmFatura tela(t.session, std::move(dialog), r.relatorio());
    QCOMPARE(tela.faturas()->count(), 2);
    QCOMPARE(tela.faturas()->currentIndex(), -1);
    QCOMPARE(tela.faturas()->itemText(0),
             QStringLiteral("1234567.12 vigência 01/01/2027 à 31/01/2027"));
    // Every option's radio button must carry the text from tituloDaOpcao.
    for (auto o : {OpcaoFatura::Visualizar, OpcaoFatura::Boleto, OpcaoFatura::Demonstrativo,
                   OpcaoFatura::Resumido, OpcaoFatura::Pdf})
        QCOMPARE(tela.opcao(o)->text(), documents::tituloDaOpcao(o));
    // First OK is pressed with no option, then with an option but no invoice. Each press shows one
    // message, in that order, and the print dialog is never reached.
    tela.ok()->click();
    tela.opcao(OpcaoFatura::Demonstrativo)->setChecked(true);
    tela.ok()->click();
    QCOMPARE(t.ui.texts(), QStringList({QStringLiteral("Selecione a opção desejada"),
                                        QStringLiteral("Selecione a Fatura desejada")}));
    QCOMPARE(d->shown, 0);
    // The first entry chosen: the dialog is offered; Cancel leaves all as it was.
    tela.faturas()->setCurrentIndex(0);
    emit tela.faturas()->activated(0);
    QCOMPARE(tela.logica().textoExibido(), QStringLiteral("1234567.12"));
    tela.ok()->click();
    QCOMPARE(d->shown, 1);
    QVERIFY(r.erros.empty());
    // After the cancelled dialog, both buttons are enabled again, so a refused run leaves the
    // screen usable.
    QVERIFY(tela.ok()->isEnabled());
    QVERIFY(tela.voltar()->isEnabled());
}

void TestInvoiceScreens::viewerOpensInFrontAndGoesBack() {
    test::Installation t;
    preencherEmpresa(t);
    test::insertInvoice(t.db);
    test::insertLife(t.db, 1, 1, QStringLiteral("ANA"));
    test::insertLife(t.db, 2, 3, QStringLiteral("BETO"));
    test::insertLife(t.db, 3, 0, QStringLiteral("CAIO"));
    t.session.SelecionarSubgrupo(test::kCodigo);
    QWidget area;
    // The viewer opened by Visualizar must become a child of this area, not of frmFatura, sized to
    // a fixed size within the area's 800x500.
    area.resize(800, 500);
    Relatos r;
    auto* tela = new frmFatura(t.session, std::make_unique<test::ScriptedPrintDialog>(),
                               r.relatorio(), &area);
    // The screen is moved away from the origin, so the check that the viewer sits at (0,0) shows
    // it is placed in the area and not at the screen's position.
    tela->move(373, 0);
    tela->opcao(OpcaoFatura::Visualizar)->setChecked(true);
    tela->ok()->click();
    frmVisualizaFatura* v = tela->visualizacao();
    QVERIFY(v);
    QCOMPARE(v->parentWidget(), &area);
    QCOMPARE(v->pos(), QPoint(0, 0));
    QCOMPARE(v->size(), QSize(786, 473));
    QCOMPARE(v->valor(QStringLiteral("Fatura")), QStringLiteral("4711/0"));
    QCOMPARE(v->valor(QStringLiteral("Valor Total")), QStringLiteral("1234,56"));
    QCOMPARE(v->valor(QStringLiteral("Prêmio AP    :")), QStringLiteral("234,56"));
    QVERIFY(v->opcao(Exibir::Todos)->isChecked());
    QVERIFY(!v->opcao(Exibir::Reabilitados));
    // Three lives give three rows in 16 columns. In a standard subgroup, column 1 is hidden with
    // width 0 and the name column 3 is 200 pixels wide.
    QCOMPARE(v->grade()->model()->rowCount(), 3);
    QCOMPARE(v->grade()->model()->columnCount(), 16);
    QCOMPARE(v->grade()->horizontalHeader()->sectionSize(1), 0);
    QCOMPARE(v->grade()->horizontalHeader()->sectionSize(3), 200);
    // A date is read whole, wider than its given 1000 twips if need be.
    QVERIFY(v->grade()->horizontalHeader()->sectionSize(4) >=
            v->grade()->fontMetrics().horizontalAdvance(QStringLiteral("15/03/1980")));
    // "Incluídos" shows the retroactive inclusions of a standard subgroup.
    v->opcao(Exibir::Incluidos)->click();
    // For a standard subgroup, Incluídos takes types 1 and 3, so of the lives of types 1, 3 and 0
    // two remain.
    QCOMPARE(v->grade()->model()->rowCount(), 2);
    v->voltar()->click();
    closeDeleted();
    // After Voltar and the deferred delete, visualizacao() is null again.
    QVERIFY(!tela->visualizacao());
    QVERIFY(r.erros.empty());
}

void TestInvoiceScreens::viewerOfAMigratedSubgroup() {
    test::Installation t;
    preencherEmpresa(t);
    test::insertInvoice(t.db, {{QStringLiteral("SBG_MIGR_NTV"), QStringLiteral("S")}});
    test::insertLife(t.db, 1, 6, QStringLiteral("ANA"), {{QStringLiteral("VIDA_TP_MOV_ULT"), 2}});
    t.session.SelecionarSubgrupo(test::kCodigo);
    Relatos r;
    // The viewer is built directly, without frmFatura. aberta() tells whether its invoice was
    // found and opened.
    frmVisualizaFatura v(t.session, test::kFatura, test::kRefatura, r.relatorio());
    QVERIFY(v.aberta());
    // A migrated subgroup offers these four options on top of the standard ones.
    for (auto e :
         {Exibir::Reabilitados, Exibir::AlterRetro, Exibir::ExclRetro, Exibir::MovDiversas})
        QVERIFY(v.opcao(e));
    QCOMPARE(v.valor(QStringLiteral("Apol/Grupo:")), QStringLiteral("1234567.8901"));
    // In a migrated subgroup, column 1 is titled "TP" and is wide enough for it. For a life whose
    // last movement type is 2, it shows "R", as in letters_data.
    QVERIFY(v.grade()->horizontalHeader()->sectionSize(1) >= 26);
    QCOMPARE(v.grade()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("TP"));
    QCOMPARE(v.grade()->model()->index(0, 1).data().toString(), QStringLiteral("R"));
    // The life has type 6. A migrated Incluídos takes only type 1 and shows nothing, while
    // Mov.Diversas (type 6) shows the life.
    v.opcao(Exibir::Incluidos)->click();
    QCOMPARE(v.grade()->model()->rowCount(), 0);
    v.opcao(Exibir::MovDiversas)->click();
    QCOMPARE(v.grade()->model()->rowCount(), 1);
}

void TestInvoiceScreens::viewerNameFieldReloadsAfterAPause() {
    test::Installation t;
    preencherEmpresa(t);
    test::insertInvoice(t.db);
    test::insertLife(t.db, 1, 0, QStringLiteral("D'ÁVILA"));
    test::insertLife(t.db, 2, 0, QStringLiteral("DAVI"));
    t.session.SelecionarSubgrupo(test::kCodigo);
    Relatos r;
    frmVisualizaFatura v(t.session, test::kFatura, test::kRefatura, r.relatorio());
    // Each character is sent as a key event to the name field. The grid still has both rows right
    // after typing, so the filter is not applied on each keystroke.
    QTest::keyClicks(v.nome(), QStringLiteral("d'a"));
    // Nothing reloads while the user types.
    QCOMPARE(v.grade()->model()->rowCount(), 2);
    // QTRY_COMPARE_WITH_TIMEOUT runs the event loop while polling for up to 2000 ms, so a timer in
    // the viewer can fire and reload with the prefix. The prefix matches the accented name with
    // the apostrophe.
    QTRY_COMPARE_WITH_TIMEOUT(v.grade()->model()->rowCount(), 1, 2000);
    QCOMPARE(v.grade()->model()->index(0, 3).data().toString(), QStringLiteral("D'ÁVILA"));
    QVERIFY(r.erros.empty());
}

// The standard statement prints the maker's line: with its settings at
// their example values the clerk is asked first, No by default, and No
// prints nothing.
void TestInvoiceScreens::exampleSettingsAreAskedAboutBeforeTheStatement() {
    // preencherEmpresa is not called, so the run stops at the question. The default No ends it
    // before the print dialog, with no file written and only that question recorded.
    test::Installation t;
    test::insertInvoice(t.db);
    test::insertLife(t.db, 1, 1, QStringLiteral("ANA"));
    t.session.SelecionarSubgrupo(test::kCodigo);
    const QString papel = QDir(t.root()).filePath(QStringLiteral("papel.pdf"));
    const auto scripted = paperTo(papel);
    // The unique_ptr keeps the dialog alive for the whole test. InvoicePrint is given the
    // reference, and shown is read through it after each run.
    test::ScriptedPrintDialog& dialog = *scripted;
    Relatos r;
    InvoicePrint run(t.session, dialog, QString(), r.relatorio());
    const documents::EntradaFatura e{test::kCodigo, test::kFatura, test::kRefatura, false};
    QVERIFY(!run.imprimir(OpcaoFatura::Demonstrativo, e, QStringLiteral("SIM")));
    QCOMPARE(dialog.shown, 0);
    QVERIFY(!QFileInfo::exists(papel));
    QCOMPARE(t.ui.shown.size(), size_t(1));
    QCOMPARE(t.ui.shown.front().kind, RecordingInteraction::Shown::Question);
    QCOMPARE(t.ui.shown.front().byDefault, Answer::No);
    QVERIFY2(t.ui.shown.front().text.contains(
                 QStringLiteral("company/makerAddress, company/makerTelephone, company/makerCnpj")),
             qPrintable(t.ui.shown.front().text));
    // Yes prints it, and the end message says what was printed.
    t.ui.answers = {true};
    // answers = {true} scripts Yes for the next question. The same InvoicePrint then shows the
    // dialog once, writes the file and ends with a message naming the statement.
    QVERIFY(run.imprimir(OpcaoFatura::Demonstrativo, e, QStringLiteral("SIM")));
    QCOMPARE(dialog.shown, 1);
    QVERIFY(QFileInfo::exists(papel));
    QCOMPARE(t.ui.texts().last(), QStringLiteral("Impressão concluída: Demonstrativo da Fatura"));
    QVERIFY(r.erros.empty());
}

// "Exportar" writes every life of the option chosen, also those the grid
// has not read yet, with a progress display for so long a list.
void TestInvoiceScreens::viewerExportsItsWholeGrid() {
    test::Installation t;
    test::insertInvoice(t.db);
    // 5000 lives plus one whose name holds a semicolon and quotes and whose premium is large. The
    // grid reads in batches, so before the export it holds fewer than all 5001 lives.
    test::insertLives(t.db, 1, 5000, 0);
    test::insertLife(t.db, 9001, 1, QStringLiteral("ZÉLIA; \"Z\""),
                     {{QStringLiteral("VIDA_PREMIO_TOTAL"), 1234567.89}});
    t.session.SelecionarSubgrupo(test::kCodigo);
    Relatos r;
    frmVisualizaFatura v(t.session, test::kFatura, test::kRefatura, r.relatorio());
    QVERIFY(v.aberta());
    QVERIFY(v.grade()->model()->rowCount() < 5001);
    QTemporaryDir out;
    test::ScriptedSaveDialog dialog;
    dialog.answer = out.filePath(QStringLiteral("fatura.xlsx"));
    v.exportar()->click();
    // The first suggested path offered to the save dialog must carry the expected file name. The
    // answer then decides where the file goes.
    QCOMPARE(QFileInfo(dialog.suggested.value(0)).fileName(),
             QStringLiteral("Fatura 4711-0 12345678901 2026-12-12.xlsx"));
    // A progress display labelled "Exportar" was opened and is closed again, and the viewer is
    // enabled again after the export.
    QCOMPARE(t.ui.progressLabels.value(0), QStringLiteral("Exportar"));
    QVERIFY(!t.ui.progressOpen);
    QVERIFY(v.isEnabled());
    const QList<QStringList> tela = test::shownRows(*v.grade()->model());
    // After the export, the grid has read every row. The 5002 rows are the header row plus 5001
    // lives, so row 5001 is the last life inserted.
    QCOMPARE(tela.size(), 5002);
    const QList<QStringList> planilha = test::xlsxRows(dialog.answer);
    QCOMPARE(planilha.at(0), tela.at(0));
    // Only columns 0 and 2 to 6 must match as text, because formats may differ elsewhere. For
    // example, the sheet keeps the premium as "1234567.89" with a dot, while the grid shows
    // amounts with a comma.
    QVERIFY(test::sameColumns(planilha, tela, {0, 2, 3, 4, 5, 6}));
    QCOMPARE(tela.at(5001).at(3), QStringLiteral("ZÉLIA; \"Z\""));
    QCOMPARE(planilha.at(5001).at(15), QStringLiteral("1234567.89"));
    QCOMPARE(t.ui.statuses.last(), QStringLiteral("Lista exportada para ") + dialog.answer);

    // A file that cannot be written is told, and nothing is left.
    dialog.answer = out.filePath(QStringLiteral("nada/fatura.csv"));
    // The target sits in a subfolder that does not exist. The user gets a critical message
    // starting "Não foi possível", and the folder still holds only the earlier fatura.xlsx.
    v.exportar()->click();
    QCOMPARE(t.ui.shown.back().icon, Icon::Critical);
    QVERIFY(t.ui.shown.back().text.startsWith(QStringLiteral("Não foi possível")));
    QCOMPARE(QDir(out.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList{QStringLiteral("fatura.xlsx")});
    QVERIFY(r.erros.empty());
}

QTEST_MAIN(TestInvoiceScreens)
#include "tst_invoicescreens.moc"
