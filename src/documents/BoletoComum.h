#pragma once

#include <QImage>
#include <QString>
#include <span>

#include "documents/PrintDevice.h"

namespace quorvel {
class Sessao;
class UserInteraction;
}  // namespace quorvel

// What the two bank slips share: their frames as rules, their labels, the
// bar code and the check of its digits.
namespace quorvel::documents {

class Page;

namespace boleto {

// A rule of a slip's frame, as drawn on the page.
struct Regua {
    int x1, y1, x2, y2;
    LineStyle estilo = LineStyle::Solid;
};

// A fixed text at its top-left corner, at a size (points).
struct Rotulo {
    int x, y;
    const char* texto;
    double tamanho = 6;
};

// Draws RULES; a rule that would pass the printable width ends at it. The
// cut line at CORTE (its style STYLE) runs the frame's width and ends in a
// scissors mark. Returns where the frame's rules end on the right.
int moldura(Page& page, std::span<const Regua> rules, int left, int right, int corte,
            LineStyle style);

// "Corte Aqui" (size 6) at (X, Y), moved left as far as needed to end
// before END: the frame's right edge, or the scissors mark on the second
// cut line.
void corteAqui(Page& page, int x, int y, int end);
// Where the scissors mark begins on a frame whose rules end at RIGHT.
int inicioTesoura(int right);

void rotulos(Page& page, std::span<const Rotulo> labels);

// A logo in the box at (X, Y) of W x H: as large as fits without
// stretching our artwork, at the box's left and middle.
void logo(Page& page, int x, int y, int w, int h, const QImage& image);

// The bar code's digits: RECEIVED with surrounding blanks removed. A
// character that is not a digit is an error raised with SOURCE, found
// before anything is drawn.
QString digitos(const QString& received, const QString& source);

// Checks the digits as a bank does (BoletoDigitos.h). When they do not hold
// the slip still prints as received, but the control log gets a record and,
// when WARN, the user is told once (TITLE of the form's messages).
void conferir(Sessao& s, const QString& codigo, const QString& linha, const QString& fatura,
              const QString& title, bool warn);

// The bar code with its left edge at X and its top at Y; an odd count of
// digits shows "Erro na Quantidade de caracteres" instead.
void codigoDeBarras(Page& page, UserInteraction& ui, int x, int y, const QString& digits,
                    const QString& title);

}  // namespace boleto

}  // namespace quorvel::documents
