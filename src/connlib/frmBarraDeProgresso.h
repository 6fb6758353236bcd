#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QTimer;

namespace quorlink {

// A small looping picture for one kind of work, drawn by us.
class AnimacaoDeProgresso : public QWidget {
    Q_OBJECT
public:
    explicit AnimacaoDeProgresso(QWidget* parent = nullptr);

    // The known clip names; anything else is not an animation of ours.
    static bool existe(const QString& clip);
    // Starts CLIP from its first frame.
    void tocar(const QString& clip);
    void parar();
    const QString& clip() const { return m_clip; }
    bool tocando() const;
    int quadro() const { return m_quadro; }

    QSize sizeHint() const override { return {272, 60}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_clip;
    int m_quadro = 0;
    QTimer* m_timer;
};

// The progress window: the user cannot close it.
class frmBarraDeProgresso : public QWidget {
    Q_OBJECT
public:
    frmBarraDeProgresso();

    QProgressBar* pgbBarraDeProgresso;
    QLabel* lblBarraDeProgresso;
    AnimacaoDeProgresso* aniBarraDeProgresso;

    void ConfigurarBarraDeProgresso();
    // Closes and releases the window; the only way it closes.
    void fechar();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool m_podeFechar = false;
};

}  // namespace quorlink
