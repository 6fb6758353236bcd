/*
 * Holds the rules a keyed life is checked against; they take the subgroup parameters and the
 * reference date as arguments. Valida_CPF normalises a CPF and checks its digits. Valida_Documento
 * reads its dates through dataDigitada, and Calcula_Idade gives the age that picks a capital tier.
 * Capital_Do_Salario clips a derived capital through Verifica_Capital, and Verifica_DSA weighs the
 * capitals that Capital_Da_Vida and Capital_Anterior give.
 */
#include "movement/ValidationRules.h"

#include <QStringList>

#include "common/Dates.h"
#include "session/Parametros.h"

namespace quorvel {

namespace {

// Accepts only 0 to 9, whereas QChar::isDigit also accepts digits of other scripts.
bool isAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Check digit over the first COUNT digits, weights 2, 3, ... from the right.
int checkDigit(const QString& digits, int count) {
    int sum = 0;
    for (int i = 0; i < count; ++i)
        sum += digits.at(count - 1 - i).digitValue() * (i + 2);
    const int r = sum % 11;
    return r < 2 ? 0 : 11 - r;
}

// Number beginnings that no real document has.
const QStringList kFakeDocumentStarts = {
    QStringLiteral("111111"), QStringLiteral("222222"), QStringLiteral("333333"),
    QStringLiteral("444444"), QStringLiteral("555555"), QStringLiteral("666666"),
    QStringLiteral("777777"), QStringLiteral("888888"), QStringLiteral("999999"),
    QStringLiteral("000000"), QStringLiteral("012345"), QStringLiteral("123456"),
    QStringLiteral("234567"), QStringLiteral("345678"), QStringLiteral("456789"),
    QStringLiteral("987654"), QStringLiteral("876543"), QStringLiteral("765432"),
    QStringLiteral("654321"),
};

const QString kNoIssueDate = QStringLiteral("00/00/0000");

bool isNativeSubgroup(const Parametros& p) {
    return p.SBG_MIGR_NTV == QStringLiteral("S");
}

}  // namespace

// Tries the screen format first, then d/M/yyyy, so "5/3/2020" is also read. Text that neither
// format accepts gives a null date.
QDate dataDigitada(const QString& text) {
    const QString t = text.trimmed();
    QDate d = dates::fromScreen(t);
    if (!d.isValid())
        d = QDate::fromString(t, QStringLiteral("d/M/yyyy"));
    return d;
}

// Texts of up to 4 characters are refused unchanged. Texts of 5 to 10 are padded and stored back
// before any other test, so the caller's text changes even if it is then refused.
bool Valida_CPF(QString& cpf) {
    if (cpf.size() <= 4)
        return false;
    if (cpf.size() < 11)
        cpf = cpf.rightJustified(11, QLatin1Char('0'));
    if (cpf == QStringLiteral("00000000000") || cpf == QStringLiteral("88888888888") ||
        cpf == QStringLiteral("99999999999"))
        return false;
    if (cpf.size() != 11)
        return false;
    bool nonZero = false;
    for (QChar c : cpf) {
        if (!isAsciiDigit(c))
            return false;
        nonZero = nonZero || c != QLatin1Char('0');
    }
    if (!nonZero)
        return false;
    const int first = checkDigit(cpf, 9);
    const int second = checkDigit(cpf, 10);
    return cpf.at(9).digitValue() == first && cpf.at(10).digitValue() == second;
}

bool Valida_Documento(const Parametros& p, const QDate& hoje, const QString& numero,
                      const QString& orgao, const QString& uf, const QString& emissao,
                      const QString& nascimento) {
    const QString number = numero.trimmed();
    const QString body = orgao.trimmed();
    const bool stateBlank = uf.trimmed().isEmpty();
    const bool stateChecked = !isNativeSubgroup(p);

    // A document left wholly empty passes. The state counts toward that only when it is checked,
    // which happens only outside the native subgroup.
    if (number.isEmpty() && body.isEmpty() && (!stateChecked || stateBlank) &&
        emissao.trimmed() == kNoIssueDate)
        return true;

    if (number.size() < 6 || kFakeDocumentStarts.contains(number.left(6)))
        return false;
    if (body.isEmpty())
        return false;
    const QDate issued = dataDigitada(emissao);
    if (!issued.isValid())
        return false;
    // Without a readable birth date the issue date cannot be placed after it.
    const QDate born = dataDigitada(nascimento);
    if (!born.isValid() || issued < born)
        return false;
    if (issued > hoje)
        return false;
    if (stateChecked && stateBlank)
        return false;
    return true;
}

// Compares month and day as MMDD. Born on 15/08 and measured on 14/08 gives 815 > 814, so the age
// is one year less.
int Calcula_Idade(const QDate& nascimento, const QDate& referencia) {
    int years = referencia.year() - nascimento.year();
    const int birthday = nascimento.month() * 100 + nascimento.day();
    const int reference = referencia.month() * 100 + referencia.day();
    if (birthday > reference)
        --years;
    return years;
}

// SBG_IDADE_MAX and SBG_CAPMAX hold six parallel tiers, and an age of 0 turns a tier off. Take
// ages {40, 50, 60, 0, 0, 0} and caps {500000, 300000, 200000, 0, 0, 0}. A life of 55 falls in
// tier 3, so a capital of 250000 is refused with maximo 200000. A life of 45 falls in tier 2,
// where 250000 passes with maximo 300000.
bool Verifica_Capital(const Parametros& p, qint64 capital, int idade, qint64& maximo) {
    const auto& age = p.SBG_IDADE_MAX;
    const auto& cap = p.SBG_CAPMAX;
    // Tier 1's maximum unless a tier below says otherwise.
    maximo = cap[0];
    if (p.idadeLimite() == 0)
        return capital <= cap[0];

    for (int k = 6; k >= 2; --k) {
        const int i = k - 1;
        if (age[i] == 0)
            continue;
        bool applies = idade > age[i] && capital > cap[i];
        if (k == 6)
            applies = applies || idade > age[4];
        else
            applies = applies || (idade > age[i - 1] && idade <= age[i]);
        if (applies) {
            maximo = cap[i];
            if (capital > cap[i])
                return false;
        }
    }

    if (age[0] == 0)
        return true;
    if (idade > age[0] && capital <= cap[0])
        return true;
    maximo = cap[0];
    return capital <= cap[0];
}

bool Verifica_DSA(const Parametros& p, int tipo, Money capital, Money capitalAnterior) {
    const bool inclusion = tipo == 1;
    const bool capitalKind = p.SBG_TPVALOR == 1 || p.SBG_TPVALOR == 3;
    const Money high = Money::fromUnits(350000);

    bool required;
    // With "*" the capital must reach 50000 units, and with "N" it must reach 350000, both only
    // for SBG_TPVALOR 1 or 3. Any other SBG_CONTRIB asks for a declaration on every inclusion and
    // every capital increase.
    if (p.SBG_CONTRIB == QStringLiteral("*") || p.SBG_CONTRIB == QStringLiteral("N")) {
        const Money threshold =
            p.SBG_CONTRIB == QStringLiteral("*") ? Money::fromUnits(50000) : high;
        required = capitalKind && capital >= threshold && (inclusion || capital > capitalAnterior);
    } else {
        required = inclusion || capital > capitalAnterior;
    }

    // This overrides the above for capitals below 350000 units. For example, an inclusion of 60000
    // under "*" then needs no declaration.
    if (p.SBG_IMPR_DPS == QStringLiteral("N") && capital < high)
        return false;
    return required;
}

qint64 Capital_Do_Salario(const Parametros& p, Money salario, int idade) {
    // "#,##0" of the product: whole units, half away from zero.
    qint64 capital = (salario * p.SBG_MULTSAL).roundedUnits();
    // A capital raised to SBG_CAPMIN is returned without the tier check.
    if (capital < p.SBG_CAPMIN)
        return p.SBG_CAPMIN;
    qint64 maximo = 0;
    if (!Verifica_Capital(p, capital, idade, maximo))
        capital = maximo;
    return capital;
}

Money Capital_Da_Vida(const Parametros& p, Money valor, int idade) {
    if (p.SBG_TPVALOR == 1)
        return Money::fromUnits(Capital_Do_Salario(p, valor, idade));
    return valor;
}

qint64 Capital_Anterior(const Parametros& p, qint64 capitalAnterior, Money valor) {
    if (capitalAnterior != 0)
        return capitalAnterior;
    if (p.SBG_TPVALOR == 1)
        return (valor * p.SBG_MULTSAL).roundedUnits();
    return valor.roundedUnits();
}

}  // namespace quorvel
