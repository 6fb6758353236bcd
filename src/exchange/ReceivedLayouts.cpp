#include "exchange/ReceivedLayouts.h"

#include <QSet>

namespace quorvel::exchange {

namespace {

using recebido::Leiaute;
using recebido::Padrao;

FieldSpec spec(const Campo& c) {
    FieldSpec f = asFieldSpec(c);
    f.numero = numeroDoCampo(f.name);
    return f;
}

// The reader's form of a layout: the prefix, then the line's own fields,
// each with its name's number so that records are filled without a lookup.
RecordLayout runtime(const Leiaute& l) {
    RecordLayout out{keyPrefixFields(), {}};
    for (const Campo& c : l.campos)
        out.fields.push_back(spec(c));
    for (const Padrao& p : l.padroes) {
        const QString name = QLatin1String(p.campo.nome);
        out.defaults.push_back({name, p.valor ? QString(QLatin1String(p.valor)) : QString(), p.hoje,
                                numeroDoCampo(name)});
    }
    return out;
}

struct Tables {
    RecordLayout shortT[10];
    RecordLayout longT[10];
    RecordLayout long8[recebido::tipo8::longo::kLinhas];
    QSet<QString> names;

    Tables() {
        for (int t = 0; t < 10; ++t) {
            shortT[t] = runtime(recebido::kLeiautesCurtos[t]);
            if (!recebido::kLeiautesLongos[t].campos.empty())
                longT[t] = runtime(recebido::kLeiautesLongos[t]);
        }
        for (int s = 0; s < recebido::tipo8::longo::kLinhas; ++s)
            long8[s] = runtime(recebido::kLeiautesLongos8[s]);
        for (const RecordLayout* group : {shortT, longT, long8}) {
            const int n = group == long8 ? recebido::tipo8::longo::kLinhas : 10;
            for (int i = 0; i < n; ++i) {
                for (const FieldSpec& f : group[i].fields)
                    names.insert(f.name);
                for (const FieldDefault& d : group[i].defaults)
                    names.insert(d.name);
            }
        }
    }
};

const Tables& tables() {
    static const Tables t;
    return t;
}

}  // namespace

Variant variantForMode(ModoRecepcao mode) {
    return mode == ModoRecepcao::Antigo ? Variant::Short : Variant::Long;
}

// In the order of KeyPrefix's members.
const std::vector<FieldSpec>& keyPrefixFields() {
    static const std::vector<FieldSpec> prefix = [] {
        std::vector<FieldSpec> f;
        for (const Campo& c : recebido::chave::kCampos)
            f.push_back(asFieldSpec(c));
        return f;
    }();
    return prefix;
}

const RecordLayout* receivedLayout(QChar type, Variant variant, int sequence) {
    if (type < QLatin1Char('0') || type > QLatin1Char('9'))
        return nullptr;
    const int t = type.unicode() - '0';
    const Tables& all = tables();
    if (variant == Variant::Long) {
        if (t == 4)
            return nullptr;
        if (t == 8) {
            return sequence >= 1 && sequence <= recebido::tipo8::longo::kLinhas
                       ? &all.long8[sequence - 1]
                       : nullptr;
        }
        return &all.longT[t];
    }
    return &all.shortT[t];
}

bool isReceivedField(const QString& name) {
    return tables().names.contains(name);
}

}  // namespace quorvel::exchange
