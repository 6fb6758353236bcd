/*
 * Loads a subgroup's client layout from its LAYOUT row into a LayoutProprio. Two tables pair each
 * column the import reads with a pointer to the member it fills, one for integers and one for
 * texts, so loading is two loops rather than one assignment per column. The macros make one name
 * serve as both the column string and the member. Only the first row that LAY_CODSBG matches is
 * used.
 */
#include "import/LayoutRow.h"

#include "database/Database.h"

namespace quorvel::importacao {

namespace {

// The LAYOUT columns the import reads, by the member each fills.
struct Inteiro {
    const char* coluna;
    int LayoutProprio::*campo;
};
struct Texto {
    const char* coluna;
    QString LayoutProprio::*campo;
};

// #c turns the argument into the column name and &LayoutProprio::c into the member, so a column
// and the member it fills cannot drift apart.
#define Q_INT(c)              \
    Inteiro {                 \
#c, &LayoutProprio::c \
    }
#define Q_TXT(c)              \
    Texto {                   \
#c, &LayoutProprio::c \
    }
const Inteiro kInteiros[] = {
    Q_INT(LAY_POS_TIPSEG), Q_INT(LAY_TAM_TIPSEG), Q_INT(LAY_POS_NOMSEG), Q_INT(LAY_TAM_NOMSEG),
    Q_INT(LAY_POS_DATNAS), Q_INT(LAY_TAM_DATNAS), Q_INT(LAY_FOR_DATNAS), Q_INT(LAY_POS_SEXO),
    Q_INT(LAY_TAM_SEXO),   Q_INT(LAY_POS_ESTCV),  Q_INT(LAY_TAM_ESTCV),  Q_INT(LAY_POS_TPMOV),
    Q_INT(LAY_TAM_TPMOV),  Q_INT(LAY_POS_VALOR),  Q_INT(LAY_TAM_VALOR),  Q_INT(LAY_DEC_VALOR),
    Q_INT(LAY_FOR_VALOR),  Q_INT(LAY_POS_CPF),    Q_INT(LAY_TAM_CPF),    Q_INT(LAY_FOR_CPF),
    Q_INT(LAY_POS_PIS),    Q_INT(LAY_TAM_PIS),    Q_INT(LAY_FOR_PIS),    Q_INT(LAY_POS_MATR),
    Q_INT(LAY_TAM_MATR),   Q_INT(LAY_FOR_MATR),   Q_INT(LAY_POS_RG),     Q_INT(LAY_TAM_RG),
    Q_INT(LAY_FOR_RG),     Q_INT(LAY_POS_ORGEMI), Q_INT(LAY_TAM_ORGEMI), Q_INT(LAY_POS_DATEMI),
    Q_INT(LAY_TAM_DATEMI), Q_INT(LAY_FOR_DATEMI), Q_INT(LAY_POS_UFEMI),  Q_INT(LAY_TAM_UFEMI),
    Q_INT(LAY_POS_TITCJ),  Q_INT(LAY_FOR_TITCJ),
};
const Texto kTextos[] = {
    Q_TXT(LAY_TIP_TIPSEG),    Q_TXT(LAY_LIT_TITULAR),    Q_TXT(LAY_LIT_CONJUGE),
    Q_TXT(LAY_TIP_SEXO),      Q_TXT(LAY_LIT_MASCULINO),  Q_TXT(LAY_LIT_FEMININO),
    Q_TXT(LAY_TIP_ESTCV),     Q_TXT(LAY_LIT_SOLTEIRO),   Q_TXT(LAY_LIT_CASADO),
    Q_TXT(LAY_LIT_VIUVO),     Q_TXT(LAY_LIT_DESQUITADO), Q_TXT(LAY_LIT_DIVORCIADO),
    Q_TXT(LAY_LIT_OUTROS),    Q_TXT(LAY_TIP_TPMOV),      Q_TXT(LAY_LIT_INCLUSAO),
    Q_TXT(LAY_LIT_ALTERACAO), Q_TXT(LAY_LIT_EXCLUSAO),   Q_TXT(LAY_TIP_UFEMI),
};
#undef Q_INT
#undef Q_TXT

}  // namespace

std::optional<LayoutProprio> lerLayoutProprio(Database& db, const QString& codigo) {
    ResultSet r = db.query(QStringLiteral("SELECT * FROM LAYOUT WHERE LAY_CODSBG = ?"), {codigo});
    // No row gives nullopt, so a caller can tell a layout the insurer never sent from one whose
    // values are all 0.
    if (!r.next())
        return std::nullopt;
    LayoutProprio l;
    l.LAY_CODSBG = r.text(QStringLiteral("LAY_CODSBG"));
    for (const Inteiro& c : kInteiros) {
        // Positions and widths come from a received file: an absurd one is
        // read as absent rather than overflowing an int.
        const qint64 v = r.integer(QLatin1String(c.coluna));
        // Example: a stored 120 gives 120, a stored 1000000 is kept, and -3 or 2000000 both give
        // 0.
        l.*c.campo = v < 0 || v > 1000000 ? 0 : int(v);
    }
    for (const Texto& c : kTextos)
        l.*c.campo = r.text(QLatin1String(c.coluna));
    return l;
}

}  // namespace quorvel::importacao
