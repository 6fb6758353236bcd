#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "common/Error.h"
#include "common/ListExport.h"
#include "common/Tabela.h"
#include "documents/SendHistory.h"

namespace quorvel {
class Sessao;
}

namespace quorvel::documents {

// The first screen's options.
enum class Opcao { Nenhuma, Controle, Historico, Validacao };

// The option's caption, which the second screen repeats as its title.
QString tituloDaOpcao(Opcao o);

// Where a list sits on the second screen, in twips.
struct Posicao {
    int left = 0;
    int top = 0;
    int height = 0;
    int width = 0;
    bool operator==(const Posicao&) const = default;
};

// The second screen of "Controles" without its widgets: what it shows for
// the chosen option and what its buttons do. It only reads.
class Controles {
public:
    // What the second screen shows.
    enum class Vista {
        Nada,      // no option chosen: nothing is filled
        Arquivos,  // the history's file list, the boxed field, "OK" and "Voltar"
        Lista,     // the list and "Fechar"
    };
    using Relatorio = std::function<void(const Error&)>;

    // RELATAR receives a failure to read a history file (the screen hands it
    // to the error report).
    Controles(Sessao& s, Relatorio relatar);

    // Opening the second screen for option O: each opening rebuilds it.
    void abrir(Opcao o);

    // A click or double click on a file of the list.
    void escolher(const QString& nome);

    // The history's "OK". SELECIONADO is the list's selected file (empty for
    // none). True when the file was loaded into the list.
    bool ok(const QString& selecionado, const Progresso& progresso = {});

    // "Fechar": the history goes back to its file list (false); the other
    // options close the second screen (true).
    bool fechar();

    Opcao opcao() const { return m_opcao; }
    Vista vista() const { return m_vista; }
    QString titulo() const { return tituloDaOpcao(m_opcao); }
    const QStringList& arquivos() const { return m_arquivos; }
    const QString& arquivoEscolhido() const { return m_escolhido; }
    const Tabela& tabela() const { return m_tabela; }
    // The list shown, for a spreadsheet (read from this object: it must
    // outlive the export), and its name ("Controles", "Validação",
    // "Histórico").
    ExportList exportacao() const;
    QString nomeDaLista() const;
    Posicao posicao() const;

private:
    void mostrarArquivos();

    Sessao& m_s;
    Relatorio m_relatar;
    Opcao m_opcao = Opcao::Nenhuma;
    Vista m_vista = Vista::Nada;
    QStringList m_arquivos;
    QString m_escolhido;
    Tabela m_tabela;
};

}  // namespace quorvel::documents
