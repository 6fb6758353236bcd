/*
 * Packs one file into a zip archive, and unpacks a zip that must hold exactly one plain file with
 * an expected name. Unpacking refuses, through Falhar with catalogue rows 32 and 33, any archive
 * whose entry escapes the target folder, is a link or folder, exceeds a size cap or has the wrong
 * name. It writes through a QSaveFile, so a refused or broken archive leaves no partial file
 * behind. CompactarArquivo stamps its entry as a Unix regular file, so its own archives pass these
 * checks.
 */
#include "connlib/Compactacao.h"

#include <sys/stat.h>
#include <zip.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <memory>

#include "common/DurableFile.h"
#include "common/Paths.h"
#include "common/UserInteraction.h"
#include "connlib/Biblioteca.h"
#include "connlib/Funcoes.h"

namespace quorlink {

namespace {

// Catalogue rows of a refused archive.
constexpr int kFormatoIncorreto = 32;
constexpr int kAdulterado = 33;

// Deleters for unique_ptr, so every exit path, including a Falhar, releases the archive and the
// entry; zip_discard closes without writing anything.
struct FecharZip {
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct FecharEntrada {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

// Accepts a bare file name only: no separator of either kind, no drive colon, no control
// character, and not "." or "..".
bool nomeSimples(const QString& nome) {
    if (nome.isEmpty() || nome == QStringLiteral(".") || nome == QStringLiteral(".."))
        return false;
    for (QChar c : nome) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') ||
            c.unicode() < 0x20)
            return false;
    }
    return true;
}

// Absolute paths, drive letters and ".." in any position, either slash.
bool caminhoFoge(const QString& nome) {
    if (nome.startsWith(QLatin1Char('/')) || nome.startsWith(QLatin1Char('\\')) ||
        (nome.size() >= 2 && nome.at(1) == QLatin1Char(':')))
        return true;
    QString n = nome;
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // For example, "a\\..\\b" becomes "a/../b", whose parts include ".."; a name like "a..b"
    // passes, because only whole parts are compared.
    return n.split(QLatin1Char('/')).contains(QStringLiteral(".."));
}

// A link, a folder or any other special file, as far as the entry says.
bool entradaEspecial(zip_t* z, zip_uint64_t i, const QString& nome) {
    if (nome.endsWith(QLatin1Char('/')) || nome.endsWith(QLatin1Char('\\')))
        return true;
    zip_uint8_t sistema = 0;
    zip_uint32_t atributos = 0;
    if (zip_file_get_external_attributes(z, i, 0, &sistema, &atributos) != 0)
        return true;
    if (sistema == ZIP_OPSYS_UNIX) {
        // The Unix mode sits in the upper 16 bits; a type of 0 means none was recorded, and the
        // entry is then taken as a plain file.
        const mode_t modo = mode_t(atributos >> 16);
        const mode_t tipo = modo & S_IFMT;
        return tipo != 0 && tipo != S_IFREG;
    }
    // The DOS attribute byte: 0x10 marks a folder.
    return (atributos & 0x10) != 0;
}

}  // namespace

void CompactarArquivo(const QString& pasta, const QString& nome, const QString& arquivoZip) {
    const QString origem = QDir(pasta).filePath(nome);
    // A file is never packed over itself.
    if (!nomeSimples(nome) || !ArquivoExiste(origem) ||
        QFileInfo(origem).absoluteFilePath() == QFileInfo(arquivoZip).absoluteFilePath())
        Falhar(11);
    const auto falhar = [&arquivoZip](zip_t* z) {
        if (z)
            zip_discard(z);
        QFile::remove(arquivoZip);
        Falhar(11);
    };
    // Any older archive is removed first, because ZIP_EXCL makes zip_open fail on an existing
    // file.
    QFile::remove(arquivoZip);
    int erro = 0;
    zip_t* z = zip_open(QFile::encodeName(arquivoZip).constData(), ZIP_CREATE | ZIP_EXCL, &erro);
    if (!z)
        falhar(nullptr);
    zip_source_t* fonte = zip_source_file(z, QFile::encodeName(origem).constData(), 0, -1);
    if (!fonte)
        falhar(z);
    const QByteArray nomeZip = nome.toUtf8();
    const zip_int64_t i = zip_file_add(z, nomeZip.constData(), fonte, ZIP_FL_ENC_UTF_8);
    if (i < 0) {
        zip_source_free(fonte);
        falhar(z);
    }
    // The regular-file mode 0644 written here is what entradaEspecial reads back when
    // DescompactarArquivo checks the entry.
    if (zip_set_file_compression(z, zip_uint64_t(i), ZIP_CM_DEFLATE, 0) != 0 ||
        zip_file_set_external_attributes(z, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX,
                                         zip_uint32_t(S_IFREG | 0644) << 16) != 0)
        falhar(z);
    // libzip writes a temporary file beside the archive and renames it.
    if (zip_close(z) != 0)
        falhar(z);
    // Its rename does not reach the disk by itself.
    QFile escrito(arquivoZip);
    // After the rename, the archive is limited to its owner, then both the file and its folder are
    // synced so that the new name is flushed to disk.
    if (!quorvel::Paths::ownerOnlyFile(arquivoZip) || !escrito.open(QIODevice::ReadOnly) ||
        !quorvel::syncFile(escrito) || !quorvel::syncFolderOf(arquivoZip))
        falhar(nullptr);
}

bool DescompactarArquivo(const QString& arquivo, const QString& pasta, const QString& nomeEsperado,
                         qint64 maximo) {
    return Rotulado(QStringLiteral("Geral - Descompactar Arquivo"), [&] {
        quorvel::BusyScope ocupado(interacao());
        if (!nomeSimples(nomeEsperado))
            Falhar(50);
        if (!ArquivoExiste(arquivo))
            Falhar(29);
        int erro = 0;
        std::unique_ptr<zip_t, FecharZip> z(
            zip_open(QFile::encodeName(arquivo).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &erro));
        if (!z)
            Falhar(kFormatoIncorreto);
        if (zip_get_num_entries(z.get(), 0) != 1)
            Falhar(kFormatoIncorreto);
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(z.get(), 0, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) ||
            !(st.valid & ZIP_STAT_SIZE))
            Falhar(kFormatoIncorreto);
        const QString nome = QString::fromUtf8(st.name);
        // An entry named "../x", a folder entry, or a stored size above maximo each counts as
        // tampering (row 33) before any byte is read.
        if (caminhoFoge(nome) || entradaEspecial(z.get(), 0, nome) ||
            st.size > zip_uint64_t(maximo))
            Falhar(kAdulterado);
        if (nome.compare(nomeEsperado, Qt::CaseInsensitive) != 0)
            Falhar(kFormatoIncorreto);

        std::unique_ptr<zip_file_t, FecharEntrada> entrada(zip_fopen_index(z.get(), 0, 0));
        if (!entrada)
            Falhar(kFormatoIncorreto);
        QSaveFile destino(QDir(pasta).filePath(nomeEsperado));
        // With no direct-write fallback, the target only ever appears complete, through the final
        // commit.
        destino.setDirectWriteFallback(false);
        if (!destino.open(QIODevice::WriteOnly) ||
            !destino.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            Falhar(kFormatoIncorreto);
        QByteArray bloco(64 * 1024, Qt::Uninitialized);
        qint64 total = 0;
        for (;;) {
            const zip_int64_t lidos = zip_fread(entrada.get(), bloco.data(), bloco.size());
            if (lidos < 0) {
                // Damaged data or a checksum that does not match.
                destino.cancelWriting();
                Falhar(kAdulterado);
            }
            if (lidos == 0)
                break;
            total += lidos;
            // The stored size may lie; the cap holds for what is written.
            if (total > maximo) {
                destino.cancelWriting();
                Falhar(kAdulterado);
            }
            if (destino.write(bloco.constData(), lidos) != lidos) {
                destino.cancelWriting();
                Falhar(kFormatoIncorreto);
            }
            ProcessarEventos();
        }
        // The bytes read must equal the stored size, and only then is the file committed durably.
        if (zip_uint64_t(total) != st.size || !quorvel::commitDurably(destino))
            Falhar(kAdulterado);
        return true;
    });
}

}  // namespace quorlink
