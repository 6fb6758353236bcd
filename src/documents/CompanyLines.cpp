#include "documents/CompanyLines.h"

#include <QSettings>

#include "common/Paths.h"

namespace quorvel::documents {

LinhasEmpresa LinhasEmpresa::ler(const QString& settingsFile) {
    // The file also holds the transfer password: one left open to others is
    // closed before it is read.
    Paths::tightenFile(settingsFile);
    const QSettings s(settingsFile, QSettings::IniFormat);
    auto value = [&s](const QString& key, const char* fallback) {
        return s.value(key, QString::fromUtf8(fallback)).toString();
    };
    LinhasEmpresa l;
    l.seguradoraEndereco = value(chave::kSeguradoraEndereco, "Endereço da seguradora, Cidade - UF");
    l.seguradoraCnpj = value(chave::kSeguradoraCnpj, "00.000.000/0000-00");
    l.fabricanteEndereco = value(chave::kFabricanteEndereco, "Endereço da Trevalinos, Cidade - UF");
    l.fabricanteTelefone = value(chave::kFabricanteTelefone, "(00) 0000-0000");
    l.fabricanteCnpj = value(chave::kFabricanteCnpj, "00.000.000/0000-00");
    l.bancoNtv = value(chave::kBancoNtv, "UNIBANCO");
    return l;
}

QString LinhasEmpresa::linhaSeguradora() const {
    return QStringLiteral("Nortavia Seguros de Vida e Previdência S/A - ") + seguradoraEndereco +
           QStringLiteral(", CNPJ ") + seguradoraCnpj;
}

QString LinhasEmpresa::linhaFabricante() const {
    return QStringLiteral("TREVALINOS S/A - ") + fabricanteEndereco + QStringLiteral(" F.") +
           fabricanteTelefone + QStringLiteral("   CNPJ ") + fabricanteCnpj;
}

}  // namespace quorvel::documents
