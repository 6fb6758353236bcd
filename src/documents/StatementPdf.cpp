#include "documents/StatementPdf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/Dates.h"
#include "common/Error.h"
#include "common/Paths.h"
#include "common/UserInteraction.h"
#include "database/Database.h"
#include "documents/PdfDevice.h"
#include "common/DurableFile.h"

namespace quorvel::documents {

namespace {
const QString kSource = QStringLiteral("Classe Imprime Fatura -IMPR_FATURA");
}

QString nomePdfFatura(const QString& codigo, qint64 fatura, qint64 refatura, const QDate& inicio) {
    return QStringLiteral("Fatura %1 n.%2 %3 vigência %4.PDF")
        .arg(codigo)
        .arg(fatura)
        .arg(refatura)
        .arg(dates::toFile(inicio));
}

QString SalvarFaturaPdf(Database& db, UserInteraction& ui, const Paths& paths,
                        const EntradaFatura& entrada) {
    const BusyScope busy(ui);
    const QVariant inicio = db.scalar(QStringLiteral("SELECT FAT_DTINICVIG FROM FATURA WHERE "
                                                     "FAT_CODSBG = ? AND FAT_FATURA = ? AND "
                                                     "FAT_REFATURA = ?"),
                                      {entrada.codigo, entrada.fatura, entrada.refatura});
    if (!inicio.isValid())
        throw Error::user(kSource, QStringLiteral("Fatura/boleto não encontrado"));

    const QString pasta = paths.pdfDir();
    if (!QFileInfo(pasta).isDir() && !Paths::makeOwnerOnlyFolder(pasta))
        throw Error::user(kSource, QStringLiteral("Não foi possível criar a pasta ") + pasta);
    const QString nome = nomePdfFatura(entrada.codigo, entrada.fatura, entrada.refatura,
                                       dates::fromStored(inicio.toString()));
    const QString destino = QDir(pasta).filePath(nome);
    const QString parcial = destino + QStringLiteral(".parcial");
    QFile::remove(parcial);

    bool completo = false;
    {
        PdfDevice device(parcial, QFileInfo(nome).completeBaseName());
        Page page(device);
        EstadoImpressao estado;
        IMPRIME_FATURA fatura(db, page, estado, entrada, LinhasEmpresa::ler(paths.settings()));
        fatura.setInteraction(&ui);
        completo = fatura.IMPR_FATURA();
    }
    const auto falha = [&]() {
        QFile::remove(parcial);
        return Error::user(kSource, QStringLiteral("Não foi possível gravar o arquivo ") + destino);
    };
    if (!completo)
        throw falha();
    Paths::ownerOnlyFile(parcial);
    // Replaces an earlier statement in one step.
    if (!renameDurably(parcial, destino))
        throw falha();

    ui.message(QStringLiteral("Geração do Boleto/Fatura em PDF Gerados c/ Sucesso!!"));
    ui.message(QStringLiteral("Os Arquivos Encontram-se no Diretório ") +
               QDir::toNativeSeparators(pasta));
    return destino;
}

}  // namespace quorvel::documents
