/*
 * Turns the lines of a received file into records. Each raw line is unscrambled, decoded from
 * Windows-1252 and passed to RecordAssembler::feed, which numbers it, checks that its key is new,
 * picks its layout through receivedLayout and cuts its fields into a record. Master records gather
 * types 0 to 2 and slips gather types 6 to 8 in members kept between calls, so lines must be fed
 * in file order. Each completed record is added to its collection in ColecoesRecebidas and
 * returned to the caller with its key.
 */
#include "exchange/ReceivedFile.h"

#include <algorithm>

#include "common/Cp1252.h"
#include "common/Dates.h"
#include "common/Error.h"
#include "common/Scrambler.h"
#include "exchange/ArquivoTXT.h"
#include "exchange/ReceptionCheck.h"

namespace quorvel::exchange {

namespace {

const QString kSpace = QStringLiteral(" ");

// ddmmyyyy as dd/mm/yyyy; anything else is left as it came.
QString slashedDate(const QString& eightDigits) {
    // Only an eight-character value is split, so "12345678" becomes "12/34/5678"; a blank or
    // already slashed value passes through unchanged.
    if (eightDigits.size() != 8)
        return eightDigits;
    return eightDigits.left(2) + QLatin1Char('/') + eightDigits.mid(2, 2) + QLatin1Char('/') +
           eightDigits.mid(4);
}

}  // namespace

LineUnscrambler defaultUnscrambler() {
    return &Desembaralha_Linha;
}

QString localizarRecebido(const Paths& paths, QChar kind, const QString& code) {
    // The name is KIND, then CODE, then ".TXT", so kind 'M' with code "123" looks for M123.TXT in
    // the reception directory.
    return Paths::findNoCase(paths.recDir(), QString(kind) + code + QStringLiteral(".TXT"));
}

QString decodeReceivedLine(const QByteArray& raw, LineUnscrambler unscramble) {
    // A null unscrambler decodes the bytes as they came.
    return cp1252::decode(unscramble ? unscramble(raw) : raw);
}

std::vector<QString> readReceivedLines(const QString& path, LineUnscrambler unscramble) {
    ArquivoTXT file;
    file.AbrirArquivo(path, ArquivoTXT::Leitura, false);
    std::vector<QString> lines;
    while (!file.FimDoArquivo())
        lines.push_back(decodeReceivedLine(file.LerLinha(), unscramble));
    file.FecharArquivo();
    return lines;
}

RecordAssembler::RecordAssembler(ColecoesRecebidas& colecoes, Variant variant, QDate today)
    : m_col(colecoes), m_variant(variant), m_today(today) {}

void RecordAssembler::recusar(const QString& motivo) const {
    // The message names m_linha, which feed increments before cutting, so it points at the line
    // being cut.
    throw Error::user(QString(), kIntegridade + QStringLiteral(": linha ") +
                                     QString::number(m_linha) + QStringLiteral(", ") + motivo);
}

void RecordAssembler::cut(const QString& line, QChar type, int sequence, CPY_Registro& rec) const {
    const RecordLayout* layout = receivedLayout(type, m_variant, sequence);
    if (!layout)
        return;
    // A line may come without its trailing blanks; one that ends before a
    // required field, or inside it with nothing of it left, was cut.
    if (line.size() < layout->obrigatorioAte) {
        for (const FieldSpec& f : layout->fields) {
            if (!f.obrigatorio || f.end() <= line.size())
                continue;
            // Taken from the field's first column to the end of the line. When the line ends
            // before that column, the view is empty and counts as all blanks, so the line is
            // refused.
            const QStringView resto = QStringView(line).mid(f.column - 1);
            if (std::all_of(resto.begin(), resto.end(),
                            [](QChar c) { return c == QLatin1Char(' '); }))
                recusar(QStringLiteral("registro ") + type + QStringLiteral(": campo ") + f.name +
                        QStringLiteral(" cortado pelo fim da linha"));
        }
    }
    // The layout's fields begin with the key prefix, which the caller cuts separately, so record
    // fields start after it.
    const int prefixCount = int(keyPrefixFields().size());
    rec.reserve(qsizetype(layout->fields.size() + layout->defaults.size()) - prefixCount);
    for (size_t i = size_t(prefixCount); i < layout->fields.size(); ++i) {
        const FieldSpec& f = layout->fields[i];
        rec.set(f.numero >= 0 ? f.numero : numeroDoCampo(f.name),
                cutField(line, f.column, f.width));
    }
    // Defaults fill fields that the line does not carry. A default marked today takes the date
    // given to the constructor, in screen form.
    for (const FieldDefault& d : layout->defaults)
        rec.set(d.numero >= 0 ? d.numero : numeroDoCampo(d.name),
                d.today ? dates::toScreen(m_today) : d.value);
}

RecordAssembler::Result RecordAssembler::feed(const QString& line) {
    return feed(line, cutKeyPrefix(line));
}

int RecordAssembler::linhaDoTipo(QChar type) const {
    if (type < QLatin1Char('0') || type > QLatin1Char('9'))
        return 0;
    return m_linhaDoTipo[type.unicode() - '0'];
}

RecordAssembler::Result RecordAssembler::feed(const QString& line, const KeyPrefix& prefix) {
    ++m_linha;
    const QString key = prefix.key();
    // A type that is not exactly one character becomes a null QChar, which matches no case below
    // and is ignored.
    const QChar type = prefix.TIPO_REGISTRO.size() == 1 ? prefix.TIPO_REGISTRO.at(0) : QChar();
    if (type >= QLatin1Char('0') && type <= QLatin1Char('9'))
        m_linhaDoTipo[type.unicode() - '0'] = m_linha;
    if (!key.isEmpty()) {
        // QSet::insert leaves the size unchanged for a key already present, which is how a
        // repeated key is noticed.
        const qsizetype before = m_keys.size();
        m_keys.insert(key);
        if (m_keys.size() == before)
            chaveRepetida(key);
    }
    if (type == QLatin1Char('0')) {
        CPY_Chave chave;
        chave.setPrefix(prefix);
        m_col.chaves.Add(chave, key);
    }

    const bool isShort = m_variant == Variant::Short;
    switch (type.unicode()) {
        case '0':
            m_mestre.setPrefix(prefix);
            m_mestre.Key = key;
            cut(line, type, 0, m_mestre);
            return {Completed::Master0, key};
        case '1': {
            cut(line, type, 0, m_mestre);
            // A blank indicator follows the contribution regime.
            if (m_mestre.value(recebido::tipo1::IMPR_DPS).isEmpty()) {
                const bool contributory =
                    m_mestre.value(recebido::tipo0::CONTRIB) != QStringLiteral("N");
                m_mestre.set(recebido::tipo1::IMPR_DPS,
                             contributory ? QStringLiteral("S") : QStringLiteral("N"));
            }
            return {Completed::Master1, key};
        }
        case '2':
            cut(line, type, 0, m_mestre);
            // The master built from the type 0, 1 and 2 lines is filed under the key of the type 2
            // line.
            m_col.mestres.Add(m_mestre, key);
            return {Completed::Master, key};
        case '3':
            m_layout.setPrefix(prefix);
            cut(line, type, 0, m_layout);
            // In the short layout, the import layout still needs its type 4 line, so nothing is
            // filed yet.
            if (isShort)
                return {Completed::Nothing, key};
            // In the long layout, the type 3 line alone completes the import layout; it is filed
            // marked as type 4.
            m_layout.TIPO_REGISTRO = QStringLiteral("4");
            break;  // complete: filed below
        case '4':
            if (!isShort)
                return {Completed::Nothing, key};
            m_layout.setPrefix(prefix);
            cut(line, type, 0, m_layout);
            break;
        case '5': {
            CPY_Vida vida;
            vida.setPrefix(prefix);
            cut(line, type, 0, vida);
            if (!isShort) {
                // The long layout's digit is the life's type: titular or spouse.
                const QString tipoVida = vida.value(recebido::tipo5::DIGSEG);
                if (tipoVida != QLatin1String("1") && tipoVida != QLatin1String("2"))
                    recusar(QStringLiteral("registro 5: campo DIGSEG (tipo da vida) \"") +
                            tipoVida + QStringLiteral("\" não é 1 nem 2"));
                namespace vl = recebido::tipo5::longo;
                // ADMISSAO comes as eight digits in the long layout and is stored slashed.
                vida.set(vl::ADMISSAO, slashedDate(vida.value(vl::ADMISSAO)));
                if (vida.value(vl::QM).isEmpty())
                    vida.set(vl::QM, QStringLiteral("1"));
            }
            m_col.vidas.Add(vida, key);
            return {Completed::Life, key};
        }
        case '6':
        case '7':
        case '8':
            // The short slip spans its type 6, 7 and 8 lines. It is filed when the type 8 line
            // arrives, under that line's key.
            if (isShort) {
                m_boleto.setPrefix(prefix);
                cut(line, type, 0, m_boleto);
                if (type != QLatin1Char('8'))
                    return {Completed::Nothing, key};
                m_col.boletos.Add(m_boleto, key);
                m_slipKey = key;
                return {Completed::Slip, key};
            } else {
                const int sequence = prefix.SEQUENCIA.toInt();
                if (type == QLatin1Char('8') && (sequence < 1 || sequence > 3))
                    return {Completed::Nothing, key};
                if (type == QLatin1Char('6')) {
                    m_bolNtv.setPrefix(prefix);
                    m_slipKey = key;
                }
                cut(line, type, sequence, m_bolNtv);
                if (type != QLatin1Char('8') || sequence != 3)
                    return {Completed::Nothing, key};
                m_col.boletosNtv.Add(m_bolNtv, m_slipKey);
                return {Completed::SlipNtv, m_slipKey};
            }
        case '9': {
            CPY_Totalizador tot;
            tot.setPrefix(prefix);
            cut(line, type, 0, tot);
            m_col.totais.Add(tot, key);
            return {Completed::Totals, key};
        }
        default:
            return {Completed::Nothing, key};
    }
    // The import layout is complete: empty markers and literals become a
    // single space.
    for (const Campo& c : recebido::leiaute::kEspacoSeVazio) {
        if (m_layout.value(c).isEmpty())
            m_layout.set(c, kSpace);
    }
    m_col.layouts.Add(m_layout, key);
    return {Completed::Layout, key};
}

}  // namespace quorvel::exchange
