/*
 * Runs one batch of PDF files. desenhar draws each one to "<name>.parcial" in the PDF folder and
 * records its final path and its source. colocar renames the files into place in drawing order,
 * and concluir adds the user messages. descartar removes every partial file and every file already
 * placed, and clears the lists. The destructor calls it unless colocar finished, so an abandoned
 * run leaves none of its files.
 */
#include "documents/PdfFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/DurableFile.h"
#include "common/Error.h"
#include "common/Paths.h"
#include "common/UserInteraction.h"
#include "documents/PdfDevice.h"

namespace quorvel::documents {

namespace {

QString parcial(const QString& destino) {
    return destino + QStringLiteral(".parcial");
}

}  // namespace

ArquivosPdf::ArquivosPdf(const Paths& paths, const QString& source) : m_pasta(paths.pdfDir()) {
    // The folder is created only when it is not already a directory.
    if (!QFileInfo(m_pasta).isDir() && !Paths::makeOwnerOnlyFolder(m_pasta))
        throw Error::user(source, QStringLiteral("Não foi possível criar a pasta ") + m_pasta);
}

ArquivosPdf::~ArquivosPdf() {
    if (!m_concluido)
        descartar();
}

void ArquivosPdf::descartar() {
    for (const QString& d : std::as_const(m_destinos))
        QFile::remove(parcial(d));
    for (const QString& d : std::as_const(m_colocados))
        QFile::remove(d);
    m_destinos.clear();
    m_sources.clear();
    m_colocados.clear();
}

void ArquivosPdf::desenhar(const QString& name, const QString& source,
                           const std::function<Desenho(PdfDevice&)>& draw) {
    const QString destino = QDir(m_pasta).filePath(name);
    const QString arquivo = parcial(destino);
    // Removing a leftover partial of the same name first makes the writer start from an empty
    // file.
    QFile::remove(arquivo);
    m_destinos << destino;
    m_sources << source;
    Desenho feito = Desenho::Incompleto;
    try {
        // The device lives only inside the try, so its destructor (which aborts an unfinished
        // writer) runs before the result is checked. The title is the name up to its last suffix:
        // "a.b.pdf" gives "a.b".
        PdfDevice device(arquivo, QFileInfo(name).completeBaseName());
        feito = draw(device);
    } catch (...) {
        // Any exception from DRAW or the device discards the whole run before it is rethrown.
        descartar();
        throw;
    }
    if (feito == Desenho::Nenhum) {
        QFile::remove(arquivo);
        // Dropping the entry keeps colocar from looking for a file that was never written.
        m_destinos.removeLast();
        m_sources.removeLast();
        return;
    }
    if (feito != Desenho::Completo) {
        descartar();
        throw Error::user(source, QStringLiteral("Não foi possível gravar o arquivo ") + destino);
    }
    Paths::ownerOnlyFile(arquivo);
}

QStringList ArquivosPdf::colocar() {
    // Copies are taken because descartar clears the member lists while this loop is still running.
    const QStringList destinos = m_destinos;
    const QStringList sources = m_sources;
    for (qsizetype i = 0; i < destinos.size(); ++i) {
        const QString& destino = destinos.at(i);
        // Replaces an earlier file in one step.
        if (!renameDurably(parcial(destino), destino)) {
            descartar();
            throw Error::user(sources.at(i),
                              QStringLiteral("Não foi possível gravar o arquivo ") + destino);
        }
        m_colocados << destino;
    }
    // Only a complete pass marks the run concluded, which is what keeps the destructor from
    // deleting the placed files.
    m_concluido = true;
    return destinos;
}

QStringList ArquivosPdf::concluir(UserInteraction& ui) {
    const QStringList destinos = colocar();
    // The messages come only after every file is in place, because colocar throws first on any
    // failure.
    ui.message(QStringLiteral("Geração do Boleto/Fatura em PDF Gerados c/ Sucesso!!"));
    ui.message(QStringLiteral("Os Arquivos Encontram-se no Diretório ") +
               QDir::toNativeSeparators(m_pasta));
    return destinos;
}

}  // namespace quorvel::documents
