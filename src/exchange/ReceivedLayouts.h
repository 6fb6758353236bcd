#pragma once

#include <QChar>
#include <iterator>

#include "exchange/FieldTable.h"
#include "movement/ModoRecepcao.h"

// The line layouts of the files the insurer sends back (invoice "M", initial
// load "C", policy transfer "P"). Every record type has a short and a long
// layout; the reception mode picks one for the whole file.
namespace quorvel::exchange {

enum class Variant { Short, Long };

// Old-system subgroups and every initial load read the short layouts; the
// other modes the long ones.
Variant variantForMode(ModoRecepcao mode);

namespace recebido {

// Columns 1-26, common to every record type.
namespace chave {
inline constexpr Campo CODSBG{"CODSBG", 1, 10};
inline constexpr Campo DIGSBG{"DIGSBG", 11, 1};
inline constexpr Campo NUMFAT{"NUMFAT", 12, 6};
inline constexpr Campo NUMREFAT{"NUMREFAT", 18, 1};
inline constexpr Campo TIPO_REGISTRO{"TIPO_REGISTRO", 19, 1};
inline constexpr Campo SEQUENCIA{"SEQUENCIA", 20, 7};
inline constexpr Campo kCampos[] = {CODSBG, DIGSBG, NUMFAT, NUMREFAT, TIPO_REGISTRO, SEQUENCIA};
inline constexpr int kTamanho = SEQUENCIA.ultima();
static_assert(CODSBG.coluna == 1 && contiguous(std::begin(kCampos), std::end(kCampos)));
}  // namespace chave

// Type 0 fields a policy transfer reads from the line itself, before the
// record is cut.
namespace tipo0 {
inline constexpr Campo SBG_NOME{"SBG_NOME", 42, 30};
// Long layout only.
inline constexpr Campo FLG_GRUPO_PRINC{"FLG_GRUPO_PRINC", 256, 1};
// The new code: ten digits and the check digit.
inline constexpr Campo CODSBG_TREV{"CODSBG_TREV", 257, 11};
inline constexpr Campo COD_TREV_1{"COD_TREV_1", 268, 11};
static_assert(FLG_GRUPO_PRINC.ultima() + 1 == CODSBG_TREV.coluna);
static_assert(CODSBG_TREV.ultima() + 1 == COD_TREV_1.coluna);
}  // namespace tipo0

}  // namespace recebido

// The key prefix's fields, in the order of KeyPrefix's members.
const std::vector<FieldSpec>& keyPrefixFields();
inline constexpr int kRecordTypeColumn = recebido::chave::TIPO_REGISTRO.coluna;

// The layout of record TYPE ('0'..'9') in VARIANT, prefix included. Type 8 of
// the long layout comes in three lines told apart by SEQUENCE (1 to 3). Null
// when the variant has no such line (type 4 of the long layout, a long type 8
// of another sequence, an unknown type).
const RecordLayout* receivedLayout(QChar type, Variant variant, int sequence = 0);

// Fields that become a single space when the file leaves them empty.
const QStringList& layoutSpaceWhenEmpty();

}  // namespace quorvel::exchange
