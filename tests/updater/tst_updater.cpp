#include <QLabel>
#include <QProgressBar>
#include <QtTest>

#include "connlib/ArquivosDoSistema.h"
#include "connlib/BarraDeProgresso.h"
#include "connlib/Configuracao.h"
#include "connlib/LibraryHome.h"
#include "connlib/frmBarraDeProgresso.h"
#include "insurer/Publish.h"
#include "updater/Espera.h"
#include "updater/clsAtualizacao.h"
#include "updater/clsBarraDeProgresso.h"

using namespace quorrenew;
using quorvel::test::LibraryHome;

namespace {

const QString kCaption = QStringLiteral("Quorvel - Atualização do Sistema...");

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        qFatal("cannot write a test file");
}

QStringList entries(const QString& dir) {
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// What the updater did, in order: displays, waits, messages.
struct Journal {
    QStringList lines;
};

class RecordingBar : public clsBarraDeProgresso {
public:
    explicit RecordingBar(Journal& j) : m_j(j) {}
    void BarraDeProgressoLigada(qint16 ligada) override { m_ligada = ligada; }
    void BarraDeProgressoMax(qint32 valor) override { m_max = valor; }
    void Animar(const QString& avi, const QString& caption, const QString& label, qint32 value,
                bool animar) override {
        QVERIFY2(m_ligada == 0, "a display that does not restart its clip");
        QCOMPARE(caption, kCaption);
        m_j.lines << QStringLiteral("%1 %2|%3|%4/%5")
                         .arg(animar ? QStringLiteral("show") : QStringLiteral("close"), avi, label)
                         .arg(value)
                         .arg(m_max);
        m_ligada = 1;
    }

private:
    Journal& m_j;
    qint16 m_ligada = 1;
    qint32 m_max = -1;
};

class FakeClock : public RelogioDeEspera {
public:
    explicit FakeClock(Journal& j) : m_j(j) {}
    qint64 agora() override { return m_now; }
    void aguardar(qint64 ms) override {
        m_j.lines << QStringLiteral("wait %1").arg(ms);
        m_now += ms;
        if (onWait)
            onWait();
    }
    std::function<void()> onWait;

private:
    Journal& m_j;
    qint64 m_now = 1000000;
};

// Fails the rename that puts a staged file over TARGET.
class FailingRename : public clsAtualizacao {
public:
    FailingRename(clsBarraDeProgresso& b, RelogioDeEspera& r, QString target)
        : clsAtualizacao(b, r), m_target(std::move(target)) {}

protected:
    bool Renomear(const QString& de, const QString& para) override {
        if (para == m_target)
            return false;
        return clsAtualizacao::Renomear(de, para);
    }

private:
    QString m_target;
};

QString stepFiveText() {
    return QStringLiteral(
        "Não foi possível localizar os arquivos de Atualização do Sistema\r\nou\r\nocorreu "
        "violação de arquivos no local de Atualização");
}

QString stepSevenText() {
    return QStringLiteral(
        "Não foi possível localizar os arquivos de Atualização do Sistema\r\nou\r\nocorreu "
        "violação de arquivos de Atualização");
}

QString report(qint64 number, const QString& description) {
    return QStringLiteral(
               "ATENÇÃO ...\r\n\r\nProcessamento Encerrado\r\n\r\nDurante o processamento da "
               "operação, foi encontrado o seguinte erro:\r\n\r\nNúmero do Erro: ") +
           QString::number(number) +
           QStringLiteral("\r\nLocal do Erro: Atualizacao - Quorvel\r\nDescrição do Erro: \r\n") +
           description +
           QStringLiteral(
               "\r\n\r\nVocê deverá acessar novamente o Quorvel.\r\n\r\nEm caso de dúvidas, favor "
               "anotar todo o conteúdo desta tela e\r\nentrar em contato com nosso Departamento "
               "de Informática\r\nTelefone: 0800 123 4567\r\n");
}

const QString kSuccess = QStringLiteral(
    "TREVALINOS Seguros - Atualização do Sistema Quorvel\r\n\r\nO processamento de "
    "Atualização do Sistema Quorvel foi concluído com sucesso\r\n\r\nO Sistema Quorvel está "
    "disponível para operação.\r\n\r\nEm caso de dúvidas, favor entrar em contato com nosso "
    "Departamento de Informática\r\nTelefone: 0800 123 4567\r\n");

}  // namespace

