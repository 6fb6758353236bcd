#pragma once

#include <QString>
#include <QVariantList>
#include <memory>
#include <vector>

#include "documents/PrintDevice.h"
#include "movement/MovimentoValores.h"

namespace quorvel {
class Sessao;
}

namespace quorvel::documents {

// The five options of the print screen; Nenhuma while none is chosen.
enum class OpcaoImpressao { Nenhuma, Completa, Erros, Alfabetica, Movimento, Declaracao };

// Where a document goes: the printer chosen in the print dialog, or a file.
class DestinoImpressao {
public:
    virtual ~DestinoImpressao() = default;
    // The device for the document; nullptr when the user cancelled.
    virtual PrintDevice* abrir() = 0;
    // Called once the device ended the document completely: makes it final
    // (a file takes its name). False when that fails.
    virtual bool concluir() { return true; }
};

// A PDF file at PATH, written beside it and renamed when complete; a
// failure leaves no file.
class DestinoPdf : public DestinoImpressao {
public:
    explicit DestinoPdf(QString path);
    ~DestinoPdf() override;
    PrintDevice* abrir() override;
    bool concluir() override;

private:
    QString m_path;
    QString m_parcial;
    std::unique_ptr<PrintDevice> m_device;
};

// The print screen's work: the movement lists and the health declarations
// of the selected subgroup.
class ImpressaoMovimento {
public:
    enum class Resultado { NadaAImprimir, Cancelado, Impresso };
    struct Consulta {
        QString sql;
        QVariantList valores;
    };

    explicit ImpressaoMovimento(Sessao& s) : m_s(s) {}

    static Consulta consulta(OpcaoImpressao o, const QString& codigo);
    // The option's caption on the print screen.
    static QString legenda(OpcaoImpressao o);
    // The company settings O would print at their example value.
    QStringList exemplos(OpcaoImpressao o) const;
    static QString titulo(OpcaoImpressao o, const QString& codigo);
    // The rows of O, read whole before anything is printed or written.
    std::vector<MovimentoValores> ler(OpcaoImpressao o) const;

    // "OK": nothing to print shows "Não há itens a imprimir"; otherwise the
    // document goes to DESTINO under a progress display, and a message says
    // what was printed. Declarations are marked printed, all in one
    // transaction, only after the document ended complete; a cancel or a
    // failure marks none. Raises quorvel::Error with the source
    // "Form Imprimir - Iniciar Impressão" (the document is dropped first).
    Resultado imprimir(OpcaoImpressao o, DestinoImpressao& destino);

    // Of the last run: pages started and declarations marked.
    int paginas() const { return m_paginas; }
    int marcadas() const { return m_marcadas; }

private:
    void marcar(const std::vector<const MovimentoValores*>& impressas);

    Sessao& m_s;
    int m_paginas = 0;
    int m_marcadas = 0;
};

inline const QString kNadaAImprimir = QStringLiteral("Não há itens a imprimir");

}  // namespace quorvel::documents
