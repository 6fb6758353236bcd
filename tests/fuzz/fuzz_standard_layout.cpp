// The standard HR layouts on any bytes: the only error a line may raise is
// the documented "value not a number" stop, and a record without errors
// writes a line that reads back as the same record.
#include <cstdint>

#include "FuzzCheck.h"
#include "common/Clock.h"
#include "common/Error.h"
#include "import/ImportText.h"
#include "import/StandardLayout.h"
#include "session/Parametros.h"

using namespace quorvel;
using namespace quorvel::importacao;

namespace {

constexpr unsigned kTodosOsTipos = (Linha << 1) - 1;

void checkResult(const RegistroImportacao& r, const ResultadoValidacao& res) {
    FUZZ_CHECK((res.tipos & ~kTodosOsTipos) == 0);
    FUZZ_CHECK(r.erros.isEmpty() == (res.tipos == 0));
    FUZZ_CHECK(res.erros.size() == (r.erros.isEmpty() ? 0 : 1));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const uint8_t b = data[0];
    Parametros p;
    p.SBG_TPIDENT = 1 + b % 3;
    p.SBG_TPVALOR = 1 + (b >> 2) % 4;
    p.SBG_TIPO_CONJ = 1 + (b >> 4) % 3;
    p.SBG_MIGR_NTV = (b & 0x40) ? QStringLiteral("S") : QStringLiteral("N");
    p.SBG_INICVIG = QDate(2026, 1, 1);
    const LayoutPadrao layout = (b & 0x80) ? LayoutPadrao::Anterior : LayoutPadrao::Atual;
    const FixedClock clock(QDate(2026, 6, 15));
    const QByteArray file(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    for (const QByteArray& line : linhasDoArquivo(file)) {
        FUZZ_CHECK(!line.contains('\n'));
        if (linhaEmBranco(line))
            continue;
        RegistroImportacao r;
        try {
            r = lerLinha(layout, line, p, clock);
        } catch (const Error& e) {
            FUZZ_CHECK(e.source() == QString::fromUtf16(kOrigemMonta));
            FUZZ_CHECK(e.number() == kUserError);
            continue;
        }
        ResultadoValidacao res;
        validarRegistroPadrao(r, p, clock, res);
        checkResult(r, res);
        if (res.tipos != 0 || p.SBG_TPVALOR == 3)
            continue;
        // A sound record writes a line that reads back as itself.
        const qint64 cents = r.MOV_VALOR.cents();
        QByteArray back;
        RegistroImportacao again;
        if (layout == LayoutPadrao::Atual) {
            back = escreverLinhaAtual(r, cents);
            FUZZ_CHECK(back.size() == 154);
            again = lerLinhaAtual(back, p, clock);
        } else {
            back = escreverLinhaAnterior(r, cents);
            FUZZ_CHECK(back.size() == 84);
            again = lerLinhaAnterior(back, p, clock);
        }
        FUZZ_CHECK(again == r);
        ResultadoValidacao res2;
        validarRegistroPadrao(again, p, clock, res2);
        FUZZ_CHECK(res2.tipos == 0);
    }

    // The whole-file pass raises nothing but the relabelled stop.
    try {
        Parametros q = p;
        q.SBG_TPIMPORT = layout == LayoutPadrao::Atual ? 1 : 3;
        const ResultadoValidacao res = validarArquivoPadrao(file, q, clock);
        FUZZ_CHECK((res.tipos & ~kTodosOsTipos) == 0);
        FUZZ_CHECK(res.valido() == res.erros.isEmpty());
    } catch (const Error& e) {
        FUZZ_CHECK(e.source() == QString::fromUtf16(kOrigemLayout));
    }
    return 0;
}