class TestUpdater : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void nothingToApply_data();
    void nothingToApply();
    void badNames_data();
    void badNames();
    void onlyTheUpdaterItself();
    void refusedFiles_data();
    void refusedFiles();
    void displaysAndWaitsInOrder();
    void secondRenameFailsFirstIsRestored();
    void waitLetsEventsRun();
    void progressWindow();

private:
    // A locked installation: old program files, "TRAV", the autostart entry.
    struct Setup {
        LibraryHome home;
        Journal journal;
        RecordingBar bar{journal};
        FakeClock clock{journal};
        Setup();
        QString upd(const QString& name = QString()) const {
            return home.file(QStringLiteral("UPD")) +
                   (name.isEmpty() ? QString() : QLatin1Char('/') + name);
        }
        QString program(const QString& name) const {
            return home.programs() + QLatin1Char('/') + name;
        }
    };
    // Puts CONTENT into UPD/LOCAL with its companion: line 1 SERVERNAME,
    // line 2 the signature made for SIGNEDAS (SERVERNAME when empty).
    void stage(const Setup& s, const QString& local, const QString& serverName,
               const QByteArray& content, const QString& signedAs = QString());
    void expectFailureEnd(const Setup& s, const QString& reportText);

    QTemporaryDir m_keys;
    QString m_secret;
    QString m_public;
};

TestUpdater::Setup::Setup() {
    home.ui.onShown = [this](const quorvel::RecordingInteraction::Shown& m) {
        journal.lines << QStringLiteral("message ") + m.title;
    };
    quorlink::GravarConfiguracao(quorlink::chave::kTelefone, QStringLiteral("0800 123 4567"));
    quorlink::GravarConfiguracao(quorlink::chave::kTrava, QStringLiteral("TRAV"));
    quorlink::GravarInicioAutomatico(program(QStringLiteral("quorrenew")),
                                     {QStringLiteral("--home"), home.root()});
    writeFile(program(QStringLiteral("quorvel")), "old quorvel");
    writeFile(program(QStringLiteral("libquorlink.so")), "old library");
    writeFile(program(QStringLiteral("help/index.html")), "<html>old</html>");
    writeFile(program(QStringLiteral("quorrenew")), "new updater, put by the check");
}

void TestUpdater::initTestCase() {
    m_secret = m_keys.filePath(QStringLiteral("insurer.key"));
    m_public = quorvel::publish::keygen(m_secret, m_keys.filePath(QStringLiteral("update.pub")));
}

void TestUpdater::stage(const Setup& s, const QString& local, const QString& serverName,
                        const QByteArray& content, const QString& signedAs) {
    writeFile(s.upd(local), content);
    QTemporaryDir work;
    const QString copy = work.filePath(QStringLiteral("f"));
    writeFile(copy, content);
    const QString sig =
        quorvel::publish::sign(m_secret, copy, signedAs.isEmpty() ? serverName : signedAs);
    writeFile(s.upd(local + QStringLiteral(".sig")),
              serverName.toUtf8() + '\n' + readAll(sig).trimmed() + '\n');
    writeFile(s.program(QStringLiteral("update.pub")), m_public.toLatin1() + '\n');
}

// After a failure: the report alone, nothing replaced or left behind, the
// lock kept with nothing pending.
void TestUpdater::expectFailureEnd(const Setup& s, const QString& reportText) {
    QCOMPARE(s.home.ui.texts(), QStringList{reportText});
    QCOMPARE(s.home.ui.shown.front().icon, quorvel::Icon::Critical);
    QCOMPARE(s.home.ui.shown.front().title, QStringLiteral("TREVALINOS Seguros"));
    QCOMPARE(readAll(s.program(QStringLiteral("quorvel"))), QByteArray("old quorvel"));
    QCOMPARE(readAll(s.program(QStringLiteral("libquorlink.so"))), QByteArray("old library"));
    QCOMPARE(readAll(s.program(QStringLiteral("help/index.html"))), QByteArray("<html>old</html>"));
    for (const QString& dir : {s.home.programs(), s.program(QStringLiteral("help"))}) {
        for (const QString& f : entries(dir))
            QVERIFY2(!f.endsWith(QStringLiteral(".new")), qPrintable(f));
    }
    QCOMPARE(quorlink::LerConfiguracao(quorlink::chave::kTrava), QStringLiteral("TRAV"));
    QVERIFY(!QFileInfo::exists(quorlink::ArquivoInicioAutomatico()));
    QVERIFY(!QFileInfo::exists(s.upd()));
    QCOMPARE(quorlink::VersaoAplicada(*quorlink::ArquivoPorNome(QStringLiteral("Quorvel"))),
             QString());
    QCOMPARE(s.home.ui.busyDepth, 0);
    QVERIFY(s.journal.lines.contains(
        QStringLiteral("close FileDelPermanente.avi|Excluindo arquivos temporários...|0/100")));
}

