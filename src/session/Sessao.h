#pragma once

#include <QString>

#include "common/Clock.h"
#include "common/Paths.h"
#include "common/UserInteraction.h"
#include "session/Parametros.h"

namespace quorvel {

class Database;

inline const QString kNoSubgroup = QStringLiteral("0");
inline const QString kLocked = QStringLiteral("travado");
inline const QString kNewSubgroups = QStringLiteral("Novos subgrupos");
inline const QString kTestSubgroup = QStringLiteral("99999999999");

// The sequence of the control-log rows of the operation under way: reset
// when an operation starts, so that its first row carries 1.
class SequenciaControle {
public:
    void reset() { m_value = 0; }
    int next() { return ++m_value; }
    int current() const { return m_value; }

private:
    int m_value = 0;
};

// The shared state of one run of the main program, handed to whoever needs
// it: the selected subgroup, its parameters, the entry mode, the one
// database connection and the services around it.
class Sessao {
public:
    Sessao(Database& db, UserInteraction& interaction, const Clock& today, Paths root)
        : Conexao(db), ui(interaction), clock(today), paths(std::move(root)) {}

    // How selecting a subgroup went.
    enum class Selecao { Selecionado, NaoInstalado, CodigoInvalido };
    // The one way to select a subgroup: CODE becomes CodSubgrupo and its
    // parameters, with what derives from them (TipoResp; the age limit is
    // parametros.idadeLimite()), are loaded. A subgroup not installed yet
    // (a new one's initial load) is selected with empty parameters; an
    // invalid code changes nothing. Raises quorvel::Error when the database
    // fails.
    Selecao SelecionarSubgrupo(const QString& code);

    QString CodSubgrupo = kNoSubgroup;
    static constexpr int kTipoRespPadrao = 1;
    int TipoResp = kTipoRespPadrao;
    Parametros parametros;
    int Idade = 0;
    QString Modo;
    SequenciaControle Sequencia;

    Database& Conexao;
    UserInteraction& ui;
    const Clock& clock;
    Paths paths;
};

// An 11-digit subgroup code, the only form allowed to reach file names, FTP
// names and SQL.
bool isValidSubgroupCode(const QString& code);

}  // namespace quorvel
