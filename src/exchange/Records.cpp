#include "exchange/Records.h"

#include "exchange/ReceivedLayouts.h"

namespace quorvel::exchange {

KeyPrefix cutKeyPrefix(const QString& line) {
    const FieldValues v = cutFields(line, keyPrefixFields());
    return KeyPrefix{
        v.value(QStringLiteral("CODSBG")),        v.value(QStringLiteral("DIGSBG")),
        v.value(QStringLiteral("NUMFAT")),        v.value(QStringLiteral("NUMREFAT")),
        v.value(QStringLiteral("TIPO_REGISTRO")), v.value(QStringLiteral("SEQUENCIA"))};
}

void CPY_Registro::setPrefix(const KeyPrefix& p) {
    CODSBG = p.CODSBG;
    DIGSBG = p.DIGSBG;
    NUMFAT = p.NUMFAT;
    NUMREFAT = p.NUMREFAT;
    TIPO_REGISTRO = p.TIPO_REGISTRO;
    SEQUENCIA = p.SEQUENCIA;
}

KeyPrefix CPY_Registro::prefix() const {
    return KeyPrefix{CODSBG, DIGSBG, NUMFAT, NUMREFAT, TIPO_REGISTRO, SEQUENCIA};
}

}  // namespace quorvel::exchange