void TestUpdater::nothingToApply_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("no UPD folder") << "missing";
    QTest::newRow("empty UPD folder") << "empty";
    QTest::newRow("a companion alone") << "sig";
}

void TestUpdater::nothingToApply() {
    QFETCH(QString, how);
    Setup s;
    if (how != QLatin1String("missing"))
        QVERIFY(QDir().mkpath(s.upd()));
    if (how == QLatin1String("sig"))
        writeFile(s.upd(QStringLiteral("quorvel_.sig")), "Quorvel_202601011001.upd\nAAAA\n");
    QVERIFY(!clsAtualizacao(s.bar, s.clock).Quorvel());
    expectFailureEnd(s, report(quorvel::kUserError, stepFiveText()));
}

void TestUpdater::badNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("number");
    QTest::addColumn<QString>("description");
    QTest::newRow("the unknown-name file") << "_" << quorvel::kUserError << stepSevenText();
    QTest::newRow("a program of no table")
        << "nortzip.dll_" << quorvel::kUserError << stepSevenText();
    QTest::newRow("a name without _")
        << "quorvel" << qint64(5)
        << QStringLiteral("Chamada de procedimento ou argumento inválido");
}

void TestUpdater::badNames() {
    QFETCH(QString, name);
    QFETCH(qint64, number);
    QFETCH(QString, description);
    Setup s;
    stage(s, name, QStringLiteral("Quorvel_202601011001.upd"), "new quorvel");
    QVERIFY(!clsAtualizacao(s.bar, s.clock).Quorvel());
    expectFailureEnd(s, report(number, description));
}

void TestUpdater::onlyTheUpdaterItself() {
    Setup s;
    stage(s, QStringLiteral("quorrenew_"), QStringLiteral("Quorrenew_202601011001.upd"),
          "new updater, put by the check");
    const QStringList before = entries(s.home.programs());
    QVERIFY(clsAtualizacao(s.bar, s.clock).Quorvel());
    QCOMPARE(s.home.ui.texts(), QStringList{kSuccess});
    QCOMPARE(s.home.ui.shown.front().title,
             QStringLiteral("TREVALINOS Seguros - Atualização do Sistema Quorvel"));
    QCOMPARE(s.home.ui.shown.front().icon, quorvel::Icon::Warning);
    // Nothing copied: the check already put the updater in place.
    QCOMPARE(entries(s.home.programs()), before);
    QCOMPARE(readAll(s.program(QStringLiteral("quorvel"))), QByteArray("old quorvel"));
    QCOMPARE(quorlink::LerConfiguracao(quorlink::chave::kTrava), QStringLiteral("DEST"));
    QCOMPARE(quorlink::VersaoAplicada(*quorlink::ArquivoPorNome(QStringLiteral("Quorrenew"))),
             QStringLiteral("202601011001"));
    QVERIFY(!QFileInfo::exists(quorlink::ArquivoInicioAutomatico()));
    QVERIFY(!QFileInfo::exists(s.upd()));
}

void TestUpdater::refusedFiles_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("a changed byte") << "changed";
    QTest::newRow("no .sig") << "nosig";
    QTest::newRow("signed for another version") << "otherversion";
    QTest::newRow("signed for another program") << "otherprogram";
    QTest::newRow("a malformed name on line 1") << "malformed";
    QTest::newRow("no update.pub") << "nokey";
}

