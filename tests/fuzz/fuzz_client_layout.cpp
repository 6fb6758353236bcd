// The client-defined HR layout on any bytes, its LAYOUT row drawn from the
// input too: nothing is raised, and every converted line is 154 bytes that
// read back, in the current layout, as the record it came from and pass the
// standard rules.
#include <cstdint>

#include "FuzzCheck.h"
#include "common/Clock.h"
#include "common/Cp1252.h"
#include "import/ClientLayout.h"
#include "import/ImportText.h"
#include "import/StandardLayout.h"
#include "session/Parametros.h"

using namespace quorvel;
using namespace quorvel::importacao;

namespace {

// (Linha << 1) - 1 sets every bit up to and including Linha's, so any error kind above Linha fails
// the first check.
constexpr unsigned kTodosOsTipos = (Linha << 1) - 1;

// Reads the input front to back. Running out of bytes yields zeros and clears ok() instead of
// stopping, so the layout row is built in full and checked once. rest() hands what is left to be
// the file.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool ok() const { return m_ok; }
    uint8_t byte() {
        if (m_pos >= m_size) {
            m_ok = false;
            return 0;
        }
        return m_data[m_pos++];
    }
    // Positions mostly in a line's range, now and then far outside it.
    int pos() {
        const uint8_t b = byte();
        if (b == 0xFF)
            return -2147483647 - 1;
        if (b == 0xFE)
            return 2147483647;
        return b;
    }
    // b % 48 gives 0 to 47, so a width of 0 (an absent field) comes up for 0, 48, 96, and so on.
    // 0xFF gives the largest int.
    int width() {
        const uint8_t b = byte();
        return b == 0xFF ? 2147483647 : b % 48;
    }
    // 0 to 3 bytes decoded as CP1252, so empty literals and non-ASCII characters both occur.
    QString literal() {
        const int n = byte() % 4;
        QByteArray bytes;
        for (int i = 0; i < n; ++i)
            bytes += char(byte());
        return cp1252::decode(bytes);
    }
    QByteArray rest() const {
        return QByteArray(reinterpret_cast<const char*>(m_data + m_pos), qsizetype(m_size - m_pos));
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    // byte() stops advancing at the end, so m_pos never exceeds m_size and m_size - m_pos in
    // rest() cannot wrap.
    size_t m_pos = 0;
    bool m_ok = true;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Reader in(data, size);
    // The first byte sets the subgroup parameters. For example, 0x00 gives TPIDENT 1, TPVALOR 1,
    // TIPO_CONJ 1, no migration and a minimum capital of 20000.
    const uint8_t b = in.byte();
    Parametros p;
    p.SBG_TPIDENT = 1 + b % 3;
    p.SBG_TPVALOR = 1 + (b >> 2) % 4;
    p.SBG_TIPO_CONJ = 1 + (b >> 4) % 3;
    p.SBG_MIGR_NTV = (b & 0x40) ? QStringLiteral("S") : QStringLiteral("N");
    p.SBG_CAPMIN = (b & 0x80) ? 99999999999LL : 20000;
    p.SBG_INICVIG = QDate(2026, 1, 1);

    // The order of the reads below fixes what each input byte means. Fields not read keep their
    // defaults.
    LayoutProprio l;
    l.LAY_CODSBG = QStringLiteral("12345678901");
    l.LAY_POS_TPMOV = in.pos(), l.LAY_TAM_TPMOV = in.width();
    l.LAY_LIT_INCLUSAO = in.literal(), l.LAY_LIT_ALTERACAO = in.literal();
    l.LAY_LIT_EXCLUSAO = in.literal();
    l.LAY_POS_TIPSEG = in.pos(), l.LAY_TAM_TIPSEG = in.width();
    l.LAY_LIT_TITULAR = in.literal(), l.LAY_LIT_CONJUGE = in.literal();
    l.LAY_POS_NOMSEG = in.pos(), l.LAY_TAM_NOMSEG = in.width();
    l.LAY_POS_DATNAS = in.pos(), l.LAY_TAM_DATNAS = in.width(), l.LAY_FOR_DATNAS = in.byte() % 12;
    l.LAY_POS_SEXO = in.pos(), l.LAY_TAM_SEXO = in.width();
    l.LAY_LIT_MASCULINO = in.literal(), l.LAY_LIT_FEMININO = in.literal();
    l.LAY_POS_ESTCV = in.pos(), l.LAY_TAM_ESTCV = in.width();
    l.LAY_LIT_SOLTEIRO = in.literal(), l.LAY_LIT_CASADO = in.literal();
    l.LAY_LIT_VIUVO = in.literal(), l.LAY_LIT_DESQUITADO = in.literal();
    l.LAY_LIT_DIVORCIADO = in.literal(), l.LAY_LIT_OUTROS = in.literal();
    l.LAY_POS_CPF = in.pos(), l.LAY_TAM_CPF = in.width();
    l.LAY_POS_MATR = in.pos(), l.LAY_TAM_MATR = in.width();
    l.LAY_POS_PIS = in.pos(), l.LAY_TAM_PIS = in.width();
    l.LAY_POS_RG = in.pos(), l.LAY_TAM_RG = in.width();
    l.LAY_POS_ORGEMI = in.pos(), l.LAY_TAM_ORGEMI = in.width();
    l.LAY_POS_DATEMI = in.pos(), l.LAY_TAM_DATEMI = in.width(), l.LAY_FOR_DATEMI = in.byte() % 12;
    l.LAY_POS_UFEMI = in.pos(), l.LAY_TAM_UFEMI = in.width();
    l.LAY_POS_VALOR = in.pos(), l.LAY_TAM_VALOR = in.width(), l.LAY_DEC_VALOR = in.byte() % 8;
    l.LAY_POS_TITCJ = in.pos();
    // When the input ran out during the row, the fields hold zeros, so the input is skipped.
    if (!in.ok())
        return 0;

    // A fixed date keeps movement dates and the future-birth rule the same on every run.
    const FixedClock clock(QDate(2026, 6, 15));
    const QByteArray file = in.rest();
    for (const QByteArray& line : linhasDoArquivo(file)) {
        if (linhaEmBranco(line))
            continue;
        // The converted line exists exactly when there are no errors.
        const LinhaPropria out = converterLinhaPropria(line, l, p, clock, true);
        FUZZ_CHECK((out.tipos & ~kTodosOsTipos) == 0);
        FUZZ_CHECK(out.registro.erros.isEmpty() == (out.tipos == 0));
        FUZZ_CHECK(out.linha.isEmpty() == (out.tipos != 0));
        if (out.tipos != 0)
            continue;
        FUZZ_CHECK(out.linha.size() == 154);
        FUZZ_CHECK(!temByteDeControle(out.linha));
        // The line must read back, in the current layout, as the record it came from.
        RegistroImportacao back = lerLinhaAtual(out.linha, p, clock);
        FUZZ_CHECK(back == out.registro);
        ResultadoValidacao res;
        validarRegistroPadrao(back, p, clock, res);
        FUZZ_CHECK(res.tipos == 0);
        FUZZ_CHECK(back == out.registro);  // the document rule keeps what passed it
    }

    // Each converted line is 154 bytes plus CRLF, hence a multiple of 156.
    const ResultadoProprio res = validarArquivoProprio(file, l, p, clock);
    FUZZ_CHECK(res.convertido.size() % 156 == 0);
    FUZZ_CHECK(res.validacao.valido() == res.validacao.erros.isEmpty());
    return 0;
}
