/*
 * Tests the updater's apply run (clsAtualizacao::Quorvel) against a scratch library home. Each
 * case stages signed update files in UPD/ and runs the updater with a recording progress bar and a
 * fake clock. The bar, the clock and the message hook write to one Journal. Each case then checks
 * the program folder, the .bak copies, the lock setting, the autostart entry, the recorded
 * versions and the single message shown. Failure cases compare the exact report text and require
 * the old set to stay untouched. Other cases plant links, FIFOs, devices or oversized files, or
 * fork and SIGKILL the updater before each changing step and then run it again.
 */
#include <QCryptographicHash>
#include <QDirIterator>
#include <QLabel>
#include <QProgressBar>
#include <QtTest>

#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/Paths.h"
#include "connlib/ArquivosDoSistema.h"
#include "connlib/Atualizar.h"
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

// Every Animar call must carry exactly this caption; RecordingBar checks it on each display.
const QString kCaption = QStringLiteral("Quorvel - Atualização do Sistema...");

// A missing or unreadable file gives empty bytes, which never equal any expected content.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Parent folders are created first; an open failure or a short write aborts the run, so a test
// never goes on with a half-written fixture.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        qFatal("cannot write a test file");
}

// Sorted by name with hidden entries included, so leftover dotfiles or ".new" files are seen by
// the callers.
QStringList entries(const QString& dir) {
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// What the updater did, in order: displays, waits, messages.
struct Journal {
    // One shared list, so displays, waits and messages keep the order in which they happened.
    QStringList lines;
};

class RecordingBar : public clsBarraDeProgresso {
public:
    explicit RecordingBar(Journal& j) : m_j(j) {}
    // Only the value is stored here; Animar checks it.
    void BarraDeProgressoLigada(qint16 ligada) override { m_ligada = ligada; }
    void BarraDeProgressoMax(qint32 valor) override { m_max = valor; }
    void Animar(const QString& avi, const QString& caption, const QString& label, qint32 value,
                bool animar) override {
        QVERIFY2(m_ligada == 0, "a display that does not restart its clip");
        QCOMPARE(caption, kCaption);
        // Recorded as "show|close AVI|LABEL|VALUE/MAX", for example "show FindFile.avi|Procurando
        // arquivos de atualização...|1/100". MAX reads -1 until BarraDeProgressoMax has been
        // called.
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

// Time moves only through aguardar, so waits cost nothing; each wait is logged as "wait MS" in the
// shared journal.
class FakeClock : public RelogioDeEspera {
public:
    explicit FakeClock(Journal& j) : m_j(j) {}
    qint64 agora() override { return m_now; }
    void aguardar(qint64 ms) override {
        m_j.lines << QStringLiteral("wait %1").arg(ms);
        m_now += ms;
        // The hook runs after the log line and the time step; progressWindow uses it to look at
        // the real window during each wait.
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
    // Only the rename onto m_target fails; every other rename goes through the real
    // implementation, so earlier files in the same run are really replaced.
    bool Renomear(const QString& de, const QString& para) override {
        if (para == m_target)
            return false;
        return clsAtualizacao::Renomear(de, para);
    }

private:
    QString m_target;
};

// Everything under DIR, links not followed: path, kind, mode and content.
// Equal snapshots mean nothing there was touched.
QStringList snapshot(const QString& dir) {
    // Each line holds the path relative to DIR (with its leading '/'), the mode in octal and, for
    // regular files, a SHA-256 of the content. lstat records links as links, so a link that is
    // retargeted or made into a file changes the snapshot.
    QStringList lines;
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            continue;
        QString line = path.mid(dir.size()) + QStringLiteral(" %1").arg(st.st_mode, 0, 8);
        if (S_ISREG(st.st_mode))
            line +=
                QLatin1Char(' ') +
                QString::fromLatin1(
                    QCryptographicHash::hash(readAll(path), QCryptographicHash::Sha256).toHex());
        lines << line;
    }
    struct stat top {};
    ::lstat(QFile::encodeName(dir).constData(), &top);
    // The folder's own mode is added as ". MODE", so a change of permissions on DIR itself is seen
    // too.
    lines << QStringLiteral(". %1").arg(top.st_mode, 0, 8);
    // Sorting removes any dependence on the order in which QDirIterator walks the tree.
    lines.sort();
    return lines;
}

// Report wording for a run that finds nothing to apply. It differs from stepSevenText only by "no
// local" before the last "de Atualização".
QString stepFiveText() {
    return QStringLiteral(
        "Não foi possível localizar os arquivos de Atualização do Sistema\r\nou\r\nocorreu "
        "violação de arquivos no local de Atualização");
}

// Report wording for staged files that are refused (bad name, signature or file kind).
QString stepSevenText() {
    return QStringLiteral(
        "Não foi possível localizar os arquivos de Atualização do Sistema\r\nou\r\nocorreu "
        "violação de arquivos de Atualização");
}

// Builds the exact failure report, with lines ending in CRLF; the error number and the description
// are inserted in the middle, so expected texts can be compared whole.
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

// The exact text shown after a successful apply; onlyTheUpdaterItself and displaysAndWaitsInOrder
// compare the message against it.
const QString kSuccess = QStringLiteral(
    "TREVALINOS Seguros - Atualização do Sistema Quorvel\r\n\r\nO processamento de "
    "Atualização do Sistema Quorvel foi concluído com sucesso\r\n\r\nO Sistema Quorvel está "
    "disponível para operação.\r\n\r\nEm caso de dúvidas, favor entrar em contato com nosso "
    "Departamento de Informática\r\nTelefone: 0800 123 4567\r\n");

}  // namespace

// Stops the run at step N of those that change a file or a setting, as a
// SIGKILL would; counts the steps it passed.
class KilledAt : public clsAtualizacao {
public:
    KilledAt(clsBarraDeProgresso& b, RelogioDeEspera& r, int n) : clsAtualizacao(b, r), m_n(n) {}
    int passed = 0;

protected:
    // AntesDoPasso runs before each step that changes a file or a setting. The Nth call raises
    // SIGKILL, so no destructor, cleanup or journal flush runs. If the run ends with passed < n,
    // the apply had fewer than n such steps.
    void AntesDoPasso(const QString&) override {
        if (++passed == m_n)
            ::raise(SIGKILL);
    }

private:
    int m_n;
};

// QtTest calls initTestCase before any test, wherever it sits in the slot list, so the keys exist
// for every stage call.
class TestUpdater : public QObject {
    Q_OBJECT
private slots:
    void hostileUpdateFolder_data();
    void hostileUpdateFolder();
    void killedAtEveryStepThenRunAgain();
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
        // bar and clock take journal in their initializers, so journal must be declared before
        // them.
        RecordingBar bar{journal};
        FakeClock clock{journal};
        Setup();
        // With no name this is the UPD folder itself; the failure checks use that form to require
        // the whole folder gone.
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
    void expectFailureEnd(const Setup& s, const QString& reportText,
                          const QString& appliedBefore = QString());

    // Holds the signing key pair for the whole test case; m_secret is its private key file and
    // m_public the public key text.
    QTemporaryDir m_keys;
    QString m_secret;
    QString m_public;
};

TestUpdater::Setup::Setup() {
    // Shown messages go into the same journal as displays and waits, as "message TITLE", so the
    // order of the report against the closing display can be checked.
    home.ui.onShown = [this](const quorvel::RecordingInteraction::Shown& m) {
        journal.lines << QStringLiteral("message ") + m.title;
    };
    // The phone number appears in every report; "TRAV" is the lock that a successful apply changes
    // and a refused one keeps.
    quorlink::GravarConfiguracao(quorlink::chave::kTelefone, QStringLiteral("0800 123 4567"));
    quorlink::GravarConfiguracao(quorlink::chave::kTrava, QStringLiteral("TRAV"));
    quorlink::GravarInicioAutomatico(program(QStringLiteral("quorrenew")),
                                     {QStringLiteral("--home"), home.root()});
    writeFile(program(QStringLiteral("quorvel")), "old quorvel");
    writeFile(program(QStringLiteral("libquorlink.so")), "old library");
    writeFile(program(QStringLiteral("help/index.html")), "<html>old</html>");
    // The updater binary is already the new one, as the comment in onlyTheUpdaterItself expects.
    writeFile(program(QStringLiteral("quorrenew")), "new updater, put by the check");
}

void TestUpdater::initTestCase() {
    m_secret = m_keys.filePath(QStringLiteral("insurer.key"));
    // keygen writes the private key to m_secret and returns the public key text, which stage later
    // writes into update.pub.
    m_public = quorvel::publish::keygen(m_secret, m_keys.filePath(QStringLiteral("update.pub")));
}

void TestUpdater::stage(const Setup& s, const QString& local, const QString& serverName,
                        const QByteArray& content, const QString& signedAs) {
    // The update is signed through a copy in a separate temporary folder, so whatever the signing
    // tool writes beside its input never lands in UPD/.
    writeFile(s.upd(local), content);
    QTemporaryDir work;
    const QString copy = work.filePath(QStringLiteral("f"));
    writeFile(copy, content);
    const QString sig =
        quorvel::publish::sign(m_secret, copy, signedAs.isEmpty() ? serverName : signedAs);
    writeFile(s.upd(local + QStringLiteral(".sig")),
              serverName.toUtf8() + '\n' + readAll(sig).trimmed() + '\n');
    // Written on every call, so refusedFiles can delete it after staging to test a missing key.
    writeFile(s.program(QStringLiteral("update.pub")), m_public.toLatin1() + '\n');
}

// After a failure: the report alone, nothing replaced or left behind, the
// lock kept with nothing pending.
void TestUpdater::expectFailureEnd(const Setup& s, const QString& reportText,
                                   const QString& appliedBefore) {
    // Exactly one message, the report, and nothing else.
    QCOMPARE(s.home.ui.texts(), QStringList{reportText});
    QCOMPARE(s.home.ui.shown.front().icon, quorvel::Icon::Critical);
    QCOMPARE(s.home.ui.shown.front().title, QStringLiteral("TREVALINOS Seguros"));
    QCOMPARE(readAll(s.program(QStringLiteral("quorvel"))), QByteArray("old quorvel"));
    QCOMPARE(readAll(s.program(QStringLiteral("libquorlink.so"))), QByteArray("old library"));
    QCOMPARE(readAll(s.program(QStringLiteral("help/index.html"))), QByteArray("<html>old</html>"));
    // Neither the program folder nor the help folder may keep a staged ".new" copy after a
    // failure.
    for (const QString& dir : {s.home.programs(), s.program(QStringLiteral("help"))}) {
        for (const QString& f : entries(dir))
            QVERIFY2(!f.endsWith(QStringLiteral(".new")), qPrintable(f));
    }
    QCOMPARE(quorlink::LerConfiguracao(quorlink::chave::kTrava), QStringLiteral("TRAV"));
    // The failure still removes the autostart entry and UPD/, so the refusal is not repeated at
    // the next logon.
    QVERIFY(!QFileInfo::exists(quorlink::ArquivoInicioAutomatico()));
    QVERIFY(!QFileInfo::exists(s.upd()));
    // The recorded version stays what it was before the run; it is empty unless the test set one.
    QCOMPARE(quorlink::VersaoAplicada(*quorlink::ArquivoPorNome(QStringLiteral("Quorvel"))),
             appliedBefore);
    QCOMPARE(s.home.ui.busyDepth, 0);
    // The cleanup display was shown and closed even though the run failed.
    QVERIFY(s.journal.lines.contains(
        QStringLiteral("close FileDelPermanente.avi|Excluindo arquivos temporários...|0/100")));
}

void TestUpdater::hostileUpdateFolder_data() {
    QTest::addColumn<QString>("how");
    // True when the set is applied whatever was planted (the planting is
    // undone, not followed); false when the run is refused.
    QTest::addColumn<bool>("applied");
    QTest::addColumn<QString>("why");
    // WHY is the tail of the report text; "no local" selects the wording of stepFiveText, and
    // every other row the wording of stepSevenText.
    QTest::newRow("UPD a link to a folder") << "linkedUpd" << false << "no local";
    QTest::newRow("update file a link") << "linkedFile" << false << "de Atualização";
    QTest::newRow("companion a link") << "linkedSig" << false << "de Atualização";
    QTest::newRow("update file a link to /dev/zero") << "devZero" << false << "de Atualização";
    QTest::newRow("entry a link to a folder") << "linkedSub" << false << "de Atualização";
    QTest::newRow("entry a folder") << "subfolder" << false << "de Atualização";
    QTest::newRow("update file a FIFO") << "fifo" << false << "de Atualização";
    QTest::newRow("companion a FIFO") << "fifoSig" << false << "de Atualização";
    QTest::newRow("update file a device") << "device" << false << "de Atualização";
    QTest::newRow("update file over the cap") << "oversized" << false << "de Atualização";
    QTest::newRow("two files for one program") << "twoForOne" << false << "de Atualização";
    QTest::newRow("older than the version applied") << "older" << false << "de Atualização";
    QTest::newRow("a packaged installation") << "packaged" << false << "de Atualização";
    QTest::newRow("<target>.new planted as a link") << "plantedNew" << true << "";
    QTest::newRow("<target>.new planted as a file") << "plantedNewFile" << true << "";
}

// Whatever UPD/ holds, nothing outside the data root changes (a victim
// folder beside it stays as it was), the program folder holds the old set
// or the new one whole, the .bak copies of the old set stay until a set is
// applied, and the lock follows the README: "TRAV" kept on a refusal, with
// UPD/ removed (a link removed itself) and the autostart entry gone.
void TestUpdater::hostileUpdateFolder() {
    QFETCH(QString, how);
    QFETCH(bool, applied);
    QFETCH(QString, why);
    Setup s;
    const QString victim = s.home.dir.filePath(QStringLiteral("victim"));
    writeFile(victim + QStringLiteral("/file"), "the victim's own bytes");
    writeFile(victim + QStringLiteral("/sub/deep"), "deeper bytes");
    // Pre-existing .bak copies: a refused run must keep them byte for byte, and an applied run
    // replaces quorvel.bak with the old program.
    writeFile(s.program(QStringLiteral("quorvel.bak")), "quorvel before the old one");
    writeFile(s.program(QStringLiteral("help/index.html.bak")), "<html>older</html>");
    QVERIFY(QDir().mkpath(s.upd()));
    // Two valid files are staged first; each case then spoils them, adds something beside them, or
    // changes the setting around them.
    stage(s, QStringLiteral("quorvelhlp.html_"), QStringLiteral("QuorvelHlp_202601011001.upd"),
          "<html>new</html>");
    stage(s, QStringLiteral("quorvel_"), QStringLiteral("Quorvel_202601011001.upd"), "new quorvel");
    const QString update = s.upd(QStringLiteral("quorvel_"));
    const auto replaceByLink = [](const QString& path, const QString& target) {
        QVERIFY(QFile::remove(path));
        QVERIFY(QFile::link(target, path));
    };
    if (how == QLatin1String("linkedUpd")) {
        // The victim holds a whole signed set: still never taken from there.
        for (const QString& f : entries(s.upd()))
            QVERIFY(QFile::copy(s.upd(f), victim + QLatin1Char('/') + f));
        QVERIFY(QDir(s.upd()).removeRecursively());
        QVERIFY(QFile::link(victim, s.upd()));
    } else if (how == QLatin1String("linkedFile")) {
        QVERIFY(QFile::copy(update, victim + QStringLiteral("/signed")));
        replaceByLink(update, victim + QStringLiteral("/signed"));
    } else if (how == QLatin1String("linkedSig")) {
        QVERIFY(QFile::copy(update + QStringLiteral(".sig"), victim + QStringLiteral("/sig")));
        replaceByLink(update + QStringLiteral(".sig"), victim + QStringLiteral("/sig"));
    } else if (how == QLatin1String("devZero")) {
        replaceByLink(update, QStringLiteral("/dev/zero"));
    } else if (how == QLatin1String("linkedSub")) {
        // The link is named like a staged update (ending in "_"), so the updater looks at it as a
        // candidate file.
        QVERIFY(QFile::link(victim, s.upd(QStringLiteral("quorlink_"))));
    } else if (how == QLatin1String("subfolder")) {
        QVERIFY(QDir().mkpath(s.upd(QStringLiteral("libquorlink.so_"))));
    } else if (how == QLatin1String("fifo") || how == QLatin1String("fifoSig")) {
        const QString fifo =
            how == QLatin1String("fifo") ? update : update + QStringLiteral(".sig");
        QVERIFY(QFile::remove(fifo));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    } else if (how == QLatin1String("device")) {
        QVERIFY(QFile::remove(update));
        // Making a character device usually needs root, so without permission the row is skipped,
        // not failed.
        if (::mknod(QFile::encodeName(update).constData(), S_IFCHR | 0600, makedev(1, 5)) != 0)
            QSKIP("no permission to make a device node here");
    } else if (how == QLatin1String("oversized")) {
        // Signed as it is, then grown past the cap (sparse: no disk used).
        QFile f(update);
        QVERIFY(f.open(QIODevice::ReadWrite));
        // One byte past the read cap, after signing, so the size limit alone is what must refuse
        // the file.
        QVERIFY(f.resize(clsAtualizacao::LimiteDeLeitura() + 1));
    } else if (how == QLatin1String("twoForOne")) {
        // A second file for the same program, with a newer version, beside the first one.
        stage(s, QStringLiteral("quorvel_b"), QStringLiteral("Quorvel_202601011002.upd"),
              "second quorvel");
    } else if (how == QLatin1String("older")) {
        // 202601011002 is later than the staged 202601011001, so the staged file is older than
        // what is recorded as applied.
        quorlink::GravarVersaoAplicada(*quorlink::ArquivoPorNome(QStringLiteral("Quorvel")),
                                       QStringLiteral("202601011002"));
    } else if (how == QLatin1String("packaged")) {
        // Without the "portable" file in the program folder, the installation counts as packaged
        // and the run must be refused.
        QVERIFY(QFile::remove(s.program(QStringLiteral("portable"))));
    } else if (how == QLatin1String("plantedNew")) {
        // A link at the updater's staging name that points into the victim. The apply must not
        // write through it, since the victim snapshot is compared, and must leave no link behind.
        QVERIFY(QFile::link(victim + QStringLiteral("/file"),
                            s.program(QStringLiteral("quorvel.new"))));
    } else if (how == QLatin1String("plantedNewFile")) {
        writeFile(s.program(QStringLiteral("quorvel.new")), "planted");
    }
    const QStringList victimBefore = snapshot(victim);
    const QStringList programsBefore = snapshot(s.home.programs());

    const bool ok = clsAtualizacao(s.bar, s.clock).Quorvel();

    QCOMPARE(snapshot(victim), victimBefore);
    QCOMPARE(ok, applied);
    // exists() is false for a dangling link, so isSymLink is checked too, to catch a link to UPD
    // left in place.
    QVERIFY(!QFileInfo::exists(s.upd()) && !QFileInfo(s.upd()).isSymLink());
    QVERIFY(!QFileInfo::exists(quorlink::ArquivoInicioAutomatico()));
    QVERIFY(!QFileInfo::exists(s.program(QStringLiteral("update.journal"))));
    QVERIFY(!QFileInfo(s.program(QStringLiteral("quorvel.new"))).isSymLink());
    if (applied) {
        QCOMPARE(readAll(s.program(QStringLiteral("quorvel"))), QByteArray("new quorvel"));
        QCOMPARE(readAll(s.program(QStringLiteral("help/index.html"))),
                 QByteArray("<html>new</html>"));
        QCOMPARE(readAll(s.program(QStringLiteral("quorvel.bak"))), QByteArray("old quorvel"));
        QVERIFY(!QFileInfo::exists(s.program(QStringLiteral("quorvel.new"))));
        QCOMPARE(quorlink::LerConfiguracao(quorlink::chave::kTrava), QStringLiteral("DEST"));
        return;
    }
    // Refused: the program folder exactly as it was, .bak copies included.
    QCOMPARE(snapshot(s.home.programs()), programsBefore);
    // For "no local" the description becomes "...violação de arquivos no local de Atualização"
    // (stepFiveText); for the others it becomes "...de arquivos de Atualização" (stepSevenText).
    expectFailureEnd(
        s,
        report(
            quorvel::kUserError,
            QStringLiteral("Não foi possível localizar os arquivos de "
                           "Atualização do Sistema\r\nou\r\nocorreu violação "
                           "de arquivos ") +
                why +
                (why == QLatin1String("no local") ? QStringLiteral(" de Atualização") : QString())),
        how == QLatin1String("older") ? QStringLiteral("202601011002") : QString());
    // A refused run leaves the system locked.
    QVERIFY(quorlink::Atualizar().SistemaTravado());
}

// A run killed before each step that changes a file or a setting, then the
// updater at the next logon. The targets are never missing. Run again as
// it is, the updater leaves the new set whole with the old set in the .bak
// copies, nothing staged or recorded behind and the system free. Run again
// on an update that no longer holds (a changed byte), it is refused and the
// program folder holds one set whole, never a mix of the two.
void TestUpdater::killedAtEveryStepThenRunAgain() {
    const QByteArray oldSet = "old quorvel|<html>old</html>";
    const QByteArray newSet = "new quorvel|<html>new</html>";
    // No upper bound: the loop ends through the return below, once a child runs to its end without
    // reaching step n.
    for (int n = 1;; ++n) {
        // Each kill point is tested twice: once rerun on the same staged files, and once with the
        // staged program changed so that the rerun must refuse it.
        for (const bool refusedAfter : {false, true}) {
            const QString at =
                QStringLiteral("killed at step %1%2")
                    .arg(n)
                    .arg(refusedAfter ? QStringLiteral(", refused after") : QString());
            Setup s;
            stage(s, QStringLiteral("quorvel_"), QStringLiteral("Quorvel_202601011001.upd"),
                  "new quorvel");
            stage(s, QStringLiteral("quorvelhlp.html_"),
                  QStringLiteral("QuorvelHlp_202601011001.upd"), "<html>new</html>");
            const auto set = [&](const QString& suffix) {
                return readAll(s.program(QStringLiteral("quorvel") + suffix)) + '|' +
                       readAll(s.program(QStringLiteral("help/index.html") + suffix));
            };
            // The fork lets SIGKILL end only the child; the parent then sees the files exactly as
            // the killed run left them.
            const pid_t child = ::fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                KilledAt run(s.bar, s.clock, n);
                run.Quorvel();
                ::_exit(run.passed < n ? 3 : 4);
            }
            int status = 0;
            QCOMPARE(::waitpid(child, &status, 0), child);
            if (WIFEXITED(status)) {
                // A normal exit ends the whole test. n > 10 requires that more than ten kill
                // points were exercised before that.
                QCOMPARE(WEXITSTATUS(status), 3);
                QVERIFY2(n > 10, "fewer steps than an apply has");
                return;
            }
            QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
            // Right after the kill, each target must hold one whole version, never a partly
            // written file.
            const QByteArray quorvel = readAll(s.program(QStringLiteral("quorvel")));
            QVERIFY2(quorvel == "old quorvel" || quorvel == "new quorvel", qPrintable(at));
            const QByteArray help = readAll(s.program(QStringLiteral("help/index.html")));
            QVERIFY2(help == "<html>old</html>" || help == "<html>new</html>", qPrintable(at));

            // The staged file may already be gone at this step. When it is still there, its first
            // byte changes from 'n' to 'N', so its signature no longer holds.
            if (refusedAfter && QFileInfo::exists(s.upd(QStringLiteral("quorvel_")))) {
                QByteArray bytes = readAll(s.upd(QStringLiteral("quorvel_")));
                bytes[0] = 'N';
                writeFile(s.upd(QStringLiteral("quorvel_")), bytes);
            }
            const bool applied = clsAtualizacao(s.bar, s.clock).Quorvel();
            // After the rerun, the live set is the new set whole, or, only when the update was
            // spoiled, the old set whole.
            QVERIFY2(set(QString()) == newSet || (refusedAfter && set(QString()) == oldSet),
                     qPrintable(at + QLatin1Char(' ') + QString::fromLatin1(set(QString()))));
            if (applied) {
                // An applied rerun must leave the old set in the .bak copies, even when the killed
                // run had already written some of them.
                QVERIFY2(set(QStringLiteral(".bak")) == oldSet,
                         qPrintable(at + QLatin1Char(' ') + QString::fromLatin1(set(".bak"))));
            }
            for (const QString& dir : {s.home.programs(), s.program(QStringLiteral("help"))}) {
                for (const QString& f : entries(dir))
                    QVERIFY2(!f.endsWith(QStringLiteral(".new")) &&
                                 f != QStringLiteral("update.journal"),
                             qPrintable(at + QLatin1Char(' ') + f));
            }
            QVERIFY2(!QFileInfo::exists(quorlink::ArquivoInicioAutomatico()), qPrintable(at));
            // Only the plain rerun must free the lock; a refused one keeps it.
            if (!refusedAfter)
                QVERIFY2(!quorlink::Atualizar().SistemaTravado(), qPrintable(at));
        }
    }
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
    // A companion with no update file beside it counts as nothing to apply, not as a refused file.
    if (how == QLatin1String("sig"))
        writeFile(s.upd(QStringLiteral("quorvel_.sig")), "Quorvel_202601011001.upd\nAAAA\n");
    QVERIFY(!clsAtualizacao(s.bar, s.clock).Quorvel());
    expectFailureEnd(s, report(quorvel::kUserError, stepFiveText()));
}

void TestUpdater::badNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("number");
    QTest::addColumn<QString>("description");
    // A file named just "_" or naming a program outside the table is refused with the
    // stepSevenText wording.
    QTest::newRow("the unknown-name file") << "_" << quorvel::kUserError << stepSevenText();
    QTest::newRow("a program of no table")
        << "nortzip.dll_" << quorvel::kUserError << stepSevenText();
    // A name with no '_' fails with a different error number and description from the other rows.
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
    // The staged content equals the updater binary that Setup already put in place.
    stage(s, QStringLiteral("quorrenew_"), QStringLiteral("Quorrenew_202601011001.upd"),
          "new updater, put by the check");
    const QStringList before = entries(s.home.programs());
    // Even with nothing copied, the run counts as a success and releases the lock.
    QVERIFY(clsAtualizacao(s.bar, s.clock).Quorvel());
    QCOMPARE(s.home.ui.texts(), QStringList{kSuccess});
    QCOMPARE(s.home.ui.shown.front().title,
             QStringLiteral("TREVALINOS Seguros - Atualização do Sistema Quorvel"));
    QCOMPARE(s.home.ui.shown.front().icon, quorvel::Icon::Warning);
    // Nothing copied: the check already put the updater in place.
    QCOMPARE(entries(s.home.programs()), before);
    QCOMPARE(readAll(s.program(QStringLiteral("quorvel"))), QByteArray("old quorvel"));
    QCOMPARE(quorlink::LerConfiguracao(quorlink::chave::kTrava), QStringLiteral("DEST"));
    // The updater's version is still recorded as applied.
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
        // Flips the lowest bit of one byte after signing, so the content no longer matches its
        // signature.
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
    // No .bak of the help file exists, so the good file staged first was not touched either.
    QVERIFY(!QFileInfo::exists(s.program(QStringLiteral("help/index.html.bak"))));
}

