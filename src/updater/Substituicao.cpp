#include "updater/Substituicao.h"
#include "common/DurableFile.h"

#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

namespace quorrenew {

namespace {

std::filesystem::path caminho(const QString& c) {
    return std::filesystem::path(QFile::encodeName(c).toStdString());
}

bool copiar(const QString& origem, const QString& novo, bool executavel) {
    QFile de(origem);
    QFile para(novo);
    if (!de.open(QIODevice::ReadOnly) || !para.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray bloco(1 << 16, Qt::Uninitialized);
    for (;;) {
        const qint64 lidos = de.read(bloco.data(), bloco.size());
        if (lidos < 0)
            return false;
        if (lidos == 0)
            break;
        if (para.write(bloco.constData(), lidos) != lidos)
            return false;
    }
    QFileDevice::Permissions modo = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                    QFileDevice::ReadGroup | QFileDevice::ReadOther;
    if (executavel)
        modo |= QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    return para.flush() && ::fsync(para.handle()) == 0 && para.setPermissions(modo);
}

}  // namespace

bool CopiarParaAoLado(const QString& origem, const QString& novo, bool executavel) {
    if (copiar(origem, novo, executavel))
        return true;
    QFile::remove(novo);
    return false;
}

bool GuardarAnterior(const QString& destino, const QString& bak) {
    if (!QFileInfo::exists(destino))
        return true;
    if (QFileInfo::exists(bak) && !QFile::remove(bak))
        return false;
    // A second name for the same bytes: the target stays where it is.
    std::error_code erro;
    std::filesystem::create_hard_link(caminho(destino), caminho(bak), erro);
    return !erro || QFile::copy(destino, bak);
}

bool RenomearSobre(const QString& de, const QString& para) {
    return quorvel::renameDurably(de, para);
}

}  // namespace quorrenew
