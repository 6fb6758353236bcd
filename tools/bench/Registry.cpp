/*
 * Collects every benchmark of the tool into one table of name, description and entry function. The
 * run functions are declared here and defined in the benchmark files. all() builds the table on
 * its first call as a function-local static and returns the same vector on every later call. Each
 * entry function takes the work directory and returns an int, 0 in the shown bodies when the run
 * succeeded.
 */
#include "tools/bench/Bench.h"

namespace quorvel::bench {

// These sixteen declarations must match their definitions exactly, or the table below cannot link.
int factorBench(const QString& workDir);
int consultaBench(const QString& workDir);
int runPrevalidate(const QString& workDir);
int runSendFile(const QString& workDir);
int runReception(const QString& workDir);
int runControls(const QString& workDir);
int runSendHistory(const QString& workDir);
int runHistory(const QString& workDir);
int runBackup(const QString& workDir);
int runYears(const QString& workDir);
int runStatement(const QString& workDir);
int runImport(const QString& workDir);
int runViewer(const QString& workDir);
int runExport(const QString& workDir);
int runReports(const QString& workDir);
int runCheck(const QString& workDir);

// The static is built once; C++ guarantees its initialisation runs exactly once even with
// concurrent first calls.
const std::vector<Benchmark>& all() {
    static const std::vector<Benchmark> list = {
        {"factor", "fator aplicado a 50.000 vidas", factorBench},
        {"consulta", "contagens e buscas da consulta sobre 50.000 vidas", consultaBench},
        {"prevalidate", "pre-validation of 50,000 movement rows", &runPrevalidate},
        {"sendfile", "send file of 50,000 movement rows", &runSendFile},
        {"reception", "invoice of 50,000 lives over a 50,000-row movement", &runReception},
        {"controls", "control and validation lists over 200,000 control-log rows", &runControls},
        {"sendhistory", "a 50,000-line copy of a sent file read into the history list",
         &runSendHistory},
        {"statement", "invoice statement of 10,000 lives written as PDF", &runStatement},
        {"import", "HR file of 50,000 lines over a 25,000-life subgroup", &runImport},
        {"viewer", "invoice viewer over 50,000 lives: first rows and a prefix reload", &runViewer},
        {"export", "the invoice viewer's 50,000 lives to XLSX and CSV: seconds and peak memory",
         &runExport},
        {"reports", "a 20,000-row movement list and 1,000 health declarations as PDF", &runReports},
        {"check", "invoice check of 50,000 lives against the previous invoice and the sent copy",
         &runCheck},
        {"history", "eight monthly invoices of 50,000 lives: the eighth against the first",
         &runHistory},
        {"backup", "the backup of a database of 300 MB against cp and fsync of its file",
         &runBackup},
        {"years", "five years of invoices of 50,000 lives against one: reception and screens",
         &runYears},
    };
    // A reference to the static, valid for the rest of the program.
    return list;
}

}  // namespace quorvel::bench
