// "Conferência da Fatura" and "Evolução do Subgrupo" through their widgets:
// reached from "Fatura" and from the main screen's button, and the check
// opened by a click on an invoice of the evolution.
#include <QAction>
#include <QBarSet>
#include <QChartView>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QtTest>

#include "app/Screens.h"
#include "documents/CheckFixture.h"
#include "documents/CheckPdf.h"
#include "documents/frmConferenciaFatura.h"
#include "documents/frmEvolucaoSubgrupo.h"
#include "documents/frmFatura.h"
#include "session/Startup.h"
#include "shell/HelpWindow.h"
#include "shell/MainFrame.h"
#include "shell/frmMestre.h"
#include "support/ScriptedPrintDialog.h"
#include "support/ScriptedSaveDialog.h"
#include "support/TestSupport.h"
#include "support/XlsxReadBack.h"

using namespace quorvel;
using documents::frmConferenciaFatura;
using documents::frmEvolucaoSubgrupo;
using documents::frmFatura;
using documents::OpcaoFatura;

// Each slot builds its own test::Installation and fills it with test::conferencia::montar, so no
// slot depends on what another left behind.
class TestCheckScreens : public QObject {
    Q_OBJECT
private slots:
    void checkOpensFromFatura();
    void checkWithoutItsSentCopy();
    void evolutionOpensFromTheMainScreen();
    void aClickOnAnInvoiceOpensItsCheck();
    void theChartIsSavedAsPng();
    void bothScreensExportTheirTables();
};

namespace {

// Runs the deletions queued by deleteLater. Tests call it after a "Voltar" click so the pointer
// checks that follow see the closed screen gone, not a widget still waiting in the event queue.
void closeDeleted() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Collects every Error handed to the callback from relatorio(). The callback captures this, so a
// Relatos must outlive every screen that holds it. Tests declare it before the frame or screen,
// which are therefore destroyed first.
struct Relatos {
    std::vector<Error> erros;
    std::function<void(const Error&)> relatorio() {
        return [this](const Error& e) { erros.push_back(e); };
    }
};

// Returns the index of the first item whose text begins with prefixo, or -1 when none does, so an
// invoice is found by its leading number alone.
int indiceDe(const QComboBox* c, const QString& prefixo) {
    for (int i = 0; i < c->count(); ++i) {
        if (c->itemText(i).startsWith(prefixo))
            return i;
    }
    return -1;
}

}  // namespace

// frmFatura gets &frame as its parent, so frame deletes it when the test ends. The check it opens
// must come up in frame too, not inside frmFatura.
void TestCheckScreens::checkOpensFromFatura() {
    test::Installation t;
    test::conferencia::montar(t);
    t.session.SelecionarSubgrupo(test::kCodigo);
    Relatos r;
    QWidget frame;
    auto* tela = new frmFatura(t.session, std::make_unique<test::ScriptedPrintDialog>(),
                               r.relatorio(), &frame);
    QCOMPARE(tela->opcao(OpcaoFatura::Conferir)->text(), QStringLiteral("Conferência da Fatura"));
    tela->opcao(OpcaoFatura::Conferir)->setChecked(true);
    const int i = indiceDe(tela->faturas(), QStringLiteral("004711.0"));
    QVERIFY(i >= 0);
    tela->faturas()->setCurrentIndex(i);
    // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so the
    // signal is emitted by hand to run the screen's reaction to picking an invoice.
    emit tela->faturas()->activated(i);
    tela->ok()->click();
    frmConferenciaFatura* c = tela->conferencia();
    QVERIFY(c);
    QVERIFY(r.erros.empty());
    // The check takes the invoice screen's place in the same frame, at its top-left corner, rather
    // than opening a window of its own.
    QCOMPARE(c->parentWidget(), &frame);
    QCOMPARE(c->pos(), QPoint(0, 0));
    QCOMPARE(c->abas()->count(), 3);
    QCOMPARE(c->abas()->tabText(1), QStringLiteral("Alterações da Seguradora"));
    QVERIFY(c->cabecalho()->text().contains(QStringLiteral("Arquivo enviado: ") +
                                            test::conferencia::kCopia));
    QVERIFY(c->cabecalho()->text().contains(QStringLiteral("Fatura anterior 4710/0")));
    // The sent copy is present in the fixture, so the warning label stays hidden;
    // checkWithoutItsSentCopy covers the opposite case.
    QVERIFY(c->avisos()->isHidden());
    QTableView* vidas = c->tabela(QStringLiteral("Alterações da seguradora"));
    QVERIFY(vidas);
    // The fixture gives seven insurer changes. The fifth row (index 4) is the refused one, and its
    // column 8 carries the reason.
    QCOMPARE(vidas->model()->rowCount(), 7);
    QCOMPARE(vidas->model()->index(4, 0).data().toString(), QStringLiteral("Recusada"));
    QCOMPARE(vidas->model()->index(4, 8).data().toString(), test::conferencia::kMotivo);
    // F1 over the check opens its own help page.
    const QString ajuda = qEnvironmentVariable("QUORVEL_SOURCE") + QStringLiteral("/help");
    QCOMPARE(HelpWindow::pageFor(ajuda, vidas), QStringLiteral("frmConferenciaFatura.html"));
    QTableView* causas = c->tabela(QStringLiteral("Variação do prêmio"));
    QVERIFY(causas);
    QCOMPARE(causas->model()->index(1, 2).data().toString(), QStringLiteral("25,50"));
    // A second "OK" while the check is open does nothing.
    tela->ok()->click();
    QCOMPARE(tela->conferencia(), c);
    // "Voltar" only schedules the check's deletion, so the screen's pointer reads null only after
    // closeDeleted has run the queued delete.
    c->voltar()->click();
    closeDeleted();
    QVERIFY(!tela->conferencia());
}

