// quorvel-insurer: the insurer's side of the exchange, for tests, benchmarks
// and the demo.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <QThread>

#include "common/Dates.h"
#include "common/Error.h"
#include "import/ImportText.h"
#include "insurer/Billing.h"
#include "insurer/HrFile.h"
#include "insurer/ReceivedFileWriter.h"
#include "session/Sessao.h"

using namespace quorvel;

namespace {

// Turns the options into a FileRequest and a Faults, then runs buildRecords, layOut, encodeFile
// and writeReceivedFile in that order. A bad or missing option exits with 2. An unreadable earlier
// file or a thrown Error exits with 1. On success it prints only the path written.
int receivedFile(const QStringList& args) {
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral(
        "Writes a received file (scrambled, CR LF, Windows-1252) for one subgroup."));
    p.addHelpOption();
    // Options given a value name take a value, and those given a fourth string fall back to it.
    // The others are plain switches read with isSet.
    p.addOptions({
        {QStringLiteral("kind"), QStringLiteral("M (invoice), C (initial load) or P (transfer)."),
         QStringLiteral("K"), QStringLiteral("M")},
        {QStringLiteral("layout"), QStringLiteral("short or long."), QStringLiteral("L"),
         QStringLiteral("short")},
        {QStringLiteral("subgroup"), QStringLiteral("11-digit subgroup code."),
         QStringLiteral("CODE")},
        {QStringLiteral("seed"), QStringLiteral("Seed of the generated values."),
         QStringLiteral("N"), QStringLiteral("1")},
        {QStringLiteral("lives"), QStringLiteral("Number of lives."), QStringLiteral("N"),
         QStringLiteral("10")},
        {QStringLiteral("invoice"), QStringLiteral("Invoice number (default from the seed)."),
         QStringLiteral("N")},
        {QStringLiteral("reinvoice"), QStringLiteral("Re-invoice number."), QStringLiteral("N"),
         QStringLiteral("0")},
        {QStringLiteral("new-code"), QStringLiteral("Transfer: code in the new policy."),
         QStringLiteral("CODE")},
        {QStringLiteral("date"), QStringLiteral("Processing date dd/mm/yyyy (default today)."),
         QStringLiteral("DATE")},
        {QStringLiteral("out"), QStringLiteral("Output file (default KIND+CODE.TXT here)."),
         QStringLiteral("PATH")},
        {QStringLiteral("drop-type"),
         QStringLiteral("Fault: leave out record type T (repeatable)."), QStringLiteral("T")},
        {QStringLiteral("truncate"),
         QStringLiteral("Fault: the file stops in the middle of its last line.")},
        {QStringLiteral("other-subgroup"), QStringLiteral("Fault: lines carry this subgroup code."),
         QStringLiteral("CODE")},
        {QStringLiteral("repeat-invoice-of"),
         QStringLiteral("Fault: reuse the invoice numbers of an earlier received file."),
         QStringLiteral("FILE")},
        {QStringLiteral("apostrophe"), QStringLiteral("Fault: names with an apostrophe.")},
        {QStringLiteral("blank-numeric"), QStringLiteral("Fault: numeric fields left blank.")},
        {QStringLiteral("short-lines"),
         QStringLiteral("Fault: trailing spaces cut off every line.")},
    });
    // process() treats the first entry as the program name, so a name with the subcommand is put
    // in front of the remaining arguments. With --help or an unknown option, process() exits the
    // program itself.
    p.process(QStringList{QStringLiteral("quorvel-insurer received-file")} + args);
    QTextStream err(stderr);

