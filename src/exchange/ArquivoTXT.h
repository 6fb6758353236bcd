#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <memory>

// Line access to an exchange file. Lines are bytes ended by CR LF; the
// terminator is never part of a returned line. Errors carry the source
// "ARQUIVO TXT - " and the operation.
namespace quorvel::exchange {

class ArquivoTXT {
public:
    enum Modo { Leitura = 1, Escrita = 2, Acrescimo = 8 };

    ArquivoTXT();
    ~ArquivoTXT();
    ArquivoTXT(const ArquivoTXT&) = delete;
    ArquivoTXT& operator=(const ArquivoTXT&) = delete;

    // Opens PFILE as the current stream; with CRIAR a missing file is
    // created first.
    void AbrirArquivo(const QString& pFile, int pModo, bool Criar);
    // The next line of the current stream; the stream is closed on error.
    QByteArray LerLinha();
    bool FimDoArquivo() const;
    // Size of the open file in bytes, for progress.
    qint64 Tamanho() const;
    // Writes one line and its CR LF to the current stream (write/append).
    void EscreverLinha(const QByteArray& pLinha);
    // Appends one line to PFILE (creating it) and closes it again.
    void InserirLinha(const QString& pFile, const QByteArray& pLinha);
    void CriarArquivo(const QString& pFile);
    void ExcluirArquivo(const QString& pFile);
    void FecharArquivo();

private:
    std::unique_ptr<QFile> m_file;
};

}  // namespace quorvel::exchange
