#pragma once

#include <QPrinter>

#include "documents/PainterDevice.h"

namespace quorvel::documents {

// A paper printer chosen by the user (the print dialog configures the
// QPrinter); the page is forced to A4 whatever was chosen.
class PrinterDevice : public PainterDevice {
public:
    explicit PrinterDevice(QPrinter& printer);

    bool begin(Orientation orientation) override;
    void newPage() override;
    QSize printableSize() const override;
    bool end() override;
    void abort() override;

private:
    QPrinter& m_printer;
};

}  // namespace quorvel::documents
