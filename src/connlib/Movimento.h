#pragma once

#include <QString>

namespace quorlink {

// Sends one movement file to the transfer server.
class Movimento {
public:
    Movimento();

    // Takes the send file's name (a path is reduced to its name).
    void SubGrupo(const QString& pCodigoDoSubGrupo);
    // The archive name: the send file's name up to its first ".", ".zsg".
    QString SubGrupo() const { return m_arquivoCompactado; }

    // Refuses on a locked system, lets pending updates lock it, packs the
    // send file of ENV/ into its archive, uploads it into the server's
    // "ENV", keeps a copy of the send file in BKP/ and deletes the local
    // files. True once the archive is on the server: a copy or delete that
    // fails after that is logged and does not undo the send. The local
    // files stay until the server holds the archive under its name.
    bool Enviar();

    // For a send that was cut short (the program ended between its start
    // and its record): true when it reached the server whole, that is when
    // BKP/ holds its send file (copied there only after the upload, so
    // this holds after the insurer took the archive away) or the server's
    // "ENV" holds the archive under its name.
    bool Entregue();
    // Ends a send that reached the server without sending it again: the
    // copy in BKP/, the local files deleted, the success message.
    void ConcluirEnvio();
    // Forgets a send that did not reach the server: its local send file
    // and archive, and the partial upload the server showed, are deleted.
    void DescartarEnvio();

private:
    bool Compactar();
    bool Upload();
    void Limpar();
    void Encerrar();

    QString m_arquivoDeEnvio;
    QString m_arquivoCompactado;
    bool m_parcialNoServidor = false;
};

}  // namespace quorlink
