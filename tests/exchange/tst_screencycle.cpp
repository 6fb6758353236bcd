/*
 * Walks the program's monthly cycle through its real screens in one test: the initial load, keying
 * a new life, sending the movement, the insurer billing it, and receiving the bill. Walk points
 * the library at a temporary home, a scripted interaction and clock, and a local FTP server whose
 * folder also backs the insurer simulator's books. Each step builds a new MainFrame with start(),
 * so only the database, configuration and FTP folders carry state from step to step. The shared ui
 * record collects shown texts, statuses and the ended flag, and the test clears parts of it
 * between steps.
 */
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QtTest>

#include "app/Screens.h"
#include "connlib/Biblioteca.h"
#include "connlib/Configuracao.h"
#include "connlib/FtpServer.h"
#include "database/Database.h"
#include "exchange/frmConexao.h"
#include "import/frmManutencao.h"
#include "insurer/Billing.h"
#include "insurer/Publish.h"
#include "movement/frmPrincipal.h"
#include "session/Startup.h"
#include "shell/MainFrame.h"
#include "shell/frmMestre.h"
#include "support/TestSupport.h"

using namespace quorvel;
using exchange::frmConexao;
using importacao::frmManutencao;

namespace {

// Eleven digits, the length that makes the new-subgroup field hand focus to "OK" in step 1.
const QString kCode = QStringLiteral("12345678901");
const QString kCpf = QStringLiteral("52998224725");

// The monthly cycle as a user walks it through the screens, against a real
// local FTP server and the insurer simulator's books over its folder. With
// QUORVEL_SHOTS set, a picture of the main window is saved at every step.
class Walk : public test::Installation {
public:
    // The environment variables are set before InicializarBiblioteca so the library starts from
    // this installation's root and config folder. The connection settings are written after it,
    // pointing at the local server with TLS off and a connection time of 3.
    explicit Walk(test::FtpServer& server) : books(server.folder(QString())) {
        qputenv("QUORVEL_HOME", root().toUtf8());
        qputenv("XDG_CONFIG_HOME", (root() + QStringLiteral("/config")).toUtf8());
        QDir().mkpath(root() + QStringLiteral("/prog"));
        quorlink::usarPastaDeProgramas(root() + QStringLiteral("/prog"));
        quorlink::usarInteracao(&ui);
        quorlink::usarRelogio(&clock);
        quorlink::estado().cargaInicial = false;
        quorlink::InicializarBiblioteca();
        using namespace quorlink;
        GravarConfiguracao(chave::kHost, QStringLiteral("127.0.0.1"));
        GravarConfiguracao(chave::kPorta, QString::number(server.port()));
        GravarConfiguracao(chave::kConta, test::FtpServer::kUser);
        GravarConfiguracao(chave::kSenha, test::FtpServer::kPassword);
        GravarConfiguracao(chave::kTls, QStringLiteral("off"));
        GravarConfiguracao(chave::kTempoConexao, QStringLiteral("3"));
    }
    // ui and clock are this object's members, so the library's pointers to them are cleared here
    // before they go away.
    ~Walk() {
        quorlink::usarInteracao(nullptr);
        quorlink::usarRelogio(nullptr);
        quorlink::usarPastaDeProgramas(QString());
    }

    // A fresh start of the program: the frame over the data root.
    std::unique_ptr<MainFrame> start() {
        // The test's own database handle is closed before the program opens the same data root,
        // and it is used again after each step for the checks. Returns nullptr when the frame
        // refuses to start; callers check that with QVERIFY.
        db.close();
        auto frame = std::make_unique<MainFrame>(session, QString());
        registrarTelas(*frame);
        Startup st(session, [] { return false; });
        if (!frame->start(st))
            return nullptr;
        frame->resize(1280, 800);
        frame->show();
        return frame;
    }

