/*
 * Turns a caught failure into the user's report: it works out the location text, tries to log the
 * failure, makes the progress-window call and then shows a critical message built from catalogue
 * texts. Failures of logging and of the progress call are caught and only warned about, so they do
 * not stop the message box.
 */
#include "connlib/Erro.h"

#include <QDebug>
#include <exception>

#include "common/UserInteraction.h"
#include "connlib/BarraDeProgresso.h"
#include "connlib/Biblioteca.h"
#include "connlib/Funcoes.h"

namespace quorlink {

Erro::Erro() {
    InicializarBiblioteca();
}

QString Erro::LocalDoErro(const QString& origem) {
    QString local = origem;
    // In initial-load mode "Fatura - Receber" is reported as "Carga Inicial - Receber"; other
    // sources are unchanged.
    if (estado().cargaInicial)
        local.replace(QStringLiteral("Fatura -"), QStringLiteral("Carga Inicial -"));
    return local;
}

QString Erro::TextoDoRelatorio(const quorvel::Error& erro, const QString& local, bool logado) {
    const QString nl = QStringLiteral("\r\n");
    QString t = Mensagem(42) + nl;
    t += QStringLiteral("Número do Erro: ") + QString::number(erro.number()) + nl;
    t += QStringLiteral("Local do Erro: ") + local + nl;
    t += QStringLiteral("Descrição do Erro: ") + erro.description() + nl;
    t += nl;
    t += Mensagem(44) + nl;
    t += Mensagem(46) + nl;
    if (logado) {
        t += nl;
        t += Mensagem(48) + nl;
    }
    return t;
}

void Erro::Tratar() {
    // Outside a catch block there is no current exception, so the call returns without showing
    // anything.
    const std::exception_ptr atual = std::current_exception();
    if (!atual)
        return;
    try {
        std::rethrow_exception(atual);
    } catch (const quorvel::Error& e) {
        Tratar(e);
    } catch (const std::exception& e) {
        // Standard exceptions and unknown throws are wrapped as user errors with an empty source,
        // their text taken from what() or from catalogue row 34.
        Tratar(quorvel::Error(quorvel::kUserError, QString(), QString::fromLocal8Bit(e.what())));
    } catch (...) {
        Tratar(quorvel::Error(quorvel::kUserError, QString(), Mensagem(34)));
    }
}

void Erro::Tratar(const quorvel::Error& erro) {
    InicializarBiblioteca();
    const QString local = LocalDoErro(erro.source());
    // Nothing that fails here may hide the report: a log that cannot be
    // written only drops the line that says it was.
    bool logado = true;
    try {
        GravarArquivoDeLog(local, erro.description(), QString(QChar(u'\0')));
    } catch (const std::exception& e) {
        logado = false;
        qWarning("quorlink: log not written: %s", e.what());
    }
    ProcessarEventos();
    try {
        BarraDeProgresso barra;
        barra.Animar(QStringLiteral("FindFile.avi"), QString(), QString(), estado().maximoProgresso,
                     false);
    } catch (const std::exception& e) {
        qWarning("quorlink: progress window not closed: %s", e.what());
    }
    interacao().message(TextoDoRelatorio(erro, local, logado), quorvel::Icon::Critical,
                        estado().tituloEmpresa);
}

}  // namespace quorlink