void TestUpdater::displaysAndWaitsInOrder() {
    Setup s;
    stage(s, QStringLiteral("quorvel_"), QStringLiteral("Quorvel_202601011001.upd"), "new quorvel");
    // The help file has a different version from the program, so the check below shows that each
    // program's version is recorded on its own.
    stage(s, QStringLiteral("quorvelhlp.html_"), QStringLiteral("QuorvelHlp_202602011001.upd"),
          "<html>new</html>");
    QVERIFY(clsAtualizacao(s.bar, s.clock).Quorvel());

    QStringList expected;
    // Adds one expected display line for each value from FROM to TO.
    const auto show = [&](const QString& avi, const QString& label, int from, int to, int max) {
        for (int v = from; v <= to; ++v)
            expected << QStringLiteral("show %1|%2|%3/%4").arg(avi, label).arg(v).arg(max);
    };
    const QString wait = QStringLiteral("wait 10000");
    // Each search phase steps its bar from 1 to 100 of 100 before its 10-second wait.
    show(QStringLiteral("FindComp.avi"),
         QStringLiteral("Procurando Atualizações disponíveis em seu computador..."), 1, 100, 100);
    expected << wait;
    show(QStringLiteral("FindFile.avi"), QStringLiteral("Procurando arquivos de atualização..."), 1,
         100, 100);
    expected << wait << wait;
    // In the apply phase there is one display for each staged file, value k of 2, followed by two
    // waits.
    for (int k = 1; k <= 2; ++k) {
        show(QStringLiteral("FileMove.avi"),
             QStringLiteral("Atualizando o Sistema com os arquivos encontrados..."), k, k, 2);
        expected << wait << wait;
    }
    show(QStringLiteral("FileDelPermanente.avi"),
         QStringLiteral("Excluindo arquivos temporários..."), 1, 100, 100);
    // On success the message comes before the closing display; on failure (see
    // secondRenameFailsFirstIsRestored) the window closes first.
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
    // The rename onto the help file fails, after the program file has already been put in place.
    FailingRename updater(s.bar, s.clock, help);
    QVERIFY(!updater.Quorvel());
    // The first file was in place before the second failed; the window
    // closes before the report.
    const QString lines = s.journal.lines.join(QLatin1Char('\n'));
    // The second file's display comes and then the window closes before the report message.
    QVERIFY(lines.contains(
        QStringLiteral("show FileMove.avi|Atualizando o Sistema com os arquivos "
                       "encontrados...|2/2\nwait 10000\nclose FileDelPermanente.avi|Excluindo "
                       "arquivos temporários...|0/100\nmessage TREVALINOS Seguros")));
    // The report names the path that could not be replaced; expectFailureEnd then requires the
    // program file to be back to its old content.
    expectFailureEnd(s, report(quorvel::kUserError,
                               QStringLiteral("Não foi possível substituir o arquivo ") + help));
}

