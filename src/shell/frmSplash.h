#pragma once

#include <QDialog>

namespace quorvel {

// The opening screen: "OK" or Enter goes on, any other key ends the program.
class frmSplash : public QDialog {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace quorvel
