/*
 * Drives a QPrinter through PainterDevice, scaling by the printer's own resolution. begin sets A4
 * and the orientation before painting, and abort also deletes any output file the printer was
 * writing to.
 */
#include "documents/PrinterDevice.h"

#include <QFile>

namespace quorvel::documents {

PrinterDevice::PrinterDevice(QPrinter& printer) : m_printer(printer) {}

bool PrinterDevice::begin(Orientation orientation) {
    m_printer.setPageSize(QPageSize(QPageSize::A4));
    m_printer.setPageOrientation(orientation == Orientation::Landscape ? QPageLayout::Landscape
                                                                       : QPageLayout::Portrait);
    return beginPainting(&m_printer, m_printer.resolution());
}

void PrinterDevice::newPage() {
    m_printer.newPage();
}

QSize PrinterDevice::printableSize() const {
    const QRectF r = m_printer.pageLayout().paintRect(QPageLayout::Inch);
    // Inches times 1440 give twips, truncated: 7.5 inches gives 10800.
    return QSize(int(r.width() * 1440), int(r.height() * 1440));
}

bool PrinterDevice::end() {
    return endPainting();
}

void PrinterDevice::abort() {
    // The job is aborted before the painter ends, so ending it does not finish the job.
    m_printer.abort();
    endPainting();
    // A printer that writes a file leaves nothing half-written behind.
    if (!m_printer.outputFileName().isEmpty())
        QFile::remove(m_printer.outputFileName());
}

}  // namespace quorvel::documents
