#pragma once

#include <QByteArray>
#include <QChar>
#include <QDate>
#include <QSet>
#include <QString>
#include <vector>

#include "common/Paths.h"
#include "exchange/Collections.h"
#include "exchange/ReceivedLayouts.h"

// Reading the files the insurer sends back: finding them, turning each raw
// line into text, and assembling the records of a whole file.
namespace quorvel::exchange {

// Restores one raw line as it was before the insurer scrambled it.
using LineUnscrambler = QByteArray (*)(const QByteArray&);

// The unscrambler of every received file.
LineUnscrambler defaultUnscrambler();

// REC/ + KIND ('M', 'C' or 'P') + CODE + ".TXT", looked up without regard to
// letter case; empty when there is no such file.
QString localizarRecebido(const Paths& paths, QChar kind, const QString& code);

// A raw line unscrambled and decoded from Windows-1252: one character per
// byte, so columns count bytes.
QString decodeReceivedLine(const QByteArray& raw, LineUnscrambler unscramble);

// Every line of a received file, decoded.
std::vector<QString> readReceivedLines(const QString& path, LineUnscrambler unscramble);

// Cuts received lines into records, line by line, in the order the file
// gives them, and files each completed record in its collection.
class RecordAssembler {
public:
    // What the last line completed; the caller runs the matching writer.
    enum class Completed {
        Nothing,  // an ignored line, or a part of a record still open
        Master0,  // type 0 cut into the open master record (key check due)
        Master1,  // type 1 cut into the open master record
        Master,   // type 2: the master record is complete and filed
        Layout,   // the import layout is complete and filed
        Life,     // a life record, filed
        Slip,     // short layout: the invoice slip is complete and filed
        SlipNtv,  // long layout: the life company's slip is complete and filed
        Totals,   // the invoice totals, filed
    };
    struct Result {
        Completed what = Completed::Nothing;
        QString key;  // the key the record was filed under
    };

    RecordAssembler(ColecoesRecebidas& colecoes, Variant variant, QDate today);

    // Room for the keys of about N lines.
    void reserve(qsizetype n) { m_keys.reserve(n); }

    // Cuts LINE keyed by its own prefix. A line that ends before one of its
    // layout's required fields, or a life of a type the layout does not
    // have, raises quorvel::Error naming the line and the field.
    Result feed(const QString& line);
    // Cuts LINE keyed by PREFIX (a transfer file re-keys its lines).
    Result feed(const QString& line, const KeyPrefix& prefix);

    Variant variant() const { return m_variant; }
    // The number (from 1) of the last line fed, and of the last line of
    // record type TYPE ('0'..'9'; 0 when none came).
    int linha() const { return m_linha; }
    int linhaDoTipo(QChar type) const;
    // The master record being assembled (types 0 to 2).
    const CPY_Mestre& mestreAtual() const { return m_mestre; }
    // The key under which the current slip is filed.
    const QString& chaveBoleto() const { return m_slipKey; }

private:
    void cut(const QString& line, QChar type, int sequence, CPY_Registro& rec) const;

    [[noreturn]] void recusar(const QString& motivo) const;

    ColecoesRecebidas& m_col;
    QSet<QString> m_keys;  // of every line so far: a key comes once
    int m_linha = 0;
    int m_linhaDoTipo[10] = {};
    Variant m_variant;
    QDate m_today;
    CPY_Mestre m_mestre;
    CPY_LAYOUT m_layout;
    CPY_Boleto m_boleto;
    CPY_Bol_ntv m_bolNtv;
    QString m_slipKey;
};

}  // namespace quorvel::exchange