void TestUpdater::waitLetsEventsRun() {
    LibraryHome home;
    Journal journal;
    RecordingBar bar(journal);
    // A real clock, so the wait really takes time.
    RelogioDoSistema clock;
    bool ran = false;
    QTimer::singleShot(50, this, [&] { ran = true; });
    QElapsedTimer t;
    t.start();
    // An argument of 1 must take at least 1000 ms, and the 50 ms timer must fire during it, so the
    // wait keeps processing events.
    clsAtualizacao(bar, clock).Esperar(1);
    QVERIFY(ran);
    QVERIFY(t.elapsed() >= 1000);
    QCOMPARE(home.ui.busyDepth, 0);
}

// The real shared window, looked at while the updater waits.
void TestUpdater::progressWindow() {
    Setup s;
    stage(s, QStringLiteral("quorvel_"), QStringLiteral("Quorvel_202601011001.upd"), "new quorvel");
    // The real progress bar, so its shared window can be inspected while the fake clock waits.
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
    // The first wait comes after the first search phase has filled its bar. The window title
    // starts with a space and the clip name is lower case, as the real bar shows them.
    QCOMPARE(seen.first(), QStringLiteral(" Quorvel - Atualização do Sistema...|findcomp.avi|"
                                          "Procurando Atualizações disponíveis em seu "
                                          "computador...|100/100"));
    // With one staged file, the apply display reads 1 of 1.
    QVERIFY(
        seen.contains(QStringLiteral(" Quorvel - Atualização do Sistema...|filemove.avi|"
                                     "Atualizando o Sistema com os arquivos "
                                     "encontrados...|1/1")));
    // The shared window no longer exists once the run is over.
    QVERIFY(!quorlink::BarraDeProgresso::janela());
}

// QTEST_MAIN creates the application object that the window, the timer and the event processing in
// these tests need.
QTEST_MAIN(TestUpdater)
#include "tst_updater.moc"
