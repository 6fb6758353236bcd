#include <QFile>
#include <cstdio>
#include <functional>

#include "cli/Cli.h"
#include "common/Error.h"
#include "common/Scrambler.h"

namespace quorvel::cli {

namespace {

// Reads the whole of standard input, transforms it line by line and only
// then writes, so that a refused line leaves nothing half written. Each
// line keeps its own terminator (CR LF, LF or none at the end).
int filter(Context& ctx, const QStringList& args,
           const std::function<QByteArray(const QByteArray&)>& transform) {
    if (!args.isEmpty())
        return Usage;
    QFile in;
    QFile out;
    if (!in.open(stdin, QIODevice::ReadOnly) || !out.open(stdout, QIODevice::WriteOnly)) {
        ctx.err << "Entrada ou saída padrão indisponível." << Qt::endl;
        return Failed;
    }
    const QByteArray input = in.readAll();
    QByteArray result;
    result.reserve(input.size());
    qsizetype start = 0;
    int lineNumber = 0;
    while (start < input.size()) {
        ++lineNumber;
        qsizetype end = input.indexOf('\n', start);
        const qsizetype next = end < 0 ? input.size() : end + 1;
        if (end < 0)
            end = input.size();
        qsizetype contentEnd = end;
        if (contentEnd > start && input.at(contentEnd - 1) == '\r')
            --contentEnd;
        try {
            result += transform(input.mid(start, contentEnd - start));
        } catch (const Error& e) {
            ctx.err << "Linha " << lineNumber << ": " << e.description() << Qt::endl;
            return Failed;
        }
        result += input.mid(contentEnd, next - contentEnd);
        start = next;
    }
    if (out.write(result) != result.size() || !out.flush()) {
        ctx.err << "Falha ao escrever na saída padrão." << Qt::endl;
        return Failed;
    }
    return Ok;
}

}  // namespace

int cmdScramble(Context& ctx, const QStringList& args) {
    return filter(ctx, args, &Embaralha_Linha);
}

int cmdUnscramble(Context& ctx, const QStringList& args) {
    return filter(ctx, args, &Desembaralha_Linha);
}

}  // namespace quorvel::cli
