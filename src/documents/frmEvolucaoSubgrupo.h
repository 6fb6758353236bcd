#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

#include "common/Error.h"
#include "documents/SubgroupEvolution.h"

class QPushButton;
class QTableView;

class QChartView;
class QBarSet;

namespace quorvel {
class Sessao;
}  // namespace quorvel

namespace quorvel::documents {

class frmConferenciaFatura;

// "Evolução do Subgrupo": the subgroup's invoices as two charts (lives and
// premium on two axes; the premium's change per invoice as bars) over the
// table. A click on an invoice, in the table or on its bar, opens its check.
// Thin over evolucaoDoSubgrupo.
class frmEvolucaoSubgrupo : public QWidget {
    Q_OBJECT
public:
    using Relatorio = std::function<void(const Error&)>;

    explicit frmEvolucaoSubgrupo(Sessao& s, Relatorio relatar = {}, QWidget* parent = nullptr);
    ~frmEvolucaoSubgrupo() override;

    const Evolucao& evolucao() const { return m_evolucao; }
    QTableView* tabela() const { return m_tabela; }
    QChartView* graficoVidas() const { return m_vidas; }
    QChartView* graficoVariacao() const { return m_variacao; }
    QBarSet* barras() const { return m_barras; }
    QPushButton* salvar() const { return m_salvar; }
    QPushButton* exportar() const { return m_exportar; }
    QPushButton* voltar() const { return m_voltar; }
    // The check opened from here while it is open.
    frmConferenciaFatura* conferencia() const { return m_conferencia; }

    // Opens the check of the invoice of row LINHA.
    void abrirConferencia(int linha);
    // Writes both charts as one PNG image at PATH (beside, then renamed);
    // false when it could not be written.
    bool salvarGrafico(const QString& path);

    // Where "Salvar Gráfico" writes; a test gives its own instead of the
    // dialog. An empty answer saves nothing.
    using EscolhaDeArquivo = std::function<QString(const QString& sugerido)>;
    void setEscolhaDoArquivo(EscolhaDeArquivo escolha) { m_escolha = std::move(escolha); }

private:
    void montar();
    void aoSalvar();

    Sessao& m_s;
    Relatorio m_relatar;
    Evolucao m_evolucao;
    QWidget* m_graficos = nullptr;
    QChartView* m_vidas = nullptr;
    QChartView* m_variacao = nullptr;
    QBarSet* m_barras = nullptr;
    QTableView* m_tabela = nullptr;
    QPushButton* m_salvar = nullptr;
    QPushButton* m_exportar = nullptr;
    QPushButton* m_voltar = nullptr;
    QPointer<frmConferenciaFatura> m_conferencia;
    EscolhaDeArquivo m_escolha;
};

}  // namespace quorvel::documents
