#pragma once

#include <QRect>
#include <QRgb>
#include <QWidget>

// A colour picker, 150 pixels high, laid out across its whole width:
//   - on the left, the saturation/value rectangle (saturation grows to the right, value upwards);
//   - then the hue strip (red at the top, going round the colour wheel downwards);
//   - on the right, the opacity strip (opaque at the top, fully transparent at the bottom).
// The user picks by pressing the mouse in an area and dragging; the drag stays in the area it began in.
class ColourPicker : public QWidget {
    Q_OBJECT

public:
    explicit ColourPicker(QWidget* parent = nullptr);

    // The colour last set by setColour, exactly, until the user picks another one.
    QRgb colours() const { return m_color; }
    // Emits Change when `color` differs from the current colour.
    void setColour(QRgb color);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The colour changed, picked by the user or set by the program.
    void changed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    enum class Area { None, SaturationValue, Hue, Alpha };

    // The drawn inside of each area (frames lie one pixel outside).
    QRect saturationValueRect() const;
    QRect hueRect() const;
    QRect alphaRect() const;

    Area areaAt(QPoint pos) const;
    void pickAt(Area area, QPoint pos);
    void updateFromHsva();

    // Hue, saturation, value and opacity in 0..1; they stay meaningful where the colour itself
    // leaves them undefined (the hue of a grey, the saturation of black).
    float m_hue = 0.0f;
    float m_saturation = 0.0f;
    float m_value = 1.0f;
    float m_alpha = 1.0f;
    QRgb m_color = qRgba(255, 255, 255, 255);
    Area m_dragArea = Area::None;
};
