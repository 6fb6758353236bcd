#pragma once

#include <QString>
#include <QtGlobal>

namespace quorvel {
struct MovimentoValores;
}

namespace quorvel::documents {

// The texts a movement row prints as, on the lists and the declarations.
struct TextosLinha {
    QString tipo;         // "Tit" / "Conj"
    QString sexo;         // "Masc" / "Fem"
    QString movimento;    // "S/Alt", "Inc", "Alt", "Exc" or empty
    QString estadoCivil;  // by the subgroup's migration
    QString documento;    // number, issuer, state and issue date
    QString cpf;

    static TextosLinha de(const MovimentoValores& v, bool migrado);
};

QString textoMovimento(int tpmov);
// MIGRADO: SBG_MIGR_NTV is "S".
QString textoEstadoCivil(int estadoCivil, bool migrado);
// "0" for 0; otherwise the 11-digit form 000.000.000-00 (a longer number
// keeps all its leading digits in groups of three).
QString textoCpf(qint64 cpf);
// Empty for "0"; otherwise characters 1-9, a point, character 10 (the
// declaration's own rule, not the statement's); shorter than ten characters,
// as stored.
QString textoCertificado(const QString& certificado);

}  // namespace quorvel::documents
