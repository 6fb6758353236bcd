#pragma once

#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>
#include <array>
#include <functional>
#include <vector>

#include "movement/MovimentoValores.h"
#include "session/Parametros.h"

namespace quorvel {

class Database;
class Row;
class Sessao;

namespace exchange {

// The columns a billed life is compared on, in the order of the log.
inline constexpr int kComparados = 8;

// One VIDAS row as the reconciliation and the rebuild read it.
// What a walk over billed lives reads of each: everything, what the
// reconciliation compares, or what the rebuild writes (all but comparados).
enum class LeituraVida { Tudo, Comparacao, Reconstrucao };

struct VidaFaturada {
    qint64 VIDA_IDENT = 0;
    int VIDA_TIPO = 1;
    QString VIDA_NOME;
    QDate VIDA_DTNASC;
    int VIDA_SEXO = 0;
    int VIDA_ESTCIVIL = 0;
    qint64 VIDA_CPF = 0;
    qint64 VIDA_PIS = 0;
    qint64 VIDA_MATRICULA = 0;
    QString VIDA_CERTIFIC;
    QString VIDA_DOCTO_NUM;
    QString VIDA_DOCTO_ORGAO;
    QString VIDA_DOCTO_UF;
    QDate VIDA_DOCTO_EMISS;
    qint64 VIDA_CAP_COBERT_1 = 0;
    Money VIDA_PREMIO_TOTAL;
    Money VIDA_SALARIO;
    int VIDA_TPMOV = 0;
    qint64 VIDA_IDTITCONJ = 0;
    QDate VIDA_ADMISSAO;
    QString VIDA_ULT_POS;
    qint64 VIDA_SEQ_MOV = 0;
    int VIDA_TP_MOV_ULT = 0;
    // The compared columns as stored (NULL kept), in the order of the log.
    std::array<QVariant, kComparados> comparados;
    // A spouse: the identification its movement row is kept under (its
    // titular's), found by ligarConjuges; 0 when unknown.
    qint64 identTitular = 0;
    // A spouse the invoice bills under another titular of the subgroup: the
    // titular its movement row is still kept under (identTitular is the new
    // one); 0 otherwise.
    qint64 titularAnterior = 0;

    // The identification of the life's movement row.
    qint64 identMovimento() const {
        return VIDA_TIPO == 2 && identTitular != 0 ? identTitular : VIDA_IDENT;
    }

    // A row of vidasDaFatura's SELECT; what LEITURA leaves out stays empty.
    static VidaFaturada fromRow(const Row& r, LeituraVida leitura = LeituraVida::Tudo);
};

// The billed lives of one invoice, one entry per life (identification and
// type), ordered by VIDA_IDENT, VIDA_TIPO. A life billed in several groups
// has several VIDAS rows; the one that speaks for it is its latest position
// (VIDA_ULT_POS "S"), else the last of its rows by group and sequence, so
// that an exclusion outweighs an earlier inclusion.
std::vector<VidaFaturada> vidasDaFatura(Database& db, const QString& code, qint64 fatura,
                                        qint64 refatura);

// The same lives walked straight from VIDAS, as often as needed, instead of
// held: an invoice of tens of thousands of lives is never all in memory.
// Each walk gives the lives vidasDaFatura gives, in its order, with the
// spouses linked as ligarConjuges links them once ligarConjuges() has run.
class VidasDaFatura {
public:
    VidasDaFatura(Database& db, QString code, qint64 fatura, qint64 refatura);

