// The scrambler's reverse on any bytes: it refuses with quorvel::Error or
// gives a line of the same length that scrambles back to the input; and
// whatever it gives back unscrambles to itself again.
#include <cstdint>

#include "FuzzCheck.h"
#include "common/Error.h"
#include "common/Scrambler.h"

using namespace quorvel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray in(reinterpret_cast<const char*>(data), qsizetype(size));
    QByteArray plain;
    try {
        plain = Desembaralha_Linha(in);
    } catch (const Error&) {
        return 0;  // a damaged line, refused
    }
    FUZZ_CHECK(plain.size() == in.size());
    for (char c : plain)
        FUZZ_CHECK(static_cast<unsigned char>(c) >= scrambler::kLowestPlain);
    const QByteArray again = Embaralha_Linha(plain);
    FUZZ_CHECK(again == in);
    QByteArray inPlace = plain;
    embaralharNoLugar(inPlace.data(), inPlace.size());
    FUZZ_CHECK(inPlace == in);
    // No scrambled byte ends a line.
    FUZZ_CHECK(!in.contains('\r') && !in.contains('\n'));
    return 0;
}
