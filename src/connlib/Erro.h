#pragma once

#include <QString>

#include "common/Error.h"

namespace quorlink {

// The error report the screens call after a failure.
class Erro {
public:
    Erro();

    // Reports the failure being handled (call it inside the catch block);
    // does nothing outside one.
    void Tratar();
    void Tratar(const quorvel::Error& erro);

    // The report text as shown; LOGADO false leaves out the line that says
    // it was logged.
    static QString TextoDoRelatorio(const quorvel::Error& erro, const QString& local, bool logado);
    // The location as reported: in initial-load mode "Fatura -" reads
    // "Carga Inicial -".
    static QString LocalDoErro(const QString& origem);
};

}  // namespace quorlink
