/*
 * Holds operations shared by the program: control-log rows, free space, a verified backup of the
 * open database, small text fixes, and a process-wide registry of release callbacks. Backup_Banco
 * copies to a temporary file, checks it, and renames it over the backup only when every step
 * passed. Each Liberacao adds and removes itself in a static vector that Libera_Objetos walks.
 */
#include "session/SharedOps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <algorithm>
#include <vector>

#include "common/Dates.h"
#include "common/DurableFile.h"
#include "common/Paths.h"
#include "database/Database.h"
#include "database/DatabaseFileCopy.h"
#include "session/Sessao.h"

namespace quorvel {

void Grava_Controle(Sessao& s, int tipo, int status, const QString& observacao) {
    const QDateTime now = s.clock.now();
    // The sequence advances before the insert, so a failed insert still uses up its number.
    const int sequencia = s.Sequencia.next();
    s.Conexao.exec(QStringLiteral("INSERT INTO CONTROLES (LOG_CODSBG, LOG_DATA, LOG_HORA, "
                                  "LOG_SEQUENCIA, LOG_TIPO, LOG_STATUS, LOG_OBS) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                   {s.CodSubgrupo, now.date().toString(QStringLiteral("dd/MM/yyyy")),
                    now.time().toString(QStringLiteral("HH:mm:ss")), sequencia, tipo, status,
                    observacao.trimmed().left(255)});
}

qint64 Espaco_Livre(const QString& path) {
    const QStorageInfo info(path);
    // -1 makes Backup_Banco's free-space test fail whatever the database size, since -1 is never
    // more than a size.
    if (!info.isValid() || !info.isReady())
        return -1;
    return info.bytesAvailable();
}

namespace {

// The copy opens as a database and holds as many objects as the original.
bool opensAsTheOriginal(const QString& path, qint64 objects) {
    // A separate Database object opens the copy, so the session's connection plays no part in the
    // check.
    Database check(QStringLiteral("quorvel-backup-check"));
    if (!check.open(path))
        return false;
    try {
        return check.count(QStringLiteral("SELECT count(*) FROM sqlite_master")) == objects;
    } catch (const Error&) {
        return false;
    }
}

}  // namespace

bool Backup_Banco(Sessao& s, const FreeSpaceSource& freeSpace, const CopyHook& beforeCompare) {
    Database& db = s.Conexao;
    // The backup needs an open connection with no transaction under way; otherwise it gives up at
    // once.
    if (!db.isOpen() || db.inTransaction())
        return false;
    const qint64 size = QFileInfo(db.path()).size();
    // Free space must exceed the size strictly: with 100 bytes free and a 100-byte database, no
    // backup is made.
    if (freeSpace(s.paths.root()) <= size)
        return false;

    const QString target = s.paths.backup();
    const QString temp = target + QStringLiteral(".new");
    // A leftover temporary file is removed first; if it cannot be removed, nothing is copied.
    if (QFileInfo::exists(temp) && !QFile::remove(temp))
        return false;
    bool ok = false;
    try {
        // The schema object count is read from the live database before copying, to check the copy
        // against it.
        const qint64 objects = db.count(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        ok = copyDatabaseFile(db, temp,
                              [&] {
                                  if (beforeCompare)
                                      beforeCompare(temp);
                              }) &&
             opensAsTheOriginal(temp, objects);
    } catch (const Error&) {
        // Any quorvel::Error from counting, copying or checking becomes a failed backup instead of
        // propagating.
        ok = false;
    }
    if (ok)
        ok = renameDurably(temp, target);
    if (!ok)
        QFile::remove(temp);
    return ok;
}

QString Tratar_Data(const QString& text) {
    // The leading number of the text, as the old runtime's Val read it.
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    bool nonZero = false;
    // Only digits after leading spaces count: "00000000" and "abc" have no non-zero digit and come
    // back unchanged.
    for (; i < text.size() && text.at(i).isDigit(); ++i) {
        if (text.at(i) != QLatin1Char('0'))
            nonZero = true;
    }
    if (!nonZero)
        return text;
    // Slicing is by position: "25122023" gives "25/12/2023", while a text shorter than eight
    // characters gives empty parts, so "5" becomes "5//".
    return text.mid(0, 2) + QLatin1Char('/') + text.mid(2, 2) + QLatin1Char('/') + text.mid(4, 4);
}

void Remove_Apostrofo(QString& text) {
    text.remove(QLatin1Char('\''));
}

void Troca_Ponto_Barra(QString& text) {
    text.replace(QLatin1Char('.'), QLatin1Char('/'));
}

bool Cria_Pasta(const QString& path) {
    return Paths::makeOwnerOnlyFolder(path);
}

namespace {
std::vector<Liberacao*>& registry() {
    static std::vector<Liberacao*> all;
    return all;
}
}  // namespace

Liberacao::Liberacao(std::function<void()> release) : m_release(std::move(release)) {
    // Registers this object's address; copying is deleted, so each registration belongs to exactly
    // one object.
    registry().push_back(this);
}

Liberacao::~Liberacao() {
    auto& all = registry();
    // Erase-remove drops this address, so a destroyed object is never called.
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void Libera_Objetos() {
    // A copy: a release may drop objects that unregister themselves.
    const std::vector<Liberacao*> all = registry();
    for (Liberacao* l : all) {
        const auto& now = registry();
        // An entry is called only while it is still registered, since an earlier release may have
        // destroyed it; objects registered during the loop wait for the next call.
        if (std::find(now.begin(), now.end(), l) != now.end() && l->m_release)
            l->m_release();
    }
}

}  // namespace quorvel
