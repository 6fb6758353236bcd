// The ".zsg" extraction on any bytes: the archive is refused with
// quorvel::Error and nothing is left in the folder, or exactly the expected
// file is written, no larger than the bound.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdint>

#include "FuzzCheck.h"
#include "common/Error.h"
#include "connlib/Compactacao.h"

using namespace quorvel;

namespace {

// No extracted file may exceed this bound.
constexpr qint64 kMaximo = 1024 * 1024;
// The only entry allowed in the folder after a successful extraction.
const QString kNome = QStringLiteral("M12345678901.txt");

// Created once in LLVMFuzzerInitialize and kept for the whole run.
QTemporaryDir* g_dir = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    g_dir = new QTemporaryDir;
    FUZZ_CHECK(g_dir->isValid());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString archive = g_dir->filePath(QStringLiteral("in.zsg"));
    const QString out = g_dir->filePath(QStringLiteral("out"));
    // The folder is emptied before each input, so leftovers from an earlier input cannot pass or
    // fail this one.
    QDir(out).removeRecursively();
    FUZZ_CHECK(QDir().mkpath(out));
    {
        QFile f(archive);
        FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(f.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size));
    }
    bool ok = false;
    try {
        ok = quorlink::DescompactarArquivo(archive, out, kNome, kMaximo);
        // Returning false fails this check, so a refusal must come as an Error.
        FUZZ_CHECK(ok);
    } catch (const Error&) {
        ok = false;
    }
    const QStringList left =
        QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    if (!ok) {
        FUZZ_CHECK(left.isEmpty());
        return 0;
    }
    FUZZ_CHECK(left == QStringList{kNome});
    const QFileInfo file(QDir(out).filePath(kNome));
    // The entry must be a regular file, not a symbolic link.
    FUZZ_CHECK(file.isFile() && !file.isSymLink());
    FUZZ_CHECK(file.size() <= kMaximo);
    return 0;
}
