#pragma once

#include <QWidget>

#include "import/ImportacaoRH.h"

class QGroupBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableView;

namespace quorvel {
class Sessao;
class TabelaModel;
}  // namespace quorvel

namespace quorvel::importacao {

// The maintenance screen: how the movement of the chosen subgroup is kept,
// by keying it ("Digitação") or from the client's HR file. Thin over
// ImportacaoRH.
class frmManutencao : public QWidget {
    Q_OBJECT
public:
    explicit frmManutencao(Sessao& s, QWidget* parent = nullptr);

    QRadioButton* digitacao() const { return m_digitacao; }
    QRadioButton* importacao() const { return m_importacao; }
    QGroupBox* quadroArquivo() const { return m_quadro; }
    QListWidget* pastas() const { return m_pastas; }
    QListWidget* arquivos() const { return m_arquivos; }
    QLabel* pastaAtual() const { return m_pasta; }
    QLabel* arquivoEscolhido() const { return m_escolhido; }
    QTableView* lista() const { return m_lista; }
    QLabel* legenda() const { return m_legenda; }
    QLabel* aviso() const { return m_aviso; }
    QProgressBar* barra() const { return m_barra; }
    QPushButton* ok() const { return m_ok; }
    QPushButton* voltar() const { return m_voltar; }
    QPushButton* continuar() const { return m_continuar; }
    QPushButton* excluir() const { return m_excluir; }
    QPushButton* exportar() const { return m_exportar; }
    ImportacaoRH& logica() { return m_logica; }

    // The folder the lists show.
    void abrirPasta(const QString& pasta);
    // The full path of the chosen file; empty when none.
    QString caminho() const { return m_caminho; }

signals:
    // "Digitação" and "OK": the entry screen takes this screen's place.
    void digitacaoEscolhida();

private:
    void escolherOpcao();
    void importar();
    void mostrar(ImportacaoRH::Vista v);
    void progresso(qint64 feito, qint64 total);
    void habilitar(bool sim);

    Sessao& m_s;
    ImportacaoRH m_logica;
    QString m_pastaAtual;
    QString m_caminho;

    QLabel* m_titulo;
    QGroupBox* m_opcoes;
    QRadioButton* m_digitacao;
    QRadioButton* m_importacao;
    QGroupBox* m_quadro;
    QLabel* m_pasta;
    QListWidget* m_pastas;
    QListWidget* m_arquivos;
    QLabel* m_escolhido;
    QLabel* m_aviso;
    QLabel* m_legenda;
    TabelaModel* m_modelo;
    QTableView* m_lista;
    QProgressBar* m_barra;
    QPushButton* m_ok;
    QPushButton* m_voltar;
    QPushButton* m_continuar;
    QPushButton* m_excluir;
    QPushButton* m_exportar;
};

}  // namespace quorvel::importacao