// With the sent copy deleted from the backup folder, the check still opens. It shows a warning, an
// empty table of insurer changes and a lives table filled from the database.
void TestCheckScreens::checkWithoutItsSentCopy() {
    test::Installation t;
    test::conferencia::montar(t);
    QVERIFY(QFile::remove(QDir(t.paths().bkpDir()).filePath(test::conferencia::kCopia)));
    t.session.SelecionarSubgrupo(test::kCodigo);
    Relatos r;
    frmConferenciaFatura c(t.session, test::kFatura, 0, r.relatorio());
    QVERIFY(c.aberta());
    QVERIFY(!c.avisos()->isHidden());
    QCOMPARE(c.avisos()->text(), documents::kSemCopia);
    QVERIFY(c.cabecalho()->text().contains(QStringLiteral("Arquivo enviado: (não encontrado)")));
    QCOMPARE(c.tabela(QStringLiteral("Alterações da seguradora"))->model()->rowCount(), 0);
    QVERIFY(c.tabela(QStringLiteral("Vidas e capitais"))->model()->rowCount() >= 4);
    // "Salvar PDF" writes the check under PDF/ and says where.
    c.pdf()->click();
    const QString pdf =
        QDir(t.paths().pdfDir()).filePath(QStringLiteral("Conferencia 12345678901 n.4711 0.PDF"));
    QVERIFY(QFile::exists(pdf));
    QCOMPARE(t.ui.texts().last(), documents::kPdfGravado + pdf);
    QVERIFY(c.pdf()->isEnabled());
    // An invoice that is not there is reported, and no screen stays.
    frmConferenciaFatura falta(t.session, 999, 0, r.relatorio());
    // aberta() lets a caller decide whether to show the screen at all. The single error in r comes
    // from this construction alone, since the first screen reported none.
    QVERIFY(!falta.aberta());
    QCOMPARE(int(r.erros.size()), 1);
    QCOMPARE(r.erros.front().description(), QStringLiteral("Fatura/boleto não encontrado"));
}

