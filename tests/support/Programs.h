#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include "support/TestSupport.h"

namespace quorvel::test {

// The standard output of a system program (pdftotext, pdfinfo, ...), run to
// its end (two minutes at most).
inline QString outputOf(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(120000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace quorvel::test
