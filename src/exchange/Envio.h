#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

#include "common/Money.h"

class QIODevice;

namespace quorvel {

class Row;
class Sessao;

// One detail line of the send file, every field already as the text it is
// written with (NUMDOC_TXT is the whole 14-character document field).
struct CPY_ArqTxtEnv {
    QByteArray TIPMOV_TXT;
    QByteArray IDENT_TXT;
    QByteArray TITCONJ_TXT;
    QByteArray NOME_TXT;
    QByteArray DTNASC_TXT;
    QByteArray SEXO_TXT;
    QByteArray ESTCIVIL_TXT;
    QByteArray CPF_TXT;
    QByteArray MATRICULA_TXT;
    QByteArray PIS_TXT;
    QByteArray NUMDOC_TXT;
    QByteArray ORGAO_TXT;
    QByteArray UF_TXT;
    QByteArray EMISS_TXT;
    QByteArray DTMOV_TXT;
    QByteArray VALOR_TXT;
    QByteArray ID_TIT_CONJ_TXT;
    QByteArray ADMISSAO_TXT;  // long variant only

    // Who the line is about, for error texts.
    QString nome;
    qint64 ident = 0;
    int tipo = 0;
    QString vida() const;
};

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
    CPY_ArqTxtEnv registro(const Row& r) const;
    QByteArray detalhe(const CPY_ArqTxtEnv& reg) const;
    QByteArray rodape() const;
    void gravarLinha(QIODevice& out, const QByteArray& linha, const CPY_ArqTxtEnv* reg) const;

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

}  // namespace quorvel
