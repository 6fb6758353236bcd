/*
 * Produces what installations fetch from the insurer: a signing key pair, detached signatures and
 * ".zsg" archives, copied into folders under the served root. Every write goes through writeFile,
 * so a target appears only once it is completely written. Every failure ends in fail, which raises
 * a user error tagged with kSource. publishUpdate chains the steps: it copies the program under
 * its update name into a temporary folder, signs that copy, and then places the signature and the
 * copy in ATIVA, in that order. publishArchive packs the file into a temporary folder and places
 * the archive in REC.
 */
#include "insurer/Publish.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include "common/Error.h"
#include "connlib/Assinatura.h"
#include "connlib/Compactacao.h"

namespace quorvel::publish {

namespace {

const QString kSource = QStringLiteral("quorvel-publish");

// Every failure in this file ends here, so a caller never receives a path for a step that did not
// complete.
[[noreturn]] void fail(const QString& text) {
    throw Error::user(kSource, text);
}

// QSaveFile writes to a temporary file and only commit replaces the target. A failed open,
// permission change, short write or commit therefore leaves the target as it was and raises an
// error.
void writeFile(const QString& path, const QByteArray& bytes, QFileDevice::Permissions perms) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || !f.setPermissions(perms) ||
        f.write(bytes) != bytes.size() || !f.commit())
        fail(QStringLiteral("cannot write %1").arg(path));
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read %1").arg(path));
    return f.readAll();
}

}  // namespace

QString keygen(const QString& secretFile, const QString& publicFile) {
    const quorlink::ParDeChaves pair = quorlink::GerarParDeChaves();
    // The trailing newline does no harm, because sign reads the secret back through trimmed().
    writeFile(secretFile, pair.secreta + '\n', QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    writeFile(publicFile, pair.publica + '\n',
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                  QFileDevice::ReadOther);
    return QString::fromLatin1(pair.publica);
}

QString sign(const QString& secretFile, const QString& file, const QString& serverName) {
    // The signature covers the server name. The copy that publishUpdate makes under the update
    // name is therefore signed as the name installations see.
    const QString name = serverName.isEmpty() ? QFileInfo(file).fileName() : serverName;
    const QByteArray signature =
        quorlink::AssinarArquivo(file, name, readFile(secretFile).trimmed());
    const QString sigPath = file + QStringLiteral(".sig");
    writeFile(sigPath, signature + '\n',
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                  QFileDevice::ReadOther);
    return sigPath;
}

void pack(const QString& file, const QString& archive) {
    const QFileInfo info(file);
    quorlink::CompactarArquivo(info.absolutePath(), info.fileName(), archive);
}

QString place(const QString& root, const QString& folder, const QString& file,
              const QString& name) {
    // A folder of "." puts the file directly in ROOT, which is how publishUpdate makes its
    // temporary copy.
    const QString dir = QDir(root).filePath(folder);
    if (!QDir().mkpath(dir))
        fail(QStringLiteral("cannot create %1").arg(dir));
    const QString target = QDir(dir).filePath(name.isEmpty() ? QFileInfo(file).fileName() : name);
    writeFile(target, readFile(file),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                  QFileDevice::ReadOther);
    return target;
}

QString publishUpdate(const QString& root, const QString& secretFile, const QString& name,
                      const QString& version, const QString& program) {
    // The version must be exactly twelve characters, all digits. Eleven digits, or any letter, is
    // rejected before anything is written.
    if (version.size() != 12 ||
        !std::all_of(version.begin(), version.end(), [](QChar c) { return c.isDigit(); }))
        fail(QStringLiteral("the version must be yyyymmddhhmm: %1").arg(version));
    const QString updName = name + QLatin1Char('_') + version + QStringLiteral(".upd");
    // The signature goes up first: an update never shows on the server
    // without it.
    QTemporaryDir work;
    if (!work.isValid())
        fail(QStringLiteral("no temporary folder"));
    // The program is copied under its update name first, so the signature is made over the same
    // bytes and name that reach the server.
    const QString copy = place(work.path(), QStringLiteral("."), program, updName);
    const QString sig = sign(secretFile, copy, updName);
    place(root, QStringLiteral("ATIVA"), sig);
    return place(root, QStringLiteral("ATIVA"), copy);
}

QString publishArchive(const QString& root, const QString& textFile) {
    const QFileInfo info(textFile);
    QString base = info.fileName();
    // The name is cut at the first dot, so "a.b.txt" becomes the archive "a.zsg".
    const qsizetype dot = base.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        base.truncate(dot);
    QTemporaryDir work;
    if (!work.isValid())
        fail(QStringLiteral("no temporary folder"));
    const QString archive = work.filePath(base + QStringLiteral(".zsg"));
    pack(textFile, archive);
    return place(root, QStringLiteral("REC"), archive);
}

}  // namespace quorvel::publish