    // Does nothing unless QUORVEL_SHOTS names a folder; pending events are processed first so the
    // grab shows the latest state.
    void shot(QWidget& w, const QString& name) {
        const QString dir = qEnvironmentVariable("QUORVEL_SHOTS");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        QApplication::processEvents();
        w.grab().save(QDir(dir).absoluteFilePath(name + QStringLiteral(".png")));
    }

    insurer::Books books;
};

// Delivers pending events and then deferred deletes, so a screen closed with deleteLater is really
// gone before checks such as !rightScreen().
void settle() {
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Picks the first subgroup entry that starts with text. setCurrentIndex alone does not emit
// activated, which is the signal the menu reacts to, so it is emitted by hand.
void choose(MainFrame& f, const QString& text) {
    QComboBox* list = f.mestre()->subgroupList();
    const int i = list->findText(text, Qt::MatchStartsWith);
    list->setCurrentIndex(i);
    emit list->activated(i);
}

// Returns null if the right-hand screen after the action is not a connection screen.
frmConexao* openConnection(MainFrame& f) {
    f.mestre()->button(MainMenu::Button::Conexao)->trigger();
    return qobject_cast<frmConexao*>(f.rightScreen());
}

// Focus comes first so the key clicks reach the field as typed keys and run its handlers, such as
// the eleven-digit focus move.
void type(QWidget* field, const QString& text) {
    field->setFocus();
    QTest::keyClicks(field, text);
}

}  // namespace

class TestScreenCycle : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void monthlyCycleThroughTheScreens();

private:
    std::unique_ptr<test::FtpServer> m_server;
};

// One server serves the whole test; the four folders are made before any step connects.
void TestScreenCycle::initTestCase() {
    m_server = std::make_unique<test::FtpServer>();
    QVERIFY2(m_server->started(), qPrintable(m_server->error()));
    for (const char* d : {"ENV", "REC", "ATIVA", "SIM"})
        QDir().mkpath(m_server->folder(QString::fromLatin1(d)));
}

