#include "documents/PrintDialog.h"

#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace quorvel::documents {

bool SystemPrintDialog::choose(QPrinter& printer, QWidget* owner) {
    QPrintDialog dialog(&printer, owner);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    return dialog.exec() == QDialog::Accepted;
}

QString currentPrinterName() {
    return QPrinterInfo::defaultPrinterName();
}

void presetPrinter(QPrinter& printer, const QString& name) {
    if (!name.isEmpty() && !QPrinterInfo::printerInfo(name).isNull())
        printer.setPrinterName(name);
}

bool choosePrinter(PrintDialog& dialog, QPrinter& printer, const QString& saved, QWidget* owner) {
    presetPrinter(printer, saved);
    if (!dialog.choose(printer, owner))
        return false;
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    return true;
}

}  // namespace quorvel::documents
