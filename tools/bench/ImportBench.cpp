// import: a subgroup of 25,000 lives and an HR file of 50,000 lines from the
// simulator (those 25,000, one in five changed, and 25,000 new), validated
// and imported. Floor: the sqlite3 shell inserting the 50,000 resulting
// MOVIMENTO rows in one transaction. Each side runs three times on a fresh
// copy and the best run counts.
#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTextStream>
#include <algorithm>

#include "common/Clock.h"
#include "common/UserInteraction.h"
#include "database/Database.h"
#include "import/ImportPass.h"
#include "import/ImportacaoRH.h"
#include "import/StandardLayout.h"
#include "insurer/HrFile.h"
#include "movement/MovementWriters.h"
#include "session/Sessao.h"
#include "tools/bench/Bench.h"
#include "tools/bench/MovementData.h"

namespace quorvel::bench {

namespace {

const QString kName = QStringLiteral("import");
constexpr int kLinhas = 50000;
constexpr int kConhecidas = 25000;
// The large file: lines of the simulator, 50,000 of one seed at a time so
// that the lives stay distinct and the writer's memory small.
constexpr qint64 kBytesGrande = qint64(200) * 1000 * 1000;
const QString kArquivoGrande = QStringLiteral("RH200.TXT");

QByteArray arquivoDoSimulador(quint32 seed, int vidas) {
    insurer::HrRequest req;
    req.layout = insurer::HrLayout::Current;
    req.seed = seed;
    req.lives = vidas;
    req.tpident = 1;
    req.today = QDate::currentDate();
    return insurer::makeHrFile(req).bytes;
}

// The installation and the file, built in a child process so that their
// memory does not count in the benchmark's peak.
int preparar(const QString& dir) {
    QTextStream err(stderr);
    makeMovementDatabase(dir, 0, false);
    const QByteArray bytes = arquivoDoSimulador(24, kLinhas);
    QFile f(QDir(dir).filePath(QStringLiteral("RH.TXT")));
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return 1;
    f.close();

    RecordingInteraction ui;
    SystemClock clock;
    Database db(QStringLiteral("bench-import-setup"));
    Sessao s(db, ui, clock, Paths(dir));
    if (!db.open(s.paths.database()) ||
        s.SelecionarSubgrupo(kBenchSubgroup) != Sessao::Selecao::Selecionado)
        return 1;
    DestinoMovimento destino;
    destino.codigoSelecionado = kBenchSubgroup;
    Transaction tx(db);
    int i = 0;
    for (const QByteArray& linha : importacao::linhasDoArquivo(bytes)) {
        if (i == kConhecidas)
            break;
        MovimentoValores v =
            importacao::valoresDoRegistro(importacao::lerLinhaAtual(linha, s.parametros, clock));
        v.MOV_TPMOV = 0;
        v.MOV_CERTIFIC = QString::number(500000 + i);
        // One in five differs from its line.
        if (i % 5 == 0)
            v.MOV_NOME += QStringLiteral(" ANTIGO");
        TABELA_MOVIM_INCL(db, ui, destino, v);
        ++i;
    }
    tx.commit();
    db.close();
    return 0;
}

int prepararGrande(const QString& dir) {
    QFile f(QDir(dir).filePath(kArquivoGrande));
    if (!f.open(QIODevice::WriteOnly))
        return 1;
    for (quint32 seed = 1000; f.size() < kBytesGrande; ++seed) {
        const QByteArray bytes = arquivoDoSimulador(seed, kLinhas);
        if (f.write(bytes) != bytes.size())
            return 1;
    }
    return 0;
}

bool prepararFilho(const QString& dir, int (*preparo)(const QString&) = &preparar) {
    const pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0)
        _exit(preparo(dir));
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// One import in DIR: the seconds from the start of the validation to the
// end of the import (the backup before it aside), or a negative number.
double importarUmaVez(const QString& dir, bool guardarPiso, QString& pisoDb, QString& sqlFile) {
    QTextStream err(stderr);
    RecordingInteraction ui;
    SystemClock clock;
    Database db(QStringLiteral("bench-import"));
    Sessao s(db, ui, clock, Paths(dir));
    if (!db.open(s.paths.database()))
        return -1;
    s.SelecionarSubgrupo(kBenchSubgroup);
    bool falhou = false;
    importacao::ImportacaoRH imp(s, [&](const Error& e) {
        falhou = true;
        err << e.source() << ": " << e.description() << Qt::endl;
    });
    QElapsedTimer relogio;
    imp.setProgresso([&relogio](qint64, qint64) {
        if (!relogio.isValid())
            relogio.start();
    });
    const auto r = imp.importar(QDir(dir).filePath(QStringLiteral("RH.TXT")), false);
    const double t = double(relogio.nsecsElapsed()) / 1e9;
    if (falhou || r != importacao::ImportacaoRH::Resultado::Importado) {
        err << "import: não importou" << Qt::endl;
        return -1;
    }
    const qint64 linhas = db.count(QStringLiteral("SELECT count(*) FROM MOVIMENTO"));
    const qint64 alteradas =
        db.count(QStringLiteral("SELECT count(*) FROM MOVIMENTO WHERE MOV_TPMOV = 2"));
    // The generator may give two lives one CPF: the second is set aside.
    if (linhas + imp.desprezadas() != kLinhas || alteradas < kConhecidas / 5 - 100) {
        err << "import: " << linhas << " linhas, " << alteradas << " alteradas, "
            << imp.desprezadas() << " desprezadas" << Qt::endl;
        return -1;
    }
    if (guardarPiso && !prepareInsertFloor(db, dir, QStringLiteral("MOVIMENTO"), pisoDb, sqlFile)) {
        err << "import: piso não pôde ser preparado" << Qt::endl;
        return -1;
    }
    return t;
}

}  // namespace

int runImport(const QString& workDir) {
    QTextStream err(stderr);
    const QString base = QDir(workDir).filePath(QStringLiteral("base"));
    QDir().mkpath(base);
    if (!prepararFilho(base)) {
        err << "import: preparação falhou" << Qt::endl;
        return 1;
    }
    const int rc = bestAgainstFloor(kName, base, workDir, &importarUmaVez);
    if (rc != 0)
        return rc;
    // The large file in a process of its own, so that its peak is its own.
    const QString grande = QDir(workDir).filePath(QStringLiteral("grande"));
    freshCopy(base, grande);
    if (!prepararFilho(grande, &prepararGrande)) {
        err << "import: arquivo de 200 MB não pôde ser escrito" << Qt::endl;
        return 1;
    }
    QProcess filho;
    filho.setProcessChannelMode(QProcess::ForwardedChannels);
    filho.start(QCoreApplication::applicationFilePath(), {kImportGrande, grande});
    if (!filho.waitForFinished(-1) || filho.exitStatus() != QProcess::NormalExit)
        return 1;
    return filho.exitCode();
}

int runImportGrande(const QString& dir) {
    QTextStream err(stderr);
    RecordingInteraction ui;
    SystemClock clock;
    Database db(QStringLiteral("bench-import-grande"));
    Sessao s(db, ui, clock, Paths(dir));
    if (!db.open(s.paths.database()) ||
        s.SelecionarSubgrupo(kBenchSubgroup) != Sessao::Selecao::Selecionado)
        return 1;
    bool falhou = false;
    importacao::ImportacaoRH imp(s, [&](const Error& e) {
        falhou = true;
        err << e.source() << ": " << e.description() << Qt::endl;
    });
    QElapsedTimer relogio;
    relogio.start();
    const auto r = imp.importar(QDir(dir).filePath(kArquivoGrande), false);
    const double t = double(relogio.nsecsElapsed()) / 1e9;
    if (falhou || r != importacao::ImportacaoRH::Resultado::Importado) {
        err << "import: o arquivo de 200 MB não foi importado" << Qt::endl;
        return 1;
    }
    figure(kName, QStringLiteral("lines_200mb"),
           double(db.count(QStringLiteral("SELECT count(*) FROM MOVIMENTO"))), QString());
    figure(kName, QStringLiteral("seconds_200mb"), t, QStringLiteral("s"));
    figure(kName, QStringLiteral("peak_rss_200mb"), peakRssMb(), QStringLiteral("MB"));
    return 0;
}

}  // namespace quorvel::bench