    insurer::FileRequest req;
    // The uppercasing lets "m" through. The size check is needed because contains() also accepts
    // "", "MC" or "CP" as substrings of "MCP".
    const QString kind = p.value(QStringLiteral("kind")).toUpper();
    if (kind.size() != 1 || !QStringLiteral("MCP").contains(kind)) {
        err << "--kind must be M, C or P" << Qt::endl;
        return 2;
    }
    req.kind = kind.at(0);
    // Unlike --kind, the layout is compared as typed, so "Long" is rejected.
    const QString layout = p.value(QStringLiteral("layout"));
    if (layout != QStringLiteral("short") && layout != QStringLiteral("long")) {
        err << "--layout must be short or long" << Qt::endl;
        return 2;
    }
    req.variant =
        layout == QStringLiteral("long") ? exchange::Variant::Long : exchange::Variant::Short;
    req.code = p.value(QStringLiteral("subgroup"));
    if (!isValidSubgroupCode(req.code)) {
        err << "--subgroup must be an 11-digit code" << Qt::endl;
        return 2;
    }
    // These conversions take no ok flag, so text that does not parse becomes 0. A seed or invoice
    // of 0 passes, and invoice 0 means the seed picks the number. Lives that do not parse also
    // become 0 and pass the check below.
    req.seed = p.value(QStringLiteral("seed")).toUInt();
    req.lives = p.value(QStringLiteral("lives")).toInt();
    req.invoice = p.value(QStringLiteral("invoice")).toInt();
    req.reinvoice = p.value(QStringLiteral("reinvoice")).toInt();
    req.newCode = p.value(QStringLiteral("new-code"));
    // The new code is checked only for a transfer. For M and C whatever --new-code holds is passed
    // along unchecked.
    if (req.kind == QLatin1Char('P') && !isValidSubgroupCode(req.newCode)) {
        err << "a transfer needs --new-code with an 11-digit code" << Qt::endl;
        return 2;
    }
    req.today = p.isSet(QStringLiteral("date")) ? dates::fromScreen(p.value(QStringLiteral("date")))
                                                : QDate::currentDate();
    // An invalid --date is caught only here, through the date dates::fromScreen returns. Negative
    // lives are refused, while zero lives are accepted.
    if (!req.today.isValid() || req.lives < 0) {
        err << "bad --date or --lives" << Qt::endl;
        return 2;
    }

    insurer::Faults faults;
    // values() returns every --drop-type given, so repeating the option drops several record
    // types.
    faults.missingTypes = p.values(QStringLiteral("drop-type"));
    faults.truncatedTail = p.isSet(QStringLiteral("truncate"));
    faults.otherSubgroup = p.value(QStringLiteral("other-subgroup"));
    // An empty value means the fault was not asked for, so only a given code has to be valid.
    if (!faults.otherSubgroup.isEmpty() && !isValidSubgroupCode(faults.otherSubgroup)) {
        err << "--other-subgroup must be an 11-digit code" << Qt::endl;
        return 2;
    }
    // An unreadable earlier file exits with 1 rather than 2: the option was well formed, but its
    // file could not be used.
    if (p.isSet(QStringLiteral("repeat-invoice-of"))) {
        faults.repeatInvoice = insurer::invoiceOf(p.value(QStringLiteral("repeat-invoice-of")));
        if (!faults.repeatInvoice) {
            err << "cannot read the invoice numbers of the earlier file" << Qt::endl;
            return 1;
        }
    }
    faults.apostrophe = p.isSet(QStringLiteral("apostrophe"));
    faults.blankNumeric = p.isSet(QStringLiteral("blank-numeric"));
    faults.shortLines = p.isSet(QStringLiteral("short-lines"));

    // The default name joins the uppercased kind with the code. Kind M and code 12345678901 give
    // M12345678901.TXT in the current folder.
    const QString out = p.isSet(QStringLiteral("out"))
                            ? p.value(QStringLiteral("out"))
                            : QDir::current().filePath(kind + req.code + QStringLiteral(".TXT"));
    try {
        const auto records = insurer::buildRecords(req, faults);
        // shortLines acts at layout and truncatedTail acts at encoding, so both faults can be
        // combined in one file.
        const QStringList lines = insurer::layOut(records, req.variant, faults.shortLines);
        insurer::writeReceivedFile(out, insurer::encodeFile(lines, faults.truncatedTail));
    } catch (const Error& e) {
        // Only Error is caught here, and its source and description are reported.
        err << e.source() << ": " << e.description() << Qt::endl;
        return 1;
    }
    QTextStream(stdout) << out << Qt::endl;
    return 0;
}

