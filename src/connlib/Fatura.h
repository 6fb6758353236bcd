#pragma once

#include <QString>
#include <QStringList>

namespace quorlink {

// Fetches one archive prepared by the server side: an invoice, an initial
// load or a migration file.
class Fatura {
public:
    Fatura();

    // Initial-load mode: a ".exe" archive from "ATIVA", kept without
    // unpacking. Holds for every Fatura of the thread until written again.
    // Receber refuses to work in it: it would fetch a program to run,
    // unsigned.
    void CargaInicial(bool pCargaInicial);

    // Takes the wanted text file's name ("M" + code + ".txt").
    void SubGrupo(const QString& pCodigoDoSubGrupo);
    QString SubGrupo() const { return m_arquivoCompactado; }

    // Refuses on a locked system, lets pending updates lock it, then looks
    // for the archive in the server's "REC", downloads it into REC/,
    // unpacks the wanted text file there and deletes the archive locally
    // and on the server. False when the server holds no such archive.
    bool Receber();

private:
    bool ListarFaturas();
    bool ArquivoValido();
    void Baixar();
    void Descompactar();
    void ExcluirNoServidor();

    QString m_arquivoTexto;
    QString m_arquivoCompactado;
    QStringList m_encontrados;
};

}  // namespace quorlink
