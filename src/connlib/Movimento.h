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
    // fails after that is logged and does not undo the send.
    bool Enviar();

private:
    bool Compactar();
    bool Upload();
    void Limpar();

    QString m_arquivoDeEnvio;
    QString m_arquivoCompactado;
};

}  // namespace quorlink
