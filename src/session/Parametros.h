#pragma once

#include <QDate>
#include <QString>
#include <array>
#include <optional>

#include "common/Money.h"

namespace quorvel {

class Database;

// The copy of a subgroup's PARAMETRO row that the screens and rules use.
// Rules take it as a value; they never read the screen.
struct Parametros {
    QString SBG_CODSBG;
    QString SBG_NOME;
    int SBG_TPIDENT = 1;
    int SBG_TPVALOR = 1;
    QString SBG_CONTRIB;
    QString SBG_IMPR_DPS;
    QString SBG_NOVO;
    int SBG_TPIMPORT = 1;
    int SBG_MULTSAL = 0;
    QDate SBG_INICVIG;
    QDate SBG_TERMVIG;
    int SBG_TIPO_CONJ = 3;
    int SBG_PERC_CAP_CONJ = 0;
    QDate SBG_DTULTFAT;
    QDate SBG_DTPROXENV;
    QString SBG_FLG_MATR;
    qint64 SBG_COD_CIA = 0;
    qint64 SBG_COD_UNID_EMIS = 0;
    qint64 SBG_COD_RAMO = 0;
    qint64 SBG_COD_PLANO = 0;
    QString SBG_MIGR_NTV;
    QString SBG_COD_NTV_TREV;
    qint64 SBG_CAPMIN = 0;
    std::array<qint64, 6> SBG_CAPMAX{};   // tiers 1..6 at [0..5]
    std::array<int, 6> SBG_IDADE_MAX{};   // tiers 1..6 at [0..5]
    std::array<QString, 9> SBG_COBERT{};  // coverages 1..9 at [0..8]
    QString SBG_FORMA_EMISSAO;
    QString SBG_ORDEM_EMISSAO;
    qint64 SBG_UP_COD = 0;
    qint64 SBG_CORRETOR_COD = 0;
    QString SBG_CORRETOR_NOME;
    qint64 SBG_IDADE_IMPL = 0;
    int SBG_TPRESP = 0;
    int SBG_BLOQ = 0;

    // The subgroup's row, or nothing when it is not installed.
    static std::optional<Parametros> load(Database& db, const QString& code);

    // Age limit: the age of the last tier shown (tiers end at the first 0),
    // or SBG_IDADE_IMPL for a newly implanted subgroup.
    int idadeLimite() const;
    // How many tiers are shown (1..6), stopping at the first empty one.
    int tiersShown() const;
};

}  // namespace quorvel
