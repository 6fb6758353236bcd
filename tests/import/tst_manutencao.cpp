/*
 * Drives the frmManutencao screen from outside through its widget accessors. Each test builds a
 * Tela fixture over a temporary installation, then checks the mode radios, fills the folder lists,
 * clicks OK, Exportar, Continuar or Excluir, and checks three things: which widgets show, the
 * texts and statuses the scripted interaction recorded, and the MOVIMENTO rows written. Tela's
 * constructor must insert and select the subgroup and install the interaction before it creates
 * the screen. The screen is held by a QPointer so a test can see it delete itself after Continuar
 * or Excluir once apagarAdiados flushes deferred deletions.
 */
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>

#include "connlib/Biblioteca.h"
#include "import/ImportFixture.h"
#include "import/frmManutencao.h"
#include "support/ScriptedSaveDialog.h"
#include "support/XlsxReadBack.h"

using namespace quorvel;
using namespace quorvel::test;
using importacao::frmManutencao;

// The screen's wiring: the file frame, OK over the import, the list views
// and their buttons. The behaviour itself is tested on ImportacaoRH.
class TestManutencao : public QObject {
    Q_OBJECT
private slots:
    void abreEmDigitacao();
    void escolheArquivoEImporta();
    void errosEContinuar();
    void ausentesEExcluir();
};

namespace {

// Fixture for one screen over one temporary installation; it owns the installation, the folder the
// HR file is written to, and a guarded pointer to the screen.
struct Tela {
    Tela() {
        insertSubgroup(inst.db, kSub, QStringLiteral("Sub"), {{QStringLiteral("SBG_TPIDENT"), 2}});
        inst.session.SelecionarSubgrupo(kSub);
        // Set before the screen is created, so anything the screen reads from this variable finds
        // the temporary installation's root.
        qputenv("QUORVEL_HOME", inst.root().toUtf8());
        // Messages and yes/no answers go through inst.ui from here on, which is how the tests read
        // texts() and queue answers.
        quorlink::usarInteracao(&inst.ui);
        tela = new frmManutencao(inst.session);
        tela->show();
    }
    ~Tela() {
        // If Continuar or Excluir already deleted the screen, the QPointer is null and this delete
        // does nothing.
        delete tela.data();
        // Unhooks the interaction while inst is still alive; members are destroyed only after this
        // body runs.
        quorlink::usarInteracao(nullptr);
    }
    // The folder's file list shows it; a double click chooses it.
    void escolher(const QString& nome) {
        // Import mode must be checked first: abreEmDigitacao shows the file frame is hidden until
        // it is.
        tela->importacao()->setChecked(true);
        tela->abrirPasta(pasta.path());
        const QList<QListWidgetItem*> achados = tela->arquivos()->findItems(nome, Qt::MatchExactly);
        // QVERIFY returns only from escolher, so a missing file fails the test but the caller's
        // next lines still run.
        QVERIFY(!achados.isEmpty());
        // Emits the list's double-click signal directly instead of simulating mouse input; this is
        // what sets arquivoEscolhido and caminho.
        emit tela->arquivos()->itemDoubleClicked(achados.first());
    }
    QString arquivo(const QList<QByteArray>& linhas) {
        // Writes RH.TXT into the same temporary folder that escolher opens.
        return gravar(pasta.path(), QStringLiteral("RH.TXT"), linhas);
    }

