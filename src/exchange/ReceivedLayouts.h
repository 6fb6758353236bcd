#pragma once

#include <QChar>

#include "exchange/FieldTable.h"
#include "exchange/ReceivedFields.h"
#include "movement/ModoRecepcao.h"

// The line layouts of the files the insurer sends back (invoice "M", initial
// load "C", policy transfer "P"), as the reader cuts them: the tables of
// ReceivedFields.h with the key prefix in front and each name's number.
// Every record type has a short and a long layout; the reception mode picks
// one for the whole file.
namespace quorvel::exchange {

enum class Variant { Short, Long };

// Old-system subgroups and every initial load read the short layouts; the
// other modes the long ones.
Variant variantForMode(ModoRecepcao mode);

// The key prefix's fields, in the order of KeyPrefix's members.
const std::vector<FieldSpec>& keyPrefixFields();
inline constexpr int kRecordTypeColumn = recebido::chave::TIPO_REGISTRO.coluna;

// The layout of record TYPE ('0'..'9') in VARIANT, prefix included. Type 8 of
// the long layout comes in three lines told apart by SEQUENCE (1 to 3). Null
// when the variant has no such line (type 4 of the long layout, a long type 8
// of another sequence, an unknown type).
const RecordLayout* receivedLayout(QChar type, Variant variant, int sequence = 0);

// Whether NAME is a field (or a default) of some received layout.
bool isReceivedField(const QString& name);

// The record type ('0'..'9') whose line carries the field NAME in VARIANT;
// null when none does.
QChar tipoDoCampo(const QString& name, Variant variant);

}  // namespace quorvel::exchange
