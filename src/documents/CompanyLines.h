#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace quorvel::documents {

// The settings keys of the printed company data: the lines under the
// statement's totals box, the bank named on the life-company slip and the
// insurer's header of the health declarations (quorvel.ini; README
// "Settings").
namespace chave {
inline const QString kSeguradoraEndereco = QStringLiteral("company/insurerAddress");
inline const QString kSeguradoraCnpj = QStringLiteral("company/insurerCnpj");
inline const QString kFabricanteEndereco = QStringLiteral("company/makerAddress");
inline const QString kFabricanteTelefone = QStringLiteral("company/makerTelephone");
inline const QString kFabricanteCnpj = QStringLiteral("company/makerCnpj");
// The insurer's process numbers on the health declarations of migrated
// subgroups.
inline const QString kProcessoSusepVG = QStringLiteral("company/susepProcessVG");
inline const QString kProcessoSusepAP = QStringLiteral("company/susepProcessAP");
inline const QString kBancoNtv = QStringLiteral("slip/lifeCompanyBank");
}  // namespace chave

struct LinhasEmpresa {
    QString seguradoraEndereco;  // street address and city
    QString seguradoraCnpj;
    QString fabricanteEndereco;
    QString fabricanteTelefone;
    QString fabricanteCnpj;
    QString processoSusepVG;  // group life
    QString processoSusepAP;  // personal accidents
    QString bancoNtv;         // the bank's name on the life-company slip

    // The values of SETTINGSFILE; a key it does not hold takes its
    // placeholder default.
    static LinhasEmpresa ler(const QString& settingsFile);

    // The insurer's line (financial layout) and the maker's (standard).
    QString linhaSeguradora() const;
    QString linhaFabricante() const;

    // The keys a document would print at their example value (absent from
    // the file, or holding the example): the statement's company line
    // (FINANCEIRO: the insurer's, else the maker's), the declarations'
    // insurer header (printed for a migrated subgroup only).
    QStringList exemplosNaFatura(bool financeiro) const;
    QStringList exemplosNaDeclaracao(bool migrado) const;

    // What to tell before such a document is made: which keys of
    // SETTINGSFILE to fill.
    static QString avisoDeExemplos(const QStringList& chaves, const QString& settingsFile);
    // The question a screen asks before printing such a document.
    static QString perguntaDeExemplos(const QStringList& chaves, const QString& settingsFile);

    QSet<QString> exemplos;
};

}  // namespace quorvel::documents
