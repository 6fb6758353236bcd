#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace quorvel {

class Database;

// The versions an older database file may carry, oldest first; the chain
// brings each of them to the current one ("8.1.0").
const QStringList& versoesAtualizaveis();

// Raises quorvel::Error with a clear message when VERSION cannot be brought
// up (older than 7.0, or unknown); does nothing otherwise.
void Verifica_Versao_Atualizavel(const QString& version);

// Runs the upgrade steps A to G that a file at FROMVERSION still lacks and
// records the current version, all in one transaction: a failure leaves the
// file as it was and raises quorvel::Error; a column or table that already
// exists is left as it is, so a second run works. TODAY fills the dates the
// upgrade sets. A file already at the current version is not touched.
void Altera_Tabela_Versao(Database& db, const QString& fromVersion, const QDate& today);

}  // namespace quorvel