// The books of the insurer over a served folder: initial loads, billing of
// uploaded movements, and a loop that keeps billing for the demo.
int books(const QString& command, const QStringList& args) {
    // initial-load, bill and serve share these options, and each reads only what it needs.
    QCommandLineParser p;
    p.addHelpOption();
    p.addOptions({
        {QStringLiteral("root"), QStringLiteral("Folder the FTP server serves."),
         QStringLiteral("DIR")},
        {QStringLiteral("subgroup"), QStringLiteral("11-digit subgroup code."),
         QStringLiteral("CODE")},
        {QStringLiteral("lives"), QStringLiteral("Lives of the initial load."), QStringLiteral("N"),
         QStringLiteral("12")},
        {QStringLiteral("seed"), QStringLiteral("Seed of the initial load."), QStringLiteral("N"),
         QStringLiteral("1")},
    });
    // The command is kept in the program name so help and error messages name the subcommand.
    p.process(QStringList{QStringLiteral("quorvel-insurer ") + command} + args);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QString code = p.value(QStringLiteral("subgroup"));
    // --root has no default, so a missing one reads as empty and is refused.
    if (p.value(QStringLiteral("root")).isEmpty() || !isValidSubgroupCode(code)) {
        err << "--root and an 11-digit --subgroup are required" << Qt::endl;
        return 2;
    }
    // The Books work over the folder passed as root.
    insurer::Books b(p.value(QStringLiteral("root")));
    try {
        // initial-load always publishes. serve publishes only when the Books do not yet know the
        // code, so serve over a fresh folder loads it first and then bills. --lives and --seed are
        // converted without checks.
        if (command == QStringLiteral("initial-load") ||
            (command == QStringLiteral("serve") && !b.knows(code))) {
            out << b.publishInitialLoad(code, p.value(QStringLiteral("lives")).toInt(),
                                        p.value(QStringLiteral("seed")).toUInt(),
                                        QDate::currentDate())
                << Qt::endl;
        }
        // Prints what billUploads returns for the code.
        if (command == QStringLiteral("bill")) {
            out << b.billUploads(code, QDate::currentDate()) << Qt::endl;
        }
        if (command == QStringLiteral("serve")) {
            // Bills each upload as it arrives, until stopped.
            for (;;) {
                // The date is read on every pass, so a loop left running past midnight bills with
                // the new day. The loop has no exit, and only an Error thrown by the Books ends it
                // through the catch below.
                const int n = b.billUploads(code, QDate::currentDate());
                if (n > 0)
                    out << "faturado: " << n << Qt::endl;
                // Polls every 700 ms and prints a line only when something was billed.
                QThread::msleep(700);
            }
        }
    } catch (const Error& e) {
        err << e.description() << Qt::endl;
        return 1;
    }
    return 0;
}

