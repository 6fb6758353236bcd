#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "exchange/FieldTable.h"
#include "exchange/ReceivedLayouts.h"

// The insurer's side of the received files: builds the records of an
// invoice ("M"), an initial load ("C") or a policy transfer ("P") for one
// subgroup from a seed, lays them out with the same field tables the reader
// uses, and can spoil them on purpose.
namespace quorvel::insurer {

// A life as the insurer knows it: what an invoice bills. Invoices that bill
// an uploaded movement carry these instead of lives made from the seed.
struct SimLife {
    qint64 certificate = 0;
    bool spouse = false;
    QString name;
    QDate birth;
    int sex = 1;
    int maritalStatus = 1;
    QString cpf;         // 11 digits
    QString pis;         // digits
    QString matricula;   // digits
    QString titularCpf;  // a spouse's titular
    qint64 capital = 0;  // whole units
    // The identity document as the client sent it (number with its check
    // character, issuing body, state, issue date).
    QString docNumber;
    QString docIssuer;
    QString docState;
    QDate docIssued;
    // The life's movement in the month billed: 0 none, 1 inclusion,
    // 2 alteration, 7 exclusion (billed once more, then gone).
    int tpmov = 0;
};

struct FileRequest {
    QChar kind = QLatin1Char('M');  // 'M', 'C' or 'P'
    exchange::Variant variant = exchange::Variant::Short;
    QString code;  // 11-digit subgroup code
    quint32 seed = 1;
    int lives = 10;
    int invoice = 0;  // 0: taken from the seed
    int reinvoice = 0;
    QString newCode;  // transfer: the subgroup's code in the new policy
    QDate today;      // dates of the file are built around it
    // When not empty, the lives of the file (the seed still makes the rest),
    // each with its movement of the month.
    std::vector<SimLife> billed;
};

// Faults a test can ask for.
struct Faults {
    QStringList missingTypes;                          // record types left out ("8", "5", ...)
    bool truncatedTail = false;                        // the file stops in the middle of a line
    QString otherSubgroup;                             // every line carries this code instead
    std::optional<std::pair<int, int>> repeatInvoice;  // invoice and re-invoice to reuse
    bool apostrophe = false;    // a life's and the company's name carry an apostrophe
    bool blankNumeric = false;  // numeric fields left blank
    bool shortLines = false;    // trailing spaces cut off every line
};

// One line of the file before layout: its record type, the type 8
// sequence of long slips, and every field value (key prefix included).
struct SimRecord {
    QChar type;
    int sequence = 0;
    exchange::FieldValues values;
};

std::vector<SimRecord> buildRecords(const FileRequest& request, const Faults& faults = {});

// The lives that RECORDS bill, as the insurer keeps them.
std::vector<SimLife> livesOf(const std::vector<SimRecord>& records);

// Lays out RECORDS as plain text lines (before scrambling).
QStringList layOut(const std::vector<SimRecord>& records, exchange::Variant variant,
                   bool shortLines = false);

// The bytes of the file: every line encoded in Windows-1252, scrambled and
// ended by CR LF; with TRUNCATED the last line is cut in half.
QByteArray encodeFile(const QStringList& lines, bool truncated = false);

// Invoice and re-invoice numbers of an earlier received file (its first
// line); nothing when it cannot be read.
std::optional<std::pair<int, int>> invoiceOf(const QString& path);

// Writes the file. This is where packing into a ".zsg" archive joins, once
// the transfer side lands: today the plain scrambled text is written.
void writeReceivedFile(const QString& path, const QByteArray& bytes);

}  // namespace quorvel::insurer
