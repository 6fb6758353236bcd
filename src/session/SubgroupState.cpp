/*
 * Reads PARAMETRO's SBG_BLOQ for one code; a missing row counts as blocked, as does the value 1.
 */
#include "session/SubgroupState.h"

#include "database/Database.h"

namespace quorvel {

bool Subgrupo_Bloqueado(Database& db, const QString& code) {
    ResultSet r =
        db.query(QStringLiteral("SELECT SBG_BLOQ FROM PARAMETRO WHERE SBG_CODSBG = ?"), {code});
    return !r.next() || r.integer(QStringLiteral("SBG_BLOQ")) == 1;
}

}  // namespace quorvel
