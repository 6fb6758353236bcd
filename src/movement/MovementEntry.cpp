/*
 * Runs the movement entry screen for one subgroup. Toolbar actions store a mode string in the
 * session's Modo and shape the screen through m_ap. Field exits (escolherTipo, LER_MOVIMENTO,
 * sairIdentTitular, sairValor) look up MOVIMENTO rows and fill campos. salvar then validates and
 * writes through gravarInclusao, gravarAlteracao or gravarExclusao. State carried between calls is
 * the row last read (m_lido), the titular found for a spouse (m_titular), and the previous capital
 * and premium captured by preencher, which the alteration write compares against. Bulk changes to
 * every life of the subgroup go through aplicarAlteracao, one UPDATE per change inside a
 * transaction.
 */
#include "movement/MovementEntry.h"

#include <algorithm>

#include "common/Dates.h"
#include "common/Formats.h"
#include "common/UserInteraction.h"
#include "database/Database.h"
#include "movement/MovementWriters.h"
#include "movement/ValidationRules.h"
#include "session/Sessao.h"

namespace quorvel {

namespace {

// Mode names kept in the session's Modo; every mode test in this file compares against these
// strings, so renaming one changes which branches run.
const QString kIncluir = QStringLiteral("incluir");
const QString kAlterar = QStringLiteral("alterar");
const QString kExcluir = QStringLiteral("excluir");
const QString kDesfazer = QStringLiteral("desfazer");
const QString kConsultar = QStringLiteral("consultar");
const QString kImprimir = QStringLiteral("imprimir");
// Placeholder issue date, shown and stored when no issue date is keyed or the keyed one does not
// parse.
const QString kNoIssueDate = QStringLiteral("00/00/0000");
const QString kDsaPrintAndSend =
    QStringLiteral("Providenciar a impressão e o envio da DSA à Trevalinos com urgência");
const QString kDsaSend = QStringLiteral("Providenciar o envio da DSA à Trevalinos com urgência");

// Marital-status codes that make a titular unable to take a spouse; sairIdentTitular refuses both.
constexpr int kSingle = 1;
constexpr int kWidowed = 3;

// Text that does not parse, including empty text, yields 0 instead of an error, so a blank CPF,
// PIS or employee number is stored as 0.
qint64 number(const QString& text) {
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

// Singular for exactly one life; every other count, including 0, takes the plural form.
QString vidasAlteradas(int n) {
    return n == 1 ? QStringLiteral("1 vida alterada")
                  : QString::number(n) + QStringLiteral(" vidas alteradas");
}

// PERCENT of VALUE, rounded half away from zero to the cent.
Money percentOf(Money value, int percent) {
    // The multiplication runs before the division to keep the cents exact. Example: 1234,56 at 30%
    // is 123456 x 30 = 3703680, divided by 100 gives 37036,8 cents, which rounds to 37037 cents,
    // i.e. 370,37.
    return Money::fromCents(divRoundHalfAway(value.cents() * percent, 100));
}

}  // namespace

// Starts with no mode, so modo() stays empty until toolbar picks an action.
MovementEntry::MovementEntry(Sessao& s) : m_s(s) {
    m_s.Modo.clear();
}

const QString& MovementEntry::modo() const {
    return m_s.Modo;
}

void MovementEntry::setModo(const QString& m) {
    m_s.Modo = m;
}

// Follows SBG_TPIDENT: 2 and 3 have their own labels, and any other value is treated as CPF.
QString MovementEntry::rotuloIdentificacao() const {
    switch (m_s.parametros.SBG_TPIDENT) {
        case 2:
            return QStringLiteral("(Matrícula)");
        case 3:
            return QStringLiteral("(PIS)");
        default:
            return QStringLiteral("(CPF)");
    }
}

// Input length of the identification field, with the same default as the label.
int MovementEntry::tamanhoIdentificacao() const {
    switch (m_s.parametros.SBG_TPIDENT) {
        case 2:
            return 7;
        case 3:
            return 14;
        default:
            return 12;
    }
}

// Values other than 1, 2 or 3 fall to the premium-with-IOF label.
QString MovementEntry::rotuloValor() const {
    switch (m_s.parametros.SBG_TPVALOR) {
        case 1:
            return QStringLiteral("Salário");
        case 2:
            return QStringLiteral("Prêmio");
        case 3:
            return QStringLiteral("Capital");
        default:
            return QStringLiteral("Premio com IOF");
    }
}

// The same movement field shows either the exclusion date or the capital, depending on what
// toolbar or aplicarAlteracao chose.
QString MovementEntry::rotuloCampoMov() const {
    return m_ap.campoMov == AparenciaEntrada::CampoMov::DataMovimento
               ? QStringLiteral("Data Movimento")
               : QStringLiteral("Capital");
}

// Wording for the bulk single-value option, following the same SBG_TPVALOR cases as rotuloValor.
QString MovementEntry::rotuloValorUnico() const {
    switch (m_s.parametros.SBG_TPVALOR) {
        case 1:
            return QStringLiteral("Aplicar salário único para todos");
        case 2:
            return QStringLiteral("Aplicar premio único para todos");
        case 3:
            return QStringLiteral("Aplicar capital único para todos");
        default:
            return QStringLiteral("Aplicar pr.c/IOF único para todos");
    }
}

// Subgroups migrated natively (SBG_MIGR_NTV "S") get five statuses, with the two separation
// statuses merged. preencher clamps stored codes above 5 to 5 to match.
QStringList MovementEntry::estadosCivis() const {
    if (m_s.parametros.SBG_MIGR_NTV == QStringLiteral("S"))
        return {QStringLiteral("Solteiro"), QStringLiteral("Casado"), QStringLiteral("Viúvo"),
                QStringLiteral("Desq/Div"), QStringLiteral("Outros")};
    return {QStringLiteral("Solteiro"),   QStringLiteral("Casado"),     QStringLiteral("Viúvo"),
            QStringLiteral("Desquitado"), QStringLiteral("Divorciado"), QStringLiteral("Outros")};
}

// Built once and shared by every caller; the last entry is a two-space blank choice.
const QStringList& MovementEntry::ufs() {
    static const QStringList list = {
        QStringLiteral("AP"), QStringLiteral("AM"), QStringLiteral("AC"), QStringLiteral("AL"),
        QStringLiteral("BA"), QStringLiteral("CE"), QStringLiteral("DF"), QStringLiteral("ES"),
        QStringLiteral("FN"), QStringLiteral("GO"), QStringLiteral("MG"), QStringLiteral("MS"),
        QStringLiteral("MT"), QStringLiteral("MA"), QStringLiteral("PA"), QStringLiteral("PE"),
        QStringLiteral("PB"), QStringLiteral("PR"), QStringLiteral("PI"), QStringLiteral("RJ"),
        QStringLiteral("RN"), QStringLiteral("RR"), QStringLiteral("RS"), QStringLiteral("RO"),
        QStringLiteral("SP"), QStringLiteral("SE"), QStringLiteral("SC"), QStringLiteral("TO"),
        QStringLiteral("EX"), QStringLiteral("  "),
    };
    return list;
}

// Which field mirrors the identification: 2 and 3 as in SBG_TPIDENT, anything else 1, meaning the
// CPF. This matches the switch in LER_MOVIMENTO.
int MovementEntry::campoEspelho() const {
    const int t = m_s.parametros.SBG_TPIDENT;
    return t == 2 || t == 3 ? t : 1;
}

// Only a spouse in a CPF-identified subgroup keeps its own editable CPF. In every other case
// LER_MOVIMENTO overwrites the mirrored field with the identification.
bool MovementEntry::espelhoEditavel() const {
    return campos.tipo == 2 && campoEspelho() == 1;
}

// The titular/spouse choice is disabled when SBG_TIPO_CONJ is 3.
bool MovementEntry::tipoHabilitado() const {
    return m_s.parametros.SBG_TIPO_CONJ != 3;
}

// Resets the screen to a fresh titular and drops the lookup and titular state. The read-only value
// and the save label depend on the current mode, so the mode must be set before this runs, as
// toolbar does.
void MovementEntry::INICIALIZA() {
    CamposEntrada c;
    c.tipo = 1;
    campos = c;
    m_lido.reset();
    m_titular.reset();
    m_capitalAnterior = 0;
    m_premioAnterior = Money();
    m_ap.identTitular = false;
    m_ap.valorSomenteLeitura = modo() == kExcluir;
    m_ap.botaoSalvar = modo() == kExcluir ? QStringLiteral("Excluir") : QStringLiteral("Salvar");
}

// Refuses a new action while keying is under way, warning the user instead of losing the typed
// data.
bool MovementEntry::livre() {
    if (!emDigitacao())
        return true;
    m_s.ui.message(QStringLiteral("Digitação iniciada"), Icon::Warning, kTitle);
    return false;
}

// Returns false with nothing changed when keying is under way. Incluir and Excluir reset the
// fields through INICIALIZA. Alterar keeps the fields and only clears the single-value capital,
// showing the alteration choice box. Consultar and Imprimir only hide the panels.
bool MovementEntry::toolbar(Acao a) {
    if (!livre())
        return false;
    const bool native = m_s.parametros.SBG_MIGR_NTV == QStringLiteral("S");
    const bool salary = m_s.parametros.SBG_TPVALOR == 1;
    using CM = AparenciaEntrada::CampoMov;
    switch (a) {
        case Acao::Incluir:
            setModo(kIncluir);
            m_ap.titulo = QStringLiteral("INCLUSÃO");
            m_ap.paineis = true;
            m_ap.quadroAlteracao = false;
            m_ap.certificado = false;
            m_ap.aviso = false;
            // Salary subgroups show the capital derived from the salary; other subgroups hide the
            // field.
            m_ap.campoMov = salary ? CM::Capital : CM::Oculto;
            m_ap.admissao = native;
            m_ap.admissaoSomenteLeitura = false;
            INICIALIZA();
            break;
        case Acao::Alterar:
            setModo(kAlterar);
            m_ap.titulo.clear();
            m_ap.paineis = false;
            m_ap.aviso = true;
            m_ap.quadroAlteracao = true;
            m_ap.admissao = native;
            m_ap.admissaoSomenteLeitura = true;
            m_capitalUnico.clear();
            break;
        case Acao::Excluir:
            setModo(kExcluir);
            m_ap.titulo = QStringLiteral("EXCLUSÃO");
            m_ap.quadroAlteracao = false;
            m_ap.paineis = true;
            m_ap.certificado = true;
            m_ap.campoMov = CM::DataMovimento;
            m_ap.aviso = false;
            m_ap.admissao = native;
            m_ap.admissaoSomenteLeitura = false;
            INICIALIZA();
            break;
        case Acao::Consultar:
            setModo(kConsultar);
            m_ap.titulo.clear();
            m_ap.paineis = false;
            m_ap.quadroAlteracao = false;
            break;
        case Acao::Imprimir:
            setModo(kImprimir);
            m_ap.paineis = false;
            m_ap.quadroAlteracao = false;
            break;
    }
    return true;
}

// A spouse is allowed only when SBG_TIPO_CONJ is 2; otherwise tipo becomes 0 and no lookup runs.
// Every accepted choice ends by re-running the lookup, so the row of the new type replaces the old
// one.
CampoVida MovementEntry::escolherTipo(int tipo) {
    if (tipo == 2) {
        if (m_s.parametros.SBG_TIPO_CONJ != 2) {
            m_s.ui.message(QStringLiteral("Subgrupo possui cobertura conjuge automática"),
                           Icon::Warning, kTitle);
            campos.tipo = 0;
            return CampoVida::Nenhum;
        }
        campos.tipo = 2;
        // A spouse's value is derived from the titular's, so it cannot be keyed.
        m_ap.valorSomenteLeitura = true;
        m_ap.identTitular = modo() == kIncluir;
        // The CPF mirrored for a titular is not the spouse's own.
        if (modo() == kIncluir && espelhoEditavel() &&
            campos.cpf.trimmed() == campos.identificacao.trimmed())
            campos.cpf.clear();
    } else {
        // Back to titular: any titular data found for a spouse is dropped, and the value is
        // read-only only when excluding or undoing an exclusion.
        campos.tipo = 1;
        campos.identTitular.clear();
        m_titular.reset();
        m_ap.identTitular = false;
        m_ap.valorSomenteLeitura = modo() == kExcluir || modo() == kDesfazer;
    }
    return LER_MOVIMENTO();
}

// Returns the field to focus next, or Nenhum when nothing more is needed. An empty identification
// skips the lookup. In CPF subgroups an invalid CPF is refused before any read.
CampoVida MovementEntry::LER_MOVIMENTO() {
    if (campos.identificacao.trimmed().isEmpty())
        return CampoVida::Nenhum;
    QString ident = campos.identificacao.trimmed();
    if (m_s.parametros.SBG_TPIDENT == 1 && !Valida_CPF(ident)) {
        m_s.ui.message(QStringLiteral("Identificação é um CPF inválido"), Icon::Warning, kTitle);
        return CampoVida::Identificacao;
    }
    campos.identificacao = ident;
    // Any type other than 2 is looked up as a titular row.
    const int tipo = campos.tipo == 2 ? 2 : 1;
    // A spouse keeps its own CPF; its row carries the titular's
    // identification (and so the titular's employee number or PIS).
    if (!espelhoEditavel()) {
        switch (campoEspelho()) {
            case 2:
                campos.matricula = ident;
                break;
            case 3:
                campos.pis = ident;
                break;
            default:
                campos.cpf = ident;
        }
    }

    // Rows are keyed by subgroup, numeric identification and type, so a spouse row shares its
    // MOV_IDENT with its titular.
    const std::optional<MovimentoValores> row =
        lerMovimento(m_s.Conexao, m_s.CodSubgrupo, number(ident), tipo);

    // Inclusion needs no existing row. For a spouse, the same identification also names the
    // titular, who is then looked up to supply the derived value.
    if (modo() == kIncluir) {
        if (row) {
            m_s.ui.message(QStringLiteral("Identificação já registrada"), Icon::Warning, kTitle);
            campos.identificacao.clear();
            return CampoVida::Identificacao;
        }
        if (tipo == 2) {
            campos.identTitular = ident;
            return sairIdentTitular();
        }
        return CampoVida::Nenhum;
    }

    if (!row) {
        m_s.ui.message(QStringLiteral("Identificação não encontrada"), Icon::Warning, kTitle);
        return CampoVida::Identificacao;
    }
    // A row already excluded (kind 7) can be reached only in exclusion, where the user may undo
    // it. Other modes reset the screen.
    if (row->MOV_TPMOV == 7 && modo() != kExcluir) {
        m_s.ui.message(QStringLiteral("Segurado com movimento de exclusão"), Icon::Warning, kTitle);
        INICIALIZA();
        return CampoVida::Identificacao;
    }
    preencher(*row);

    if (modo() == kExcluir && row->MOV_TPMOV == 7) {
        if (!m_s.ui.ask(QStringLiteral("Exclusão já efetuada. Deseja desfazê-la?"), Icon::Warning,
                        kTitle)) {
            INICIALIZA();
            return CampoVida::Identificacao;
        }
        // Switching to desfazer makes salvar rewrite the row as an alteration instead of excluding
        // it again.
        setModo(kDesfazer);
        m_ap.botaoSalvar = QStringLiteral("Desfazer Exclusão");
        return CampoVida::Salvar;
    }
    // In alteration, focus goes to a blank document number first, then to the value for a titular.
    // A spouse's value is read-only, so its focus goes to Salvar.
    if (modo() == kAlterar) {
        if (campos.docNumero.trimmed().isEmpty())
            return CampoVida::DocumentoNumero;
        if (tipo == 1)
            return CampoVida::Valor;
    }
    return CampoVida::Salvar;
}

// Copies a read row onto the screen and records the previous premium and capital, which
// gravarAlteracao later uses to decide whether the value changed.
void MovementEntry::preencher(const MovimentoValores& row) {
    const Parametros& p = m_s.parametros;
    const bool native = p.SBG_MIGR_NTV == QStringLiteral("S");
    campos.nome = row.MOV_NOME;
    campos.nascimento = dates::toScreen(row.MOV_DTNASC);
    campos.admissao = dates::toScreen(row.MOV_ADMISSAO);
    if (row.MOV_DTNASC.isValid())
        m_s.Idade = Calcula_Idade(row.MOV_DTNASC, m_s.clock.today());
    campos.sexo = row.MOV_SEXO == 1 ? 1 : 2;
    // The native status list has five entries, so higher codes are shown as the last one.
    campos.estadoCivil = native && row.MOV_ESTCIVIL > 5 ? 5 : row.MOV_ESTCIVIL;
    campos.cpf = QString::number(row.MOV_CPF);
    campos.pis = QString::number(row.MOV_PIS);
    campos.matricula = QString::number(row.MOV_MATRICULA);
    campos.certificado = row.MOV_CERTIFIC;
    const QString doc = row.MOV_DOCTO_NUM;
    // Outside native subgroups the stored document ends in a one-character check digit, as
    // valoresDaTela writes it. For example, "123456      7" splits into "123456" and "7".
    if (native || doc.isEmpty()) {
        campos.docNumero = doc.trimmed();
        campos.docDigito.clear();
    } else {
        campos.docNumero = doc.left(doc.size() - 1).trimmed();
        campos.docDigito = doc.right(1).trimmed();
    }
    campos.orgao = row.MOV_DOCTO_ORGAO.trimmed();
    campos.emissao =
        row.MOV_DOCTO_EMISS.trimmed().isEmpty() ? kNoIssueDate : row.MOV_DOCTO_EMISS.trimmed();
    // A blank stored state leaves the UF field as it was.
    if (!row.MOV_DOCTO_UF.trimmed().isEmpty())
        campos.uf = row.MOV_DOCTO_UF;
    // The movement date always starts at SBG_INICVIG; gravarExclusao also falls back to it when
    // the keyed date does not parse.
    campos.dataMovimento = dates::toScreen(p.SBG_INICVIG);
    campos.valor = formatarValor(row.MOV_VALOR);
    // A zero MOV_PREMIO_ANT falls back to the current value, so an unchanged value counts as
    // unchanged.
    m_premioAnterior = row.MOV_PREMIO_ANT.cents() != 0 ? row.MOV_PREMIO_ANT : row.MOV_VALOR;
    m_capitalAnterior = Capital_Anterior(p, row.MOV_CAPITAL_ANT, row.MOV_VALOR);
    m_lido = row;
    // Salary subgroups in alteration show the capital computed from the read salary and the
    // current age.
    if (modo() == kAlterar && p.SBG_TPVALOR == 1)
        mostrarCapital();
}

// Returns the field to focus: Nome when the titular is accepted, otherwise Identificacao.
CampoVida MovementEntry::sairIdentTitular() {
    // Nothing of an earlier titular may survive a failed lookup.
    m_titular.reset();
    if (campos.identTitular.trimmed().isEmpty())
        return CampoVida::Identificacao;
    const std::optional<MovimentoValores> row =
        lerMovimento(m_s.Conexao, m_s.CodSubgrupo, number(campos.identTitular), 1);
    if (!row) {
        m_s.ui.message(QStringLiteral("Titular não encontrado"), Icon::Warning, kTitle);
        return CampoVida::Identificacao;
    }
    if (row->MOV_ESTCIVIL == kSingle) {
        m_s.ui.message(QStringLiteral("Titular possui estado civil de solteiro"), Icon::Warning,
                       kTitle);
        return CampoVida::Identificacao;
    }
    if (row->MOV_ESTCIVIL == kWidowed) {
        m_s.ui.message(QStringLiteral("Titular possui estado civil de viúvo"), Icon::Warning,
                       kTitle);
        return CampoVida::Identificacao;
    }
    // The titular's admission date is reused for the spouse row by valoresDaTela.
    m_titular = Titular{row->MOV_SEXO, row->MOV_VALOR, row->MOV_ESTCIVIL, row->MOV_ADMISSAO,
                        row->MOV_CERTIFIC};
    // Example: a titular value of 2000,00 with SBG_PERC_CAP_CONJ at 50 fills the spouse's value
    // with 1000,00.
    campos.valor = formats::money(percentOf(row->MOV_VALOR, m_s.parametros.SBG_PERC_CAP_CONJ));
    return CampoVida::Nome;
}

// Falls back to the session's Idade, last set by a lookup or by validation, when the keyed birth
// date does not parse.
int MovementEntry::idadeDigitada() const {
    const QDate born = dataDigitada(campos.nascimento);
    return born.isValid() ? Calcula_Idade(born, m_s.clock.today()) : m_s.Idade;
}

// Salary subgroups convert the salary to a capital through Capital_Do_Salario. All other subgroups
// take the value rounded to whole units.
qint64 MovementEntry::capitalDoValor(Money valor, int idade) const {
    if (m_s.parametros.SBG_TPVALOR == 1)
        return Capital_Do_Salario(m_s.parametros, valor, idade);
    return valor.roundedUnits();
}

Money MovementEntry::capitalComoDinheiro(Money valor, int idade) const {
    // Premiums are compared as they are; capitals in whole units.
    return Capital_Da_Vida(m_s.parametros, valor, idade);
}

// An unparseable value clears the shown capital instead of keeping a stale one.
void MovementEntry::mostrarCapital() {
    const std::optional<Money> v = Money::parse(campos.valor);
    campos.capital = v ? formats::whole(capitalDoValor(*v, idadeDigitada())) : QString();
}

// Capital subgroups (SBG_TPVALOR 3) show whole units; the others show money with cents.
QString MovementEntry::formatarValor(Money valor) const {
    return m_s.parametros.SBG_TPVALOR == 3 ? formats::wholeOfMoney(valor) : formats::money(valor);
}

// An unparseable value is left exactly as typed.
void MovementEntry::sairValor() {
    const std::optional<Money> v = Money::parse(campos.valor);
    if (!v)
        return;
    campos.valor = formatarValor(*v);
    if (m_s.parametros.SBG_TPVALOR == 1)
        mostrarCapital();
}

DestinoMovimento MovementEntry::destino() const {
    DestinoMovimento d;
    d.codigoSelecionado = m_s.CodSubgrupo;
    return d;
}

// Builds the row to write from the screen. The admission date comes from the titular for a spouse,
// from SBG_INICVIG outside native subgroups, and from the keyed field otherwise.
MovimentoValores MovementEntry::valoresDaTela() const {
    const Parametros& p = m_s.parametros;
    MovimentoValores v;
    v.MOV_IDENT = number(campos.identificacao);
    v.MOV_TIPO = campos.tipo == 2 ? 2 : 1;
    v.MOV_NOME = campos.nome;
    v.MOV_DTNASC = dataDigitada(campos.nascimento);
    if (v.MOV_TIPO == 2 && m_titular)
        v.MOV_ADMISSAO = m_titular->admissao;
    else if (p.SBG_MIGR_NTV != QStringLiteral("S"))
        v.MOV_ADMISSAO = p.SBG_INICVIG;
    else
        v.MOV_ADMISSAO = dataDigitada(campos.admissao);
    v.MOV_SEXO = campos.sexo == 1 ? 1 : 2;
    v.MOV_ESTCIVIL = campos.estadoCivil;
    v.MOV_DTMOV = m_s.clock.today();
    v.MOV_VALOR = Money::parse(campos.valor).value_or(Money());
    v.MOV_CPF = number(campos.cpf);
    v.MOV_PIS = number(campos.pis);
    v.MOV_MATRICULA = number(campos.matricula);
    // The document is stored as 12 padded or truncated characters plus one digit character, a
    // space when there is none. For example, "12345" with digit "6" becomes "12345       6", which
    // preencher splits back.
    const QString digit =
        campos.docDigito.isEmpty() ? QStringLiteral(" ") : campos.docDigito.left(1);
    v.MOV_DOCTO_NUM = campos.docNumero.trimmed().leftJustified(12, QLatin1Char(' '), true) + digit;
    v.MOV_DOCTO_ORGAO = campos.orgao;
    v.MOV_DOCTO_UF = campos.uf;
    const QDate issued = dataDigitada(campos.emissao);
    // The placeholder and any unparseable date are both stored as the placeholder; a valid date is
    // normalized to dd/MM/yyyy.
    v.MOV_DOCTO_EMISS = campos.emissao.trimmed() == kNoIssueDate || !issued.isValid()
                            ? kNoIssueDate
                            : issued.toString(QStringLiteral("dd/MM/yyyy"));
    v.MOV_IDTITCONJ = number(campos.identTitular);
    return v;
}

// Returns whether the write happened and where focus goes. Only inclusion and alteration pass
// through verificarVida. Exclusion and undo go straight to the write, and any other mode returns
// the default result without doing anything.
MovementEntry::Gravacao MovementEntry::salvar() {
    BusyScope busy(m_s.ui);
    const QString mode = modo();
    const bool removing = mode == kExcluir || mode == kDesfazer;
    qint64 capital = 0;

    if (mode == kIncluir || mode == kAlterar) {
        if (mode == kIncluir && campos.tipo == 2 && !m_titular) {
            m_s.ui.message(QStringLiteral("Titular não encontrado"), Icon::Warning, kTitle);
            return {false, CampoVida::Identificacao};
        }
        VidaDigitada vida;
        vida.identificacao = campos.identificacao;
        vida.tipo = campos.tipo;
        vida.nome = campos.nome;
        vida.nascimento = campos.nascimento;
        vida.admissao = campos.admissao;
        vida.estadoCivil = campos.estadoCivil;
        vida.sexo = campos.sexo;
        vida.cpf = campos.cpf;
        vida.pis = campos.pis;
        vida.matricula = campos.matricula;
        vida.documentoNumero = campos.docNumero;
        vida.documentoDigito = campos.docDigito;
        vida.documentoOrgao = campos.orgao;
        vida.documentoUf = campos.uf;
        vida.documentoEmissao = campos.emissao;
        vida.valor = campos.valor;
        vida.inclusao = mode == kIncluir;
        if (m_titular) {
            vida.titularEstadoCivil = m_titular->estadoCivil;
            vida.titularSexo = m_titular->sexo;
        }
        const VeredictoVida verdict = verificarVida(vida, m_s.parametros, m_s.clock);
        mostrarAvisos(verdict, m_s.ui);
        // Warnings are shown but do not block saving; a refusal stops it and focuses the refused
        // field.
        if (const AvisoVida* refusal = verdict.recusa())
            return {false, refusal->foco};
        // verificarVida may normalize these fields, so the normalized forms go back to the screen
        // before the row is built.
        campos.identificacao = vida.identificacao;
        campos.cpf = vida.cpf;
        campos.pis = vida.pis;
        campos.matricula = vida.matricula;
        m_s.Idade = verdict.idade;
        capital = verdict.capital;
    } else if (!removing) {
        return {};
    }

    if (mode == kExcluir && campos.identificacao.trimmed().isEmpty()) {
        m_s.ui.message(QStringLiteral("Identificação é obrigatória"), Icon::Warning, kTitle);
        return {false, CampoVida::Identificacao};
    }
    // Altering and excluding work on the row the lookup read.
    if (mode != kIncluir && (!m_lido || m_lido->MOV_IDENT != number(campos.identificacao) ||
                             m_lido->MOV_TIPO != (campos.tipo == 2 ? 2 : 1))) {
        // When the screen no longer matches the row read, nothing is written. The lookup is
        // redone, which refreshes m_lido and returns its focus, and the user must save again.
        return {false, LER_MOVIMENTO()};
    }

    MovimentoValores v = valoresDaTela();
    if (mode == kIncluir) {
        if (!gravarInclusao(v, capital))
            return {false, CampoVida::Identificacao};
    } else if (mode == kAlterar || mode == kDesfazer) {
        // Undo skips verificarVida, so the capital is derived here from the value and the keyed
        // age.
        if (mode == kDesfazer)
            capital = capitalDoValor(v.MOV_VALOR, idadeDigitada());
        gravarAlteracao(v, capital);
    } else {
        gravarExclusao();
    }

    // After an undo the mode returns to exclusion before INICIALIZA, which reads the mode. Undo
    // shows no success message.
    if (mode == kDesfazer)
        setModo(kExcluir);
    INICIALIZA();
    if (mode == kExcluir)
        m_s.ui.message(QStringLiteral("Exclusao efetuada com Sucesso"), Icon::Warning, kTitle);
    else if (mode == kIncluir)
        m_s.ui.message(QStringLiteral("Inclusao efetuada com Sucesso"), Icon::Warning, kTitle);
    else if (mode == kAlterar)
        m_s.ui.message(QStringLiteral("Alteração efetuada com Sucesso"), Icon::Warning, kTitle);
    return {true, CampoVida::Identificacao};
}

// Checks for a duplicate again at write time, not only at lookup. It returns false on a duplicate
// or a failed insert, and shows the health-declaration notice only after the insert succeeds.
bool MovementEntry::gravarInclusao(MovimentoValores& v, qint64 capital) {
    const Parametros& p = m_s.parametros;
    if (lerMovimento(m_s.Conexao, m_s.CodSubgrupo, v.MOV_IDENT, v.MOV_TIPO)) {
        m_s.ui.message(QStringLiteral("JÁ EXISTE"), Icon::Warning, kTitle);
        return false;
    }
    v.MOV_TPMOV = 1;
    v.MOV_CERTIFIC = QStringLiteral("0");
    v.MOV_FLAG_PROPOSTA = QStringLiteral("S");
    v.MOV_CAPITAL_ANT = 0;
    v.MOV_PREMIO_ANT = Money();
    v.MOV_FLGIMPORT.clear();
    v.MOV_FLGDUPL.clear();
    v.MOV_CERTIFIC_TIT = 0;
    // Salary subgroups test the health declaration against the capital in whole units; the others
    // test it against the keyed value.
    const Money dsaCapital = p.SBG_TPVALOR == 1 ? Money::fromUnits(capital) : v.MOV_VALOR;
    QString notice;
    if (Verifica_DSA(p, 1, dsaCapital, Money())) {
        v.MOV_FLAG_PROPOSTA = QStringLiteral("N");
        notice = kDsaPrintAndSend;
    } else if (p.SBG_CONTRIB != QStringLiteral("N") && p.SBG_IMPR_DPS == QStringLiteral("N")) {
        notice = kDsaSend;
    }
    if (!TABELA_MOVIM_INCL(m_s.Conexao, m_s.ui, destino(), v))
        return false;
    if (!notice.isEmpty())
        m_s.ui.message(notice, Icon::Warning, kTitle);
    return true;
}

// Relies on m_lido, which salvar has checked against the screen. A row still at kind 1 stays 1;
// every other kind becomes 2. For kind-1 rows the previous capital passed to the declaration check
// is zero.
void MovementEntry::gravarAlteracao(MovimentoValores& v, qint64 capital) {
    const Parametros& p = m_s.parametros;
    const int rowKind = m_lido->MOV_TPMOV;
    const bool capitalKind = p.SBG_TPVALOR == 1 || p.SBG_TPVALOR == 3;
    v.MOV_TPMOV = rowKind == 1 ? 1 : 2;
    v.MOV_CERTIFIC = campos.certificado;
    v.MOV_FLAG_PROPOSTA = QStringLiteral("S");
    v.MOV_CERTIFIC_TIT = 0;
    const Money dsaCapital = p.SBG_TPVALOR == 1 ? Money::fromUnits(capital) : v.MOV_VALOR;
    const Money previous = rowKind == 1 ? Money() : Money::fromUnits(m_capitalAnterior);
    if (Verifica_DSA(p, rowKind, dsaCapital, previous)) {
        v.MOV_FLAG_PROPOSTA = QStringLiteral("N");
        m_s.ui.message(kDsaSend, Icon::Warning, kTitle);
    }

    // The titular update and any spouse update commit together.
    Transaction tx(m_s.Conexao);
    TABELA_MOVIM_ALTER(m_s.Conexao, destino(), v);

    // Capital subgroups (1 and 3) compare capitals in units; the others compare the value with the
    // previous premium. Only a change cascades to the spouse.
    const bool changed =
        capitalKind ? capital != m_capitalAnterior : v.MOV_VALOR != m_premioAnterior;
    if (v.MOV_TIPO == 1 && changed) {
        const std::optional<MovimentoValores> spouse =
            lerMovimento(m_s.Conexao, m_s.CodSubgrupo, v.MOV_IDENT, 2);
        if (spouse) {
            // The spouse's value is a share of the titular's keyed value, in
            // the same unit (a salary stays a salary); the health
            // declaration looks at the capital it gives.
            const Money spouseValue = percentOf(v.MOV_VALOR, p.SBG_PERC_CAP_CONJ);
            const Money base = p.SBG_TPVALOR == 1 ? Money::fromUnits(capital) : v.MOV_VALOR;
            const bool dsa =
                Verifica_DSA(p, spouse->MOV_TPMOV, base, Money::fromUnits(spouse->MOV_CAPITAL_ANT));
            if (dsa)
                m_s.ui.message(kDsaSend, Icon::Warning, kTitle);
            // The spouse's own certificate, read as a number, is written into MOV_CERTIFIC_TIT,
            // and its kind follows the same 1-stays-1, else-2 rule as the titular.
            m_s.Conexao.exec(
                QStringLiteral("UPDATE MOVIMENTO SET MOV_VALOR = ?, MOV_TPMOV = ?, "
                               "MOV_FLAG_PROPOSTA = ?, MOV_CERTIFIC_TIT = ? WHERE MOV_CODSBG = ? "
                               "AND MOV_IDENT = ? AND MOV_TIPO = 2"),
                {spouseValue.toDouble(), spouse->MOV_TPMOV == 1 ? 1 : 2,
                 dsa ? QStringLiteral("N") : QStringLiteral("S"), number(spouse->MOV_CERTIFIC),
                 m_s.CodSubgrupo, v.MOV_IDENT});
        }
    }
    tx.commit();
}

// Rows still at kind 1 are deleted outright. Any other row is marked kind 7 with the movement
// date, taken from the screen or from SBG_INICVIG. Excluding a titular treats its spouse row the
// same way in the same transaction.
void MovementEntry::gravarExclusao() {
    Database& db = m_s.Conexao;
    const qint64 ident = m_lido->MOV_IDENT;
    const int tipo = m_lido->MOV_TIPO;
    QDate when = dataDigitada(campos.dataMovimento);
    if (!when.isValid())
        when = m_s.parametros.SBG_INICVIG;
    const QString code = m_s.CodSubgrupo;
    const QString deleteRow = QStringLiteral(
        "DELETE FROM MOVIMENTO WHERE MOV_CODSBG = ? AND MOV_IDENT = ? AND MOV_TIPO = ?");

    Transaction tx(db);
    if (m_lido->MOV_TPMOV == 1) {
        db.exec(deleteRow, {code, ident, tipo});
    } else {
        db.exec(QStringLiteral("UPDATE MOVIMENTO SET MOV_TPMOV = 7, MOV_DTMOV = ? WHERE "
                               "MOV_CODSBG = ? AND MOV_IDENT = ? AND MOV_TIPO = ?"),
                {dates::toIso(when), code, ident, tipo});
    }
    if (tipo == 1) {
        const std::optional<MovimentoValores> spouse = lerMovimento(db, code, ident, 2);
        if (spouse && spouse->MOV_TPMOV == 1) {
            db.exec(deleteRow, {code, ident, 2});
        } else if (spouse) {
            db.exec(QStringLiteral("UPDATE MOVIMENTO SET MOV_TPMOV = 7, MOV_DTMOV = ?, "
                                   "MOV_CERTIFIC_TIT = ? WHERE MOV_CODSBG = ? AND MOV_IDENT = ? "
                                   "AND MOV_TIPO = 2"),
                    {dates::toIso(when), number(spouse->MOV_CERTIFIC), code, ident});
        }
    }
    tx.commit();
}

// Abandoning an undo returns to plain exclusion before the screen is cleared.
void MovementEntry::desprezar() {
    if (modo() == kDesfazer)
        setModo(kExcluir);
    INICIALIZA();
}

// Returns Nenhum when the single value is acceptable, otherwise the field to refocus. For salary
// subgroups the capital is the salary times SBG_MULTSAL, raised to at least SBG_CAPMIN. For
// example, 1500,00 x 10 gives 15000, shown as 20000 when SBG_CAPMIN is 20000. The minimum check
// below therefore refuses only capital subgroups.
CampoVida MovementEntry::sairValorUnico(const QString& texto) {
    const Parametros& p = m_s.parametros;
    m_capitalUnico.clear();
    if (texto.trimmed().isEmpty()) {
        m_s.ui.message(QStringLiteral("Valor é obrigatório"), Icon::Warning, kTitle);
        return CampoVida::ValorUnico;
    }
    const std::optional<Money> v = Money::parse(texto);
    if (!v || v->cents() == 0) {
        m_s.ui.message(QStringLiteral("Valor não pode ser 0"), Icon::Warning, kTitle);
        return CampoVida::ValorUnico;
    }
    qint64 capital = v->roundedUnits();
    if (p.SBG_TPVALOR == 1) {
        // The salary stays in the field; the capital it gives is shown beside.
        capital = std::max((*v * p.SBG_MULTSAL).roundedUnits(), p.SBG_CAPMIN);
        m_capitalUnico = formats::whole(capital);
    }
    if ((p.SBG_TPVALOR == 1 || p.SBG_TPVALOR == 3) && capital < p.SBG_CAPMIN) {
        m_s.ui.message(QStringLiteral("Capital menor que o mínimo permitido"), Icon::Warning,
                       kTitle);
        return CampoVida::ValorUnico;
    }
    // The maximum applies only to capital subgroups, and only when idadeLimite() is nonzero, using
    // the first entry of SBG_CAPMAX.
    if (p.SBG_TPVALOR == 3 && p.idadeLimite() != 0 && capital > p.SBG_CAPMAX[0]) {
        m_s.ui.message(QStringLiteral("Capital maior que o máximo permitido"), Icon::Warning,
                       kTitle);
        return CampoVida::ValorUnico;
    }
    return CampoVida::Nenhum;
}

// Dots are dropped as thousand separators and the comma is the decimal mark, with up to six digits
// on each side. All digits join into the numerator, and the denominator is multiplied by 10 for
// each fractional digit, so "1,05" gives 105 with the denominator scaled by 100. A lone comma
// yields nothing.
std::optional<MovementEntry::Fracao> MovementEntry::lerFator(const QString& texto) {
    QString t = texto.trimmed();
    t.remove(QLatin1Char('.'));
    if (t.isEmpty())
        return std::nullopt;
    const int comma = t.indexOf(QLatin1Char(','));
    const QString whole = comma < 0 ? t : t.left(comma);
    const QString frac = comma < 0 ? QString() : t.mid(comma + 1);
    if (whole.size() > 6 || frac.size() > 6)
        return std::nullopt;
    for (QChar c : whole + frac) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    Fracao f;
    f.numerador = (whole + frac).toLongLong();
    for (int i = 0; i < frac.size(); ++i)
        f.denominador *= 10;
    if (f.numerador == 0 && whole.isEmpty() && frac.isEmpty())
        return std::nullopt;
    return f;
}

// Individualizada only reshapes the screen for per-life alteration. The other two kinds validate
// their input and then update every eligible row of the subgroup at once.
CampoVida MovementEntry::aplicarAlteracao(Alteracao a, const QString& valorUnico,
                                          const QString& fator) {
    using CM = AparenciaEntrada::CampoMov;
    switch (a) {
        case Alteracao::Individualizada:
            m_ap.quadroAlteracao = false;
            m_ap.titulo = QStringLiteral("ALTERAÇÃO");
            m_ap.botaoSalvar = QStringLiteral("Salvar");
            campos.certificado.clear();
            m_ap.certificado = true;
            m_ap.paineis = true;
            m_ap.valorSomenteLeitura = false;
            m_ap.aviso = false;
            m_ap.campoMov = m_s.parametros.SBG_TPVALOR == 1 ? CM::Capital : CM::Oculto;
            return CampoVida::Identificacao;
        case Alteracao::ValorUnico: {
            if (valorUnico.trimmed().isEmpty()) {
                m_s.ui.message(QStringLiteral("Valor não informado"), Icon::Warning, kTitle);
                return CampoVida::ValorUnico;
            }
            const CampoVida f = sairValorUnico(valorUnico);
            if (f != CampoVida::Nenhum)
                return f;
            BusyScope busy(m_s.ui);
            // sairValorUnico accepted this text, so the parse has already succeeded.
            aplicarValorUnico(*Money::parse(valorUnico));
            m_ap.quadroAlteracao = false;
            return CampoVida::Nenhum;
        }
        case Alteracao::Fator: {
            const std::optional<Fracao> f = lerFator(fator);
            if (!f) {
                m_s.ui.message(QStringLiteral("Fator não informado"), Icon::Warning, kTitle);
                return CampoVida::Fator;
            }
            BusyScope busy(m_s.ui);
            aplicarFator(*f, fator.trimmed());
            m_ap.quadroAlteracao = false;
            return CampoVida::Nenhum;
        }
    }
    return CampoVida::Nenhum;
}

// Sets the value on rows of kinds 0, 1 and 2, turning 0 into 2 so the rows count as altered. The
// changed-row count is read before the commit.
void MovementEntry::aplicarValorUnico(Money valor) {
    Transaction tx(m_s.Conexao);
    m_s.Conexao.exec(QStringLiteral("UPDATE MOVIMENTO SET MOV_VALOR = ?, MOV_TPMOV = CASE "
                                    "MOV_TPMOV WHEN 0 THEN 2 ELSE MOV_TPMOV END WHERE "
                                    "MOV_CODSBG = ? AND MOV_TPMOV IN (0, 1, 2)"),
                     {valor.toDouble(), m_s.CodSubgrupo});
    const int vidas = m_s.Conexao.changes();
    tx.commit();
    m_s.ui.status(QStringLiteral("Valor único %1 aplicado: %2.")
                      .arg(formatarValor(valor), vidasAlteradas(vidas)));
}

void MovementEntry::aplicarFator(Fracao f, const QString& texto) {
    // The new value is cents x numerator / (100 x denominator), a whole
    // number rounded half to even, in integer arithmetic.
    Transaction tx(m_s.Conexao);
    // The parameters are bound once in the CTE. The denominator passed is the factor's denominator
    // times 100. Example: 100,50 x 1,05 gives x = 10050 x 105 = 1055250 and d = 10000, so q = 105
    // and r = 5250; since 2r > d the value becomes 106. Likewise 1,00 x 2,5 gives q = 2 and 2r = d
    // with q even, so it stays 2. Every row except kind 3 is updated.
    m_s.Conexao.exec(
        QStringLiteral(
            "WITH f(n, d) AS (SELECT ?, ?) "
            "UPDATE MOVIMENTO SET "
            "MOV_TPMOV = CASE MOV_TPMOV WHEN 0 THEN 2 ELSE MOV_TPMOV END, "
            "MOV_VALOR = (SELECT q + CASE WHEN 2 * r > d OR (2 * r = d AND q % 2 = 1) "
            "THEN 1 ELSE 0 END FROM (SELECT x / d AS q, x % d AS r, d FROM "
            "(SELECT CAST(round(MOVIMENTO.MOV_VALOR * 100) AS INTEGER) * f.n AS x, f.d AS d "
            "FROM f))) "
            "WHERE MOV_CODSBG = ? AND MOV_TPMOV <> 3"),
        {f.numerador, f.denominador * 100, m_s.CodSubgrupo});
    const int vidas = m_s.Conexao.changes();
    tx.commit();
    m_s.ui.status(QStringLiteral("Fator %1 aplicado sobre os valores: %2.")
                      .arg(texto, vidasAlteradas(vidas)));
}

// Loads a row picked from the query list, allowed only while altering or excluding and never while
// keying. Returns nothing when refused or when the row is missing, otherwise the field to focus.
std::optional<CampoVida> MovementEntry::escolherDaConsulta(qint64 ident, int tipo) {
    if (modo() != kAlterar && modo() != kExcluir)
        return std::nullopt;
    if (emDigitacao()) {
        m_s.ui.message(QStringLiteral("Dados em Manutenção - seleção não permitida"), Icon::Warning,
                       kTitle);
        return std::nullopt;
    }
    const std::optional<MovimentoValores> row =
        lerMovimento(m_s.Conexao, m_s.CodSubgrupo, ident, tipo);
    if (!row)
        return std::nullopt;
    escolherTipo(tipo == 1 ? 1 : 2);
    campos.identificacao = QString::number(ident);
    preencher(*row);
    const bool native = m_s.parametros.SBG_MIGR_NTV == QStringLiteral("S");
    m_ap.admissao = native;
    m_ap.admissaoSomenteLeitura = true;
    // Offers the same undo as LER_MOVIMENTO when an already excluded row is picked.
    if (modo() == kExcluir && row->MOV_TPMOV == 7) {
        if (!m_s.ui.ask(QStringLiteral("Exclusão já efetuada. Deseja desfazê-la?"), Icon::Warning,
                        kTitle)) {
            INICIALIZA();
            return CampoVida::Identificacao;
        }
        setModo(kDesfazer);
        m_ap.botaoSalvar = QStringLiteral("Desfazer Exclusão");
        return CampoVida::Salvar;
    }
    return CampoVida::Nenhum;
}

}  // namespace quorvel