    // Reads the spouses' identifications from the movement: call it while
    // the movement is still there.
    void ligarConjuges();
    // How many lives a walk gives.
    int contar() const;
    bool vazia() const { return contar() == 0; }
    void paraCada(const std::function<void(const VidaFaturada&)>& fn,
                  LeituraVida leitura = LeituraVida::Tudo) const;

private:
    Database& m_db;
    QString m_code;
    qint64 m_fatura;
    qint64 m_refatura;
    QHash<qint64, qint64> m_identPorCpf;  // a spouse's CPF -> its movement row's identification
    QSet<qint64> m_titulares;             // the titulars' identifications in the movement
    bool m_ligadas = false;
    mutable int m_total = -1;
};

// A spouse's movement row carries its titular's identification in MOV_IDENT
// and its own CPF in MOV_CPF, while the insurer bills it under its own CPF.
// Finds, for every billed spouse, the identification its row is kept under:
// that of the subgroup's spouse row with the same CPF, else the titular's
// identification the invoice gives (VIDA_IDTITCONJ). When the invoice names
// another titular of the subgroup than the row's, the spouse follows it
// (titularAnterior keeps the row's, and the change is logged).
void ligarConjuges(Database& db, const QString& code, std::vector<VidaFaturada>& vidas);

// Compares every billed life with the subgroup's movement, logs every
// difference (status 3) and every movement row no life matched ("REGISTRADO
// A MAIS NO MOVIMENTO "), then removes the subgroup's whole movement: each
// row is either matched or left over. Returns the number of log entries.
int conciliarMovimento(Sessao& s, const QString& code, const std::vector<VidaFaturada>& vidas,
                       int tipoLog);
int conciliarMovimento(Sessao& s, const QString& code, const VidasDaFatura& vidas, int tipoLog);

// Whether a billed life is still insured and goes back into the movement.
bool vidaVigente(const VidaFaturada& v, bool sistemaNovo);

// The movement row of a current billed life.
MovimentoValores movimentoDaVida(const VidaFaturada& v, const Parametros& p, QDate today);

// One MOVIMENTO row per current billed life, movement code 0. Returns the
// number of rows inserted (a duplicate is reported and skipped).
int reconstruirMovimento(Sessao& s, const DestinoMovimento& destino, const Parametros& p,
                         const std::vector<VidaFaturada>& vidas);
int reconstruirMovimento(Sessao& s, const DestinoMovimento& destino, const Parametros& p,
                         const VidasDaFatura& vidas);

// The prefix of every difference text: identification, type and a space.
QString prefixoVida(qint64 ident, int tipo);

// The identification of a life by the subgroup's identification type:
// 1 CPF, 2 employee number, 3 PIS.
qint64 identificacaoPorTipo(int tpident, qint64 cpf, qint64 matricula, qint64 pis);

// The value of a movement row after the subgroup's value type.
// Value type 1 (salary): for an old-system subgroup the capital divided by
// the salary multiple (the billed salary when the multiple is 0), for a new
// one the billed salary. 2: the premium. 3: the capital. 4: premium + 7 %.
Money valorDoMovimento(const Parametros& p, qint64 capital, Money premio, Money salario);

// What a policy transfer needs to carry a subgroup's pending movement over.
struct ContextoTransferencia {
    QString novoCodigo;
    // Parameters in force, as read from the transfer file.
    Parametros emVigor;
    // The connection screen's "Enviar Movimentação" option.
    bool enviar = false;
    int tipoLog = 1;
};

// Movement values of a transferred row for the new code.
MovimentoValores MONTA_CAMPOS_MOVIMENTO(const MovimentoValores& row, const Parametros& emVigor,
                                        QDate today);

// What OBTEM_MOVIMENTACAO did.
struct ResultadoTransferencia {
    int incluidas = 0;
    int alteradas = 0;
    int excluidas = 0;
    // Alterations and exclusions whose life the new code does not hold;
    // each is also logged.
    int naoEncontradas = 0;
};

// Carries the pending inclusions, alterations and exclusions of CODE over to
// the new code; does nothing unless the send option is selected.
ResultadoTransferencia OBTEM_MOVIMENTACAO(Sessao& s, const QString& code,
                                          const ContextoTransferencia& ctx);

// Log labels.
inline const QString kNaoEncontrado = QStringLiteral("NÃO ENCONTRADO NO MOVIMENTO ");
inline const QString kMaisDeUm = QStringLiteral("ENCONTRADO MAIS DE UM REG.NO MOVIMENTO ");
inline const QString kRegistradoAMais = QStringLiteral("REGISTRADO A MAIS NO MOVIMENTO ");
inline const QString kRecebido = QStringLiteral(" RECEBIDO=");
inline const QString kTitularDiferente = QStringLiteral("TITULAR DIFERENTE > ENVIADO=");
inline const QString kNaoTransferida = QStringLiteral("NÃO ENCONTRADO NO SUBGRUPO NOVO ");
inline const QString kVerificando = QStringLiteral("Aguarde. Verificando Movimento.");
inline const QString kAtualizando = QStringLiteral("Aguarde. Atualizando Movimento.");

}  // namespace exchange
}  // namespace quorvel
