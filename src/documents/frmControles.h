#pragma once

#include <QWidget>

#include "documents/Controles.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableView;

namespace quorvel {
class Sessao;
class TabelaModel;
}  // namespace quorvel

namespace quorvel::documents {

// The second screen of "Controles": the chosen option's list, or for the
// history the file list first. It opens over the first screen, which stays
// underneath.
class frmControles2 : public QWidget {
    Q_OBJECT
public:
    frmControles2(Sessao& s, Opcao opcao, QWidget* parent = nullptr);

    const Controles& logica() const { return m_logica; }
    QLabel* titulo() const { return m_titulo; }
    QListWidget* arquivos() const { return m_arquivos; }
    QLineEdit* nomeArquivo() const { return m_nome; }
    QPushButton* ok() const { return m_ok; }
    QPushButton* voltar() const { return m_voltar; }
    QPushButton* fechar() const { return m_fechar; }
    QPushButton* exportar() const { return m_exportar; }
    QProgressBar* barra() const { return m_barra; }
    QTableView* lista() const { return m_lista; }

private:
    void mostrar();
    void mostrarArquivos();
    void carregar();
    void progresso(qint64 lidos, qint64 total);

    Sessao& m_s;
    Controles m_logica;
    TabelaModel* m_modelo;
    QLabel* m_titulo;
    QListWidget* m_arquivos;
    QLineEdit* m_nome;
    QPushButton* m_ok;
    QPushButton* m_voltar;
    QPushButton* m_fechar;
    QPushButton* m_exportar;
    QProgressBar* m_barra;
    QTableView* m_lista;
};

// The first screen of "Controles": the three options, "OK" and "Voltar".
class frmControles : public QWidget {
    Q_OBJECT
public:
    explicit frmControles(Sessao& s, QWidget* parent = nullptr);

    QRadioButton* opcao(Opcao o) const;
    QPushButton* ok() const { return m_ok; }
    QPushButton* voltar() const { return m_voltar; }
    // The second screen while it is open.
    frmControles2* segunda() const;

    Opcao escolhida() const;

private:
    Sessao& m_s;
    QRadioButton* m_controle;
    QRadioButton* m_historico;
    QRadioButton* m_validacao;
    QPushButton* m_ok;
    QPushButton* m_voltar;
};

}  // namespace quorvel::documents
