#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <vector>

#include "insurer/ReceivedFileWriter.h"

// The insurer's side of a monthly cycle: it keeps the lives of each
// subgroup, answers a new subgroup with its initial load, and bills every
// movement uploaded to "ENV" with an invoice in "REC" whose lives are the
// movement applied to the lives it had.
namespace quorvel::insurer {

// One detail line of an uploaded send file.
struct SentLine {
    int tipmov = 0;  // 1 inclusion, 2 alteration, 7 exclusion
    qint64 ident = 0;
    bool spouse = false;
    QString name;
    QDate birth;
    int sex = 1;
    int maritalStatus = 1;
    QString cpf;
    QString matricula;
    QString pis;
    qint64 valueCents = 0;
    qint64 titularIdent = 0;
    QString docNumber;  // the number with its check character
    QString docIssuer;
    QString docState;
    QDate docIssued;
};

// The detail lines of a send file (scrambled, CR LF, Windows-1252).
std::vector<SentLine> readSendFile(const QByteArray& bytes);

// Applies a movement to the lives: inclusions get new certificates (a
// spouse the one after its titular's), alterations change the life with the
// same identification, exclusions mark it (it is billed once more with its
// exclusion code, then dropped from the books). Each life's tpmov tells its
// movement of the month. A titular is identified by its identification, a
// spouse (which carries its titular's identification) by its own CPF.
void applyMovement(std::vector<SimLife>& lives, const std::vector<SentLine>& sent);

// The insurer's books, kept under ROOT/SIM of the served folder.
class Books {
public:
    explicit Books(QString root);

    bool knows(const QString& code) const;
    std::vector<SimLife> lives(const QString& code) const;
    void save(const QString& code, const std::vector<SimLife>& lives) const;
    int nextInvoice(const QString& code) const;

    // Places the initial load of CODE ("C" archive in REC) with LIVES lives
    // made from SEED, and opens its books. Returns the archive's path.
    QString publishInitialLoad(const QString& code, int lives, quint32 seed, const QDate& today);

    // Bills every movement waiting in ENV for CODE: one invoice archive in
    // REC per movement, the movement moved to SIM/done first. Only whole
    // archives under a send's name (CODE_yyyyMMddHHmmss.zsg) are taken; one
    // whose name was billed before goes to SIM/repetidos unbilled. Every move
    // is checked. Returns how many were billed.
    int billUploads(const QString& code, const QDate& today);

private:
    void bill(const QString& code, const QString& archive, const QDate& today);
    void setAside(const QString& archive) const;

    QString m_root;
};

}  // namespace quorvel::insurer
