/*
 * Turns a movement's numeric codes into the texts printed on its line. The four code functions map
 * movement type, marital status, CPF and certificate, and TextosLinha::de applies the first three
 * to one MovimentoValores and joins its document fields.
 */
#include "documents/TextosLinha.h"

#include "common/Formats.h"
#include "movement/MovimentoValores.h"

namespace quorvel::documents {

// Codes other than 0, 1, 2 and 7 give an empty text.
QString textoMovimento(int tpmov) {
    switch (tpmov) {
        case 0:
            return QStringLiteral("S/Alt");
        case 1:
            return QStringLiteral("Inc");
        case 2:
            return QStringLiteral("Alt");
        case 7:
            return QStringLiteral("Exc");
        default:
            return {};
    }
}

// The migrated column prints 4 as "Desq/Div" and 5 as "Outros"; codes outside 1 to 6 give an empty
// text.
QString textoEstadoCivil(int estadoCivil, bool migrado) {
    struct Texto {
        const char* nativo;
        const char* migrado;
    };
    static constexpr Texto kTextos[] = {
        {"Solteiro", "Solteiro"},   {"Casado", "Casado"},     {"Viúvo", "Viúvo"},
        {"Desquitado", "Desq/Div"}, {"Divorciado", "Outros"}, {"Outros", "Outros"},
    };
    if (estadoCivil < 1 || estadoCivil > 6)
        return {};
    const Texto& t = kTextos[estadoCivil - 1];
    return QString::fromUtf8(migrado ? t.migrado : t.nativo);
}

QString textoCpf(qint64 cpf) {
    if (cpf == 0)
        return QStringLiteral("0");
    if (cpf < 0)
        return QString::number(cpf);
    // Cut from the number, not from its text: a CPF of one or two digits
    // still has its nine leading zeros.
    return formats::withPattern(cpf / 100, QStringLiteral("000,000,000")) + QLatin1Char('-') +
           QStringLiteral("%1").arg(cpf % 100, 2, 10, QLatin1Char('0'));
}

QString textoCertificado(const QString& certificado) {
    const QString t = certificado.trimmed();
    // A blank certificate or "0" prints nothing.
    if (t.isEmpty() || t == QLatin1String("0"))
        return {};
    // Characters 1-9, a point, character 10; a shorter one prints as stored.
    if (t.size() < 10)
        return t;
    // "1234567890" gives "123456789.0"; characters past the tenth are dropped.
    return t.left(9) + QLatin1Char('.') + t.mid(9, 1);
}

TextosLinha TextosLinha::de(const MovimentoValores& v, bool migrado) {
    TextosLinha t;
    // Any code other than 1 prints as "Conj" and "Fem" respectively.
    t.tipo = v.MOV_TIPO == 1 ? QStringLiteral("Tit") : QStringLiteral("Conj");
    t.sexo = v.MOV_SEXO == 1 ? QStringLiteral("Masc") : QStringLiteral("Fem");
    t.movimento = textoMovimento(v.MOV_TPMOV);
    t.estadoCivil = textoEstadoCivil(v.MOV_ESTCIVIL, migrado);
    // The blanks are always added, so empty document fields still leave their separators.
    t.documento = v.MOV_DOCTO_NUM + QLatin1Char(' ') + v.MOV_DOCTO_ORGAO + QLatin1Char(' ') +
                  v.MOV_DOCTO_UF + QLatin1Char(' ') + v.MOV_DOCTO_EMISS;
    t.cpf = textoCpf(v.MOV_CPF);
    return t;
}

}  // namespace quorvel::documents
