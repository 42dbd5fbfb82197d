#pragma once

#include <QAbstractButton>
#include <QBrush>
#include <QRgb>

// The light-and-white checkerboard drawn under a colour so that a partly transparent colour
// shows as transparent (cells of `cell` pixels).
QBrush checkerBrush(int cell = 4);

// A push button that shows one colour as a swatch filling it. It only shows the colour: a click is
// reported through `clicked`, and the caller decides how the colour is chosen.
class ColourButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit ColourButton(QWidget* parent = nullptr);

    QRgb colours() const { return m_color; }
    void setColour(QRgb color);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRgb m_color = qRgba(255, 255, 255, 255);
};
