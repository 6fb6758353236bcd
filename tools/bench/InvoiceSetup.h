#pragma once

#include <QDate>
#include <QString>
#include <functional>

// The installations the document and reception benchmarks start from: a
// subgroup installed by a simulator initial load, and its invoice file.
namespace quorvel {
class Database;
}

namespace quorvel::bench {

struct InvoiceSetup {
    QString code;
    int seed = 0;
    int lives = 0;
    int invoice = 0;
    bool receiveInvoice = false;  // receive it too, or only leave its file
};

// The simulator's received file of KIND ('C', 'M') for SETUP in DIR.
QString writeSimulatorFile(const QString& dir, QChar kind, const InvoiceSetup& setup, QDate today);

// The simulator's invoice ('M') for SETUP written to PATH by a child
// process, so that building it does not count in the benchmark's memory.
bool writeSimulatorFileApart(const QString& path, const InvoiceSetup& setup);

// Runs FN in a child process; true when it exited with status 0.
bool apart(const std::function<int()>& fn);

// Builds the installation in DIR in a child process, so that its memory
// does not count in the benchmark's peak; false when it failed.
bool prepareInstallation(const QString& dir, const InvoiceSetup& setup);

// The newest invoice received for CODE; false when there is none.
bool newestInvoice(Database& db, const QString& code, qint64& fatura, qint64& refatura);

}  // namespace quorvel::bench
