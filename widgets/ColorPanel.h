#pragma once

#include <QRect>
#include <QRgb>
#include <QWidget>

// A colour picker, 150 pixels high, laid out across its whole width:
//   - on the left, the saturation/value rectangle (saturation grows to the right, value upwards);
//   - then the hue strip (red at the top, going round the colour wheel downwards);
//   - on the right, the opacity strip (opaque at the top, fully transparent at the bottom).
// The user picks by pressing the mouse in an area and dragging; the drag stays in the area it began in.
class TColorPanel : public QWidget {
    Q_OBJECT

public:
    explicit TColorPanel(QWidget* parent = nullptr);

    // The colour last set by SetColor, exactly, until the user picks another one.
    QRgb Color() const { return m_color; }
    // Emits Change when `color` differs from the current colour.
    void SetColor(QRgb color);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The colour changed, picked by the user or set by the program.
    void Change();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    enum class TArea { None, SaturationValue, Hue, Alpha };

    // The drawn inside of each area (frames lie one pixel outside).
    QRect SaturationValueRect() const;
    QRect HueRect() const;
    QRect AlphaRect() const;

    TArea AreaAt(QPoint pos) const;
    void PickAt(TArea area, QPoint pos);
    void UpdateFromHsva();

    // Hue, saturation, value and opacity in 0..1; they stay meaningful where the colour itself
    // leaves them undefined (the hue of a grey, the saturation of black).
    float m_hue = 0.0f;
    float m_saturation = 0.0f;
    float m_value = 1.0f;
    float m_alpha = 1.0f;
    QRgb m_color = qRgba(255, 255, 255, 255);
    TArea m_dragArea = TArea::None;
};
