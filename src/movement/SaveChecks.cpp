/*
 * Validates one keyed life before a save. verificarVida runs numbered checks in a fixed order
 * against the subgroup parameters and the clock's date, and the first check that fails records a
 * refusal and returns at once. Checks 12 and 14 only record warnings, and the run goes on after
 * them. The verdict also carries the age and the capital. Normalised values are written back into
 * the keyed life even when a later check refuses. mostrarAvisos then shows every recorded message
 * in order.
 */
#include "movement/SaveChecks.h"

#include <optional>

#include "common/Clock.h"
#include "common/UserInteraction.h"
#include "movement/ValidationRules.h"
#include "session/Parametros.h"

namespace quorvel {

namespace {

// Compared with whole years from Calcula_Idade, so a life of 13 years and 364 days is refused with
// check 11.
constexpr int kMinimumAge = 14;
constexpr int kMarried = 2;

// Appends messages to the verdict it refers to. refuse hands the verdict back, so a check can end
// verificarVida with `return c.refuse(...)`. That keeps the refusal as the last message, which is
// the one aprovado and recusa read.
class Checks {
public:
    explicit Checks(VeredictoVida& v) : m_v(v) {}

    // Records a refusal; the caller stops.
    VeredictoVida& refuse(int check, const QString& text, CampoVida focus) {
        m_v.avisos.push_back({check, text, focus, false});
        return m_v;
    }
    // Records a warning after which the save goes on.
    void warn(int check, const QString& text, CampoVida focus) {
        m_v.avisos.push_back({check, text, focus, true});
    }

private:
    VeredictoVida& m_v;
};

// Text made only of whitespace counts as missing.
bool blank(const QString& s) {
    return s.trimmed().isEmpty();
}

}  // namespace

VeredictoVida verificarVida(VidaDigitada& vida, const Parametros& p, const Clock& clock) {
    VeredictoVida v;
    Checks c(v);
    const QDate today = clock.today();
    const bool native = p.SBG_MIGR_NTV == QStringLiteral("S");
    const bool spouse = vida.tipo == 2;
    // Checks 15 and 17 compare with the titular only for a spouse in include mode.
    const bool spouseInclusion = spouse && vida.inclusao;

    if (blank(vida.identificacao))
        return c.refuse(1, QStringLiteral("Identificação é obrigatória"), CampoVida::Identificacao);
    // Valida_CPF takes the text by reference, so an identification of 5 to 10 characters is stored
    // back padded with zeros: "12345678" becomes "00012345678".
    if (p.SBG_TPIDENT == 1 && !Valida_CPF(vida.identificacao))
        return c.refuse(2, QStringLiteral("Identificação deve ser um CPF válido"),
                        CampoVida::Identificacao);
    if (vida.tipo != 1 && vida.tipo != 2)
        return c.refuse(3, QStringLiteral("Tipo é obrigatório"), CampoVida::OpcaoTitular);
    if (blank(vida.nome))
        return c.refuse(4, QStringLiteral("Nome é obrigatório"), CampoVida::Nome);

    if (blank(vida.nascimento))
        return c.refuse(5, QStringLiteral("Data de Nascimento é obrigatória"),
                        CampoVida::Nascimento);
    const QDate born = dataDigitada(vida.nascimento);
    if (!born.isValid())
        return c.refuse(6, QStringLiteral("Data de Nascimento inválida"), CampoVida::Nascimento);
    // A birth date equal to today passes; only a later one is refused.
    if (born > today)
        return c.refuse(7, QStringLiteral("Data de Nascimento Não Permitida"),
                        CampoVida::Nascimento);

    if (native) {
        if (blank(vida.admissao))
            return c.refuse(8, QStringLiteral("Data de admissao é obrigatória"),
                            CampoVida::Admissao);
        const QDate admitted = dataDigitada(vida.admissao);
        if (!admitted.isValid())
            return c.refuse(9, QStringLiteral("Data de admissao inválida"), CampoVida::Admissao);
        // When SBG_TERMVIG is a null date, the admission date has no upper bound.
        if (p.SBG_TERMVIG.isValid() && admitted > p.SBG_TERMVIG)
            return c.refuse(10, QStringLiteral("Data de admissao Não Permitida"),
                            CampoVida::Admissao);
    }

    v.idade = Calcula_Idade(born, today);
    if (v.idade < kMinimumAge)
        return c.refuse(11, QStringLiteral("Idade abaixo do limite"), CampoVida::Nascimento);
    const int limit = p.idadeLimite();
    // A limit of 0 means there is no limit. Above the limit the message is only a warning, so the
    // save can still be approved.
    if (limit != 0 && v.idade > limit)
        c.warn(12, QStringLiteral("Idade acima do limite - sujeito a análise"),
               CampoVida::Nascimento);

    if (vida.estadoCivil == 0)
        return c.refuse(13, QStringLiteral("Estado Civil é obrigatório"), CampoVida::EstadoCivil);
    if (spouse && vida.estadoCivil != kMarried)
        c.warn(14, QStringLiteral("Estado civil incoerente - verifique"), CampoVida::Nenhum);
    if (spouseInclusion && vida.estadoCivil != vida.titularEstadoCivil)
        return c.refuse(15, QStringLiteral("Estado civil diferente do titular"),
                        CampoVida::EstadoCivil);

    if (vida.sexo != 1 && vida.sexo != 2)
        return c.refuse(16, QStringLiteral("Sexo é obrigatório"), CampoVida::OpcaoMasculino);
    if (spouseInclusion && vida.sexo == vida.titularSexo)
        return c.refuse(17, QStringLiteral("Sexo igual ao do titular"), CampoVida::Nenhum);

    if (!Valida_CPF(vida.cpf))
        return c.refuse(18, QStringLiteral("CPF inválido"), CampoVida::Cpf);

    // With SBG_TPIDENT 2 the employee number mirrors the identification and
    // cannot be edited, so the identification takes the focus.
    if (p.SBG_TPIDENT == 2) {
        // With SBG_TPIDENT 2, both a blank employee number and "0" are refused. Otherwise a blank
        // one becomes "0" in VIDA before any later check runs, even if the save is then stopped.
        if (blank(vida.matricula) || vida.matricula.trimmed() == QStringLiteral("0"))
            return c.refuse(19, QStringLiteral("Matricula é obrigatória"),
                            CampoVida::Identificacao);
    } else if (blank(vida.matricula)) {
        vida.matricula = QStringLiteral("0");
    }
    // Likewise the PIS with SBG_TPIDENT 3.
    if (p.SBG_TPIDENT == 3 && blank(vida.pis))
        return c.refuse(20, QStringLiteral("PIS é obrigatório"), CampoVida::Identificacao);
    // A blank PIS is stored as "0". Any other PIS needs at least 8 characters after trimming, so
    // "1234567" is refused.
    if (blank(vida.pis))
        vida.pis = QStringLiteral("0");
    else if (vida.pis.trimmed() != QStringLiteral("0") && vida.pis.trimmed().size() < 8)
        return c.refuse(21, QStringLiteral("PIS inválido"), CampoVida::Pis);

    if (!Valida_Documento(p, clock.today(), vida.documentoNumero, vida.documentoOrgao,
                          vida.documentoUf, vida.documentoEmissao, vida.nascimento))
        return c.refuse(22, QStringLiteral("Documento Inválido ou Incompleto"),
                        CampoVida::DocumentoNumero);

    if (blank(vida.valor))
        return c.refuse(23, QStringLiteral("Valor é obrigatório"), CampoVida::Valor);
    // A text the key filter should have kept out counts as no amount.
    const std::optional<Money> value = Money::parse(vida.valor);
    if (!value || value->cents() == 0)
        return c.refuse(24, QStringLiteral("Valor não pode ser 0"), CampoVida::Valor);

    // A salary's capital is raised to the minimum or cut to the tier maximum, and is never
    // refused. With an SBG_TPVALOR other than 1 or 3, the capital stays 0.
    if (p.SBG_TPVALOR == 1) {
        // The life's own age picks the tier whose maximum caps the capital.
        v.capital = Capital_Do_Salario(p, *value, v.idade);
    } else if (p.SBG_TPVALOR == 3) {
        // The keyed value is itself the capital, rounded to whole units. It must lie between
        // SBG_CAPMIN and the maximum of the life's age tier.
        v.capital = value->roundedUnits();
        if (v.capital < p.SBG_CAPMIN)
            return c.refuse(25, QStringLiteral("Capital menor que o mínimo permitido"),
                            CampoVida::Nenhum);
        qint64 maximum = 0;
        if (!Verifica_Capital(p, v.capital, v.idade, maximum))
            return c.refuse(26, QStringLiteral("Capital maior que o máximo permitido"),
                            CampoVida::Nenhum);
    }
    return v;
}

// A refusal, when there is one, is shown as well, with the same icon as the warnings.
void mostrarAvisos(const VeredictoVida& veredicto, UserInteraction& ui) {
    for (const AvisoVida& a : veredicto.avisos)
        ui.message(a.texto, Icon::Warning);
}

}  // namespace quorvel
