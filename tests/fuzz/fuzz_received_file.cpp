// A received file of any bytes, through the completeness check and then the
// reception on a scratch database that holds one subgroup after its initial
// load. The first byte chooses the reception mode, whether it is an initial
// load, and whether the harness scrambles the lines itself (so that the
// fuzzer can work on plain text). Promises: the check and the reception
// agree (an incomplete file or one over the bounds is never received), a
// refusal is a quorvel::Error that leaves the tables as they were, and a
// reception releases the subgroup and leaves a sound database.
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <cstdint>

#include "FuzzCheck.h"
#include "common/Clock.h"
#include "common/Error.h"
#include "common/Scrambler.h"
#include "common/UserInteraction.h"
#include "database/Database.h"
#include "database/Schema.h"
#include "exchange/Recepcao.h"
#include "exchange/ReceptionCheck.h"
#include "insurer/ReceivedFileWriter.h"
#include "session/Sessao.h"

using namespace quorvel;
using namespace quorvel::exchange;

namespace {

const QString kCode = QStringLiteral("12345678901");
const QDate kToday(2026, 12, 12);

struct Scratch {
    QTemporaryDir dir;
    Database db{QStringLiteral("fuzz")};
    FixedClock clock{kToday};
    QByteArray before;  // digest of the tables after the initial load
};
Scratch* g = nullptr;

// The tables a reception writes, as one digest.
QByteArray digest(Database& db) {
    QCryptographicHash h(QCryptographicHash::Sha256);
    for (const char* t : {"PARAMETRO", "MOVIMENTO", "VIDAS", "FATURA", "LAYOUT", "BOLETO"}) {
        ResultSet r = db.query(QStringLiteral("SELECT * FROM ") + QLatin1String(t) +
                               QStringLiteral(" ORDER BY 1, 2, 3"));
        const QSqlRecord rec = r.record();
        while (r.next()) {
            for (int i = 0; i < rec.count(); ++i) {
                h.addData(r.value(rec.fieldName(i)).toString().toUtf8());
                h.addData(QByteArrayView("|"));
            }
            h.addData(QByteArrayView("\n"));
        }
        h.addData(QByteArrayView(t));
    }
    return h.result();
}

// Lines scrambled here when the input is plain text; a line that cannot be
// scrambled (a control byte) goes as it came.
QByteArray scrambled(const QByteArray& plain) {
    QByteArray out;
    out.reserve(plain.size());
    qsizetype from = 0;
    while (from <= plain.size()) {
        qsizetype end = plain.indexOf("\r\n", from);
        const bool last = end < 0;
        if (last)
            end = plain.size();
        QByteArray line = plain.mid(from, end - from);
        try {
            line = Embaralha_Linha(line);
        } catch (const Error&) {
        }
        out += line;
        if (last)
            break;
        out += "\r\n";
        from = end + 2;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    g = new Scratch;
    FUZZ_CHECK(g->dir.isValid());
    Paths paths(g->dir.path());
    paths.ensureFolders();
    FUZZ_CHECK(g->db.open(paths.database()));
    db::createSchema(g->db);

    insurer::FileRequest req;
    req.kind = QLatin1Char('C');
    req.variant = Variant::Short;
    req.code = kCode;
    req.seed = 7;
    req.lives = 6;
    req.invoice = 321;
    req.today = kToday;
    const QString load = g->dir.filePath(QStringLiteral("C") + kCode + QStringLiteral(".TXT"));
    insurer::writeReceivedFile(
        load, insurer::encodeFile(insurer::layOut(insurer::buildRecords(req), req.variant)));
    RecordingInteraction ui;
    Sessao s(g->db, ui, g->clock, paths);
    s.CodSubgrupo = kCode;
    RECEPCAO rec(s);
    rec.modo = ModoRecepcao::Antigo;
    FUZZ_CHECK(rec.Recebe(load, true));
    QFile::remove(load);
    g->before = digest(g->db);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const uint8_t how = data[0];
    const ModoRecepcao modo = (how & 3) == 0   ? ModoRecepcao::Antigo
                              : (how & 3) == 1 ? ModoRecepcao::Novo
                                               : ModoRecepcao::Transferencia;
    const bool cargaInicial = (how & 4) != 0;
    QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    if (how & 8)
        bytes = scrambled(bytes);

    Paths paths(g->dir.path());
    const QString path = paths.recDir() + QStringLiteral("/M") + kCode + QStringLiteral(".TXT");
    {
        QFile f(path);
        FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(f.write(bytes) == bytes.size());
    }
    // The check refuses a file over its bounds outright; the reception must
    // refuse it too.
    bool completo = false;
    try {
        completo = arquivoCompleto(examinarRecebido(path), modo,
                                   !cargaInicial && modo != ModoRecepcao::Transferencia);
    } catch (const Error& e) {
        FUZZ_CHECK(recusaPorLimite(e.description()));
    }

    RecordingInteraction ui;
    Sessao s(g->db, ui, g->clock, paths);
    FUZZ_CHECK(s.SelecionarSubgrupo(kCode) == Sessao::Selecao::Selecionado);
    Transaction scratch(g->db);  // never committed: every input starts from the same state
    RECEPCAO rec(s);
    rec.modo = modo;
    bool recebido = false;
    try {
        recebido = rec.Recebe(path, cargaInicial);
        FUZZ_CHECK(recebido);
    } catch (const Error& e) {
        FUZZ_CHECK(e.source() == kRecebeSource);
        FUZZ_CHECK(!e.description().isEmpty());
    }
    if (!recebido) {
        FUZZ_CHECK(digest(g->db) == g->before);
        return 0;
    }
    FUZZ_CHECK(completo);
    FUZZ_CHECK(
        g->db.scalar(QStringLiteral("SELECT SBG_BLOQ FROM PARAMETRO WHERE SBG_CODSBG = ?"), {kCode})
            .toInt() == 0);
    FUZZ_CHECK(!ui.progressOpen);
    FUZZ_CHECK(g->db.scalar(QStringLiteral("PRAGMA integrity_check")).toString() ==
               QStringLiteral("ok"));
    return 0;
}
