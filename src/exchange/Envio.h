#pragma once

#include <QByteArray>
#include <QString>

#include "common/Money.h"

namespace quorvel {
class Row;
class Sessao;
}  // namespace quorvel

namespace quorvel::exchange {

// Writes the selected subgroup's pending movement into ENV/ as the send
// file. The rows are written in the order they are read: two lines
// may share a key (two inclusions with the same CPF and type) and both are
// sent.
class ENVIO {
public:
    explicit ENVIO(Sessao& s);

    // True when the file was written; otherwise raises quorvel::Error with
    // the source "ENVIO - GerarTxt" and nothing is left in ENV/. Every field
    // is checked to fit its columns and every line to have its exact length
    // before anything is renamed into place.
    bool GerarTxt();

    // The last file written: its name alone and its full path.
    const QString& NomeArquivo() const { return m_nome; }
    const QString& CaminhoArquivo() const { return m_caminho; }

private:
    QByteArray cabecalho() const;
    // The detail line of row R (the fields of envio::detalhe) into LINHA,
    // which holds m_largura bytes.
    void detalhe(const Row& r, char* linha) const;
    QByteArray rodape() const;
    void gravarLinha(QByteArray& out, QByteArray& linha, const Row* r) const;

    Sessao& m_s;
    bool m_longa = false;
    int m_largura = 0;
    qint64 m_inclusoes = 0;
    qint64 m_alteracoes = 0;
    qint64 m_exclusoes = 0;
    qint64 m_total = 0;
    Money m_soma;
    QString m_nome;
    QString m_caminho;
};

}  // namespace quorvel::exchange
