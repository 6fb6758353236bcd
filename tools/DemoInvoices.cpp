#include "tools/DemoInvoices.h"

#include <QDir>
#include <QFile>

#include "exchange/Recepcao.h"
#include "insurer/ReceivedFileWriter.h"
#include "session/Sessao.h"

namespace quorvel::demo {

namespace {

struct Demo {
    const char* code;
    exchange::Variant variant;
    ModoRecepcao invoiceMode;
    quint32 seed;
    int invoice;
};

constexpr Demo kDemos[] = {
    {"34567890123", exchange::Variant::Short, ModoRecepcao::Antigo, 31, 204711},
    {"45678901234", exchange::Variant::Long, ModoRecepcao::Novo, 47, 1305150},
};
constexpr int kLives = 40;

QString write(const Sessao& s, const insurer::FileRequest& req) {
    const QString path =
        QDir(s.paths.recDir()).filePath(QString(req.kind) + req.code + QStringLiteral(".TXT"));
    insurer::writeReceivedFile(
        path, insurer::encodeFile(insurer::layOut(insurer::buildRecords(req), req.variant)));
    return path;
}

void receive(Sessao& s, const QString& path, ModoRecepcao mode, bool initialLoad) {
    exchange::RECEPCAO rec(s);
    rec.modo = mode;
    rec.Recebe(path, initialLoad);
    QFile::remove(path);
}

}  // namespace

QStringList receiveDemoInvoices(Sessao& s) {
    QStringList codes;
    for (const Demo& d : kDemos) {
        insurer::FileRequest req;
        req.code = QLatin1String(d.code);
        req.seed = d.seed;
        req.lives = kLives;
        req.today = s.clock.today();
        s.CodSubgrupo = req.code;
        // Every initial load comes in the short layout; a migrated
        // subgroup's invoices come in the long one.
        req.kind = QLatin1Char('C');
        req.variant = exchange::Variant::Short;
        const std::vector<insurer::SimLife> loaded = insurer::livesOf(insurer::buildRecords(req));
        receive(s, write(s, req), ModoRecepcao::Antigo, true);

        // The month's invoice bills every kind of movement.
        req.kind = QLatin1Char('M');
        req.variant = d.variant;
        req.invoice = d.invoice;
        req.billed = loaded;
        static constexpr int kMoves[] = {0, 0, 1, 0, 2, 0, 7, 0};
        for (std::size_t i = 0; i < req.billed.size(); ++i)
            req.billed[i].tpmov = kMoves[i % 8];
        receive(s, write(s, req), d.invoiceMode, false);
        codes << req.code;
    }
    s.CodSubgrupo = kNoSubgroup;
    return codes;
}

}  // namespace quorvel::demo
