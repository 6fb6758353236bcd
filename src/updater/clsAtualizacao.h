#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "common/Error.h"
#include "connlib/ArquivosDoSistema.h"
#include "connlib/Assinatura.h"

namespace quorrenew {

class clsBarraDeProgresso;
class RelogioDeEspera;

inline const QString kCaption = QStringLiteral("Quorvel - Atualização do Sistema...");
inline const QString kOrigem = QStringLiteral("Atualizacao - Quorvel");

// Applies the updates that the update check left in UPD/ of the data root
// to the program folder, paced and shown in the progress window, then
// tells the user the result. Messages go through quorlink::interacao().
class clsAtualizacao {
public:
    clsAtualizacao(clsBarraDeProgresso& barra, RelogioDeEspera& relogio);
    virtual ~clsAtualizacao() = default;

    // The whole run; true when every file was applied.
    bool Quorvel();

    // Waits SEGUNDOS whole seconds with the busy pointer; events run.
    void Esperar(int segundos);

    // Puts the staged file of CAMINHO (a file of UPD/) in place; false for
    // a file that was not staged.
    bool InstalarArquivo(const QString& caminho);

    static QString TextoDeSucesso(const QString& nome, const QString& telefone);
    static QString TextoDoRelatorio(const quorvel::Error& erro, const QString& telefone);

    // The most a file of UPD/ may hold: twice the largest installed program
    // file plus 64 MiB. Nothing larger is read.
    static qint64 LimiteDeLeitura();

protected:
    // The one step that puts a staged file over its target.
    virtual bool Renomear(const QString& de, const QString& para);
    // Called before every step that changes a file or a setting, named by
    // PASSO: the tests stop the run there as a kill would.
    virtual void AntesDoPasso(const QString& passo);

private:
    // One file of UPD/ on its way into the program folder.
    struct Preparado {
        QString origem;
        const quorlink::ArquivoDoSistema* sistema = nullptr;
        QString versao;
        QString destino;
        // destino + ".new"; empty for the updater's own file, already in place.
        QString novo;
        quorlink::AssinaturaDeAtualizacao assinatura;
        bool existia = true;
    };

    void Passos();
    // One display (ANIMAR false closes the window), as every display of
    // the updater: events run, the clip starts afresh, the bar's maximum.
    void Mostrar(const QString& avi, const QString& label, int valor, int maximo = 100,
                 bool animar = true);
    // The update files of UPD/, companions aside. Refuses an UPD/ that is
    // not a real folder and any entry that is not a regular file.
    QStringList ListarArquivos(const QString& pasta) const;
    // Names, companion, version and target of one file, nothing written.
    Preparado Examinar(const QString& caminho, const QByteArray& chave) const;
    // Copies the file beside its target and checks the signature there.
    void Preparar(Preparado& p, const QByteArray& chave, qint64 limite);
    // Keeps every target as .bak, then writes the record of the set.
    void GuardarAnteriores();
    // Rolls back the set a killed run left half in place, from its record.
    void DesfazerInterrompido();
    void Restaurar();
    void DescartarPreparados();
    void Encerrar(const std::optional<quorvel::Error>& falha);
    QString PastaUpd() const;

    clsBarraDeProgresso& m_barra;
    RelogioDeEspera& m_relogio;
    std::vector<Preparado> m_preparados;
    // The record of the set is written: a failure rolls back from it.
    bool m_diarioGravado = false;
};

}  // namespace quorrenew
