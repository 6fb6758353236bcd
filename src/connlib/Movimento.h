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

private:
    QString m_arquivoDeEnvio;
    QString m_arquivoCompactado;
};

}  // namespace quorlink