    // Declared first so it is destroyed last, after the folder and the screen that use it.
    Installation inst;
    QTemporaryDir pasta;
    QPointer<frmManutencao> tela;
};

void apagarAdiados() {
    // Runs pending deleteLater requests without an event loop; without this flush, a screen that
    // closed itself would still look alive to the QPointer.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

void TestManutencao::abreEmDigitacao() {
    Tela t;
    QVERIFY(t.tela->digitacao()->isChecked());
    QVERIFY(t.tela->importacao()->isEnabled());
    // In keying mode the file frame, the list and every result button start hidden; only choosing
    // import mode reveals the frame.
    QVERIFY(!t.tela->quadroArquivo()->isVisible());
    QVERIFY(!t.tela->lista()->isVisible());
    QVERIFY(!t.tela->continuar()->isVisible());
    QVERIFY(!t.tela->excluir()->isVisible());
    QVERIFY(!t.tela->aviso()->isVisible());
    QVERIFY(!t.tela->barra()->isVisible());
    t.tela->importacao()->setChecked(true);
    QVERIFY(t.tela->quadroArquivo()->isVisible());
    QVERIFY(t.tela->arquivoEscolhido()->text().isEmpty());

    // Folders and "*.TXT" in any letter case; nothing else.
    QDir(t.pasta.path()).mkdir(QStringLiteral("sub"));
    // The subfolder and d.dat are the negative cases; no extension check should let the .dat file
    // in.
    for (const char* nome : {"A.TXT", "b.txt", "c.Txt", "d.dat"}) {
        QFile f(t.pasta.filePath(QString::fromLatin1(nome)));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    t.tela->abrirPasta(t.pasta.path());
    QStringList arquivos;
    for (int i = 0; i < t.tela->arquivos()->count(); ++i)
        arquivos << t.tela->arquivos()->item(i)->text();
    // The comparison is ordered, so the list must come out in this order too.
    QCOMPARE(arquivos, QStringList({"A.TXT", "b.txt", "c.Txt"}));
    QVERIFY(!t.tela->pastas()->findItems(QStringLiteral("sub"), Qt::MatchExactly).isEmpty());
    // Activating a folder entry moves into it; the new folder is empty, so the file list empties
    // and the path label ends in the folder name.
    emit t.tela->pastas()->itemActivated(
        t.tela->pastas()->findItems(QStringLiteral("sub"), Qt::MatchExactly).first());
    QCOMPARE(t.tela->arquivos()->count(), 0);
    QVERIFY(t.tela->pastaAtual()->text().endsWith(QStringLiteral("sub")));

    // OK without a file.
    t.tela->ok()->click();
    // OK with no file chosen only shows a message; no import runs.
    QCOMPARE(t.inst.ui.texts().last(), QStringLiteral("Favor selecionar o arquivo a importar"));
}

void TestManutencao::escolheArquivoEImporta() {
    Tela t;
    t.arquivo({linhaAtual(linhaDe('1', 1001, QStringLiteral("ANA")))});
    t.escolher(QStringLiteral("RH.TXT"));
    QCOMPARE(t.tela->arquivoEscolhido()->text(), QStringLiteral("RH.TXT"));
    QCOMPARE(t.tela->caminho(), t.pasta.filePath(QStringLiteral("RH.TXT")));
    // A queued no; in ausentesEExcluir a yes leads to the absentees list instead, while here the
    // import finishes and the screen returns to keying.
    t.inst.ui.answers = {false};
    t.tela->ok()->click();
    QCOMPARE(t.inst.ui.texts().last(), QStringLiteral("Arquivo Importado com sucesso"));
    // One line in the file gives one MOVIMENTO row.
    QCOMPARE(t.inst.db.count(QStringLiteral("SELECT count(*) FROM MOVIMENTO")), 1);
    // Back to keying, buttons usable again.
    QVERIFY(t.tela->digitacao()->isChecked());
    QVERIFY(!t.tela->quadroArquivo()->isVisible());
    QVERIFY(t.tela->ok()->isEnabled());
    QVERIFY(!t.tela->barra()->isVisible());
    // Shows the import kept the interaction alive while it worked.
    QVERIFY(t.inst.ui.keepAliveCalls > 0);
}

void TestManutencao::errosEContinuar() {
    Tela t;
    // An empty name fails the Nome rule, so the import stops on the error list instead of writing.
    Linha ruim = linhaDe('1', 1001, QString());
    t.arquivo({linhaAtual(ruim)});
    t.escolher(QStringLiteral("RH.TXT"));
    t.inst.ui.answers = {false};
    t.tela->ok()->click();
    QVERIFY(t.tela->lista()->isVisible());
    QVERIFY(t.tela->legenda()->isVisible());
    QCOMPARE(t.tela->legenda()->text(), QStringLiteral("Erros do Arquivo a ser Importado"));
    QVERIFY(t.tela->continuar()->isVisible());
    // In error mode Continuar is the only way on; OK, Voltar and the mode radio are hidden.
    QVERIFY(!t.tela->ok()->isVisible());
    QVERIFY(!t.tela->voltar()->isVisible());
    QVERIFY(!t.tela->digitacao()->isVisible());
    QAbstractItemModel* m = t.tela->lista()->model();
    // A row without a name is still found in the file by its line.
    QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Linha"));
    QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nome"));
    QCOMPARE(m->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Local dos Erros"));
    QCOMPARE(m->rowCount(), 1);
    // The file line number lets the user find the row even though its name column is empty; column
    // 2 holds the same rule text that validation builds.
    QCOMPARE(m->index(0, 0).data().toString(), QStringLiteral("1"));
    QCOMPARE(m->index(0, 1).data().toString(), QString());
    QCOMPARE(m->index(0, 2).data().toString(), QStringLiteral("Nome / "));

    // "Exportar": cancelled, nothing; chosen, the rows shown.
    QTemporaryDir out;
    ScriptedSaveDialog dialog;
    QVERIFY(t.tela->exportar()->isVisible());
    // Without dialog.answer this click is a cancel; the suggested name is still built from the
    // subgroup code and the installation clock's day, and no file or status appears.
    t.tela->exportar()->click();
    QCOMPARE(QFileInfo(dialog.suggested.value(0)).fileName(),
             QStringLiteral("Erros da Importação %1 2026-12-12.xlsx").arg(kSub));
    QVERIFY(QDir(out.path()).isEmpty());
    QVERIFY(t.inst.ui.statuses.isEmpty());
    dialog.answer = out.filePath(QStringLiteral("erros.xlsx"));
    t.tela->exportar()->click();
    // With an answer, the workbook's rows must equal the rows the list shows.
    QCOMPARE(xlsxRows(dialog.answer), shownRows(*m));
    QCOMPARE(t.inst.ui.statuses.last(), QStringLiteral("Lista exportada para ") + dialog.answer);
    t.tela->continuar()->click();
    apagarAdiados();
    // Continuar closes the screen, which is only visible as a null pointer after the flush.
    QVERIFY(t.tela.isNull());  // back to the main panel
}

void TestManutencao::ausentesEExcluir() {
    Tela t;
    inserir(t.inst,
            vida(2001, QStringLiteral("ZECA"), 0, Money::fromUnits(50000), cpfDe(100002001)));
    inserir(t.inst,
            vida(2002, QStringLiteral("ALVARO"), 0, Money::fromUnits(50000), cpfDe(100002002)));
    // The file names only 2001, so 2002 is the one life left absent.
    t.arquivo({linhaAtual(linhaDe('0', 2001, QStringLiteral("ZECA")))});
    t.escolher(QStringLiteral("RH.TXT"));
    t.inst.ui.answers = {true};
    t.tela->ok()->click();
    QVERIFY(t.tela->aviso()->isVisible());
    QVERIFY(t.tela->excluir()->isVisible());
    QVERIFY(t.tela->voltar()->isVisible());
    QVERIFY(!t.tela->continuar()->isVisible());
    QAbstractItemModel* m = t.tela->lista()->model();
    // The absentees list has three columns, the identification first and the name third.
    QCOMPARE(m->columnCount(), 3);
    QCOMPARE(m->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Nome"));
    QCOMPARE(m->index(0, 0).data().toString(), QStringLiteral("2002"));
    QCOMPARE(m->index(0, 2).data().toString(), QStringLiteral("ALVARO"));
    {
        QTemporaryDir out;
        ScriptedSaveDialog dialog;
        dialog.answer = out.filePath(QStringLiteral("ausentes.xlsx"));
        QVERIFY(t.tela->exportar()->isVisible());
        t.tela->exportar()->click();
        QCOMPARE(xlsxRows(dialog.answer), shownRows(*m));
        // The identification as text, the type a number.
        const QStringList facts = readXlsx(dialog.answer);
        QVERIFY(facts.contains(QStringLiteral("cell\tA2\ts\t2002\tGeneral\t0")));
        // Column A keeps the identification as a shared string, column B holds the numeric type.
        QVERIFY(facts.contains(QStringLiteral("cell\tB2\tn\t1\tGeneral\t0")));
    }
    t.tela->excluir()->click();
    QCOMPARE(t.inst.ui.texts().last(), QStringLiteral("Segurados Excluídos com Sucesso"));
    apagarAdiados();
    QVERIFY(t.tela.isNull());
    // Excluir records the absent life with movement type 7 in MOVIMENTO.
    QCOMPARE(t.inst.db
                 .scalar(QStringLiteral("SELECT MOV_TPMOV FROM MOVIMENTO WHERE MOV_IDENT = "
                                        "2002"))
                 .toInt(),
             7);
}

QTEST_MAIN(TestManutencao)
#include "tst_manutencao.moc"
