/*
 * Carries out the file steps of a replacement with POSIX calls: a size-capped copy beside the
 * target, a second name for the current target, and a durable rename. The copy reads 64 KiB blocks
 * into an exclusively created file, then flushes it and sets its mode. Any result but Feita
 * unlinks the partial copy.
 */
#include "updater/Substituicao.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "common/DurableFile.h"
#include "common/RegularFile.h"

namespace quorrenew {

namespace {

std::filesystem::path caminho(const QString& c) {
    return std::filesystem::path(QFile::encodeName(c).toStdString());
}

Copia copiar(const QString& origem, const QString& novo, bool executavel, qint64 limite) {
    QFile de;
    if (quorvel::openRegularFile(origem, limite, de) != quorvel::RegularFile::Ok)
        return Copia::Recusada;
    QFile para;
    if (!quorvel::createExclusively(novo, para))
        return Copia::FalhaDeGravacao;
    QByteArray bloco(1 << 16, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const qint64 lidos = de.read(bloco.data(), bloco.size());
        if (lidos < 0)
            return Copia::Recusada;
        if (lidos == 0)
            break;
        // Counted as it is read: the file may have grown since it was opened.
        total += lidos;
        // With limite 100 and a file of 120 bytes, the first block gives total 120 > 100 and the
        // copy is refused.
        if (total > limite)
            return Copia::Recusada;
        if (para.write(bloco.constData(), lidos) != lidos)
            return Copia::FalhaDeGravacao;
    }
    const mode_t modo = executavel ? 0755 : 0644;
    if (!quorvel::syncFile(para) || ::fchmod(para.handle(), modo) != 0)
        return Copia::FalhaDeGravacao;
    return Copia::Feita;
}

}  // namespace

Copia CopiarParaAoLado(const QString& origem, const QString& novo, bool executavel, qint64 limite) {
    const Copia c = copiar(origem, novo, executavel, limite);
    if (c != Copia::Feita)
        ::unlink(QFile::encodeName(novo).constData());
    return c;
}

bool GuardarAnterior(const QString& destino, const QString& bak) {
    if (!QFileInfo::exists(destino))
        return true;
    // A stale .bak is removed first, since create_hard_link fails when its target name exists;
    // ENOENT only means there was none.
    if (::unlink(QFile::encodeName(bak).constData()) != 0 && errno != ENOENT)
        return false;
    // A second name for the same bytes: the target stays where it is.
    std::error_code erro;
    std::filesystem::create_hard_link(caminho(destino), caminho(bak), erro);
    // A hard link fails, for example across file systems, and a plain copy is then tried, so the
    // .bak holds the old bytes either way.
    return !erro || QFile::copy(destino, bak);
}

bool RenomearSobre(const QString& de, const QString& para) {
    return quorvel::renameDurably(de, para);
}

}  // namespace quorrenew