void TestScreenCycle::monthlyCycleThroughTheScreens() {
    Walk w(*m_server);
    // The simulator places an initial load for the subgroup on the server before the program first
    // starts.
    w.books.publishInitialLoad(kCode, 6, 3, w.clock.today());

    // 1. "Novos subgrupos", the code, "OK", then "OK" on the connection
    // screen: the initial load comes in and the program ends.
    {
        auto f = w.start();
        QVERIFY(f);
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
        w.shot(*f, QStringLiteral("01-inicio"));
        choose(*f, QStringLiteral("Novos subgrupos"));
        type(f->mestre()->codeField(), kCode);
        w.shot(*f, QStringLiteral("02-novo-subgrupo"));
        // Eleven digits send the focus to "OK"; Enter presses it.
        QTRY_VERIFY(QApplication::focusWidget() &&
                    QApplication::focusWidget() != f->mestre()->codeField());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        settle();
        auto* c = qobject_cast<frmConexao*>(f->rightScreen());
        QVERIFY2(c, qPrintable(w.ui.texts().join(QLatin1Char('|'))));
        w.shot(*f, QStringLiteral("03-conexao-carga-inicial"));
        c->okButton()->click();
        // ended is set when the program announces it will finish, as after an initial load.
        QVERIFY2(w.ui.ended, qPrintable(w.ui.texts().join(QLatin1Char('|'))));
        QCOMPARE(w.ui.texts().last(),
                 QStringLiteral("Processamento OK. O QUORVEL será finalizado"));
        QVERIFY(w.ui.statuses.last().startsWith(QStringLiteral("Carga inicial do subgrupo")));
    }
    // Cleared so step 2 does not see the end and messages of step 1.
    w.ui.ended = false;
    w.ui.shown.clear();

    // 2. The next start: "Manutenção", "Digitação", "Incluir", a life keyed,
    // "Salvar", "Voltar".
    {
        auto f = w.start();
        QVERIFY(f);
        choose(*f, kCode);
        w.shot(*f, QStringLiteral("04-subgrupo"));
        f->mestre()->button(MainMenu::Button::Manutencao)->trigger();
        auto* m = qobject_cast<frmManutencao*>(f->rightScreen());
        QVERIFY(m);
        // Confirming the maintenance screen opens the movement entry screen in its place.
        m->ok()->click();
        settle();
        auto* p = qobject_cast<frmPrincipal*>(f->rightScreen());
        QVERIFY(p);
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
        p->botao(MovementEntry::Acao::Incluir)->trigger();
        type(p->identificacao(), kCpf);
        type(p->campo(CampoVida::Nome), QStringLiteral("JOANA DARC"));
        type(p->campo(CampoVida::Nascimento), QStringLiteral("10051980"));
        p->estadoCivil()->setCurrentIndex(1);
        p->feminino()->click();
        type(p->campo(CampoVida::Valor), QStringLiteral("50000"));
        p->acompanhar()->click();
        p->salvar()->setFocus();
        w.shot(*f, QStringLiteral("05-inclusao"));
        QTest::keyClick(p->salvar(), Qt::Key_Return);
        QVERIFY2(w.ui.hasText(QStringLiteral("Inclusao efetuada com Sucesso")),
                 qPrintable(w.ui.texts().join(QLatin1Char('|'))));
        w.shot(*f, QStringLiteral("06-incluida"));
        p->voltar()->trigger();
        settle();
        QVERIFY(!f->rightScreen());

        // 3. "Conexão", "Enviar Movimentação", "OK".
        frmConexao* c = openConnection(*f);
        QVERIFY(c);
        c->optEnviar()->click();
        w.shot(*f, QStringLiteral("07-envio"));
        // Cleared just before "OK" so only the messages of the send are recorded.
        w.ui.shown.clear();
        c->okButton()->click();
        settle();
        // After the send this PARAMETRO count is 1; step 4 expects 0 once the bill is received.
        QCOMPARE(w.db.count(QStringLiteral("SELECT SBG_BLOQ FROM PARAMETRO WHERE SBG_CODSBG = ?"),
                            {kCode}),
                 1);
        w.shot(*f, QStringLiteral("08-enviado"));
        // The connection screen may still be open after the send; "Voltar" closes it if so.
        if (f->rightScreen())
            qobject_cast<frmConexao*>(f->rightScreen())->backButton()->click();
        settle();
    }

    // The insurer bills what was sent.
    QCOMPARE(w.books.billUploads(kCode, w.clock.today()), 1);

    // 4. "Conexão", "Receber Fatura", "OK": the status line says what came.
    {
        auto f = w.start();
        QVERIFY(f);
        choose(*f, kCode);
        frmConexao* c = openConnection(*f);
        QVERIFY(c);
        c->optReceber()->click();
        w.ui.shown.clear();
        c->okButton()->click();
        settle();
        QCOMPARE(w.db.count(QStringLiteral("SELECT SBG_BLOQ FROM PARAMETRO WHERE SBG_CODSBG = ?"),
                            {kCode}),
                 0);
        // The last status line names the bill and its count of lives; seven entries of type 0 must
        // also be in MOVIMENTO.
        QVERIFY2(w.ui.statuses.last().startsWith(QStringLiteral("Fatura ")),
                 qPrintable(w.ui.statuses.join(QLatin1Char('|'))));
        QVERIFY2(w.ui.statuses.last().contains(QStringLiteral(": 7 vidas, ")),
                 qPrintable(w.ui.statuses.last()));
        QCOMPARE(w.db.count(QStringLiteral("SELECT count(*) FROM MOVIMENTO WHERE MOV_CODSBG = ? "
                                           "AND MOV_TPMOV = 0"),
                            {kCode}),
                 7);
        w.shot(*f, QStringLiteral("09-recebido"));
    }
}

QTEST_MAIN(TestScreenCycle)
#include "tst_screencycle.moc"
