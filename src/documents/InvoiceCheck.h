#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

#include "common/Quadro.h"

namespace quorvel {
class Database;
class Sessao;
}  // namespace quorvel

// "Conferência da Fatura": whether an invoice adds up, what the insurer
// changed against the movement that was sent, and what changed since the
// invoice before it. It only reads.
namespace quorvel::documents {

// One invoice of a subgroup, as the check and the evolution order them.
struct IdFatura {
    qint64 fatura = 0;
    qint64 refatura = 0;
    QDate emissao;
    bool operator==(const IdFatura& o) const {
        return fatura == o.fatura && refatura == o.refatura;
    }
};

// "4711/0".
QString textoDaFatura(const IdFatura& f);

// The subgroup's invoices, oldest first: by issue date, then invoice and
// re-invoicing number.
inline const QString kOrdemDasFaturas =
    QStringLiteral("ORDER BY FAT_DTEMISS, FAT_FATURA, FAT_REFATURA");
QList<IdFatura> faturasDoSubgrupo(Database& db, const QString& code);

// The moment a copy of a sent file was written, from its name
// ("<code>_yyyyMMddHHmmss.txt"); invalid when the name carries none.
QDateTime horaDaCopia(const QString& nome);

// The sent copy each invoice answers, by position. A send waits for its
// invoice, so going from the newest invoice back, each takes the latest copy
// (of COPIAS, sorted by name) written on or before its issue date, not
// before the previous invoice's issue date, and older than the copy the
// next invoice took; empty when there is none.
QStringList copiasDasFaturas(const QList<IdFatura>& faturas, const QStringList& copias);

// The groups of "what the insurer changed", in the order they are listed.
enum class GrupoConferencia {
    IncluidaComoEnviada,
    AlteradaComoEnviada,
    OutroValor,
    ExcluidaComoEnviada,
    Recusada,
    EnviadaNaoFaturada,
    FaturadaSemEnvio,
};
inline constexpr int kGruposConferencia = 7;
QString tituloDoGrupo(GrupoConferencia g);

// Texts the check shows.
inline const QString kSemFaturaAnterior =
    QStringLiteral("Primeira fatura do subgrupo: não há fatura anterior para comparar.");
inline const QString kSemCopia = QStringLiteral(
    "A cópia do arquivo enviado antes desta fatura não está na pasta BKP: as alterações da "
    "seguradora não podem ser conferidas; os totais foram conferidos.");
inline const QString kConfere = QStringLiteral("confere");
inline const QString kNaoConfere = QStringLiteral("não confere");

struct Conferencia {
    IdFatura fatura;
    QString codigoExibido;
    QString nomeSubgrupo;
    bool temAnterior = false;
    IdFatura anterior;
    QString copia;  // the sent copy's file name in BKP/, empty when gone
    QStringList avisos;

    // The invoice's counts and capitals, then its amounts, against the sum
    // of its lives: "Item", "Fatura", "Soma", "Diferença", "Situação".
    Quadro quantidades;
    Quadro valores;
    bool totaisConferem = true;

    // One row per sent or billed life that is not plain, grouped; and the
    // number of lives of each group.
    Quadro vidas;
    Quadro grupos;
    std::array<int, kGruposConferencia> porGrupo{};

    // Against the previous invoice: the lives that came in and went out,
    // and the premium's change split into its causes.
    Quadro movimento;
    Quadro causas;

    // Every table, in the order the check shows them.
    QList<const Quadro*> quadros() const;
};

// The check of one invoice of the selected subgroup (Sessao's code and
// parameters). Raises quorvel::Error "Fatura/boleto não encontrado" when the
// invoice is not there, and the history's errors when the sent copy cannot
// be read.
class ConferenciaFatura {
public:
    ConferenciaFatura(Sessao& s, qint64 fatura, qint64 refatura);
    Conferencia conferir();

private:
    Sessao& m_s;
    qint64 m_fatura;
    qint64 m_refatura;
};

}  // namespace quorvel::documents
