#pragma once

#include <QString>

namespace quorlink {

// Fetches one archive prepared by the server side: an invoice, an initial
// load or a migration file.
class Fatura {
public:
    Fatura();

    // Initial-load mode: a ".exe" archive from "ATIVA", kept without
    // unpacking. Holds for every Fatura of the thread until written again.
    void CargaInicial(bool pCargaInicial);

    // Takes the wanted text file's name ("M" + code + ".txt").
    void SubGrupo(const QString& pCodigoDoSubGrupo);
    QString SubGrupo() const { return m_arquivoCompactado; }

private:
    QString m_arquivoCompactado;
};

}  // namespace quorlink
