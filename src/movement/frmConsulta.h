#pragma once

#include <QWidget>

#include "movement/MovementQuery.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QTimer;

namespace quorvel {

class Sessao;

// The consultation list of the movement, and the smaller follow-along list
// the entry screen shows while keying.
class frmConsulta : public QWidget {
    Q_OBJECT
public:
    frmConsulta(Sessao& s, bool acompanhamento, QWidget* parent = nullptr);

    // The follow-along list for names beginning with TEXTO.
    void Carrega_Acompanhamento(const QString& texto);
    // After a save: every name again and an empty search.
    void recarregar();

    QLineEdit* busca() const { return m_busca; }
    QTableView* grade() const { return m_grade; }
    QLabel* contagem(MovementQuery::Tipo t) const { return m_contagens[int(t)]; }
    QRadioButton* opcao(MovementQuery::Tipo t) const { return m_tipos[int(t)]; }
    QRadioButton* chaveCpf() const { return m_cpf; }
    QPushButton* sair() const { return m_sair; }
    QPushButton* exportar() const { return m_exportar; }

signals:
    // A row was chosen: its identification and type.
    void linhaEscolhida(qint64 ident, int tipo);
    void fechada();

private:
    void CARREGA_DATAGRID(const QString& texto);
    void Obtem_Qtde_Movim();
    void mostrar(const MovementQuery::Consulta& c);
    void buscaMudou();
    void exportarLista();
    MovementQuery::Tipo tipo() const;
    MovementQuery::Chave chave() const;

    Sessao& m_s;
    MovementQuery m_q;
    bool m_acompanhamento;
    QLabel* m_rotulo;
    QLineEdit* m_busca;
    QRadioButton* m_nome;
    QRadioButton* m_cpf;
    QRadioButton* m_tipos[4];
    QLabel* m_contagens[4];
    QTableView* m_grade;
    QPushButton* m_sair;
    QPushButton* m_exportar;
    QTimer* m_pausa;
};

}  // namespace quorvel
