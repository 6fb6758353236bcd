#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "common/ListExport.h"
#include "documents/IMPRIME_FATURA.h"

namespace quorvel {
class Sessao;
}

namespace quorvel::documents {

// The source every failure of a print run is reported under.
inline const QString kFonteImpressao = QStringLiteral("Form Fatura - Iniciar Impressão");

// The options of the screen "Fatura", one at a time.
enum class OpcaoFatura { Nenhuma, Visualizar, Boleto, Demonstrativo, Resumido, Pdf, Conferir };
QString tituloDaOpcao(OpcaoFatura o);

// One invoice of the list, from its FATURA row.
struct ItemFatura {
    qint64 fatura = 0;
    qint64 refatura = 0;
    QDate inicio;
    QDate termino;
};

// "001234.0 vigência 01/12/2026 à 31/12/2026": the invoice with six digits
// at least, a point, the re-invoice, the period.
QString textoDoItem(const ItemFatura& item);

// The screen "Fatura" without its widgets: the invoice list of the selected
// subgroup, the chosen invoice and what "OK" leads to. It only reads.
class InvoiceMenu {
public:
    explicit InvoiceMenu(Sessao& s);

    // Fills the list, newest start first, then highest invoice; a single
    // invoice is chosen at once, otherwise none.
    void abrir();
    const QList<ItemFatura>& itens() const { return m_itens; }
    QStringList textos() const;
    // The list for a spreadsheet: the invoice ("001234.0"), its start and its
    // end, read from this object.
    ExportList exportacao() const;

    // Chooses entry INDICE; -1 (nothing) tells the user to choose.
    void escolher(int indice);
    int escolhida() const { return m_escolhida; }
    // "001234.0" of the chosen invoice; empty when none is chosen.
    QString textoExibido() const;
    // " vigência 01122026": the start date as in the PDF names.
    QString sufixoVigencia() const;

    enum class Acao { Nada, Visualizar, Imprimir, Conferir };
    // "OK" with option O: the refusals in their order, then the flag.
    Acao ok(OpcaoFatura o);
    // The flag of the invoice "OK" last found.
    const QString& flag() const { return m_flag; }
    // The chosen invoice, as the statement takes it.
    EntradaFatura entrada(bool resumido = false) const;

    // "Voltar": nothing stays chosen.
    void voltar();

private:
    Sessao& m_s;
    QList<ItemFatura> m_itens;
    int m_escolhida = -1;
    QString m_flag;
};

}  // namespace quorvel::documents
