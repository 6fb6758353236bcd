#include "cli/Cli.h"

#include <cstdio>

#include "session/SchemaUpgradeRun.h"
#include "session/Startup.h"

namespace quorvel::cli {

Context::Context(const QString& root, int answer)
    : session(db, ui, clock, Paths(root)), out(stdout), err(stderr) {
    if (answer >= 0) {
        ui.defaultAnswer = answer == 1;
    }
    ui.onShown = [this, answer](const RecordingInteraction::Shown& s) {
        err << s.text << Qt::endl;
        if (s.kind == RecordingInteraction::Shown::Question && answer < 0) {
            err << "(pergunta sem resposta: use --yes ou --no)" << Qt::endl;
        }
    };
}

bool Context::openInstallation() {
    Startup startup(session, {}, upgraderFor(session));
    return startup.openDatabase() && startup.checkSchema();
}

bool lerNumero(const QString& text, qint64 max, qint64& out) {
    bool ok = false;
    out = text.toLongLong(&ok);
    return ok && out >= 0 && out <= max;
}

const std::vector<Command>& commands() {
    static const std::vector<Command> all = {
        {"info", "info", &cmdInfo},
        {"scramble", "scramble  (filtro: entrada padrão -> saída padrão)", &cmdScramble},
        {"unscramble", "unscramble  (filtro: entrada padrão -> saída padrão)", &cmdUnscramble},
        {"backup", "backup", &cmdBackup},
        {"prevalidate", "prevalidate CODIGO [--all]", &cmdPrevalidate},
        {"send-file", "send-file CODIGO", &cmdSendFile},
        {"receive-file", "receive-file CODIGO ARQUIVO [--initial-load | --transfer] [--send]",
         &cmdReceiveFile},
        {"send", "send CODIGO", &cmdSend},
        {"receive", "receive CODIGO", &cmdReceive},
        {"initial-load", "initial-load CODIGO", &cmdInitialLoad},
        {"controls", "controls CODIGO [--validation]", &cmdControls},
        {"history", "history CODIGO [ARQUIVO]", &cmdHistory},
        {"pdf", "pdf CODIGO FATURA REFATURA [--summary]", &cmdPdf},
        {"import", "import CODIGO ARQUIVO [--whole] [--exclude-missing]", &cmdImport},
        {"invoices", "invoices CODIGO", &cmdInvoices},
        {"view", "view CODIGO FATURA REFATURA [--option OPCAO] [--name PREFIXO]", &cmdView},
        {"report", "report CODIGO completa|erros|alfabetica|movimento|dsa ARQUIVO.pdf", &cmdReport},
    };
    return all;
}

}  // namespace quorvel::cli
