// years: a subgroup of 50,000 lives with five years of monthly invoices
// (60 invoices, 3,000,000 VIDAS rows, made in SQL from one received
// invoice) receives the next invoice through the reception, and every
// screen is timed over the result; beside each figure, the same on a fresh
// subgroup with one invoice receiving the same next invoice. Every figure
// alternates between the two sides, so that the machine's other work falls
// on both alike: the receptions (and the statement, once) each in a process
// of its own, so that peak memory is the side's own, then the screens and
// the backup in this process. Timed figures are the best of three.
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QSqlQueryModel>
#include <QTextStream>
#include <algorithm>
#include <memory>

#include "common/Clock.h"
#include "common/UserInteraction.h"
#include "database/Database.h"
#include "documents/ControlLists.h"
#include "documents/InvoiceLivesModel.h"
#include "documents/InvoiceMenu.h"
#include "documents/InvoiceViewer.h"
#include "documents/StatementPdf.h"
#include "exchange/Recepcao.h"
#include "movement/MovementQuery.h"
#include "session/Sessao.h"
#include "session/Startup.h"
#include "shell/SubgroupPanel.h"
#include "tools/bench/Backup.h"
#include "tools/bench/Bench.h"
#include "tools/bench/EarlierInvoices.h"
#include "tools/bench/InvoiceSetup.h"

namespace quorvel::bench {

namespace {

const QString kName = QStringLiteral("years");
const InvoiceSetup kSetup{QStringLiteral("12345678901"), 37, 50000, 8000, true};
constexpr int kHistory = 60;  // invoices before the one received
constexpr int kRuns = 3;

struct Figura {
    QString nome;
    double valor = 0;
    QString unidade;
};
using Figuras = QList<Figura>;

// A side's figures cross from its process in a file, one a line.
void gravar(const QString& path, const Figuras& fs) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return;
    QTextStream out(&f);
    for (const Figura& x : fs)
        out << x.nome << ' ' << QString::number(x.valor, 'g', 12) << ' ' << x.unidade << '\n';
}

Figuras ler(const QString& path) {
    Figuras fs;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return fs;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QStringList p = in.readLine().split(QLatin1Char(' '));
        if (p.size() >= 2)
            fs.append({p.at(0), p.at(1).toDouble(), p.value(2)});
    }
    return fs;
}

// What runs in a side's own process: one reception of the next invoice on
// a fresh copy of BASE in DIR (BASE is the installation before it, FATURA
// its file) and, when STATEMENT, the statement of the invoice received: the
// heavy work, whose peak memory counts.
int medirLado(const QString& base, const QString& dir, const QString& fatura, bool statement,
              const QString& saida) {
    Figuras fs;
    freshCopy(base, dir);
    RecordingInteraction ui;
    SystemClock clock;
    Database db(QStringLiteral("bench-reception"));
    Sessao s(db, ui, clock, Paths(dir));
    if (!db.open(s.paths.database()))
        return 1;
    s.SelecionarSubgrupo(kSetup.code);
    exchange::RECEPCAO rec(s);
    rec.modo = ModoRecepcao::Antigo;
    try {
        fs.append({QStringLiteral("reception"), seconds([&] { rec.Recebe(fatura, false); }),
                   QStringLiteral("s")});
    } catch (const Error& e) {
        QTextStream(stderr) << "years: " << e.source() << ": " << e.description() << Qt::endl;
        return 1;
    }
    if (statement) {
        const qint64 nova =
            db.count(QStringLiteral("SELECT max(FAT_FATURA) FROM FATURA WHERE FAT_CODSBG = ?"),
                     {kSetup.code});
        QString pdf;
        fs.append(
            {QStringLiteral("statement"), seconds([&] {
                 pdf = documents::SalvarFaturaPdf(db, ui, s.paths, {kSetup.code, nova, 0, false});
             }),
             QStringLiteral("s")});
        QFile::remove(pdf);
    }
    fs.append({QStringLiteral("peak_rss"), peakRssMb(), QStringLiteral("MB")});
    gravar(saida, fs);
    return 0;
}

