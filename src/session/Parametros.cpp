/*
 * Reads one subgroup's PARAMETRO row into a Parametros value and derives the age-tier figures from
 * the ages it loaded.
 */
#include "session/Parametros.h"

#include "database/Database.h"

namespace quorvel {

std::optional<Parametros> Parametros::load(Database& db, const QString& code) {
    // Only the first matching row is read; no row gives nullopt, and the caller gets no partial
    // value.
    ResultSet r = db.query(QStringLiteral("SELECT * FROM PARAMETRO WHERE SBG_CODSBG = ?"), {code});
    if (!r.next())
        return std::nullopt;
    Parametros p;
    p.SBG_CODSBG = r.text(QStringLiteral("SBG_CODSBG"));
    p.SBG_NOME = r.text(QStringLiteral("SBG_NOME"));
    p.SBG_TPIDENT = int(r.integer(QStringLiteral("SBG_TPIDENT")));
    p.SBG_TPVALOR = int(r.integer(QStringLiteral("SBG_TPVALOR")));
    p.SBG_CONTRIB = r.text(QStringLiteral("SBG_CONTRIB"));
    p.SBG_IMPR_DPS = r.text(QStringLiteral("SBG_IMPR_DPS"));
    p.SBG_NOVO = r.text(QStringLiteral("SBG_NOVO"));
    p.SBG_TPIMPORT = int(r.integer(QStringLiteral("SBG_TPIMPORT")));
    p.SBG_MULTSAL = int(r.integer(QStringLiteral("SBG_MULTSAL")));
    p.SBG_INICVIG = r.date(QStringLiteral("SBG_INICVIG"));
    p.SBG_TERMVIG = r.date(QStringLiteral("SBG_TERMVIG"));
    p.SBG_TIPO_CONJ = int(r.integer(QStringLiteral("SBG_TIPO_CONJ")));
    p.SBG_PERC_CAP_CONJ = int(r.integer(QStringLiteral("SBG_PERC_CAP_CONJ")));
    p.SBG_DTULTFAT = r.date(QStringLiteral("SBG_DTULTFAT"));
    p.SBG_DTPROXENV = r.date(QStringLiteral("SBG_DTPROXENV"));
    p.SBG_FLG_MATR = r.text(QStringLiteral("SBG_FLG_MATR"));
    p.SBG_COD_CIA = r.integer(QStringLiteral("SBG_COD_CIA"));
    p.SBG_COD_UNID_EMIS = r.integer(QStringLiteral("SBG_COD_UNID_EMIS"));
    p.SBG_COD_RAMO = r.integer(QStringLiteral("SBG_COD_RAMO"));
    p.SBG_COD_PLANO = r.integer(QStringLiteral("SBG_COD_PLANO"));
    p.SBG_MIGR_NTV = r.text(QStringLiteral("SBG_MIGR_NTV"));
    p.SBG_COD_NTV_TREV = r.text(QStringLiteral("SBG_COD_NTV_TREV"));
    p.SBG_CAPMIN = r.integer(QStringLiteral("SBG_CAPMIN"));
    // Numbered columns land one position lower: SBG_CAPMAX_1 and SBG_IDADE_MAX_1 at [0] through _6
    // at [5]; SBG_COBERT_1 through _9 at [0] through [8].
    for (int i = 0; i < 6; ++i) {
        const QString n = QString::number(i + 1);
        p.SBG_CAPMAX[i] = r.integer(QStringLiteral("SBG_CAPMAX_") + n);
        p.SBG_IDADE_MAX[i] = int(r.integer(QStringLiteral("SBG_IDADE_MAX_") + n));
    }
    for (int i = 0; i < 9; ++i) {
        p.SBG_COBERT[i] = r.text(QStringLiteral("SBG_COBERT_") + QString::number(i + 1));
    }
    p.SBG_FORMA_EMISSAO = r.text(QStringLiteral("SBG_FORMA_EMISSAO"));
    p.SBG_ORDEM_EMISSAO = r.text(QStringLiteral("SBG_ORDEM_EMISSAO"));
    p.SBG_UP_COD = r.integer(QStringLiteral("SBG_UP_COD"));
    p.SBG_CORRETOR_COD = r.integer(QStringLiteral("SBG_CORRETOR_COD"));
    p.SBG_CORRETOR_NOME = r.text(QStringLiteral("SBG_CORRETOR_NOME"));
    p.SBG_IDADE_IMPL = r.integer(QStringLiteral("SBG_IDADE_IMPL"));
    p.SBG_TPRESP = int(r.integer(QStringLiteral("SBG_TPRESP")));
    p.SBG_BLOQ = int(r.integer(QStringLiteral("SBG_BLOQ")));
    return p;
}

// Counts the leading nonzero ages. Example: SBG_IDADE_MAX {65, 70, 0, 80, 0, 0} gives 2, ignoring
// the 80 after the gap; a 0 in the first tier gives 0.
int Parametros::tiersShown() const {
    int n = 0;
    while (n < 6 && SBG_IDADE_MAX[n] != 0)
        ++n;
    return n;
}

// Example: ages {60, 65, 70, 0, 0, 0} show three tiers and give 70. SBG_NOVO "S" replaces that
// with SBG_IDADE_IMPL narrowed to int; with no tier shown and a subgroup that is not new, the
// limit stays 0.
int Parametros::idadeLimite() const {
    int limit = 0;
    const int shown = tiersShown();
    if (shown > 0)
        limit = SBG_IDADE_MAX[shown - 1];
    if (SBG_NOVO == QStringLiteral("S"))
        limit = int(SBG_IDADE_IMPL);
    return limit;
}

}  // namespace quorvel
