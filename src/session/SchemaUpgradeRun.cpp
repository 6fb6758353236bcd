/*
 * Runs the schema upgrade for start-up: it refuses a version the chain cannot upgrade, backs up
 * the database file, then changes the version tables, dated by the session's clock.
 */
#include "session/SchemaUpgradeRun.h"

#include "common/Error.h"
#include "database/SchemaUpgrade.h"
#include "session/Sessao.h"
#include "session/SharedOps.h"

namespace quorvel {

void Atualiza_Banco(Sessao& s, const QString& fromVersion) {
    Verifica_Versao_Atualizavel(fromVersion);
    // The backup comes before any change, so if it fails the database stays as it was.
    if (!Backup_Banco(s)) {
        throw Error::user(QStringLiteral("Altera_Tabela_Versao"),
                          QStringLiteral("Não foi possível fazer a cópia de segurança do banco de "
                                         "dados (QUORVEL.BKP) antes de atualizá-lo da versão %1."
                                         "\r\nVerifique o espaço livre em disco. Nada foi "
                                         "alterado.")
                              .arg(fromVersion.trimmed()));
    }
    Altera_Tabela_Versao(s.Conexao, fromVersion, s.clock.today());
}

Startup::Upgrader upgraderFor(Sessao& s) {
    // The lambda holds S by reference, so the session must outlive the returned Upgrader; the
    // Database argument is ignored and s.Conexao is used.
    return [&s](Database&, const QString& fromVersion) { Atualiza_Banco(s, fromVersion); };
}

}  // namespace quorvel