void TestUpdater::refusedFiles() {
    QFETCH(QString, how);
    Setup s;
    // A good help file first: it must not be replaced either.
    stage(s, QStringLiteral("quorvelhlp.html_"), QStringLiteral("QuorvelHlp_202601011001.upd"),
          "<html>new</html>");
    QString server = QStringLiteral("Quorvel_202601011001.upd");
    QString signedAs;
    if (how == QLatin1String("otherversion"))
        signedAs = QStringLiteral("Quorvel_202601011002.upd");
    if (how == QLatin1String("otherprogram"))
        server = QStringLiteral("Quorlink_202601011001.upd");
    if (how == QLatin1String("malformed"))
        server = QStringLiteral("Quorvel-202601011001.upd");
    stage(s, QStringLiteral("quorvel_"), server, "new quorvel", signedAs);
    if (how == QLatin1String("changed")) {
        QByteArray bytes = readAll(s.upd(QStringLiteral("quorvel_")));
        bytes[3] = char(bytes[3] ^ 0x01);
        writeFile(s.upd(QStringLiteral("quorvel_")), bytes);
    } else if (how == QLatin1String("nosig")) {
        QVERIFY(QFile::remove(s.upd(QStringLiteral("quorvel_.sig"))));
    } else if (how == QLatin1String("nokey")) {
        QVERIFY(QFile::remove(s.program(QStringLiteral("update.pub"))));
    }
    QVERIFY(!clsAtualizacao(s.bar, s.clock).Quorvel());
    expectFailureEnd(s, report(quorvel::kUserError, stepSevenText()));
    // Refused before any file was shown as being applied.
    QVERIFY(!s.journal.lines.join(QLatin1Char('\n')).contains(QStringLiteral("FileMove.avi")));
    QVERIFY(!QFileInfo::exists(s.program(QStringLiteral("help/index.html.bak"))));
}

void TestUpdater::displaysAndWaitsInOrder() {
    Setup s;
    stage(s, QStringLiteral("quorvel_"), QStringLiteral("Quorvel_202601011001.upd"), "new quorvel");
    stage(s, QStringLiteral("quorvelhlp.html_"), QStringLiteral("QuorvelHlp_202602011001.upd"),
          "<html>new</html>");
    QVERIFY(clsAtualizacao(s.bar, s.clock).Quorvel());

    QStringList expected;
    const auto show = [&](const QString& avi, const QString& label, int from, int to, int max) {
        for (int v = from; v <= to; ++v)
            expected << QStringLiteral("show %1|%2|%3/%4").arg(avi, label).arg(v).arg(max);
    };
    const QString wait = QStringLiteral("wait 10000");
    show(QStringLiteral("FindComp.avi"),
         QStringLiteral("Procurando Atualizações disponíveis em seu computador..."), 1, 100, 100);
    expected << wait;
    show(QStringLiteral("FindFile.avi"), QStringLiteral("Procurando arquivos de atualização..."), 1,
         100, 100);
    expected << wait << wait;
    for (int k = 1; k <= 2; ++k) {
        show(QStringLiteral("FileMove.avi"),
             QStringLiteral("Atualizando o Sistema com os arquivos encontrados..."), k, k, 2);
        expected << wait << wait;
    }
    show(QStringLiteral("FileDelPermanente.avi"),
         QStringLiteral("Excluindo arquivos temporários..."), 1, 100, 100);
    expected << wait
             << QStringLiteral("message TREVALINOS Seguros - Atualização do Sistema Quorvel")
             << QStringLiteral(
                    "close FileDelPermanente.avi|Excluindo arquivos temporários...|0/100");
    QCOMPARE(s.journal.lines, expected);

    QCOMPARE(s.home.ui.texts(), QStringList{kSuccess});
    QCOMPARE(readAll(s.program(QStringLiteral("quorvel"))), QByteArray("new quorvel"));
    QCOMPARE(readAll(s.program(QStringLiteral("quorvel.bak"))), QByteArray("old quorvel"));
    QCOMPARE(readAll(s.program(QStringLiteral("help/index.html"))), QByteArray("<html>new</html>"));
    QCOMPARE(readAll(s.program(QStringLiteral("help/index.html.bak"))),
             QByteArray("<html>old</html>"));
    QCOMPARE(QFileInfo(s.program(QStringLiteral("quorvel"))).permissions() & 0x7777,
             QFileDevice::Permissions(0x7755));
    QCOMPARE(QFileInfo(s.program(QStringLiteral("help/index.html"))).permissions() & 0x7777,
             QFileDevice::Permissions(0x6644));
    QVERIFY(!QFileInfo::exists(s.program(QStringLiteral("quorvel.new"))));
    QCOMPARE(quorlink::LerConfiguracao(quorlink::chave::kTrava), QStringLiteral("DEST"));
    QCOMPARE(quorlink::VersaoAplicada(*quorlink::ArquivoPorNome(QStringLiteral("Quorvel"))),
             QStringLiteral("202601011001"));
    QCOMPARE(quorlink::VersaoAplicada(*quorlink::ArquivoPorNome(QStringLiteral("QuorvelHlp"))),
             QStringLiteral("202602011001"));
    QVERIFY(!QFileInfo::exists(quorlink::ArquivoInicioAutomatico()));
    QVERIFY(!QFileInfo::exists(s.upd()));
    QCOMPARE(s.home.ui.busyDepth, 0);
}