// Builds the HR request from the options, writes makeHrFile's bytes to --out and, for the client
// layout, the LAYOUT row to --layout-row. Bad options exit with 2 and failed writes exit with 1.
int hrFile(const QStringList& args) {
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral(
        "Writes a valid HR import file (Windows-1252, CR LF) and, for the client layout, the "
        "subgroup's LAYOUT row as COLUMN=value lines."));
    p.addHelpOption();
    p.addOptions({
        {QStringLiteral("layout"), QStringLiteral("current, previous or client."),
         QStringLiteral("L"), QStringLiteral("current")},
        {QStringLiteral("seed"), QStringLiteral("Seed of the generated values."),
         QStringLiteral("N"), QStringLiteral("1")},
        {QStringLiteral("lives"), QStringLiteral("Number of lives."), QStringLiteral("N"),
         QStringLiteral("10")},
        {QStringLiteral("tpident"), QStringLiteral("SBG_TPIDENT: 1 CPF, 2 matricula, 3 PIS."),
         QStringLiteral("N"), QStringLiteral("1")},
        {QStringLiteral("spouses"),
         QStringLiteral("Every third life a spouse (for SBG_TIPO_CONJ 2).")},
        {QStringLiteral("date"), QStringLiteral("Today dd/mm/yyyy (default the clock's)."),
         QStringLiteral("DATE")},
        {QStringLiteral("out"), QStringLiteral("Output file."), QStringLiteral("PATH")},
        {QStringLiteral("layout-row"), QStringLiteral("Client layout: where to write the row."),
         QStringLiteral("PATH")},
    });
    p.process(QStringList{QStringLiteral("quorvel-insurer hr-file")} + args);
    QTextStream err(stderr);

    insurer::HrRequest req;
    const QString layout = p.value(QStringLiteral("layout"));
    if (layout == QStringLiteral("current"))
        req.layout = insurer::HrLayout::Current;
    else if (layout == QStringLiteral("previous"))
        req.layout = insurer::HrLayout::Previous;
    else if (layout == QStringLiteral("client"))
        req.layout = insurer::HrLayout::Client;
    else {
        err << "--layout must be current, previous or client" << Qt::endl;
        return 2;
    }
    bool ok = false;
    req.seed = p.value(QStringLiteral("seed")).toUInt(&ok);
    const int lives = p.value(QStringLiteral("lives")).toInt(&ok);
    // Lives must lie between 0 and 10000000, both included.
    if (!ok || lives < 0 || lives > 10000000) {
        err << "--lives must be a number of lives" << Qt::endl;
        return 2;
    }
    req.lives = lives;
    req.tpident = p.value(QStringLiteral("tpident")).toInt();
    if (req.tpident < 1 || req.tpident > 3) {
        err << "--tpident must be 1, 2 or 3" << Qt::endl;
        return 2;
    }
    // The previous layout has no PIS field, so identification by PIS (3) cannot be used with it.
    if (req.layout == insurer::HrLayout::Previous && req.tpident == 3) {
        err << "the previous layout has no PIS: --tpident 1 or 2" << Qt::endl;
        return 2;
    }
    req.spouses = p.isSet(QStringLiteral("spouses"));
    // The date here goes through importacao::dataExata, while received-file uses
    // dates::fromScreen. Either way an invalid result is refused just below.
    req.today = p.isSet(QStringLiteral("date"))
                    ? importacao::dataExata(p.value(QStringLiteral("date")))
                    : QDate::currentDate();
    if (!req.today.isValid()) {
        err << "--date must be dd/mm/yyyy" << Qt::endl;
        return 2;
    }
    const QString out = p.value(QStringLiteral("out"));
    const QString row = p.value(QStringLiteral("layout-row"));
    // --out is always required. --layout-row is required only for the client layout, the only one
    // that writes a row.
    if (out.isEmpty() || (req.layout == insurer::HrLayout::Client && row.isEmpty())) {
        err << "--out is required, and --layout-row for the client layout" << Qt::endl;
        return 2;
    }
    const insurer::HrFile file = insurer::makeHrFile(req);
    QFile f(out);
    // A short write counts as a failure, as does an open that fails.
    if (!f.open(QIODevice::WriteOnly) || f.write(file.bytes) != file.bytes.size()) {
        err << "cannot write " << out << Qt::endl;
        return 1;
    }
    f.close();
    if (req.layout == insurer::HrLayout::Client) {
        QFile r(row);
        if (!r.open(QIODevice::WriteOnly)) {
            err << "cannot write " << row << Qt::endl;
            return 1;
        }
        QByteArray text;
        // One line per column of the file's layout, as COLUMN=value in UTF-8 and ended by LF,
        // unlike the CR LF file itself.
        for (const auto& [column, value] : insurer::layoutColumns(file.layout))
            text += column.toUtf8() + '=' + value.toUtf8() + '\n';
        r.write(text);
    }
    return 0;
}

}  // namespace

// The first argument picks the subcommand and is removed, so each handler sees only its own
// options.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const QString command = args.isEmpty() ? QString() : args.takeFirst();
    if (command == QStringLiteral("received-file"))
        return receivedFile(args);
    if (command == QStringLiteral("initial-load") || command == QStringLiteral("bill") ||
        command == QStringLiteral("serve"))
        return books(command, args);
    if (command == QStringLiteral("hr-file"))
        return hrFile(args);
    // No command or an unknown one prints the usage and exits with 2.
    QTextStream(stderr) << "usage: quorvel-insurer received-file|initial-load|bill|serve|hr-file "
                           "[options]  (--help)"
                        << Qt::endl;
    return 2;
}