// Goes through MainFrame as the application does: registrarTelas supplies the screens and start
// runs the session start-up. Activating row 0 of the subgroup list then selects a subgroup, which
// enables the buttons.
void TestCheckScreens::evolutionOpensFromTheMainScreen() {
    test::Installation t;
    test::conferencia::montar(t);
    t.db.close();
    MainFrame frame(t.session, QString());
    registrarTelas(frame);
    Startup st(t.session, [] { return false; });
    QVERIFY(frame.start(st));
    frmMestre* m = frame.mestre();
    emit m->subgroupList()->activated(0);
    QAction* botao = m->button(MainMenu::Button::Evolucao);
    QCOMPARE(botao->text(), QStringLiteral("Evolução"));
    QVERIFY(botao->isEnabled());
    // Six buttons on the toolbar, none pushed into its overflow.
    frame.show();
    QApplication::processEvents();
    auto* barra = m->findChild<QToolBar*>(QStringLiteral("toolbar"));
    QVERIFY(barra);
    for (auto b :
         {MainMenu::Button::Manutencao, MainMenu::Button::Conexao, MainMenu::Button::Controles,
          MainMenu::Button::Fatura, MainMenu::Button::Evolucao, MainMenu::Button::Sair}) {
        // An action pushed into the toolbar's extension menu has no visible widget, so a null or
        // hidden widget means that button overflowed; the message names it.
        QWidget* w = barra->widgetForAction(m->button(b));
        QVERIFY2(w && w->isVisible(), qPrintable(m->button(b)->text()));
    }
    botao->trigger();
    auto* tela = qobject_cast<frmEvolucaoSubgrupo*>(frame.rightScreen());
    QVERIFY(tela);
    // The master screen stays disabled while the evolution screen is open, and "Voltar" enables it
    // again.
    QVERIFY(!m->isEnabled());
    QCOMPARE(tela->tabela()->model()->rowCount(), 2);
    QCOMPARE(tela->tabela()->model()->index(1, 0).data().toString(), QStringLiteral("4711/0"));
    QCOMPARE(tela->barras()->count(), 2);
    QCOMPARE(tela->barras()->at(1), 24.0);
    QCOMPARE(tela->graficoVidas()->chart()->series().size(), 2);
    QCOMPARE(HelpWindow::pageFor(qEnvironmentVariable("QUORVEL_SOURCE") + QStringLiteral("/help"),
                                 tela->tabela()),
             QStringLiteral("frmEvolucaoSubgrupo.html"));
    tela->voltar()->click();
    closeDeleted();
    QVERIFY(!frame.rightScreen());
    QVERIFY(m->isEnabled());
}

// Row 0 of the evolution table is the previous invoice, kAnterior, so clicking it opens that
// invoice's check. Bar 1 belongs to the current invoice, test::kFatura.
void TestCheckScreens::aClickOnAnInvoiceOpensItsCheck() {
    test::Installation t;
    test::conferencia::montar(t);
    t.session.SelecionarSubgrupo(test::kCodigo);
    Relatos r;
    QWidget frame;
    auto* tela = new frmEvolucaoSubgrupo(t.session, r.relatorio(), &frame);
    QTableView* grade = tela->tabela();
    const QModelIndex linha = grade->model()->index(0, 0);
    emit grade->clicked(linha);
    frmConferenciaFatura* c = tela->conferencia();
    QVERIFY(c);
    QCOMPARE(c->conferencia().fatura.fatura, qint64(test::conferencia::kAnterior));
    QCOMPARE(c->parentWidget(), &frame);
    c->voltar()->click();
    closeDeleted();
    QVERIFY(!tela->conferencia());
    // A click on a bar opens that invoice's check.
    emit tela->barras()->clicked(1);
    QVERIFY(tela->conferencia());
    QCOMPARE(tela->conferencia()->conferencia().fatura.fatura, qint64(test::kFatura));
    QVERIFY(r.erros.empty());
    // tela is deleted by hand while its second check is still open. The flush then runs any
    // deletion still queued before frame goes out of scope.
    delete tela;
    closeDeleted();
}

