#pragma once

#include <QString>
#include <functional>

namespace quorvel {

class Sessao;

// LOG_TIPO and LOG_STATUS of the control log.
inline constexpr int kLogRecepcao = 1;
inline constexpr int kLogEnvio = 2;
inline constexpr int kLogOk = 1;
inline constexpr int kLogNaoOk = 2;
inline constexpr int kLogOkComObs = 3;

// Appends one row to CONTROLES for the session's subgroup: today's date
// (dd/mm/yyyy) and the time (hh:mm:ss) from the session's clock, the next
// number of the session's sequence (reset it when an operation starts), the
// type, the status and the observation trimmed and cut at 255 characters.
// Raises quorvel::Error when the row cannot be written.
void Grava_Controle(Sessao& s, int tipo, int status, const QString& observacao);

// Bytes available to us on the file system that holds PATH; -1 when it
// cannot be told.
qint64 Espaco_Livre(const QString& path);

using FreeSpaceSource = std::function<qint64(const QString& path)>;
// Called with the path of the backup's copy between the copy and its check.
using CopyHook = std::function<void(const QString& copy)>;

// Copies the open database into QUORVEL.BKP while the connection stays
// usable: first a free-space check on the data root, then a copy of the
// database file, taken while no writer can change it, into a temporary file
// beside QUORVEL.BKP (mode 0600), flushed to the disk, compared byte for
// byte with the database, opened as a database with as many schema objects,
// and renamed over QUORVEL.BKP. The previous backup stays until the new one
// is complete. False, with nothing left behind, when there is not more free
// space than the database's size or anything fails; true when the new
// backup is in place. BEFORECOMPARE lets a test damage the copy.
bool Backup_Banco(Sessao& s, const FreeSpaceSource& freeSpace = Espaco_Livre,
                  const CopyHook& beforeCompare = {});

// "ddmmyyyy" with a non-zero numeric value becomes "dd/mm/yyyy"; any other
// text comes back unchanged.
QString Tratar_Data(const QString& text);

void Remove_Apostrofo(QString& text);
void Troca_Ponto_Barra(QString& text);

// Creates the folder (and its parents) when missing; false when it cannot.
bool Cria_Pasta(const QString& path);

// The objects of an exchange (the connection library's invoice and movement
// objects, the received-record collections) register here how they are
// emptied; Libera_Objetos empties them all after every connection operation.
// The registration lasts as long as the Liberacao object, so keep it as a
// member of the object it empties.
class Liberacao {
public:
    explicit Liberacao(std::function<void()> release);
    ~Liberacao();
    Liberacao(const Liberacao&) = delete;
    Liberacao& operator=(const Liberacao&) = delete;

private:
    friend void Libera_Objetos();
    std::function<void()> m_release;
};

void Libera_Objetos();

}  // namespace quorvel
