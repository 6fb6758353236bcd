#pragma once

#include <QPrinter>
#include <functional>

#include "documents/PrintDialog.h"

namespace quorvel::test {

// A print dialog the test answers: OK after SETUP has changed the printer
// the way a user would, or Cancel. It records the printer it was offered.
class ScriptedPrintDialog : public documents::PrintDialog {
public:
    bool accept = true;
    std::function<void(QPrinter&)> setup;
    int shown = 0;
    QString offeredPrinter;

    bool choose(QPrinter& printer, QWidget*) override {
        ++shown;
        offeredPrinter = printer.printerName();
        if (!accept)
            return false;
        if (setup)
            setup(printer);
        return true;
    }
};

}  // namespace quorvel::test
