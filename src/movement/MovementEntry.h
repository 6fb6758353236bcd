#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

#include "common/Money.h"
#include "movement/MovimentoValores.h"
#include "movement/SaveChecks.h"

namespace quorvel {

class Sessao;

// Every field of the entry screen as the user sees it. The screen writes
// what was keyed before an operation and shows these texts after it.
struct CamposEntrada {
    QString identificacao;
    int tipo = 1;  // 1 titular, 2 spouse, 0 neither chosen
    QString identTitular;
    QString nome;
    QString nascimento;
    QString admissao;
    int estadoCivil = 0;  // MOV_ESTCIVIL code, 0 none chosen
    int sexo = 1;         // 1 male, 2 female
    QString cpf;
    QString pis;
    QString matricula;
    QString docNumero;
    QString docDigito;
    QString orgao;
    QString uf;
    QString emissao = QStringLiteral("00/00/0000");
    QString valor;
    QString dataMovimento;  // the field labelled "Data Movimento" in exclusion
    QString capital;        // the field labelled "Capital" beside a salary
    QString certificado;
};

// What the screen shows and lets the user edit, after the mode.
struct AparenciaEntrada {
    enum class CampoMov { Oculto, Capital, DataMovimento };
    QString titulo;
    QString botaoSalvar = QStringLiteral("Salvar");
    bool paineis = false;
    bool quadroAlteracao = false;
    bool aviso = false;
    bool certificado = false;
    bool valorSomenteLeitura = false;
    CampoMov campoMov = CampoMov::Oculto;
    bool identTitular = false;
    bool admissao = false;
    bool admissaoSomenteLeitura = false;
};

// The movement entry screen without its widgets: modes, lookups, saves and
// the two mass alterations of the value. Every message goes through the
// session's UserInteraction; operations return the field that takes the
// focus (CampoVida::Nenhum leaves it where it is).
class MovementEntry {
public:
    enum class Acao { Incluir, Alterar, Excluir, Consultar, Imprimir };
    enum class Alteracao { Individualizada, ValorUnico, Fator };

    explicit MovementEntry(Sessao& s);

    CamposEntrada campos;
    const AparenciaEntrada& aparencia() const { return m_ap; }
    const QString& modo() const;

    // Texts that follow the subgroup.
    QString rotuloIdentificacao() const;  // "(CPF)", "(Matrícula)", "(PIS)"
    int tamanhoIdentificacao() const;     // 12, 7, 14
    QString rotuloValor() const;          // "Salário", "Prêmio", "Capital", "Premio com IOF"
    QString rotuloCampoMov() const;       // "Capital" or "Data Movimento"
    QString rotuloValorUnico() const;     // "Aplicar salário único para todos", ...
    QStringList estadosCivis() const;
    static const QStringList& ufs();
    // The CPF, employee-number or PIS field mirrors the identification and
    // cannot be edited; 1, 2 or 3 after SBG_TPIDENT.
    int campoEspelho() const;
    bool tipoHabilitado() const;  // false when the subgroup has no spouse coverage

    // An identification is keyed: the toolbar refuses a change of mode.
    bool emDigitacao() const { return !campos.identificacao.trimmed().isEmpty(); }

    // The toolbar; false after "Digitação iniciada".
    bool toolbar(Acao a);
    void INICIALIZA();
    CampoVida escolherTipo(int tipo);
    CampoVida LER_MOVIMENTO();
    CampoVida sairIdentTitular();
    // Leaving the value field: reformats it and shows the capital of a salary.
    void sairValor();

    struct Gravacao {
        bool gravou = false;
        CampoVida foco = CampoVida::Nenhum;
    };
    Gravacao salvar();
    void desprezar();

    // The frame "Alteração". The single value and the factor run in one
    // transaction and one statement each.
    CampoVida aplicarAlteracao(Alteracao a, const QString& valorUnico, const QString& fator);
    // Leaving the single-value field: the checks of the value, and the
    // capital a salary gives (shown beside it, never written).
    CampoVida sairValorUnico(const QString& texto);
    const QString& capitalUnico() const { return m_capitalUnico; }

    // A row chosen on the consultation list; nothing when the mode or the
    // entry does not allow it.
    std::optional<CampoVida> escolherDaConsulta(qint64 ident, int tipo);

    // The factor keyed as text ("1,1"), as a fraction; nothing when it is
    // not a plain positive number of at most 6 decimals.
    struct Fracao {
        qint64 numerador = 0;
        qint64 denominador = 1;
    };
    static std::optional<Fracao> lerFator(const QString& texto);

private:
    struct Titular {
        int sexo = 0;
        Money valor;
        int estadoCivil = 0;
        QDate admissao;
        QString certificado;
    };

    void preencher(const MovimentoValores& row);
    void mostrarCapital();
    int idadeDigitada() const;
    qint64 capitalDoValor(Money valor, int idade) const;
    Money capitalComoDinheiro(Money valor, int idade) const;
    MovimentoValores valoresDaTela() const;
    DestinoMovimento destino() const;
    bool gravarInclusao(MovimentoValores& v, qint64 capital);
    void gravarAlteracao(MovimentoValores& v, qint64 capital);
    void gravarExclusao();
    void aplicarValorUnico(Money valor);
    void aplicarFator(Fracao f);
    void setModo(const QString& m);

    Sessao& m_s;
    AparenciaEntrada m_ap;
    std::optional<MovimentoValores> m_lido;  // the row as read by the lookup
    qint64 m_capitalAnterior = 0;
    Money m_premioAnterior;
    std::optional<Titular> m_titular;  // the spouse's titular, once found
    QString m_capitalUnico;
};

}  // namespace quorvel
