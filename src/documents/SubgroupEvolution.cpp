/*
 * Builds the "Evolução do Subgrupo" table from one query over the subgroup's invoices, ordered by
 * kOrdemDasFaturas. Each row is filled inside the row callback, which carries the previous row's
 * lives and premium in locals so that it can print the changes. The list faturas is filled in the
 * same pass, so its index matches the table's row index.
 */
#include "documents/SubgroupEvolution.h"

#include "common/Money.h"
#include "database/Database.h"

namespace quorvel::documents {

Evolucao evolucaoDoSubgrupo(Database& db, const QString& code) {
    Evolucao e;
    Quadro& q = e.tabela;
    q.titulo = QStringLiteral("Evolução do Subgrupo");
    q.coluna(QStringLiteral("Fatura"), TipoColuna::Texto);
    q.coluna(QStringLiteral("Emissão"), TipoColuna::Data);
    q.coluna(QStringLiteral("Vidas"), TipoColuna::Inteiro);
    q.coluna(QStringLiteral("Variação de vidas"), TipoColuna::Inteiro);
    q.coluna(QStringLiteral("Prêmio Total"), TipoColuna::Dinheiro);
    q.coluna(QStringLiteral("IOF"), TipoColuna::Dinheiro);
    q.coluna(QStringLiteral("Prêmio por vida"), TipoColuna::Dinheiro);
    q.coluna(QStringLiteral("Variação do prêmio"), TipoColuna::Dinheiro);
    // The first row has nothing before it, so its two change cells stay null.
    bool primeira = true;
    qint64 vidasAntes = 0;
    Money premioAntes;
    db.forEachRow(QStringLiteral("SELECT FAT_FATURA, FAT_REFATURA, FAT_DTEMISS, FAT_VIDAS_TOT, "
                                 "FAT_PREMIO_TOT, FAT_IOF FROM FATURA WHERE FAT_CODSBG = ? ") +
                      kOrdemDasFaturas,
                  {code}, [&](const Row& r) {
                      const IdFatura f{r.integer(0), r.integer(1), r.date(2)};
                      const qint64 vidas = r.integer(3);
                      const Money premio = r.money(4);
                      // Rounded half away from zero: a premium of 100,00 (10000 cents) over 3
                      // lives gives 3333.33, so 3333 cents, 33,33. With no lives there is no
                      // division and the cell is null.
                      const Money porVida =
                          vidas > 0 ? Money::fromCents(divRoundHalfAway(premio.cents(), vidas))
                                    : Money();
                      q.linhas << QVariantList{
                          textoDaFatura(f),
                          f.emissao,
                          inteiro(vidas),
                          primeira ? QVariant() : inteiro(vidas - vidasAntes),
                          dinheiro(premio.cents()),
                          dinheiro(r.money(5).cents()),
                          vidas > 0 ? dinheiro(porVida.cents()) : QVariant(),
                          primeira ? QVariant() : dinheiro((premio - premioAntes).cents())};
                      // Appended in the same callback as the row, keeping faturas[i] the invoice
                      // of row i.
                      e.faturas << f;
                      primeira = false;
                      vidasAntes = vidas;
                      // The raw premium is kept, not the rounded premium per life, so the next
                      // change is exact.
                      premioAntes = premio;
                  });
    return e;
}

}  // namespace quorvel::documents
