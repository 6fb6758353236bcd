#pragma once

#include <QString>
#include <initializer_list>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

namespace quorvel {

// A function screen's title: larger, bold, centred, plain text.
QLabel* tituloDeTela(const QString& text, QWidget* parent);

// A screen's row of BUTTONS at the right, in order.
QHBoxLayout* botoesADireita(std::initializer_list<QPushButton*> buttons);

}  // namespace quorvel
