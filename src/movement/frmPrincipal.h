/*
 * Declares the movement entry widget, with accessors that reach its logic, its actions and its key
 * widgets from outside. It holds the session by reference and owns its MovementEntry by value,
 * built from that session. Guarded pointers track the list and the print screen, which can be
 * deleted apart from this widget.
 */
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>

#include "movement/MovementEntry.h"
#include "movement/frmConsulta.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolBar;

namespace quorvel {

class frmConsulta;
class Sessao;

// The movement entry screen: a thin widget over MovementEntry. It copies
// the fields into the logic before each operation and shows the result.
class frmPrincipal : public QWidget {
    Q_OBJECT
public:
    explicit frmPrincipal(Sessao& s, QWidget* parent = nullptr);
    ~frmPrincipal() override;

    // Makes the print screen, which lives in a layer above this one; the
    // program sets it when it composes the screens. "Imprimir" stays
    // disabled without it.
    using FabricaTela = std::function<QWidget*(Sessao&, QWidget* parent)>;
    void setTelaImpressao(FabricaTela fabrica);
    // Null when no print screen is alive.
    QWidget* impressao() const { return m_impressao; }

    MovementEntry& entrada() { return m_e; }
    // at() throws for an Acao that is not in the map; construir adds all five.
    QAction* botao(MovementEntry::Acao a) const { return m_acoes.at(a); }
    QAction* voltar() const { return m_voltar; }
    QPushButton* salvar() const { return m_salvar; }
    QPushButton* desprezar() const { return m_desprezar; }
    QPushButton* acompanhar() const { return m_acompanhar; }
    QLineEdit* identificacao() const { return m_ident; }
    QLineEdit* campo(CampoVida c) const;
    QRadioButton* conjuge() const { return m_conjuge; }
    QRadioButton* feminino() const { return m_feminino; }
    QComboBox* estadoCivil() const { return m_estCivil; }
    QGroupBox* quadroAlteracao() const { return m_quadro; }
    QRadioButton* opcaoAlteracao(MovementEntry::Alteracao a) const;
    QPushButton* okAlteracao() const { return m_okAlteracao; }
    // Null when no list is open, or once the list has been destroyed.
    frmConsulta* consulta() const { return m_consulta; }

public slots:
    // A row chosen on the consultation or follow-along list.
    void escolherDaConsulta(qint64 ident, int tipo);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void construir();
    void puxar();
    void mostrar();
    void focar(CampoVida c);
    void executar(const std::function<CampoVida()>& op);
    void acao(MovementEntry::Acao a);
    void gravar();
    void alternarAcompanhamento();
    void abrirConsulta(bool acompanhamento);
    void fecharConsulta();
    void abrirImpressao();
    void emFrente(QWidget* tela);
    void datas(QLineEdit* e);

    Sessao& m_s;
    // Declared after m_s, so the session reference is bound before m_e is built from it.
    MovementEntry m_e;
    // Set while an operation runs. executar, gravar, escolherDaConsulta, acao, Voltar and
    // eventFilter check it so that focus-outs cannot start a second operation.
    bool m_ocupado = false;
    QToolBar* m_toolbar;
    // One action per Acao; Voltar is held apart in m_voltar.
    std::map<MovementEntry::Acao, QAction*> m_acoes;
    QAction* m_voltar;
    QWidget* m_corpo;
    QLabel* m_titulo;
    QPushButton* m_acompanhar;
    QLineEdit* m_ident;
    QLabel* m_rotuloIdent;
    QRadioButton* m_titular;
    QRadioButton* m_conjuge;
    QLabel* m_rotuloTitular;
    QLineEdit* m_identTitular;
    QWidget* m_paineis;
    QLineEdit* m_nome;
    QLineEdit* m_nascimento;
    QLabel* m_rotuloAdmissao;
    QLineEdit* m_admissao;
    QComboBox* m_estCivil;
    QRadioButton* m_masculino;
    QRadioButton* m_feminino;
    QLineEdit* m_cpf;
    QLineEdit* m_pis;
    QLineEdit* m_matricula;
    QLineEdit* m_docNumero;
    QLineEdit* m_docDigito;
    QLineEdit* m_orgao;
    QComboBox* m_uf;
    QLineEdit* m_emissao;
    QLabel* m_rotuloValor;
    QLineEdit* m_valor;
    QLabel* m_rotuloMov;
    QLineEdit* m_campoMov;
    QLabel* m_certificado;
    QLabel* m_aviso;
    QGroupBox* m_quadro;
    QRadioButton* m_individual;
    QRadioButton* m_unico;
    QRadioButton* m_fator;
    QLineEdit* m_valorUnico;
    QLabel* m_capitalUnico;
    QLineEdit* m_valorFator;
    QPushButton* m_okAlteracao;
    QPushButton* m_salvar;
    QPushButton* m_desprezar;
    // Becomes null when the list is destroyed, whatever deletes it.
    QPointer<frmConsulta> m_consulta;
    FabricaTela m_fabricaImpressao;
    QPointer<QWidget> m_impressao;
    // True only while the open list is the follow-along one; gravar reloads the list only then.
    bool m_acompanhando = false;
};

}  // namespace quorvel