void TestUpdater::secondRenameFailsFirstIsRestored() {
    Setup s;
    stage(s, QStringLiteral("quorvel_"), QStringLiteral("Quorvel_202601011001.upd"), "new quorvel");
    stage(s, QStringLiteral("quorvelhlp.html_"), QStringLiteral("QuorvelHlp_202601011001.upd"),
          "<html>new</html>");
    const QString help = s.program(QStringLiteral("help/index.html"));
    FailingRename updater(s.bar, s.clock, help);
    QVERIFY(!updater.Quorvel());
    // The first file was in place before the second failed; the window
    // closes before the report.
    const QString lines = s.journal.lines.join(QLatin1Char('\n'));
    QVERIFY(lines.contains(
        QStringLiteral("show FileMove.avi|Atualizando o Sistema com os arquivos "
                       "encontrados...|2/2\nwait 10000\nclose FileDelPermanente.avi|Excluindo "
                       "arquivos temporários...|0/100\nmessage TREVALINOS Seguros")));
    expectFailureEnd(s, report(quorvel::kUserError,
                               QStringLiteral("Não foi possível substituir o arquivo ") + help));
}

void TestUpdater::waitLetsEventsRun() {
    LibraryHome home;
    Journal journal;
    RecordingBar bar(journal);
    RelogioDoSistema clock;
    bool ran = false;
    QTimer::singleShot(50, this, [&] { ran = true; });
    QElapsedTimer t;
    t.start();
    clsAtualizacao(bar, clock).Esperar(1);
    QVERIFY(ran);
    QVERIFY(t.elapsed() >= 1000);
    QCOMPARE(home.ui.busyDepth, 0);
}

// The real shared window, looked at while the updater waits.
void TestUpdater::progressWindow() {
    Setup s;
    stage(s, QStringLiteral("quorvel_"), QStringLiteral("Quorvel_202601011001.upd"), "new quorvel");
    clsBarraDeProgresso bar;
    QStringList seen;
    s.clock.onWait = [&] {
        quorlink::frmBarraDeProgresso* w = quorlink::BarraDeProgresso::janela();
        QVERIFY(w && w->isVisible());
        seen << QStringLiteral("%1|%2|%3|%4/%5")
                    .arg(w->windowTitle(), w->aniBarraDeProgresso->clip(),
                         w->lblBarraDeProgresso->text())
                    .arg(w->pgbBarraDeProgresso->value())
                    .arg(w->pgbBarraDeProgresso->maximum());
    };
    QVERIFY(clsAtualizacao(bar, s.clock).Quorvel());
    QCOMPARE(seen.first(), QStringLiteral(" Quorvel - Atualização do Sistema...|findcomp.avi|"
                                          "Procurando Atualizações disponíveis em seu "
                                          "computador...|100/100"));
    QVERIFY(
        seen.contains(QStringLiteral(" Quorvel - Atualização do Sistema...|filemove.avi|"
                                     "Atualizando o Sistema com os arquivos "
                                     "encontrados...|1/1")));
    QVERIFY(!quorlink::BarraDeProgresso::janela());
}

QTEST_MAIN(TestUpdater)
#include "tst_updater.moc"
