#pragma once

#include <QString>
#include <memory>

class QPrintDialog;
class QPrinter;
class QWidget;

namespace quorvel::documents {

// The print dialog, behind an interface so that tests can script it. The
// invoice screen and the print screen share it.
class PrintDialog {
public:
    virtual ~PrintDialog() = default;
    // Shows the dialog over PRINTER, which comes preset with the printer to
    // offer. True on OK, with PRINTER set up as chosen; false on Cancel,
    // with PRINTER as it was.
    virtual bool choose(QPrinter& printer, QWidget* owner) = 0;
};

// The system's print dialog; page ranges are not offered.
class SystemPrintDialog : public PrintDialog {
public:
    bool choose(QPrinter& printer, QWidget* owner) override;
    // The dialog CHOOSE shows, not yet shown.
    static std::unique_ptr<QPrintDialog> make(QPrinter& printer, QWidget* owner);
};

// The printer current when a screen opened; empty when there is none.
QString currentPrinterName();

// Presets PRINTER with NAME (when installed) for the dialog to offer.
void presetPrinter(QPrinter& printer, const QString& name);

// Runs DIALOG over PRINTER, preset with SAVED. After OK the paper is A4 and
// the orientation portrait whatever was chosen; copies and duplex stay as
// chosen. False on Cancel, which is no error.
bool choosePrinter(PrintDialog& dialog, QPrinter& printer, const QString& saved, QWidget* owner);

}  // namespace quorvel::documents