// setEscolhaDoArquivo replaces the file dialog with a function that receives the suggested path
// and returns the path to write. This lets the test record the suggestion and steer the output.
void TestCheckScreens::theChartIsSavedAsPng() {
    test::Installation t;
    test::conferencia::montar(t);
    t.session.SelecionarSubgrupo(test::kCodigo);
    frmEvolucaoSubgrupo tela(t.session, {});
    tela.show();
    QString sugerido;
    const QString alvo = QDir(t.root()).filePath(QStringLiteral("grafico.png"));
    tela.setEscolhaDoArquivo([&](const QString& s) {
        sugerido = s;
        return alvo;
    });
    tela.salvar()->click();
    QCOMPARE(sugerido,
             QDir(t.paths().pdfDir()).filePath(QStringLiteral("Evolucao 12345678901.png")));
    const QImage imagem(alvo);
    QVERIFY(!imagem.isNull());
    QVERIFY(imagem.width() > 100 && imagem.height() > 100);
    // The written image carries no read permission for group or others.
    QCOMPARE(QFileInfo(alvo).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
             QFileDevice::Permissions());
    // A folder that is not there: the user is told, nothing is written.
    const QString falta = QDir(t.root()).filePath(QStringLiteral("nao/existe.png"));
    tela.setEscolhaDoArquivo([&](const QString&) { return falta; });
    tela.salvar()->click();
    QVERIFY(!QFile::exists(falta));
    QCOMPARE(t.ui.texts().last(), QStringLiteral("Não foi possível gravar o arquivo ") + falta);
}

// "Exportar": the evolution's table to the file chosen, the check's tables
// each beside it, with the rows the screens show.
void TestCheckScreens::bothScreensExportTheirTables() {
    test::Installation t;
    test::conferencia::montar(t);
    t.session.SelecionarSubgrupo(test::kCodigo);
    QTemporaryDir out;
    // One save dialog serves both screens. dialog.answer is set before each export, and
    // dialog.suggested keeps the suggestions in order, so value(0) is the evolution's and value(1)
    // the check's.
    test::ScriptedSaveDialog dialog;

    frmEvolucaoSubgrupo evolucao(t.session, {});
    dialog.answer = out.filePath(QStringLiteral("evolucao.xlsx"));
    evolucao.exportar()->click();
    QCOMPARE(QFileInfo(dialog.suggested.value(0)).fileName(),
             QStringLiteral("Evolução do Subgrupo 12345678901 2026-12-12.xlsx"));
    const QList<QStringList> planilha = test::xlsxRows(dialog.answer);
    const QAbstractItemModel* grade = evolucao.findChild<QTableView*>()->model();
    // The sheet holds a title row plus one row per grid row, so sheet row 1 matches grid row 0 and
    // sheet row 2 matches grid row 1.
    QCOMPARE(planilha.size(), grade->rowCount() + 1);
    QCOMPARE(planilha.at(1).at(0), grade->index(0, 0).data().toString());
    QCOMPARE(planilha.at(2).at(2), grade->index(1, 2).data().toString());
    QCOMPARE(t.ui.statuses.last(), QStringLiteral("Lista exportada para ") + dialog.answer);

    Relatos r;
    frmConferenciaFatura c(t.session, test::kFatura, 0, r.relatorio());
    QVERIFY(c.aberta());
    // The answer ends in .csv although the suggestion ends in .xlsx. The check then writes one CSV
    // per table, named after the chosen file plus " - " and the table title; six such files
    // appear.
    dialog.answer = out.filePath(QStringLiteral("conferencia.csv"));
    c.exportar()->click();
    QCOMPARE(QFileInfo(dialog.suggested.value(1)).fileName(),
             QStringLiteral("Conferência 4711-0 12345678901 2026-12-12.xlsx"));
    QCOMPARE(QDir(out.path()).entryList({QStringLiteral("conferencia - *.csv")}).size(), 6);
    QFile grupos(out.filePath(QStringLiteral("conferencia - Vidas por grupo.csv")));
    QVERIFY(grupos.open(QIODevice::ReadOnly));
    // Splitting on LF leaves each CR at the end of its piece and an empty piece after the last CR
    // LF. Three rows, "titles\r\nA\r\nB\r\nC\r\n", give five pieces, which is why the count is
    // rowCount + 2.
    const QList<QByteArray> linhas = grupos.readAll().split('\n');
    const QAbstractItemModel* tabela = c.tabela(QStringLiteral("Vidas por grupo"))->model();
    // The byte-order mark, the titles, then a line a row, CR LF each.
    QCOMPARE(linhas.size(), tabela->rowCount() + 2);
    // Piece 1 is the first data row; startsWith compares only its first cell, encoded as UTF-8, so
    // the trailing CR does not matter.
    QVERIFY(linhas.at(1).startsWith(tabela->index(0, 0).data().toString().toUtf8()));
}

QTEST_MAIN(TestCheckScreens)
#include "tst_checkscreens.moc"
