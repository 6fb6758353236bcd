/*
 * Reads the PARAMETRO row of one subgroup and turns its columns into the display strings and
 * visibility flags of the main screen's panel, without touching a widget. col builds numbered
 * column names and screenDate converts a date column to screen form. The maximum age is computed
 * by filling a Parametros from the same row, so the panel and the session apply one rule.
 */
#include "shell/SubgroupPanel.h"

#include "common/Dates.h"
#include "common/Formats.h"
#include "database/Database.h"
#include "session/Parametros.h"

namespace quorvel {

namespace {
// Numbered column names, e.g. col("SBG_COBERT_", 3) gives "SBG_COBERT_3".
QString col(const char* prefix, int n) {
    return QLatin1String(prefix) + QString::number(n);
}
QString screenDate(const ResultSet& r, const QString& column) {
    return dates::toScreen(r.date(column));
}
}  // namespace

std::optional<SubgroupPanel> SubgroupPanel::load(Database& db, const QString& code) {
    ResultSet r = db.query(QStringLiteral("SELECT * FROM PARAMETRO WHERE SBG_CODSBG = ?"), {code});
    // With no row for the code the caller gets nullopt and shows nothing.
    if (!r.next())
        return std::nullopt;
    SubgroupPanel p;
    p.capitalMinimo =
        formats::withPattern(r.integer(QStringLiteral("SBG_CAPMIN")), QStringLiteral("#,###"));
    p.ultimaFatura = screenDate(r, QStringLiteral("SBG_DTULTFAT"));
    p.prazoEnvio = screenDate(r, QStringLiteral("SBG_DTPROXENV"));

    // A percentage is formatted only beside a coverage that is non-blank after trimming. For
    // example, a coverage of "   " leaves both cells empty on screen.
    for (int k = 1; k <= 9; ++k) {
        p.cobertura[k - 1] = r.text(col("SBG_COBERT_", k));
        if (!p.cobertura[k - 1].trimmed().isEmpty()) {
            p.percentual[k - 1] =
                formats::withPattern(r.money(col("SBG_PERCCOB_", k)), QStringLiteral("0.00"));
        }
    }

    // Any type code other than 1, 2 or 3 leaves the type empty.
    switch (r.integer(QStringLiteral("SBG_TIPO_CONJ"))) {
        case 1:
            p.conjugeTipo = QStringLiteral("Automática");
            break;
        case 2:
            p.conjugeTipo = QStringLiteral("Facultativa");
            break;
        case 3:
            p.conjugeTipo = QStringLiteral("Não Contratada");
            break;
        default:
            break;
    }
    // The percentage always gets a sign, e.g. 50 gives "50%".
    p.conjugePercentual =
        QString::number(r.integer(QStringLiteral("SBG_PERC_CAP_CONJ"))) + QLatin1Char('%');
    for (int k = 1; k <= 4; ++k)
        p.conjugeCobertura[k - 1] = r.text(col("SBG_COBERT_CONJ_", k));

    p.mostraMultiplo = r.integer(QStringLiteral("SBG_TPVALOR")) == 1;
    if (p.mostraMultiplo)
        p.multiploSalarial = r.text(QStringLiteral("SBG_MULTSAL"));

    // The type follows the column's numeric value, the percentage its text. Empty text shows as
    // "0%".
    const QString percFilhos = r.text(QStringLiteral("SBG_PERC_COB_FIL"));
    p.filhosTipo = r.number(QStringLiteral("SBG_PERC_COB_FIL")) != 0
                       ? QStringLiteral("Contratada")
                       : QStringLiteral("Não Contratada");
    p.filhosPercentual =
        (percFilhos.isEmpty() ? QStringLiteral("0") : percFilhos) + QLatin1Char('%');
    p.filhosCobertura = r.text(QStringLiteral("SBG_COBERT_FILHOS"));

    p.inicioVigencia = screenDate(r, QStringLiteral("SBG_INICVIG"));
    p.terminoVigencia = screenDate(r, QStringLiteral("SBG_TERMVIG"));

    // With no first mnemonic, the single kind letter decides. "N" shows only the label, while "I"
    // and "F" show the label with the value beside it. Any other letter leaves all five slots
    // empty.
    if (r.text(QStringLiteral("SBG_MNEUMO_ASSIST_1")).isEmpty()) {
        const QString kind = r.text(QStringLiteral("SBG_ASSISTENCIA"));
        const QString valor = formats::money(r.money(QStringLiteral("SBG_VLASSIST")));
        if (kind == QStringLiteral("N")) {
            p.assistencia[0] = QStringLiteral("Não contratada");
        } else if (kind == QStringLiteral("I")) {
            p.assistencia[0] = QStringLiteral("Individual");
            p.assistencia[1] = valor;
        } else if (kind == QStringLiteral("F")) {
            p.assistencia[0] = QStringLiteral("Familiar");
            p.assistencia[1] = valor;
        }
    } else {
        // Otherwise the five mnemonics are shown as stored, empty ones included.
        for (int k = 1; k <= 5; ++k)
            p.assistencia[k - 1] = r.text(col("SBG_MNEUMO_ASSIST_", k));
    }

    const QString migr = r.text(QStringLiteral("SBG_MIGR_NTV"));
    // Only the exact text "X" marks a transfer. The message is built here and shown by the screen.
    p.transferido = migr == QStringLiteral("X");
    if (p.transferido) {
        p.mensagemTransferencia = QStringLiteral(
            "Subgrupo disponível apenas para consulta pois foi foi transferido para uma nova "
            "apólice! ");
        const QString novo = r.text(QStringLiteral("SBG_COD_NTV_TREV"));
        if (!novo.isEmpty()) {
            p.mensagemTransferencia +=
                QStringLiteral("\r\nSeu novo código é ") + novo + QLatin1Char('.');
        }
    }

    // Tiers show in order and stop at the first zero age or hidden tier. For example, ages 60, 70,
    // 0, 80 show tiers 1 and 2 and hide 3 to 6, even though tier 4 is nonzero.
    for (int k = 1; k <= 6; ++k) {
        const qint64 idade = r.integer(col("SBG_IDADE_MAX_", k));
        const bool previousShown = k == 1 || p.faixaVisivel[k - 2];
        if (!previousShown || idade == 0)
            break;
        p.faixaVisivel[k - 1] = true;
        p.faixaIdade[k - 1] = formats::withPattern(idade, QStringLiteral("#0"));
        p.faixaCapital[k - 1] =
            formats::withPattern(r.integer(col("SBG_CAPMAX_", k)), QStringLiteral("#,###"));
        // The right-hand column headers appear as soon as tier 2 is shown.
        if (k == 2)
            p.segundaColunaTitulos = true;
    }
    // The limit's rule is the session's (Parametros::idadeLimite).
    Parametros limite;
    // The limit reads all six ages, including those after a zero that the panel hides.
    for (int k = 1; k <= 6; ++k)
        limite.SBG_IDADE_MAX[k - 1] = int(r.integer(col("SBG_IDADE_MAX_", k)));
    limite.SBG_NOVO = r.text(QStringLiteral("SBG_NOVO"));
    limite.SBG_IDADE_IMPL = r.integer(QStringLiteral("SBG_IDADE_IMPL"));
    p.idadeLimite = limite.idadeLimite();
    p.idadeMaxima = formats::withPattern(p.idadeLimite, QStringLiteral("#0"));
    return p;
}

}  // namespace quorvel
