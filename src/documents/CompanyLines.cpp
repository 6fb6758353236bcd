/*
 * Reads the company lines printed on documents from the INI settings file. Any key whose value
 * equals its built-in example is recorded in exemplos. linhaSeguradora and linhaFabricante join
 * the fields into the printed footer lines. exemplosNaFatura and exemplosNaDeclaracao pick out the
 * example keys a given document would show. avisoDeExemplos and perguntaDeExemplos turn those keys
 * into the notice or the confirmation question shown before printing.
 */
#include "documents/CompanyLines.h"

#include <QSettings>

#include "common/Paths.h"

namespace quorvel::documents {

LinhasEmpresa LinhasEmpresa::ler(const QString& settingsFile) {
    // The file also holds the transfer password: one left open to others is
    // closed before it is read.
    Paths::tightenFile(settingsFile);
    const QSettings s(settingsFile, QSettings::IniFormat);
    LinhasEmpresa l;
    // A value counts as an example both when the key is missing and when it was saved with the
    // example text itself.
    auto value = [&s, &l](const QString& key, const char* fallback) {
        const QString exemplo = QString::fromUtf8(fallback);
        const QString v = s.value(key, exemplo).toString();
        if (v == exemplo)
            l.exemplos.insert(key);
        return v;
    };
    l.seguradoraEndereco = value(chave::kSeguradoraEndereco, "Endereço da seguradora, Cidade - UF");
    l.seguradoraCnpj = value(chave::kSeguradoraCnpj, "00.000.000/0000-00");
    l.fabricanteEndereco = value(chave::kFabricanteEndereco, "Endereço da Trevalinos, Cidade - UF");
    l.fabricanteTelefone = value(chave::kFabricanteTelefone, "(00) 0000-0000");
    l.fabricanteCnpj = value(chave::kFabricanteCnpj, "00.000.000/0000-00");
    l.processoSusepVG = value(chave::kProcessoSusepVG, "00000.000000/0000-00");
    l.processoSusepAP = value(chave::kProcessoSusepAP, "00000.000000/0000-00");
    l.bancoNtv = value(chave::kBancoNtv, "UNIBANCO");
    return l;
}

// The insurer's name is fixed; only its address and CNPJ come from the settings file.
QString LinhasEmpresa::linhaSeguradora() const {
    return QStringLiteral("Nortavia Seguros de Vida e Previdência S/A - ") + seguradoraEndereco +
           QStringLiteral(", CNPJ ") + seguradoraCnpj;
}

QString LinhasEmpresa::linhaFabricante() const {
    return QStringLiteral("TREVALINOS S/A - ") + fabricanteEndereco + QStringLiteral(" F.") +
           fabricanteTelefone + QStringLiteral("   CNPJ ") + fabricanteCnpj;
}

namespace {

// The result follows the order of CHAVES, not the set's order, so messages list keys consistently.
QStringList entre(const QSet<QString>& exemplos, const QStringList& chaves) {
    QStringList out;
    for (const QString& c : chaves) {
        if (exemplos.contains(c))
            out << c;
    }
    return out;
}

}  // namespace

// The financial layout prints the insurer's line and the other layout the maker's line, so only
// that line's keys matter.
QStringList LinhasEmpresa::exemplosNaFatura(bool financeiro) const {
    return financeiro ? entre(exemplos, {chave::kSeguradoraEndereco, chave::kSeguradoraCnpj})
                      : entre(exemplos, {chave::kFabricanteEndereco, chave::kFabricanteTelefone,
                                         chave::kFabricanteCnpj});
}

QStringList LinhasEmpresa::exemplosNaDeclaracao(bool migrado) const {
    // A declaration that is not migrated prints none of these keys, so it never warns.
    if (!migrado)
        return {};
    return entre(exemplos,
                 {chave::kSeguradoraCnpj, chave::kProcessoSusepVG, chave::kProcessoSusepAP});
}

QString LinhasEmpresa::avisoDeExemplos(const QStringList& chaves, const QString& settingsFile) {
    return QStringLiteral(
               "Dados da empresa ainda com valores de exemplo, que sairão assim no "
               "documento: ") +
           chaves.join(QStringLiteral(", ")) + QStringLiteral(". Preencha-os em ") + settingsFile +
           QLatin1Char('.');
}

QString LinhasEmpresa::perguntaDeExemplos(const QStringList& chaves, const QString& settingsFile) {
    return avisoDeExemplos(chaves, settingsFile) + QStringLiteral("\r\nImprimir assim mesmo?");
}

}  // namespace quorvel::documents