// The best (least) of each figure of RUNS, the peak memory the largest.
Figuras melhores(const QList<Figuras>& runs) {
    Figuras out;
    for (const Figuras& run : runs) {
        for (const Figura& f : run) {
            auto it = std::find_if(out.begin(), out.end(),
                                   [&](const Figura& x) { return x.nome == f.nome; });
            if (it == out.end())
                out.append(f);
            else if (f.nome == QLatin1String("peak_rss"))
                it->valor = std::max(it->valor, f.valor);
            else
                it->valor = std::min(it->valor, f.valor);
        }
    }
    return out;
}

// One side opened as the program opens it, for the screens' figures.
struct Lado {
    RecordingInteraction ui;
    SystemClock clock;
    Database db;
    Sessao s;
    explicit Lado(const QString& dir, const QString& name)
        : db(name), s(db, ui, clock, Paths(dir)) {}
};

// The screens' figures of both sides, each run alternating between them so
// that the machine's other work falls on both alike; the best of kRuns.
void medirTelas(Lado& fresco, Lado& anos, Figuras (&lados)[2]) {
    Lado* ls[2] = {&fresco, &anos};
    const auto ms = [&](const QString& nome, const std::function<void(Lado&)>& fn) {
        double best[2] = {1e9, 1e9};
        for (int run = 0; run < kRuns; ++run) {
            for (int i = 0; i < 2; ++i)
                best[i] = std::min(best[i], seconds([&] { fn(*ls[i]); }) * 1000.0);
        }
        for (int i = 0; i < 2; ++i)
            lados[i].append({nome, best[i], QStringLiteral("ms")});
    };
    const QString code = kSetup.code;
    ms(QStringLiteral("startup"), [](Lado& l) {
        l.db.close();
        Startup(l.s, [] { return false; }).run();
    });
    ms(QStringLiteral("select"), [&](Lado& l) {
        SubgroupPanel::load(l.db, code);
        l.s.SelecionarSubgrupo(code);
    });
    ms(QStringLiteral("invoice_list"), [](Lado& l) {
        documents::InvoiceMenu m(l.s);
        m.abrir();
    });
    const auto visualizador = [&](Lado& l, const char* agregado) {
        const qint64 numero =
            l.db.count(QStringLiteral("SELECT %1(FAT_FATURA) FROM FATURA WHERE FAT_CODSBG = ?")
                           .arg(QLatin1String(agregado)),
                       {code});
        documents::InvoiceViewer v(l.db, code, numero, 0);
        v.abrir();
        documents::InvoiceLivesModel model(l.db, v);
        model.carregar(documents::Exibir::Todos, QString());
    };
    ms(QStringLiteral("viewer_oldest"), [&](Lado& l) { visualizador(l, "min"); });
    ms(QStringLiteral("viewer_newest"), [&](Lado& l) { visualizador(l, "max"); });
    ms(QStringLiteral("controls"), [&](Lado& l) {
        documents::listaDeControle(l.db, code);
        documents::listaDeValidacao(l.db, code);
    });
    ms(QStringLiteral("consultation"), [&](Lado& l) {
        l.s.Modo = QStringLiteral("consultar");
        const MovementQuery q(l.s);
        q.Obtem_Qtde_Movim();
        const MovementQuery::Consulta c =
            q.CARREGA_DATAGRID(MovementQuery::Tipo::Todos, MovementQuery::Chave::Nome, {});
        std::unique_ptr<QSqlQueryModel> m(l.db.model(c.sql, c.valores, nullptr));
    });
    // The backup and its floor, alternating as well.
    for (int i = 0; i < 2; ++i) {
        lados[i].append({QStringLiteral("invoices"),
                         double(ls[i]->db.count(QStringLiteral("SELECT count(*) FROM FATURA"))),
                         QString()});
    }
    BackupFigures b[2];
    for (int run = 0; run < kRuns; ++run) {
        for (int i = 0; i < 2; ++i) {
            const BackupFigures one = measureBackup(ls[i]->s, 1);
            b[i].seconds = run == 0 ? one.seconds : std::min(b[i].seconds, one.seconds);
            b[i].floor = run == 0 ? one.floor : std::min(b[i].floor, one.floor);
        }
    }
    for (int i = 0; i < 2; ++i) {
        QFile::remove(ls[i]->s.paths.backup());
        lados[i].append({QStringLiteral("backup"), b[i].seconds, QStringLiteral("s")});
        lados[i].append({QStringLiteral("backup_floor"), b[i].floor, QStringLiteral("s")});
        const VidasSize size = vidasSize(ls[i]->db);
        lados[i].append({QStringLiteral("size"), double(size.fileBytes) / double(1 << 20),
                         QStringLiteral("MB")});
        lados[i].append({QStringLiteral("vidas_rows"), double(size.rows), QString()});
        lados[i].append({QStringLiteral("vidas_table_bytes_per_row"), size.tableBytesPerRow,
                         QStringLiteral("B")});
        lados[i].append({QStringLiteral("vidas_index_bytes_per_row"), size.indexBytesPerRow,
                         QStringLiteral("B")});
    }
}

