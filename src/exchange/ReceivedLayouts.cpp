/*
 * Builds the reader's tables of received layouts from the recebido definitions, once, on first
 * use. There is a short and a long layout for each record type, plus the three lines of the long
 * type 8. Each table holds the key prefix fields, then the line's fields with their name numbers
 * and a required flag, then defaults for fields the line does not carry. receivedLayout picks a
 * table by type, variant and sequence. isReceivedField and tipoDoCampo answer from a name set and
 * name-to-type maps built in the same pass.
 */
#include "exchange/ReceivedLayouts.h"

#include <QHash>
#include <QSet>

namespace quorvel::exchange {

namespace {

using recebido::Leiaute;
using recebido::Padrao;

// What a received line cannot do without: the identification, name and birth
// date of a life and its values; the subgroup's name, system, value type,
// identification type, limits and validity; the coverages; the import
// layout's name and birth date; the slip's due date, value and bar code; the
// invoice's counts, validity, values and due date. A line that ends before
// one of them would be read as blanks where the insurer put values.
const QSet<QString>& obrigatorios() {
    namespace r = recebido;
    // Built on the first call only; later calls share the same set.
    static const QSet<QString> nomes = [] {
        QSet<QString> out;
        for (const Campo& c : {
                 r::tipo0::SBG_NOME,
                 r::tipo0::longo::ID_SIST_ORIGEM,
                 r::tipo1::TP_CONTR,
                 r::tipo1::TP_VALOR,
                 r::tipo1::DT_LIM_ENV,
                 r::tipo1::CAP_MIN,
                 r::tipo1::IDADE_ATE[0],
                 r::tipo1::CAP_MAX[0],
                 r::tipo1::INICVIG,
                 r::tipo1::TERMVIG,
                 r::tipo2::COBERTURAS[0],
                 r::tipo2::PERC_COBERT[0],
                 r::tipo3::LAY_POS_NOMSEG,
                 r::tipo3::LAY_TAM_NOMSEG,
                 r::tipo3::LAY_POS_DATNAS,
                 r::tipo3::LAY_TAM_DATNAS,
                 r::tipo5::TPMOV,
                 r::tipo5::CODSEG,
                 r::tipo5::DIGSEG,
                 r::tipo5::NOMESEG,
                 r::tipo5::DTNAS,
                 r::tipo5::CPF,
                 r::tipo5::CAP_COBERT[0],
                 r::tipo5::PR_AP,
                 r::tipo5::PR_VGA,
                 r::tipo5::PR_TOTAL,
                 r::tipo5::longo::IDTITCONJ,
                 r::tipo5::longo::SALARIO,
                 r::tipo5::longo::ULT_POS,
                 r::tipo5::longo::SEQ_MOV,
                 r::tipo5::longo::TP_MOV_MULT,
                 r::tipo6::curto::PREMIO_TOT,
                 r::tipo6::curto::DTVCTO,
                 r::tipo6::longo::DTVCTO_ntv,
                 r::tipo6::longo::VAL_DOCTO_ntv,
                 r::tipo6::longo::VAL_TOTAL_ntv,
                 r::tipo7::curto::CODIGO_BARRA,
                 r::tipo7::curto::COD_BARRA,
                 r::tipo7::longo::CODIGO_BARRA_ntv,
                 r::tipo7::longo::COD_BARRA_ntv,
                 r::tipo9::QTD_VIDAS,
                 r::tipo9::QTD_INC,
                 r::tipo9::QTD_ALT,
                 r::tipo9::QTD_EXC,
                 r::tipo9::DT_INICVIG,
                 r::tipo9::DT_TERMVIG,
                 r::tipo9::TOT_PR_TOTAL,
                 r::tipo9::VALOR_TOTAL,
                 r::tipo9::DTVENCTO,
             })
            out.insert(QLatin1String(c.nome));
        return out;
    }();
    return nomes;
}

FieldSpec numbered(const Campo& c) {
    FieldSpec f = asFieldSpec(c);
    // Resolved here once, so cut can set record fields by number instead of by name.
    f.numero = numeroDoCampo(f.name);
    // A field is required only when its name is in obrigatorios, whichever line carries it.
    f.obrigatorio = obrigatorios().contains(f.name);
    return f;
}

// The reader's form of a layout: the prefix, then the line's own fields,
// each with its name's number so that records are filled without a lookup.
RecordLayout runtime(const Leiaute& l) {
    // The prefix fields go first, as keyPrefixFields gives them; cut skips past them.
    RecordLayout out{keyPrefixFields(), {}};
    for (const Campo& c : l.campos) {
        out.fields.push_back(numbered(c));
        // obrigatorioAte ends at the end of the last required field in the list, which cut
        // compares with the line's length.
        if (out.fields.back().obrigatorio)
            out.obrigatorioAte = out.fields.back().end();
    }
    for (const Padrao& p : l.padroes) {
        const QString name = QLatin1String(p.campo.nome);
        // A default without a value stays a null string. One marked hoje is filled with the date
        // when cut runs.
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
    QHash<QString, QChar> typeShort;  // field name -> the type whose line carries it
    QHash<QString, QChar> typeLong;

    Tables() {
        for (int t = 0; t < 10; ++t) {
            shortT[t] = runtime(recebido::kLeiautesCurtos[t]);
            // A type with no long fields keeps a default-constructed layout, which receivedLayout
            // still returns.
            if (!recebido::kLeiautesLongos[t].campos.empty())
                longT[t] = runtime(recebido::kLeiautesLongos[t]);
        }
        for (int s = 0; s < recebido::tipo8::longo::kLinhas; ++s)
            long8[s] = runtime(recebido::kLeiautesLongos8[s]);
        for (int t = 0; t < 10; ++t) {
            const QChar type(char16_t(u'0' + t));
            for (const FieldSpec& f : shortT[t].fields)
                typeShort.insert(f.name, type);
            // The long type 8 is indexed through its first line; its other two lines are added
            // below.
            for (const FieldSpec& f : (t == 8 ? long8[0] : longT[t]).fields)
                typeLong.insert(f.name, type);
        }
        for (const RecordLayout* l : {&long8[1], &long8[2]}) {
            for (const FieldSpec& f : l->fields)
                typeLong.insert(f.name, QLatin1Char('8'));
        }
        // The arrays decay to pointers, and the long type 8 group is told apart by address so it
        // uses its own length.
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
    // A function-local static, built on the first lookup and shared after that.
    static const Tables t;
    return t;
}

}  // namespace

Variant variantForMode(ModoRecepcao mode) {
    // Only the Antigo mode reads the short layouts.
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
        // The long layout has no type 4 line, so such lines find no layout.
        if (t == 4)
            return nullptr;
        if (t == 8) {
            // Example: type '8', Long, sequence 2 gives long8[1]; sequence 0 or 4 gives null. The
            // short variant ignores the sequence.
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

QChar tipoDoCampo(const QString& name, Variant variant) {
    const Tables& all = tables();
    // QHash::value gives a null QChar for a name not in the map.
    return (variant == Variant::Short ? all.typeShort : all.typeLong).value(name);
}

}  // namespace quorvel::exchange
