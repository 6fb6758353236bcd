#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace quorvel::test {

// What a program run gave back.
struct ProgramRun {
    int code;
    QString out;
    QString err;
};

// Runs PROGRAM with ARGS to its end (two minutes at most).
inline ProgramRun runProgram(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(120000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// The standard output of PROGRAM (pdftotext, pdfinfo, ...).
inline QString outputOf(const QString& program, const QStringList& args) {
    return runProgram(program, args).out;
}

}  // namespace quorvel::test
