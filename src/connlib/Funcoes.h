#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <exception>

#include "common/Error.h"

namespace quorlink {

// Runs F; a failure leaves with the same number and description and with
// ROTULO (module label followed by the operation's) as its source.
template <class F>
auto Rotulado(const QString& rotulo, F&& f) -> decltype(f()) {
    try {
        return f();
    } catch (const quorvel::Error& e) {
        throw e.relabelled(rotulo);
    } catch (const std::exception& e) {
        throw quorvel::Error(quorvel::kUserError, rotulo, QString::fromLocal8Bit(e.what()));
    }
}

// A failure the library detects itself: the first user error number, no
// source (the catching operation labels it) and catalogue row LINHA.
[[noreturn]] void Falhar(int linha);

// True for an ordinary file (not a folder, not hidden).
bool ArquivoExiste(const QString& caminho);
// Creates the folder NOME under the data root unless something of that name
// is already there.
void CriarPasta(const QString& nome);
// The part after the last "/" or "\"; the whole text when there is none.
QString RetirarArquivoDoPath(const QString& caminho);
// Trims spaces; a non-empty value shorter than TAMANHO is filled with
// CARACTERE on the left ("L") or right ("R") side.
QString CompletarString(const QString& valor, int tamanho, QChar caractere, const QString& lado);
void CriarArquivo(const QString& caminho);
// Appends TEXTO and CR LF in Windows-1252.
void GravarLinha(const QString& caminho, const QString& texto);

// The bytes of one log record, CR LF included.
QByteArray RegistroDeLog(const QString& local, const QString& descricao,
                         const QString& complemento);
QString ArquivoDeLog();
void GravarArquivoDeLog(const QString& local, const QString& descricao, const QString& complemento);

// Full paths of the entries of PASTA (files and folders) matching the
// wild-card PADRAO, in the order the file system gives them.
QStringList ProcurarArquivos(const QString& pasta, const QString& padrao);

}  // namespace quorlink
