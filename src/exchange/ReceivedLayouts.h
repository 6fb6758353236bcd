#pragma once

#include <QChar>

#include "exchange/FieldTable.h"

// The line layouts of the files the insurer sends back (invoice "M", initial
// load "C", policy transfer "P"). Every record type has a short and a long
// layout; the reception mode picks one for the whole file.
namespace quorvel::exchange {

enum class Variant { Short, Long };

// Mode "E" (old-system subgroups and every initial load) reads the short
// layouts; "S" and "P" the long ones.
Variant variantForMode(QChar mode);

// Columns 1-26, common to every record type: CODSBG, DIGSBG, NUMFAT,
// NUMREFAT, TIPO_REGISTRO, SEQUENCIA.
const std::vector<FieldSpec>& keyPrefixFields();
inline constexpr int kRecordTypeColumn = 19;

// The layout of record TYPE ('0'..'9') in VARIANT, prefix included. Type 8 of
// the long layout comes in three lines told apart by SEQUENCE (1 to 3). Null
// when the variant has no such line (type 4 of the long layout, a long type 8
// of another sequence, an unknown type).
const RecordLayout* receivedLayout(QChar type, Variant variant, int sequence = 0);

// Fields that become a single space when the file leaves them empty.
const QStringList& layoutSpaceWhenEmpty();

}  // namespace quorvel::exchange
