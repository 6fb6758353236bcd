#pragma once

#include <QStringList>
#include <QTextStream>
#include <memory>
#include <optional>

#include "common/Clock.h"
#include "common/ListExport.h"
#include "common/UserInteraction.h"
#include "database/Database.h"
#include "session/Sessao.h"
#include "shell/MainMenu.h"

namespace quorvel::cli {

// The system's time, or for a scripted run that needs a given moment (two
// sends within one second would share a send name) the time QUORVEL_NOW
// holds (yyyy-MM-ddTHH:mm:ss), going on from there as the run goes on. A
// value that is not such a time is ignored.
class CliClock final : public Clock {
public:
    CliClock();
    QDateTime now() const override;

private:
    qint64 m_offsetMs = 0;
};

// What every command gets: the installation, opened, and a user interaction
// that prints messages to standard error and answers questions from
// --yes / --no.
struct Context {
    Context(const QString& root, int answer);
    // Opens the database and checks its version as the program's start does;
    // for a command with a screen, refuses while program updates wait.
    bool openInstallation();

    // The main screen's button that leads to the running command's screen
    // (none for a command without one), and whether it sends or
    // pre-validates, which the connection screen refuses while the subgroup
    // waits for its invoice.
    std::optional<MainMenu::Button> tela;
    bool envia = false;

    RecordingInteraction ui;
    CliClock clock;
    Database db{QStringLiteral("quorvel-cli")};
    Sessao session;
    QTextStream out;
    QTextStream err;
};

enum Exit { Ok = 0, Failed = 1, Usage = 2 };

struct Command {
    const char* name;
    const char* usage;
    int (*run)(Context& ctx, const QStringList& args);
    std::optional<MainMenu::Button> tela = std::nullopt;
    bool envia = false;
};

// Selects the subgroup CODE as the main screen does (its parameters
// loaded) and runs telaPermitida; false (with the reason on standard
// error) when the code is malformed or not installed, or the screen is
// refused.
bool selecionar(Context& ctx, const QString& code);

// What the main screen checks before it opens the command's screen for the
// selected subgroup, with the screen's texts: a transferred subgroup
// (SBG_MIGR_NTV "X") has no "Manutenção" nor "Conexão"; the toolbar's own
// checks (system date before the last invoice, the subgroup waiting for its
// invoice for "Manutenção"); and, for a command that sends, the wait for
// the invoice. True when the screen would open.
bool telaPermitida(Context& ctx);

// TEXT as a whole number from 0 to MAX; false when it is not one.
bool lerNumero(const QString& text, qint64 max, qint64& out);

// Takes "--output FILE" out of ARGS into FILE (left empty when absent).
// False, with the reason on standard error, when the option lacks its file,
// comes twice, or names neither a .xlsx nor a .csv file.
bool tirarSaida(Context& ctx, QStringList& args, QString& file);

// Takes "--option CAPTION" and "--name PREFIX" out of ARGS into OPCAO and
// PREFIXO (left as they were when absent). False when one lacks its value.
bool tirarOpcaoENome(QStringList& args, QString& opcao, QString& prefixo);

// Writes LIST to FILE (its extension chooses XLSX or CSV) and prints the
// file's path; Failed, with nothing left, when it cannot be written.
int exportar(Context& ctx, const ExportList& list, const QString& file);

// LIST tab-separated on standard output, titles first.
void imprimirLista(Context& ctx, const ExportList& list);

// The table of commands; each capability adds its own.
const std::vector<Command>& commands();

int cmdInfo(Context& ctx, const QStringList& args);
int cmdScramble(Context& ctx, const QStringList& args);
int cmdUnscramble(Context& ctx, const QStringList& args);
int cmdBackup(Context& ctx, const QStringList& args);
int cmdPrevalidate(Context& ctx, const QStringList& args);
int cmdSendFile(Context& ctx, const QStringList& args);
int cmdReceiveFile(Context& ctx, const QStringList& args);
int cmdSend(Context& ctx, const QStringList& args);
int cmdReceive(Context& ctx, const QStringList& args);
int cmdInitialLoad(Context& ctx, const QStringList& args);
int cmdControls(Context& ctx, const QStringList& args);
int cmdHistory(Context& ctx, const QStringList& args);
int cmdPdf(Context& ctx, const QStringList& args);
int cmdImport(Context& ctx, const QStringList& args);
int cmdInvoices(Context& ctx, const QStringList& args);
int cmdView(Context& ctx, const QStringList& args);
int cmdReport(Context& ctx, const QStringList& args);
int cmdConsult(Context& ctx, const QStringList& args);
int cmdCheck(Context& ctx, const QStringList& args);
int cmdEvolution(Context& ctx, const QStringList& args);

}  // namespace quorvel::cli
