/*
 * Gives both bank slips their common drawing and checking steps. moldura draws a slip's frame
 * rules clipped to the page's printable width, then the dashed cut line ending in the scissors
 * image. corteAqui and rotulos place fixed texts, and logo scales an image into a box. digitos
 * validates the raw bar-code text. conferir runs the bank digit checks, records a failure once in
 * the CONTROLES log and optionally warns the user. codigoDeBarras draws the Interleaved 2 of 5
 * bars.
 */
#include "documents/BoletoComum.h"

#include <algorithm>

#include "common/Error.h"
#include "common/UserInteraction.h"
#include "database/Database.h"
#include "documents/Artwork.h"
#include "documents/BoletoDigitos.h"
#include "documents/Interleaved2of5.h"
#include "documents/Page.h"
#include "session/Sessao.h"
#include "session/SharedOps.h"

namespace quorvel::documents::boleto {

namespace {
// Side of the scissors image in page units; the cut line stops this far short of the frame's right
// end.
constexpr int kTesoura = 150;  // the scissors mark, square
}

int moldura(Page& page, std::span<const Regua> rules, int left, int right, int corte,
            LineStyle style) {
    // The first rule (a bank header box, well inside the page) opens the
    // page, which then tells its printable width.
    int limite = right;
    // Until the page is open its printable width reads 0, so the first rule is drawn only against
    // RIGHT. Once the width is known, later rules are clamped to it.
    for (const Regua& r : rules) {
        page.line(std::min(r.x1, limite), r.y1, std::min(r.x2, limite), r.y2, r.estilo);
        if (limite == right && page.printableWidth() > 0)
            limite = std::min(right, page.printableWidth());
    }
    // Example: with RIGHT 11000 and a printable width of 10800, the rules end at 10800 and the cut
    // line runs to 10650, where the scissors start. max keeps a narrow frame from reversing the
    // line.
    const int fim = std::max(left, inicioTesoura(limite));
    page.line(left, corte, fim, corte, style);
    // The mark is centred vertically on the cut line: its top is half its side above CORTE.
    page.image(fim, corte - kTesoura / 2, kTesoura, kTesoura, scissors());
    return limite;
}

int inicioTesoura(int right) {
    return right - kTesoura;
}

void corteAqui(Page& page, int x, int y, int end) {
    constexpr int kFolga = 40;
    const QString t = QStringLiteral("Corte Aqui");
    page.setFontSize(6);
    // Example: with END 10650 and a text 900 wide, the text starts at 9710 at most, so it never
    // reaches the scissors or the frame edge.
    page.Imprime_Em(y, std::min(x, end - kFolga - page.textWidth(t)), t);
}

void rotulos(Page& page, std::span<const Rotulo> labels) {
    for (const Rotulo& r : labels) {
        page.setFontSize(r.tamanho);
        page.Imprime_Em(r.y, r.x, QString::fromUtf8(r.texto));
    }
}

void logo(Page& page, int x, int y, int w, int h, const QImage& image) {
    // The image keeps its proportions inside W x H; any height left over is split above and below.
    const QSize fit = image.size().scaled(w, h, Qt::KeepAspectRatio);
    page.image(x, y + (h - fit.height()) / 2, fit.width(), fit.height(), image);
}

QString digitos(const QString& received, const QString& source) {
    const QString d = received.trimmed();
    // Only ASCII 0-9 pass. An empty or all-blank input raises nothing and gives an empty string.
    for (QChar c : d) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            throw Error::user(source, QStringLiteral("O código de barras do boleto tem um "
                                                     "caractere que não é dígito: \"%1\"")
                                          .arg(d));
    }
    return d;
}

void conferir(Sessao& s, const QString& codigo, const QString& linha, const QString& fatura,
              const QString& title, bool warn) {
    const QStringList faltas = conferir(codigo, linha);
    if (faltas.isEmpty())
        return;
    // Logged once per invoice: a reprint of the same slip adds nothing.
    const QString obs = QStringLiteral("Boleto da fatura %1 com dígitos que não conferem: %2")
                            .arg(fatura, faltas.join(QStringLiteral("; ")))
                            .trimmed()
                            .left(255);
    // The count matches subgroup, status and the exact text, so the same invoice with a different
    // set of faults is logged again.
    const bool registrado =
        s.Conexao
            .scalar(QStringLiteral("SELECT COUNT(*) FROM CONTROLES WHERE LOG_CODSBG = ? AND "
                                   "LOG_STATUS = ? AND LOG_OBS = ?"),
                    {s.CodSubgrupo, kLogOkComObs, obs})
            .toInt() > 0;
    if (!registrado) {
        // A note, not an operation: the sequence 1 would list it as a
        // reception of its own in the control list.
        if (s.Sequencia.current() == 0)
            s.Sequencia.next();
        Grava_Controle(s, kLogRecepcao, kLogOkComObs, obs);
    }
    // The log record is written even when no warning is shown.
    if (!warn)
        return;
    s.ui.message(QStringLiteral("Os dígitos do código de barras ou da linha digitável deste "
                                "boleto não conferem:\r\n") +
                     faltas.join(QStringLiteral("\r\n")) +
                     QStringLiteral("\r\n\r\nO banco recusará este boleto. Entre em contato com "
                                    "a seguradora antes de pagar."),
                 Icon::Warning, title);
}

void codigoDeBarras(Page& page, UserInteraction& ui, int x, int y, const QString& digits,
                    const QString& title) {
    // Interleaved 2 of 5 encodes digits in pairs, so an odd count cannot be drawn. The user sees
    // the message and the slip is left without bars.
    if (digits.size() % 2 != 0) {
        ui.message(QStringLiteral("Erro na Quantidade de caracteres"), Icon::Warning, title);
        return;
    }
    i2of5::desenhar(page, x, y, digits);
}

}  // namespace quorvel::documents::boleto
