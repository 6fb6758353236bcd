/*
 * Holds what the command-line tool's commands share: a clock that can be shifted, a context
 * building a session over its own database, interaction and clock, and the checks the main screen
 * makes before opening a screen. It also has the argument parsers, the output helpers and the
 * command table. A typical command strips options with tirarSaida or tirarOpcaoENome, parses
 * numbers with lerNumero, and calls openInstallation. It then calls selecionar, which runs
 * telaPermitida, and ends with exportar or imprimirLista.
 */
#include "cli/Cli.h"

#include <cstdio>

#include "connlib/Atualizar.h"
#include "session/SchemaUpgradeRun.h"
#include "session/Startup.h"
#include "session/SubgroupState.h"
#include "shell/SubgroupPanel.h"

namespace quorvel::cli {

// The offset is fixed once here. If QUORVEL_NOW lies 3,600,000 ms before the real time at
// construction, every later now() reads one hour behind the real clock while still advancing with
// it.
CliClock::CliClock() {
    // An empty or unparsable value gives an invalid date, so the offset stays 0 and the real time
    // is used.
    const QDateTime start = QDateTime::fromString(qEnvironmentVariable("QUORVEL_NOW"), Qt::ISODate);
    if (start.isValid())
        m_offsetMs = start.toMSecsSinceEpoch() - QDateTime::currentMSecsSinceEpoch();
}

QDateTime CliClock::now() const {
    return QDateTime::currentDateTime().addMSecs(m_offsetMs);
}

Context::Context(const QString& root, int answer)
    : session(db, ui, clock, Paths(root)), out(stdout), err(stderr) {
    // A negative answer leaves the interaction's default untouched; any answer other than 1 means
    // "no".
    if (answer >= 0) {
        ui.defaultAnswer = answer == 1;
    }
    // Every shown message is echoed to standard error. A question asked without --yes or --no also
    // gets a hint about those options.
    ui.onShown = [this, answer](const RecordingInteraction::Shown& s) {
        err << s.text << Qt::endl;
        if (s.kind == RecordingInteraction::Shown::Question && answer < 0) {
            err << "(pergunta sem resposta: use --yes ou --no)" << Qt::endl;
        }
    };
}

bool Context::openInstallation() {
    // No lock check is passed to Startup here; the lock is checked below, and only for commands
    // that stand for a screen.
    Startup startup(session, {}, upgraderFor(session));
    if (!startup.openDatabase())
        return false;
    // While program updates wait the screens do nothing but apply them;
    // nor does the version check run.
    if (tela && quorlink::Atualizar().SistemaTravado()) {
        ui.message(quorlink::TextoSistemaTravado(), Icon::Critical, kLockTitle);
        return false;
    }
    return startup.checkSchema();
}

bool telaPermitida(Context& ctx) {
    // A command without a screen has nothing to refuse.
    if (!ctx.tela)
        return true;
    const MainMenu::Button tela = *ctx.tela;
    Sessao& s = ctx.session;
    // The transfer check applies only to these two buttons; other screens still open for a
    // transferred subgroup.
    if (tela == MainMenu::Button::Manutencao || tela == MainMenu::Button::Conexao) {
        const std::optional<SubgroupPanel> painel = SubgroupPanel::load(ctx.db, s.CodSubgrupo);
        if (painel && painel->transferido) {
            ctx.ui.message(painel->mensagemTransferencia, Icon::Warning, kTitle);
            return false;
        }
    }
    // The menu gets the session's last-invoice and next-send dates, which its checks against the
    // system date use.
    MainMenu menu(s);
    menu.setShownDates(s.parametros.SBG_DTULTFAT, s.parametros.SBG_DTPROXENV);
    if (menu.press(tela) != MainMenu::Outcome::OpenScreen)
        return false;
    // Only commands marked as sending get this extra refusal.
    if (ctx.envia && Subgrupo_Bloqueado(ctx.db, s.CodSubgrupo)) {
        ctx.ui.message(QStringLiteral("Subgrupo aguardando recepção de fatura"), Icon::Warning,
                       kTitle);
        return false;
    }
    return true;
}

bool lerNumero(const QString& text, qint64 max, qint64& out) {
    bool ok = false;
    // toLongLong rejects text such as "12a"; "-3" parses but fails the lower bound, and "40000"
    // with max 32767 fails the upper one.
    out = text.toLongLong(&ok);
    return ok && out >= 0 && out <= max;
}

bool tirarSaida(Context& ctx, QStringList& args, QString& file) {
    file.clear();
    const QString flag = QStringLiteral("--output");
    // Only the first --output is taken here; a second one is caught after removal below.
    const qsizetype i = args.indexOf(flag);
    if (i < 0)
        return true;
    // A missing value, or one that looks like another option, counts as no file.
    if (i + 1 >= args.size() || args.at(i + 1).startsWith(QLatin1String("--"))) {
        ctx.err << "--output pede o nome do arquivo (.xlsx ou .csv)" << Qt::endl;
        return false;
    }
    file = args.at(i + 1);
    // Both the flag and its file are removed, so the callers' positional counts see only the
    // remaining arguments.
    args.remove(i, 2);
    if (args.contains(flag)) {
        ctx.err << "--output dado mais de uma vez" << Qt::endl;
        return false;
    }
    if (!exportFormatOf(file)) {
        ctx.err << "O arquivo deve terminar em .xlsx ou .csv: " << file << Qt::endl;
        return false;
    }
    return true;
}

bool tirarOpcaoENome(QStringList& args, QString& opcao, QString& prefixo) {
    // Each flag is taken at most once. A repeated one stays in ARGS, where the shown callers'
    // argument-count checks reject it.
    for (const QString& flag : {QStringLiteral("--option"), QStringLiteral("--name")}) {
        const qsizetype i = args.indexOf(flag);
        if (i < 0)
            continue;
        if (i + 1 >= args.size())
            return false;
        (flag == QLatin1String("--option") ? opcao : prefixo) = args.at(i + 1);
        args.remove(i, 2);
    }
    return true;
}

int exportar(Context& ctx, const ExportList& list, const QString& file) {
    // The extension of FILE, already checked by tirarSaida for the callers that use it, decides
    // the format.
    const ExportResult r = exportList(list, file);
    if (!r.ok) {
        ctx.err << r.error << Qt::endl;
        return Failed;
    }
    ctx.out << file << Qt::endl;
    return Ok;
}

void imprimirLista(Context& ctx, const ExportList& list) {
    QStringList titulos;
    for (const ExportColumn& c : list.columns)
        titulos << c.title;
    ctx.out << titulos.join(u'\t') << '\n';
    // Cells are written with toString as they are; unlike the table printer in CheckCommands, tabs
    // inside cells are not replaced.
    for (qsizetype r = 0; r < list.rows; ++r) {
        QStringList linha;
        for (int c = 0; c < int(list.columns.size()); ++c)
            linha << list.cell(r, c).toString();
        ctx.out << linha.join(u'\t') << '\n';
    }
    ctx.out.flush();
}

const std::vector<Command>& commands() {
    // Each with the screen it stands for: the same states refuse it.
    using B = MainMenu::Button;
    // Built once on first call. Entries with a button set tela; the trailing true sets envia,
    // which marks prevalidate, send-file and send.
    static const std::vector<Command> all = {
        {"info", "info", &cmdInfo},
        {"scramble", "scramble  (filtro: entrada padrão -> saída padrão)", &cmdScramble},
        {"unscramble", "unscramble  (filtro: entrada padrão -> saída padrão)", &cmdUnscramble},
        {"backup", "backup", &cmdBackup},
        {"prevalidate", "prevalidate CODIGO [--all]", &cmdPrevalidate, B::Conexao, true},
        {"send-file", "send-file CODIGO", &cmdSendFile, B::Conexao, true},
        {"receive-file", "receive-file CODIGO ARQUIVO [--initial-load | --transfer] [--send]",
         &cmdReceiveFile, B::Conexao},
        {"send", "send CODIGO", &cmdSend, B::Conexao, true},
        {"receive", "receive CODIGO", &cmdReceive, B::Conexao},
        {"initial-load", "initial-load CODIGO", &cmdInitialLoad, B::Conexao},
        {"controls", "controls CODIGO [--validation] [--output ARQUIVO.xlsx|.csv]", &cmdControls,
         B::Controles},
        {"history", "history CODIGO [ARQUIVO [--output ARQUIVO.xlsx|.csv]]", &cmdHistory,
         B::Controles},
        {"pdf", "pdf CODIGO FATURA REFATURA [--summary]", &cmdPdf, B::Fatura},
        {"import",
         "import CODIGO ARQUIVO [--whole] [--exclude-missing] [--output ARQUIVO.xlsx|.csv]",
         &cmdImport, B::Manutencao},
        {"invoices", "invoices CODIGO [--output ARQUIVO.xlsx|.csv]", &cmdInvoices, B::Fatura},
        {"view",
         "view CODIGO FATURA REFATURA [--option OPCAO] [--name PREFIXO] "
         "[--output ARQUIVO.xlsx|.csv]",
         &cmdView, B::Fatura},
        // The consultation is opened from the entry screen, under "Manutenção".
        {"consult", "consult CODIGO [--option OPCAO] [--name PREFIXO] [--output ARQUIVO.xlsx|.csv]",
         &cmdConsult, B::Manutencao},
        {"check", "check CODIGO FATURA REFATURA [--pdf] [--output ARQUIVO.xlsx|.csv]", &cmdCheck,
         B::Fatura},
        {"evolution", "evolution CODIGO [--output ARQUIVO.xlsx|.csv]", &cmdEvolution, B::Evolucao},
        // The movement lists are printed from the entry screen.
        {"report", "report CODIGO completa|erros|alfabetica|movimento|dsa ARQUIVO.pdf", &cmdReport,
         B::Manutencao},
    };
    return all;
}

}  // namespace quorvel::cli
