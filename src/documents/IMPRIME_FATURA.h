#pragma once

#include <QSqlRecord>
#include <QString>

#include "common/Money.h"
#include "documents/CompanyLines.h"
#include "documents/Page.h"

namespace quorvel {
class Database;
class UserInteraction;
}  // namespace quorvel

namespace quorvel::documents {

// The state of a running print job, shared with the movement reports: the
// caller sets the page counter to 0 and the lines on the page to 90 (no
// page started yet) before a fresh job.
struct EstadoImpressao {
    int linhaAtual = 0;       // twips, Y of the next line
    int contadorPagina = 0;   // number of the last page started
    int linhasNaPagina = 90;  // lines used on the current page
    QString texto;            // last header, notice or heading printed
};

// Which statement: the invoice of a subgroup, full or summary.
struct EntradaFatura {
    QString codigo;
    qint64 fatura = 0;
    qint64 refatura = 0;
    bool resumido = false;  // leaves out the lives without movement
};

// The invoice statement ("Demonstrativo de Fatura") printed on a page.
class IMPRIME_FATURA {
public:
    IMPRIME_FATURA(Database& db, Page& page, EstadoImpressao& estado, EntradaFatura entrada,
                   LinhasEmpresa empresa);

    // Prints the statement and ends the document. Raises quorvel::Error with
    // the source "Classe Imprime Fatura -IMPR_FATURA" (the document is
    // ended first); false when the device could not complete it.
    bool IMPR_FATURA();

    // "123456.1": six digits of the invoice, a point, the re-invoice.
    static QString textoFatura(qint64 fatura, qint64 refatura);
    // The statement of ENTRADA takes the financial layout (a migrated
    // subgroup's invoice with financial entries), which prints the
    // insurer's line instead of the maker's.
    static bool layoutFinanceiro(Database& db, const EntradaFatura& entrada);
    // The settings of SETTINGSFILE the statement of ENTRADA would print at
    // their example value.
    static QStringList exemplos(Database& db, const QString& settingsFile,
                                const EntradaFatura& entrada);

    bool financeiro() const { return m_financeiro; }

    // Lets the screen's pending events run every few hundred lives.
    void setInteraction(UserInteraction* ui) { m_ui = ui; }

private:
    struct Vida;
    void carregar();
    void imprimirVidas();
    void iniciarPagina();
    void mascara();
    void cabecalho();
    void quebraDeGrupo(int tipo, bool seguem);
    void totalizar(bool seguem);
    void linhaVida(const Vida& v);
    void totalFatura();
    void avisos();
    void caberNoQuadro(const QString& text);
    // An amount of the totals box ending at X, clear of its label.
    void quadroValor(int x, int y, const QString& text);

    QString sbg(const char* column) const;
    QString fat(const char* column) const;
    Money fatMoney(const char* column) const;
    qint64 fatInt(const char* column) const;
    QString cabecalhoGrupo(int tipo) const;

    Database& m_db;
    Page& m_page;
    EstadoImpressao& m_estado;
    EntradaFatura m_entrada;
    LinhasEmpresa m_empresa;
    QSqlRecord m_parametro;
    QSqlRecord m_fatura;
    bool m_migrado = false;
    bool m_financeiro = false;
    int m_tpmovant = 0;
    bool m_totalizado = false;  // the coverage totals line is printed
    UserInteraction* m_ui = nullptr;
};

}  // namespace quorvel::documents
