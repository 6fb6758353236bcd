/*
 * Keeps the update record as text in the program folder, one line per file: its relative name, a
 * tab, and 1 or 0 for whether it existed before. Writing goes through a save file committed
 * durably. Reading keeps only names from the table of program files. Removal also syncs the
 * folder, so the removal itself reaches the disk.
 */
#include "updater/Diario.h"

#include <QFile>
#include <QSaveFile>

#include "common/DurableFile.h"
#include "common/RegularFile.h"
#include "connlib/ArquivosDoSistema.h"

namespace quorrenew {

QString ArquivoDoDiario(const QString& pastaProgramas) {
    return pastaProgramas + QStringLiteral("/update.journal");
}

bool GravarDiario(const QString& pastaProgramas, const std::vector<EntradaDoDiario>& entradas) {
    QByteArray texto;
    for (const EntradaDoDiario& e : entradas)
        texto += e.instalado.toUtf8() + (e.existia ? "\t1\n" : "\t0\n");
    const QString arquivo = ArquivoDoDiario(pastaProgramas);
    // An older record is removed before writing, so if the write then fails no record is left at
    // that name.
    QFile::remove(arquivo);
    QSaveFile f(arquivo);
    return f.open(QIODevice::WriteOnly) && f.write(texto) == texto.size() &&
           quorvel::commitDurably(f);
}

std::optional<std::vector<EntradaDoDiario>> LerDiario(const QString& pastaProgramas) {
    const QString arquivo = ArquivoDoDiario(pastaProgramas);
    QByteArray texto;
    const quorvel::RegularFile r = quorvel::readRegularFile(arquivo, 4096, &texto);
    if (r == quorvel::RegularFile::Missing)
        return std::nullopt;
    std::vector<EntradaDoDiario> entradas;
    for (const QByteArray& linha : texto.split('\n')) {
        const QList<QByteArray> campos = linha.split('\t');
        if (campos.size() != 2)
            continue;
        const QString instalado = QString::fromUtf8(campos.at(0));
        for (const quorlink::ArquivoDoSistema& a : quorlink::ArquivosDoSistema()) {
            // A line "prog\t0" gives {prog, false}, and any second field other than "0" counts as
            // existed; lines without exactly two fields are skipped, as is the updater's own file.
            if (a.instalado == instalado && !a.atualizador)
                entradas.push_back({instalado, campos.at(1) != "0"});
        }
    }
    return entradas;
}

bool ApagarDiario(const QString& pastaProgramas) {
    const QString arquivo = ArquivoDoDiario(pastaProgramas);
    return quorvel::removeWithoutFollowing(arquivo) && quorvel::syncFolderOf(arquivo);
}

}  // namespace quorrenew
