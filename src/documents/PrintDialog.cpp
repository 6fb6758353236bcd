/*
 * Wraps the system print dialog with page ranges hidden and turned off. choose runs it and, after
 * OK, forces all pages. choosePrinter presets the saved printer when it is installed, runs any
 * PrintDialog and then forces A4 portrait.
 */
#include "documents/PrintDialog.h"

#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace quorvel::documents {

namespace {

// Qt's dialog still offers "Pages from" with the range option off, and
// every page is printed whatever it says: its range box is hidden each
// time the dialog lays itself out.
class DialogoSemIntervalo : public QPrintDialog {
public:
    using QPrintDialog::QPrintDialog;

protected:
    void showEvent(QShowEvent* e) override {
        QPrintDialog::showEvent(e);
        // The range box is looked up by object name each time the dialog is shown; if no such
        // child exists, nothing is hidden.
        if (auto* range = findChild<QWidget*>(QStringLiteral("gbPrintRange")))
            range->hide();
    }
};

}  // namespace

std::unique_ptr<QPrintDialog> SystemPrintDialog::make(QPrinter& printer, QWidget* owner) {
    auto dialog = std::make_unique<DialogoSemIntervalo>(&printer, owner);
    // These options are cleared before the dialog is shown, so it builds itself without them.
    dialog->setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog->setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog->setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    return dialog;
}

bool SystemPrintDialog::choose(QPrinter& printer, QWidget* owner) {
    const std::unique_ptr<QPrintDialog> dialog = make(printer, owner);
    if (dialog->exec() != QDialog::Accepted)
        return false;
    // Whatever the dialog left in the range, the whole document is printed.
    printer.setPrintRange(QPrinter::AllPages);
    return true;
}

QString currentPrinterName() {
    return QPrinterInfo::defaultPrinterName();
}

void presetPrinter(QPrinter& printer, const QString& name) {
    // An empty or uninstalled name leaves the printer's own default in place.
    if (!name.isEmpty() && !QPrinterInfo::printerInfo(name).isNull())
        printer.setPrinterName(name);
}

bool choosePrinter(PrintDialog& dialog, QPrinter& printer, const QString& saved, QWidget* owner) {
    presetPrinter(printer, saved);
    if (!dialog.choose(printer, owner))
        return false;
    // This is applied after OK, so it overrides any paper or orientation the user picked.
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    return true;
}

}  // namespace quorvel::documents