bool historia(const QString& dir) {
    Database db(QStringLiteral("bench-history"));
    if (!db.open(QDir(dir).filePath(QStringLiteral("quorvel.db"))))
        return false;
    try {
        addEarlierInvoices(db, kSetup.code, kSetup.invoice, kHistory - 1);
    } catch (const Error& e) {
        QTextStream(stderr) << "years: " << e.description() << Qt::endl;
        return false;
    }
    return true;
}

}  // namespace

int runYears(const QString& workDir) {
    QTextStream err(stderr);
    const QString fresh = QDir(workDir).filePath(QStringLiteral("fresh"));
    const QString years = QDir(workDir).filePath(QStringLiteral("years"));
    const QString fatura = QDir(workDir).filePath(QStringLiteral("proxima.txt"));
    QDir().mkpath(fresh);
    InvoiceSetup proxima = kSetup;
    ++proxima.invoice;
    if (!prepareInstallation(fresh, kSetup) || !writeSimulatorFileApart(fatura, proxima)) {
        err << "years: preparação falhou" << Qt::endl;
        return 1;
    }
    freshCopy(fresh, years);
    if (!apart([&] { return historia(years) ? 0 : 1; })) {
        err << "years: histórico falhou" << Qt::endl;
        return 1;
    }
    ::sync();

    // The receptions alternate between the sides, each in a process of its
    // own; the last of each side keeps its result and prints the statement.
    Figuras lados[2];
    const QString bases[2] = {fresh, years};
    QString dirs[2];
    QList<Figuras> runs[2];
    for (int run = 0; run < kRuns; ++run) {
        for (int i = 0; i < 2; ++i) {
            const QString saida = bases[i] + QStringLiteral(".figuras");
            dirs[i] = bases[i] + QStringLiteral("-run");
            const bool last = run == kRuns - 1;
            if (!apart([&] { return medirLado(bases[i], dirs[i], fatura, last, saida); })) {
                err << "years: medição falhou" << Qt::endl;
                return 1;
            }
            runs[i].append(ler(saida));
        }
    }
    for (int i = 0; i < 2; ++i)
        lados[i] = melhores(runs[i]);
    {
        Lado fresco(dirs[0], QStringLiteral("bench-fresh"));
        Lado anos(dirs[1], QStringLiteral("bench-years"));
        medirTelas(fresco, anos, lados);
    }
    for (const QString& dir : dirs)
        QDir(dir).removeRecursively();
    for (const Figura& y : lados[1]) {
        const auto f = std::find_if(lados[0].cbegin(), lados[0].cend(),
                                    [&](const Figura& x) { return x.nome == y.nome; });
        figure(kName, y.nome, y.valor, y.unidade);
        if (f == lados[0].cend())
            continue;
        figure(kName, y.nome + QStringLiteral("_fresh"), f->valor, f->unidade);
        if (f->valor > 0)
            figure(kName, y.nome + QStringLiteral("_ratio"), y.valor / f->valor, QString());
    }
    const auto valor = [](const Figuras& fs, const QString& nome) {
        for (const Figura& x : fs) {
            if (x.nome == nome)
                return x.valor;
        }
        return -1.0;
    };
    for (int i = 0; i < 2; ++i) {
        const double floor = valor(lados[i], QStringLiteral("backup_floor"));
        if (floor > 0)
            figure(
                kName,
                i == 0 ? QStringLiteral("backup_fresh_vs_copy") : QStringLiteral("backup_vs_copy"),
                valor(lados[i], QStringLiteral("backup")) / floor, QString());
    }
    return 0;
}

}  // namespace quorvel::bench
