#pragma once

#include <QString>
#include <QtGlobal>

namespace quorvel::documents {

// The letter of a life of movement type 6, from its last movement
// (VIDA_TP_MOV_ULT): below 1 a blank, 1 "I", 2 "R", 3 and 4 "A", 5 and above
// "E". The statement and the invoice viewer share it.
QString letraMovimento(qint64 tpMovUlt);

}  // namespace quorvel::documents
