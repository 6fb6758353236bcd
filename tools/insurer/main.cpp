// quorvel-insurer: the insurer's side of the exchange, for tests, benchmarks
// and the demo.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

#include "common/Dates.h"
#include "common/Error.h"
#include "insurer/ReceivedFileWriter.h"
#include "shell/Sessao.h"

using namespace quorvel;

namespace {

int receivedFile(const QStringList& args) {
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral(
        "Writes a received file (scrambled, CR LF, Windows-1252) for one subgroup."));
    p.addHelpOption();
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
    p.process(QStringList{QStringLiteral("quorvel-insurer received-file")} + args);
    QTextStream err(stderr);

    insurer::FileRequest req;
    const QString kind = p.value(QStringLiteral("kind")).toUpper();
    if (kind.size() != 1 || !QStringLiteral("MCP").contains(kind)) {
        err << "--kind must be M, C or P" << Qt::endl;
        return 2;
    }
    req.kind = kind.at(0);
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
    req.seed = p.value(QStringLiteral("seed")).toUInt();
    req.lives = p.value(QStringLiteral("lives")).toInt();
    req.invoice = p.value(QStringLiteral("invoice")).toInt();
    req.reinvoice = p.value(QStringLiteral("reinvoice")).toInt();
    req.newCode = p.value(QStringLiteral("new-code"));
    if (req.kind == QLatin1Char('P') && !isValidSubgroupCode(req.newCode)) {
        err << "a transfer needs --new-code with an 11-digit code" << Qt::endl;
        return 2;
    }
    req.today = p.isSet(QStringLiteral("date")) ? dates::fromScreen(p.value(QStringLiteral("date")))
                                                : QDate::currentDate();
    if (!req.today.isValid() || req.lives < 0) {
        err << "bad --date or --lives" << Qt::endl;
        return 2;
    }

    insurer::Faults faults;
    faults.missingTypes = p.values(QStringLiteral("drop-type"));
    faults.truncatedTail = p.isSet(QStringLiteral("truncate"));
    faults.otherSubgroup = p.value(QStringLiteral("other-subgroup"));
    if (!faults.otherSubgroup.isEmpty() && !isValidSubgroupCode(faults.otherSubgroup)) {
        err << "--other-subgroup must be an 11-digit code" << Qt::endl;
        return 2;
    }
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

    const QString out = p.isSet(QStringLiteral("out"))
                            ? p.value(QStringLiteral("out"))
                            : QDir::current().filePath(kind + req.code + QStringLiteral(".TXT"));
    try {
        const auto records = insurer::buildRecords(req, faults);
        const QStringList lines = insurer::layOut(records, req.variant, faults.shortLines);
        insurer::writeReceivedFile(out, insurer::encodeFile(lines, faults.truncatedTail));
    } catch (const Error& e) {
        err << e.source() << ": " << e.description() << Qt::endl;
        return 1;
    }
    QTextStream(stdout) << out << Qt::endl;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args.first() != QStringLiteral("received-file")) {
        QTextStream(stderr) << "usage: quorvel-insurer received-file [options]  (--help)"
                            << Qt::endl;
        return 2;
    }
    return receivedFile(args.mid(1));
}
