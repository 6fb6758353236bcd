#pragma once

#include <QString>

namespace quorvel::documents {

// The settings keys of the printed company data: the lines under the
// statement's totals box and the bank named on the life-company slip
// (quorvel.ini; README "Settings").
namespace chave {
inline const QString kSeguradoraEndereco = QStringLiteral("company/insurerAddress");
inline const QString kSeguradoraCnpj = QStringLiteral("company/insurerCnpj");
inline const QString kFabricanteEndereco = QStringLiteral("company/makerAddress");
inline const QString kFabricanteTelefone = QStringLiteral("company/makerTelephone");
inline const QString kFabricanteCnpj = QStringLiteral("company/makerCnpj");
inline const QString kBancoNtv = QStringLiteral("slip/lifeCompanyBank");
}  // namespace chave

struct LinhasEmpresa {
    QString seguradoraEndereco;  // street address and city
    QString seguradoraCnpj;
    QString fabricanteEndereco;
    QString fabricanteTelefone;
    QString fabricanteCnpj;
    QString bancoNtv;  // the bank's name on the life-company slip

    // The values of SETTINGSFILE; a key it does not hold takes its
    // placeholder default.
    static LinhasEmpresa ler(const QString& settingsFile);

    // The insurer's line (financial layout) and the maker's (standard).
    QString linhaSeguradora() const;
    QString linhaFabricante() const;
};

}  // namespace quorvel::documents
