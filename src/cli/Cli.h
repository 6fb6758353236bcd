#pragma once

#include <QStringList>
#include <QTextStream>
#include <memory>

#include "common/Clock.h"
#include "common/UserInteraction.h"
#include "database/Database.h"
#include "session/Sessao.h"

namespace quorvel::cli {

// What every command gets: the installation, opened, and a user interaction
// that prints messages to standard error and answers questions from
// --yes / --no.
struct Context {
    Context(const QString& root, int answer);
    // Opens the database and checks its version as the program's start does.
    bool openInstallation();

    RecordingInteraction ui;
    SystemClock clock;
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
};

// Selects the subgroup CODE as the main screen does (its parameters
// loaded); false (with the reason on standard error) when the code is
// malformed or not installed.
bool selecionar(Context& ctx, const QString& code);

// TEXT as a whole number from 0 to MAX; false when it is not one.
bool lerNumero(const QString& text, qint64 max, qint64& out);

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

}  // namespace quorvel::cli
