#pragma once

#include <QString>
#include <array>
#include <optional>

namespace quorvel {

class Database;

// What the subgroup panel of the main screen shows for one PARAMETRO row,
// worked out without a screen.
struct SubgroupPanel {
    QString capitalMinimo;  // "#,###"
    QString ultimaFatura;
    QString prazoEnvio;  // the send deadline
    std::array<QString, 9> cobertura;
    std::array<QString, 9> percentual;  // "0.00", only beside a coverage
    QString conjugeTipo;
    QString conjugePercentual;
    std::array<QString, 4> conjugeCobertura;
    bool mostraMultiplo = false;
    QString multiploSalarial;
    QString filhosTipo;
    QString filhosPercentual;
    QString filhosCobertura;
    QString inicioVigencia;
    QString terminoVigencia;
    std::array<QString, 5> assistencia;
    // Age tiers, 1..6 at [0..5]; a tier shows only when the one before did.
    std::array<bool, 6> faixaVisivel{};
    std::array<QString, 6> faixaIdade;
    std::array<QString, 6> faixaCapital;
    bool segundaColunaTitulos = false;
    int idadeLimite = 0;
    QString idadeMaxima;  // "#0"
    bool transferido = false;
    QString mensagemTransferencia;

    static std::optional<SubgroupPanel> load(Database& db, const QString& code);
};

}  // namespace quorvel
